#pragma once
// Proves that every element of the built recipe data can be made in play. Pairs are resolved the
// way the game resolves them: the first entry for the partner in item 1's chunk, read from the
// chunk files the builder wrote, so a pair given two results only makes the one the game shows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "crafting/data/index_table.h"

namespace el::tools {

struct StepFigures {
    int step = 0;
    std::size_t newResults = 0;   // elements first made at this step
    std::size_t handMade = 0;     // of them, among the first `handMade` index rows
    std::size_t pairs = 0;        // pairs of elements known before the step, a pair of one twice too
    std::size_t makingPairs = 0;  // of them, pairs that make something
};

struct ReachReport {
    std::vector<int> step;                // by index position: steps from the starters, -1 when never made
    std::vector<std::size_t> unmakeable;  // index positions, in index order
    std::vector<StepFigures> steps;       // steps[0] is step 1
    std::size_t withinTwoSteps = 0;       // distinct results of steps 1 and 2
    // The first elements a player can discover (by step, then index order) and their pairs.
    std::size_t firstCount = 0;
    std::size_t firstPairs = 0;
    std::size_t firstMakingPairs = 0;
    std::size_t distinctEmoji = 0;
    std::size_t largestEmojiShare = 0;
    std::string largestEmoji;
};

// The game's answer for each pair: by index position, [partner, result] pairs of item 1's look-up.
struct ResolvedRecipes {
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> made;
};

// Reads the chunk files 0 to the index's last chunk from `folder` and resolves every pair they name
// with the game's chunk look-up. A missing or damaged chunk file is an error.
std::optional<ResolvedRecipes> ResolveChunks(const IndexTable& index, const std::filesystem::path& folder,
                                             std::string* error);

// Walks from the start elements "B", "C", "D" and "E"; `handMade` is the number of index rows that
// were written by hand, `firstCount` how many early discoveries to look at.
std::optional<ReachReport> CheckReach(const IndexTable& index, const ResolvedRecipes& recipes,
                                      std::size_t handMade, std::size_t firstCount, std::string* error);

// The figures as a few lines of text; `steps` rows at most, the hand-made column only when known.
std::string FormatReport(const ReachReport& report, const IndexTable& index, int steps, bool handMadeKnown);

}  // namespace el::tools
