/*
 * Works out which elements can be made from the starters and in how many steps. ResolveChunks
 * turns the chunk files into a [partner, result] list per element, CheckReach walks outward over
 * those lists and gathers the figures, and FormatReport turns them into text. Elements are passed
 * around as index positions, so all three calls need the same index.
 */
#include "tools/recipe_check/reachability.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "crafting/data/chunk.h"

namespace el::tools {
namespace fs = std::filesystem;

std::optional<ResolvedRecipes> ResolveChunks(const IndexTable& index, const fs::path& folder,
                                             std::string* error) {
    ResolvedRecipes out;
    out.made.resize(index.Count());
    // Positions are grouped by chunk first, so each file is read and parsed once however many
    // elements it holds.
    std::vector<std::vector<std::size_t>> byChunk(static_cast<std::size_t>(index.LastChunk() + 1));
    for (std::size_t i = 0; i < index.Count(); ++i) {
        const std::int32_t chunk = index.At(i).key.Chunk();
        // An element with a negative chunk number joins no group, so its own list stays empty; it
        // can still be a partner in another's.
        if (chunk >= 0)
            byChunk[static_cast<std::size_t>(chunk)].push_back(i);
    }
    json::Reader reader;
    std::vector<ElementKey> partners;
    for (std::size_t c = 0; c < byChunk.size(); ++c) {
        const fs::path file = folder / ("chunk-" + std::to_string(c) + ".json");
        const auto text = json::PaddedText::ReadFile(file);
        std::string why;
        const auto chunk = text ? Chunk::Parse(*text, reader, &why) : std::nullopt;
        if (!chunk) {
            if (error)
                *error = file.string() + (text ? " is damaged: " + why : " is missing");
            return std::nullopt;
        }
        for (const std::size_t position : byChunk[c]) {
            const ElementKey key = index.At(position).key;
            const auto element = chunk->Find(key);
            // Not being in its chunk is no error: the element just makes nothing as item 1.
            if (!element)
                continue;
            partners.clear();
            for (const ChunkEntry entry : element->to) {
                // A list can name a partner more than once, but the look-up gives one answer per
                // pair. Asking once per partner keeps the same pair from being recorded twice.
                if (std::find(partners.begin(), partners.end(), entry.partner) == partners.end())
                    partners.push_back(entry.partner);
            }
            for (const ElementKey partner : partners) {
                const auto partnerAt = index.PositionOf(partner);
                const auto result = chunk->Lookup(key, partner);
                const auto resultAt = result ? index.PositionOf(*result) : std::nullopt;
                // A result the index does not hold is a miss in the game.
                if (!partnerAt || !resultAt || index.At(*resultAt).name == "Nothing")
                    continue;
                out.made[position].emplace_back(static_cast<std::uint32_t>(*partnerAt),
                                                static_cast<std::uint32_t>(*resultAt));
            }
        }
    }
    return out;
}

std::optional<ReachReport> CheckReach(const IndexTable& index, const ResolvedRecipes& recipes,
                                      std::size_t handMade, std::size_t firstCount, std::string* error) {
    const std::size_t n = index.Count();
    ReachReport report;
    // -1 means not reached yet; the walk and the final lists both rely on it.
    report.step.assign(n, -1);
    // The lists are indexed by position below, so a different length would read out of bounds.
    if (recipes.made.size() != n) {
        if (error)
            *error = "the recipes do not belong to this index";
        return std::nullopt;
    }
    // Who makes something with an element as item 2, so either order of a drop counts.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> asPartner(n);
    for (std::uint32_t x = 0; x < n; ++x) {
        for (const auto& [p, r] : recipes.made[x])
            asPartner[p].emplace_back(x, r);
    }
    std::vector<std::uint32_t> frontier;
    for (const char* start : {"B", "C", "D", "E"}) {
        const auto at = index.PositionOf(std::string_view(start));
        if (!at) {
            if (error)
                *error = std::string("the start element ") + start + " is not in the index";
            return std::nullopt;
        }
        report.step[*at] = 0;
        frontier.push_back(static_cast<std::uint32_t>(*at));
    }
    std::size_t known = frontier.size();
    // Each round needs to try only pairs with at least one element found in the round before,
    // since pairs of older elements had their turn earlier. The walk ends after a round that finds
    // nothing, and that round still gets its row.
    for (int k = 1; !frontier.empty(); ++k) {
        std::vector<std::uint32_t> next;
        auto meet = [&](std::uint32_t other, std::uint32_t result) {
            // The partner must be known from before this round: a result found now has step k and
            // can be used only from k + 1. A result that already has a step keeps it, so the
            // recorded step is the smallest.
            if (report.step[other] >= 0 && report.step[other] < k && report.step[result] < 0) {
                report.step[result] = k;
                next.push_back(result);
            }
        };
        for (const std::uint32_t z : frontier) {
            for (const auto& [p, r] : recipes.made[z])
                meet(p, r);
            for (const auto& [x, r] : asPartner[z])
                meet(x, r);
        }
        StepFigures figures;
        figures.step = k;
        figures.newResults = next.size();
        // Hand-made elements are the first rows of the index, so comparing positions is enough.
        figures.handMade = static_cast<std::size_t>(
            std::count_if(next.begin(), next.end(), [&](std::uint32_t r) { return r < handMade; }));
        // Counts pairs in either order once, including an element with itself: four starters give
        // 4 * 5 / 2 = 10. It must run before known grows, as these are the pairs open before the
        // step.
        figures.pairs = known * (known + 1) / 2;
        report.steps.push_back(figures);
        known += next.size();
        std::sort(next.begin(), next.end());
        frontier = std::move(next);
    }

    // Every pair that makes something, once, with the step after which both its elements are known.
    std::vector<std::uint64_t> making;
    // The smaller position goes in the high 32 bits and the larger in the low 32, so 3 with 7 and
    // 7 with 3 give the same number and fall together once sorted.
    for (std::uint32_t x = 0; x < n; ++x) {
        for (const auto& [p, r] : recipes.made[x])
            making.push_back(std::uint64_t{std::min(x, p)} << 32 | std::max(x, p));
    }
    std::sort(making.begin(), making.end());
    making.erase(std::unique(making.begin(), making.end()), making.end());
    // Entry k counts the pairs whose later element came at step k. The last round finds nothing,
    // so the greatest step is below the number of rows and the index stays in range.
    std::vector<std::size_t> byLastStep(report.steps.size() + 1, 0);
    for (const std::uint64_t pair : making) {
        const int a = report.step[pair >> 32];
        const int b = report.step[pair & 0xFFFFFFFFu];
        // A pair with an element that is never reached cannot be tried in play, so it is left out.
        if (a >= 0 && b >= 0)
            ++byLastStep[static_cast<std::size_t>(std::max(a, b))];
    }
    std::size_t running = 0;
    // Row k describes step k + 1, so it takes the pairs completed at steps 0 to k. The first row
    // thus counts only pairs of starters.
    for (std::size_t k = 0; k < report.steps.size(); ++k) {
        running += byLastStep[k];
        report.steps[k].makingPairs = running;  // both known before step k + 1
    }
    for (std::size_t k = 0; k < std::min<std::size_t>(2, report.steps.size()); ++k)
        report.withinTwoSteps += report.steps[k].newResults;

    std::vector<std::uint32_t> order;
    for (std::uint32_t x = 0; x < n; ++x) {
        if (report.step[x] >= 0)
            order.push_back(x);
        else
            report.unmakeable.push_back(x);
    }
    // The positions were gathered in index order and a stable sort keeps that order within a step,
    // so the cut to firstCount gives the same elements on each run.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return report.step[a] < report.step[b]; });
    order.resize(std::min(order.size(), firstCount));
    std::vector<bool> first(n, false);
    for (const std::uint32_t x : order)
        first[x] = true;
    report.firstCount = order.size();
    // With 50 discoveries this is 50 * 51 / 2 = 1275 pairs, counted the same way as the pairs of a
    // step.
    report.firstPairs = order.size() * (order.size() + 1) / 2;
    for (const std::uint64_t pair : making) {
        if (first[pair >> 32] && first[pair & 0xFFFFFFFFu])
            ++report.firstMakingPairs;
    }

    // The keys are views into the index's own text, which outlives this map; the winner is copied
    // because the report is handed back to the caller.
    std::unordered_map<std::string_view, std::size_t> emoji;
    for (const ElementView e : index)
        ++emoji[e.emoji];
    report.distinctEmoji = emoji.size();
    for (const auto& [picture, count] : emoji) {
        // The map has no fixed order, so a tie goes to the smaller text to keep the report the
        // same from run to run.
        if (count > report.largestEmojiShare ||
            (count == report.largestEmojiShare && picture < report.largestEmoji)) {
            report.largestEmojiShare = count;
            report.largestEmoji = std::string(picture);
        }
    }
    return report;
}

std::string FormatReport(const ReachReport& report, const IndexTable& index, int steps, bool handMadeKnown) {
    std::string out = "step | new results | hand-made | pairs that make something\n";
    // snprintf cuts a text that is too long instead of overrunning, so a wider row format needs a
    // bigger buffer.
    char line[160];
    for (const auto& s : report.steps) {
        // Limits only the printed rows; the summary lines below still cover the whole walk.
        if (s.step > steps)
            break;
        const std::string handMade = handMadeKnown ? std::to_string(s.handMade) : "-";
        std::snprintf(
            line, sizeof line, "%4d | %11zu | %9s | %zu of %zu (%.1f%%)\n", s.step, s.newResults,
            handMade.c_str(), s.makingPairs, s.pairs,
            s.pairs ? 100.0 * static_cast<double>(s.makingPairs) / static_cast<double>(s.pairs) : 0.0);
        out += line;
    }
    // The last row is the round that found nothing, so it is not counted: three rows mean the
    // elements were made in 2 steps.
    std::snprintf(line, sizeof line,
                  "elements %zu, made in %zu steps; results within two steps %zu; pairs among the first %zu "
                  "discoveries that make something %zu of %zu\n",
                  index.Count(), report.steps.size() - (report.steps.empty() ? 0 : 1), report.withinTwoSteps,
                  report.firstCount, report.firstMakingPairs, report.firstPairs);
    out += line;
    std::snprintf(line, sizeof line, "distinct emoji %zu; largest share %zu (", report.distinctEmoji,
                  report.largestEmojiShare);
    out += line;
    // The emoji is added straight to the output, so its length is not bound by the line buffer.
    out += report.largestEmoji + "); not makeable " + std::to_string(report.unmakeable.size()) + "\n";
    return out;
}

}  // namespace el::tools
