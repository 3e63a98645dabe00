#include "tools/recipe_maker/recipe_set.h"

#include <algorithm>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "crafting/data/element_key.h"
#include "platform/json/json_writer.h"

namespace el::tools {
namespace {

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(
            line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            return fields;
        start = bar + 1;
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::uint64_t PairId(int a, int b) {
    const auto lo = static_cast<std::uint64_t>(std::min(a, b));
    const auto hi = static_cast<std::uint64_t>(std::max(a, b));
    return hi << 32 | lo;
}

// Words that make a generated name differ when the plain compounds are taken.
constexpr std::string_view kAdjectives[] = {
    "Ancient",  "Tiny",     "Giant",   "Frozen",  "Burning", "Golden", "Crystal", "Shadow",
    "Electric", "Holy",     "Wild",    "Royal",   "Sacred",  "Dark",   "Bright",  "Cosmic",
    "Mystic",   "Silent",   "Stormy",  "Sleepy",  "Lucky",   "Hidden", "Broken",  "Sweet",
    "Bitter",   "Iron",     "Silver",  "Misty",   "Rusty",   "Shiny",  "Hollow",  "Floating",
    "Spicy",    "Dusty",    "Noble",   "Humble",  "Rapid",   "Lazy",   "Clever",  "Eternal",
    "Northern", "Southern", "Eastern", "Western", "Little",  "Grand",  "Secret",  "Wandering"};

}  // namespace

std::optional<RecipeSet> ReadCore(std::string_view text, std::string* error) {
    struct Definition {
        std::string name, emoji, p1, p2;
    };
    std::vector<Definition> definitions;
    std::vector<std::array<std::string, 3>> extra;  // p1, p2, result ("" result: Nothing)
    std::size_t lineNumber = 0;
    auto fail = [&](std::string why) {
        if (error)
            *error = "core line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '+' || line.front() == '!') {
            const auto f = SplitFields(Trim(line.substr(1)));
            if (line.front() == '+' && f.size() == 3) {
                extra.push_back({std::string(Trim(f[1])), std::string(Trim(f[2])), std::string(Trim(f[0]))});
            } else if (line.front() == '!' && f.size() == 2) {
                extra.push_back({std::string(Trim(f[0])), std::string(Trim(f[1])), "Nothing"});
            } else {
                return fail("bad extra recipe");
            }
            continue;
        }
        const auto f = SplitFields(line);
        if (f.size() != 4 || Trim(f[0]).empty() || Trim(f[1]).empty())
            return fail("expected name|emoji|parent|parent");
        definitions.push_back({std::string(Trim(f[0])), std::string(Trim(f[1])), std::string(Trim(f[2])),
                               std::string(Trim(f[3]))});
    }

    // Place each element after both of its parents, keeping the list's order otherwise.
    RecipeSet set;
    std::unordered_map<std::string, int> ids;
    std::vector<bool> placed(definitions.size(), false);
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            if (placed[i])
                continue;
            const auto& d = definitions[i];
            const bool starter = d.p1.empty() && d.p2.empty();
            if (!starter && (!ids.contains(d.p1) || !ids.contains(d.p2)))
                continue;
            if (ids.contains(d.name)) {
                if (error)
                    *error = "element listed twice: " + d.name;
                return std::nullopt;
            }
            MadeElement e{d.name, d.emoji, std::nullopt, -1, -1, static_cast<int>(set.elements.size())};
            if (starter) {
                if (d.name != "Nothing")
                    e.cost = 1;
            } else {
                e.r1 = ids[d.p1];
                e.r2 = ids[d.p2];
                e.cost =
                    std::max(set.elements[e.r1].cost.value_or(1), set.elements[e.r2].cost.value_or(1)) + 1;
                set.recipes.push_back({e.r1, e.r2, static_cast<int>(set.elements.size())});
            }
            ids[d.name] = static_cast<int>(set.elements.size());
            set.elements.push_back(std::move(e));
            placed[i] = true;
            progress = true;
        }
    }
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (!placed[i]) {
            if (error)
                *error = "parents never made for " + definitions[i].name;
            return std::nullopt;
        }
    }
    for (const auto& [p1, p2, result] : extra) {
        if (!ids.contains(p1) || !ids.contains(p2) || !ids.contains(result)) {
            if (error)
                *error = "extra recipe names an unknown element: " + p1 + " + " + p2 + " = " + result;
            return std::nullopt;
        }
        set.recipes.push_back({ids[p1], ids[p2], ids[result]});
    }
    // An extra recipe may reach an element in fewer steps: its cost is its depth, and its stored
    // recipe the first one that reaches it that soon.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [p, q, r] : set.recipes) {
            auto& e = set.elements[r];
            if (!e.cost || !set.elements[p].cost || !set.elements[q].cost)
                continue;
            const int depth = std::max(*set.elements[p].cost, *set.elements[q].cost) + 1;
            if (depth < *e.cost) {
                e.cost = depth;
                e.r1 = p;
                e.r2 = q;
                changed = true;
            }
        }
    }
    set.coreCount = set.elements.size();
    return set;
}

bool GrowRecipeSet(RecipeSet& set, std::size_t total, int extraPerElement, std::uint64_t seed,
                   std::string* error) {
    if (set.elements.size() > total) {
        if (error)
            *error = "the core is larger than the whole set";
        return false;
    }
    std::mt19937_64 rng(seed);
    auto pick = [&](std::size_t n) { return static_cast<int>(rng() % n); };

    std::unordered_set<std::uint64_t> pairs;
    std::unordered_set<std::string> names;
    std::vector<std::vector<int>> byCost;  // element ids by cost, for extra recipes of equal depth
    int nothing = -1;
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        const auto& e = set.elements[i];
        names.insert(e.name);
        if (!e.cost) {
            nothing = static_cast<int>(i);
            continue;
        }
        if (byCost.size() <= static_cast<std::size_t>(*e.cost))
            byCost.resize(*e.cost + 1);
        byCost[*e.cost].push_back(static_cast<int>(i));
    }
    for (const auto& r : set.recipes)
        pairs.insert(PairId(r[0], r[1]));
    pairs.reserve(total * (extraPerElement + 1) * 2);
    names.reserve(total * 2);
    set.recipes.reserve(total * (extraPerElement + 1));

    const std::size_t core = set.coreCount;
    auto anyParent = [&](std::size_t below) {
        for (;;) {
            const int id = pick(below);
            if (id != nothing)
                return id;
        }
    };
    for (std::size_t id = set.elements.size(); id < total; ++id) {
        int p1 = 0;
        int p2 = 0;
        // Parents lean towards the core so names stay close to familiar things.
        for (int attempt = 0;; ++attempt) {
            p1 = anyParent(rng() % 4 == 0 ? id : std::min(id, core * 8));
            p2 = anyParent(rng() % 2 == 0 ? core : id);
            if (p1 != p2 && !pairs.contains(PairId(p1, p2)))
                break;
            if (attempt > 1000) {
                if (error)
                    *error = "ran out of free pairs";
                return false;
            }
        }
        const auto& a = set.elements[set.elements[p1].stem];
        const auto& b = set.elements[set.elements[p2].stem];
        std::string name;
        auto tryName = [&](std::string candidate) {
            if (name.empty() && !names.contains(candidate))
                name = std::move(candidate);
        };
        if (a.name != b.name) {
            tryName(b.name + " " + a.name);
            tryName(a.name + " of " + b.name);
        }
        const std::size_t adjectives = std::size(kAdjectives);
        const std::size_t first = rng() % adjectives;
        for (std::size_t k = 0; k < adjectives && name.empty(); ++k) {
            const std::string adjective(kAdjectives[(first + k) % adjectives]);
            tryName(adjective + " " + a.name);
            if (a.name != b.name) {
                tryName(adjective + " " + b.name + " " + a.name);
                tryName(adjective + " " + a.name + " of " + b.name);
            }
        }
        for (int n = 2; name.empty(); ++n)
            tryName(b.name + " " + a.name + " " + std::to_string(n));
        names.insert(name);

        MadeElement e;
        e.name = std::move(name);
        e.emoji = a.emoji;
        e.cost = std::max(*set.elements[p1].cost, *set.elements[p2].cost) + 1;
        e.r1 = p1;
        e.r2 = p2;
        e.stem = set.elements[p1].stem;
        const int cost = *e.cost;
        set.elements.push_back(std::move(e));
        pairs.insert(PairId(p1, p2));
        set.recipes.push_back({p1, p2, static_cast<int>(id)});

        // More ways to the same element, from parents one step shallower, so its cost stays its depth.
        const auto& shallower = byCost[cost - 1];
        for (int k = 0, tries = 0; k < extraPerElement && tries < 50 * extraPerElement; ++tries) {
            const int x = shallower[pick(shallower.size())];
            const int y = anyParent(id);
            if (x == y || *set.elements[y].cost >= cost || pairs.contains(PairId(x, y)))
                continue;
            pairs.insert(PairId(x, y));
            set.recipes.push_back(rng() % 2 ? std::array<int, 3>{x, y, static_cast<int>(id)}
                                            : std::array<int, 3>{y, x, static_cast<int>(id)});
            ++k;
        }
        if (byCost.size() <= static_cast<std::size_t>(cost))
            byCost.resize(cost + 1);
        byCost[cost].push_back(static_cast<int>(id));
    }
    return true;
}

std::string ToDataJson(const RecipeSet& set) {
    std::string out;
    out.reserve(set.elements.size() * 64 + set.recipes.size() * 12);
    out += "{\"index\":{";
    std::vector<std::string> keys(set.elements.size());
    for (std::size_t i = 0; i < set.elements.size(); ++i)
        keys[i] = KeyFromNumber(static_cast<std::uint32_t>(i + 1));
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        const auto& e = set.elements[i];
        if (i > 0)
            out += ',';
        json::AppendString(out, keys[i]);
        out += ":[";
        json::AppendString(out, e.emoji);
        out += ',';
        json::AppendString(out, e.name);
        out += ',';
        out += e.cost ? std::to_string(*e.cost) : "null";
        out += ',';
        json::AppendString(out, e.r1 < 0 ? "" : keys[e.r1]);
        out += ',';
        json::AppendString(out, e.r2 < 0 ? "" : keys[e.r2]);
        out += ']';
    }
    out += "},\"data\":\"";
    for (std::size_t i = 0; i < set.recipes.size(); ++i) {
        if (i > 0)
            out += ';';
        const auto& r = set.recipes[i];
        out += keys[r[0]];
        out += ',';
        out += keys[r[1]];
        out += ',';
        out += keys[r[2]];
    }
    out += "\"}";
    return out;
}

}  // namespace el::tools
