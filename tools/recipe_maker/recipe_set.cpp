/*
 * Turns a text list of hand-made elements into a numbered recipe set, grows it with seeded random
 * combinations, and prints it as JSON. ReadCore must run first: it fills the elements, recipes and
 * barren pairs and sets coreCount, which GrowRecipeSet uses as the bound of the hand-made ids. An
 * element's id is its position in the vector, and recipes, stems and JSON keys all refer to it by
 * that number. Two rules hold through both steps: an unordered pair has at most one result, and an
 * element's cost is one more than that of its costlier stored parent, or 1 for a starter.
 */
#include "tools/recipe_maker/recipe_set.h"

#include <algorithm>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "crafting/data/element_key.h"
#include "tools/index_rows/index_row.h"

namespace el::tools {
namespace {

// Empty fields are kept, so n bars give n + 1 fields. A starter line such as "Fire|x||" therefore
// still has four fields, the last two empty.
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

// Dropping '\r' lets lists with Windows line ends parse the same. The result is a view into the
// caller's text, not a copy.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The order of the parents does not matter: (3, 7) and (7, 3) both give 7 << 32 | 3. Ids must not
// be negative, or the sign bits would spill into the other half.
std::uint64_t PairId(int a, int b) {
    const auto lo = static_cast<std::uint64_t>(std::min(a, b));
    const auto hi = static_cast<std::uint64_t>(std::max(a, b));
    return hi << 32 | lo;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// At most three words, none of them twice, no digits.
bool GoodGeneratedName(std::string_view name) {
    const auto words = NameWords(name);
    if (words.empty() || words.size() > 3)
        return false;
    // An empty word means a doubled, leading or trailing space. The comparison ignores case, so
    // "Golden golden Egg" is refused. "of" counts as a word too, so "Kitten of Storm" already uses
    // all three.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty() || words[i].find_first_of("0123456789") != std::string_view::npos)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (Lower(words[i]) == Lower(words[j]))
                return false;
        }
    }
    return true;
}

// Words that make a generated name differ when the plain compounds are taken.
constexpr std::string_view kAdjectives[] = {
    "Ancient",  "Tiny",    "Giant",      "Frozen",  "Burning",    "Golden",    "Crystal",   "Shadow",
    "Electric", "Holy",    "Wild",       "Royal",   "Sacred",     "Dark",      "Bright",    "Cosmic",
    "Mystic",   "Silent",  "Stormy",     "Sleepy",  "Lucky",      "Hidden",    "Broken",    "Sweet",
    "Bitter",   "Misty",   "Rusty",      "Shiny",   "Hollow",     "Floating",  "Spicy",     "Dusty",
    "Noble",    "Humble",  "Rapid",      "Lazy",    "Clever",     "Eternal",   "Northern",  "Southern",
    "Eastern",  "Western", "Little",     "Grand",   "Secret",     "Wandering", "Magnetic",  "Velvet",
    "Twisted",  "Gentle",  "Fierce",     "Glowing", "Shimmering", "Jolly",     "Grumpy",    "Brave",
    "Curious",  "Dreamy",  "Fluffy",     "Fuzzy",   "Gloomy",     "Happy",     "Hungry",    "Icy",
    "Jagged",   "Lonely",  "Merry",      "Mighty",  "Muddy",      "Narrow",    "Nimble",    "Odd",
    "Old",      "Pale",    "Proud",      "Quiet",   "Restless",   "Round",     "Salty",     "Savage",
    "Scarlet",  "Sharp",   "Silly",      "Smoky",   "Soft",       "Sour",      "Sparkling", "Spooky",
    "Square",   "Steady",  "Sticky",     "Strange", "Sunny",      "Swift",     "Tall",      "Tangled",
    "Tender",   "Thirsty", "Thorny",     "Timid",   "Tropical",   "Velvety",   "Vivid",     "Warm",
    "Wicked",   "Windy",   "Wise",       "Wobbly",  "Wooden",     "Young",     "Zesty",     "Arctic",
    "Azure",    "Blazing", "Crimson",    "Emerald", "Feral",      "Gilded",    "Hazy",      "Lunar",
    "Marble",   "Molten",  "Polar",      "Primal",  "Radiant",    "Rugged",    "Solar",     "Starry",
    "Stony",    "Sunken",  "Thunderous", "Toxic",   "Verdant",    "Wintry",    "Woolly",    "Crooked"};

}  // namespace

// MadeElement::adjective is a position in this list and the growth picks by position, so adding or
// moving a word changes what a given seed produces.
std::span<const std::string_view> Adjectives() {
    return kAdjectives;
}

// Doubled spaces give empty words, and an empty name gives one empty word, never an empty list.
// For "Fire Dragon" the first cut is at 4, the second at the end, 11; start then becomes 12, which
// is past the size and ends the loop.
std::vector<std::string_view> NameWords(std::string_view name) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t space = std::min(name.find(' ', start), name.size());
        words.push_back(name.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// Works in phases: parse the lines, place the elements, resolve the extra recipes by name, refuse
// repeated pairs, then lower costs. Names become ids only once every definition is placed, so an
// extra recipe may stand anywhere in the list.
std::optional<RecipeSet> ReadCore(std::string_view text, std::string* error) {
    struct Definition {
        std::string name, emoji, p1, p2;
        std::size_t line;
        bool describes;
    };
    struct Extra {
        std::string p1, p2, result;  // "" result: a pair that makes nothing
        std::size_t line;
    };
    std::vector<Definition> definitions;
    std::vector<Extra> extra;
    std::size_t lineNumber = 0;
    // Only for errors found while parsing, when lineNumber is still the line at fault. The later
    // phases report the line stored with each entry.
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
        // "+Steam|Fire|Water" puts the result first, while "!Fire|Water" has only the pair. These
        // marks and '#' are tested before anything else, so no element name can start with one of
        // them.
        if (line.front() == '+' || line.front() == '!') {
            const auto f = SplitFields(Trim(line.substr(1)));
            if (line.front() == '+' && f.size() == 3) {
                extra.push_back(
                    {std::string(Trim(f[1])), std::string(Trim(f[2])), std::string(Trim(f[0])), lineNumber});
            } else if (line.front() == '!' && f.size() == 2) {
                extra.push_back({std::string(Trim(f[0])), std::string(Trim(f[1])), "", lineNumber});
            } else {
                return fail("bad extra recipe");
            }
            continue;
        }
        const auto f = SplitFields(line);
        const bool describes = f.size() == 5 && Trim(f[4]) == "~";
        if ((f.size() != 4 && !describes) || Trim(f[0]).empty() || Trim(f[1]).empty())
            return fail("expected name|emoji|parent|parent, then ~ for a describing word");
        definitions.push_back({std::string(Trim(f[0])), std::string(Trim(f[1])), std::string(Trim(f[2])),
                               std::string(Trim(f[3])), lineNumber, describes});
    }

    // Place each element after both of its parents, keeping the list's order otherwise.
    RecipeSet set;
    std::unordered_map<std::string, int> ids;
    std::vector<std::size_t> recipeLines;
    std::vector<std::size_t> barrenLines;
    std::vector<bool> placed(definitions.size(), false);
    // Repeats passes over the list until one places nothing. A child listed above its parents
    // waits for a pass in which both have ids; elements that need each other in a circle never get
    // one, and the check after the loop reports them.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            if (placed[i])
                continue;
            const auto& d = definitions[i];
            const bool starter = d.p1.empty() && d.p2.empty();
            if (!starter && (!ids.contains(d.p1) || !ids.contains(d.p2)))
                continue;
            // A second definition would take over the name in ids and leave the first element
            // unreachable by name.
            if (ids.contains(d.name)) {
                if (error)
                    *error = "core line " + std::to_string(d.line) + ": element listed twice: " + d.name;
                return std::nullopt;
            }
            const int id = static_cast<int>(set.elements.size());
            // A core element is its own stem, so code that follows stem from any element lands on
            // a core element in one step.
            MadeElement e{d.name, d.emoji, 1, -1, -1, id, d.describes};
            if (!starter) {
                e.r1 = ids[d.p1];
                e.r2 = ids[d.p2];
                // Two starters of cost 1 make an element of cost 2; that one with a starter makes
                // one of cost 3.
                e.cost = std::max(set.elements[e.r1].cost, set.elements[e.r2].cost) + 1;
                set.recipes.push_back({e.r1, e.r2, id});
                recipeLines.push_back(d.line);
            }
            ids[d.name] = id;
            set.elements.push_back(std::move(e));
            placed[i] = true;
            progress = true;
        }
    }
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (!placed[i]) {
            if (error)
                *error = "core line " + std::to_string(definitions[i].line) + ": parents never made for " +
                         definitions[i].name;
            return std::nullopt;
        }
    }
    // Extra recipes only link elements that have a definition line of their own; they never create
    // one.
    for (const auto& x : extra) {
        if (!ids.contains(x.p1) || !ids.contains(x.p2) || (!x.result.empty() && !ids.contains(x.result))) {
            if (error)
                *error = "core line " + std::to_string(x.line) + ": unknown element in " + x.p1 + " + " +
                         x.p2 + (x.result.empty() ? "" : " = " + x.result);
            return std::nullopt;
        }
        if (x.result.empty()) {
            set.barren.push_back({ids[x.p1], ids[x.p2]});
            barrenLines.push_back(x.line);
        } else {
            set.recipes.push_back({ids[x.p1], ids[x.p2], ids[x.result]});
            recipeLines.push_back(x.line);
        }
    }
    // One result a pair: the game keeps only the first, so a second one could never be made.
    std::unordered_map<std::uint64_t, std::size_t> pairLines;
    // try_emplace leaves the first line in the map, so the message can name both places.
    // recipeLines and barrenLines run parallel to their vectors and must grow with them.
    auto claim = [&](int a, int b, std::size_t line) {
        const auto [it, fresh] = pairLines.try_emplace(PairId(a, b), line);
        if (!fresh && error) {
            *error = "core line " + std::to_string(line) + ": the pair " + set.elements[a].name + " + " +
                     set.elements[b].name + " is already given on line " + std::to_string(it->second);
        }
        return fresh;
    };
    for (std::size_t i = 0; i < set.recipes.size(); ++i) {
        if (!claim(set.recipes[i][0], set.recipes[i][1], recipeLines[i]))
            return std::nullopt;
    }
    // Barren pairs share the map with the recipes, so a pair cannot both make something and be
    // marked as making nothing.
    for (std::size_t i = 0; i < set.barren.size(); ++i) {
        if (!claim(set.barren[i][0], set.barren[i][1], barrenLines[i]))
            return std::nullopt;
    }
    // An extra recipe may reach an element in fewer steps: its cost is its depth, and its stored
    // recipe the first one that reaches it that soon.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [p, q, r] : set.recipes) {
            auto& e = set.elements[r];
            // Starters keep cost 1 and no stored parents, even when an extra recipe makes one.
            if (e.r1 < 0)
                continue;
            const int depth = std::max(set.elements[p].cost, set.elements[q].cost) + 1;
            if (depth < e.cost) {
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

// Changes the set in place and does not undo anything: after a failure part way, the elements
// added so far remain. A core that already has options.total elements is left as it is and counts
// as success.
bool GrowRecipeSet(RecipeSet& set, const GrowOptions& options, std::string* error) {
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    if (set.elements.size() > options.total)
        return fail("the core is larger than the whole set");
    std::mt19937_64 rng(options.seed);
    // The output of mt19937_64 is fixed by the standard, but that of the library's distributions
    // is not, so a plain remainder keeps the result equal across platforms. n must not be 0.
    // Adding, dropping or reordering a draw changes everything generated after it.
    auto pick = [&](std::size_t n) { return static_cast<int>(rng() % n); };

    std::unordered_set<std::uint64_t> pairs;
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, std::size_t> emojiUse;
    std::vector<std::vector<int>> byCost;  // element ids by cost, for extra recipes of equal depth
    std::vector<int> deep;                 // elements a generated one may grow from
    // Must run once for each element, after it is in set.elements, as it reads the cost from
    // there.
    auto file = [&](int id) {
        const auto& e = set.elements[id];
        if (byCost.size() <= static_cast<std::size_t>(e.cost))
            byCost.resize(e.cost + 1);
        byCost[e.cost].push_back(id);
        if (e.cost >= options.deepCost)
            deep.push_back(id);
    };
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        names.insert(set.elements[i].name);
        ++emojiUse[set.elements[i].emoji];
        file(static_cast<int>(i));
    }
    // Without this check, pick(deep.size()) would divide by zero. Generated elements always cost
    // more than deepCost, so deep never shrinks or dries up later.
    if (set.elements.size() < options.total && deep.empty())
        return fail("no hand-made element is deep enough to grow from");
    for (const auto& r : set.recipes)
        pairs.insert(PairId(r[0], r[1]));
    for (const auto& b : set.barren)
        pairs.insert(PairId(b[0], b[1]));
    pairs.reserve(options.total * (options.extraPerElement + 1) * 2);
    names.reserve(options.total * 2);
    set.recipes.reserve(options.total * (options.extraPerElement + 1));

    const std::size_t core = set.coreCount;
    const std::size_t adjectives = std::size(kAdjectives);
    // A free name headed by the core element `head`, with the other parent's stem or a word in front.
    NameForm form = NameForm::Core;
    int formAdjective = -1;
    // Tries the plain forms first, then the adjectives, and returns an empty string when all are
    // taken. form and formAdjective are left describing the returned name, so the caller must read
    // them before the next call.
    auto nameFor = [&](const MadeElement& head, const MadeElement& other) -> std::string {
        auto free = [&](const std::string& candidate) {
            return GoodGeneratedName(candidate) && !names.contains(candidate);
        };
        formAdjective = -1;
        // Two parents can share one stem, for example two kinds of dragon. Then there is no second
        // word to use, and only adjectives can tell the names apart.
        if (&head != &other) {
            // "Shy Kitten", never "Kitten of Shy".
            form = NameForm::Compound;
            for (std::string candidate : {other.name + " " + head.name, head.name + " of " + other.name}) {
                if (free(candidate))
                    return candidate;
                if (other.describes)
                    break;
                form = NameForm::Of;
            }
        }
        // Starts at a random word but walks the whole list once, wrapping at the end, so a free
        // adjective is found if there is one.
        const std::size_t first = rng() % adjectives;
        for (std::size_t k = 0; k < adjectives; ++k) {
            formAdjective = static_cast<int>((first + k) % adjectives);
            const std::string adjective(kAdjectives[formAdjective]);
            std::string candidate = adjective + " " + head.name;
            form = NameForm::Adjective;
            if (free(candidate))
                return candidate;
            if (&head != &other) {
                candidate = adjective + " " + other.name + " " + head.name;
                form = NameForm::AdjectiveCompound;
                if (free(candidate))
                    return candidate;
            }
        }
        return {};
    };

    for (std::size_t id = set.elements.size(); id < options.total; ++id) {
        int p1 = 0;
        int p2 = 0;
        int head = -1;
        int other = -1;
        std::string name;
        // A used pair, heads that may not be used and a lack of free names all cost one attempt,
        // which keeps a crowded set from looping forever.
        for (int attempt = 0; name.empty(); ++attempt) {
            if (attempt > 1000)
                return fail("ran out of free pairs and names");
            // Taking the first parent from deep forces the new cost above options.deepCost,
            // whatever the second parent is.
            p1 = deep[pick(deep.size())];
            // The second parent leans towards the core so names stay close to familiar things.
            p2 = pick(rng() % 2 == 0 ? core : id);
            if (p1 == p2 || pairs.contains(PairId(p1, p2)))
                continue;
            // Names are built from the parents' core stems, not their full names. Otherwise they
            // would grow longer with each generation and soon break the three-word limit.
            int stems[2] = {set.elements[p1].stem, set.elements[p2].stem};
            // The stem whose picture is used less heads the name, so no emoji takes over.
            if (emojiUse[set.elements[stems[1]].emoji] < emojiUse[set.elements[stems[0]].emoji])
                std::swap(stems[0], stems[1]);
            // If the preferred stem is a describing word, is at the emoji cap or has no free name,
            // the other one gets its turn as head. When both fail, name stays empty and a new pair
            // is drawn.
            for (int k = 0; k < 2 && name.empty(); ++k) {
                const auto& h = set.elements[stems[k]];
                if (h.describes || emojiUse[h.emoji] >= options.emojiCap)
                    continue;
                name = nameFor(h, set.elements[stems[1 - k]]);
                head = stems[k];
                other = stems[1 - k];
            }
        }
        names.insert(name);

        MadeElement e;
        e.name = std::move(name);
        e.emoji = set.elements[head].emoji;
        e.cost = std::max(set.elements[p1].cost, set.elements[p2].cost) + 1;
        e.r1 = p1;
        e.r2 = p2;
        // Pointing at the core head, not at a parent, keeps stem a core id for later generations
        // as well.
        e.stem = head;
        e.form = form;
        // A name of adjective and head does not contain the other stem, so none is recorded.
        e.other = form == NameForm::Adjective ? -1 : other;
        e.adjective = formAdjective;
        ++emojiUse[e.emoji];
        // Copied because e is moved from on the next line.
        const int cost = e.cost;
        set.elements.push_back(std::move(e));
        pairs.insert(PairId(p1, p2));
        set.recipes.push_back({p1, p2, static_cast<int>(id)});

        // More ways to the same element, from parents one step shallower, so its cost stays its depth.
        const auto& shallower = byCost[cost - 1];
        // Tries are limited as well as successes, so an element may end with fewer extra recipes
        // than asked for. With 3 wanted, it stops after 150 tries.
        for (int k = 0, tries = 0; k < options.extraPerElement && tries < 50 * options.extraPerElement;
             ++tries) {
            // x costs exactly cost - 1 and y at most that, so each recipe gives the same depth.
            // For cost 7, x has 6 and y 6 or less, and 6 + 1 is 7 again.
            const int x = shallower[pick(shallower.size())];
            const int y = pick(id);
            if (x == y || set.elements[y].cost >= cost || pairs.contains(PairId(x, y)))
                continue;
            pairs.insert(PairId(x, y));
            set.recipes.push_back(rng() % 2 ? std::array<int, 3>{x, y, static_cast<int>(id)}
                                            : std::array<int, 3>{y, x, static_cast<int>(id)});
            ++k;
        }
        // Filed last, once its own recipes are done, so the element becomes a possible parent only
        // for those after it.
        file(static_cast<int>(id));
    }
    return true;
}

std::string ToDataJson(const RecipeSet& set) {
    std::string out;
    out.reserve(set.elements.size() * 64 + set.recipes.size() * 12);
    out += "{\"index\":{";
    // All keys are made before any row, because a stored parent can have a higher id than its
    // child after ReadCore has lowered a cost.
    std::vector<std::string> keys(set.elements.size());
    for (std::size_t i = 0; i < set.elements.size(); ++i)
        keys[i] = KeyFromNumber(static_cast<std::uint32_t>(i + 1));
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        const auto& e = set.elements[i];
        // Starters have -1 as parents, which must not index keys; they get empty strings instead.
        AppendIndexRow(
            out, {keys[i], e.emoji, e.name, e.cost, e.r1 < 0 ? "" : keys[e.r1], e.r2 < 0 ? "" : keys[e.r2]});
    }
    out += "},\"data\":\"";
    // Semicolons stand between recipes, with none after the last. Keys go in without escaping, so
    // they must hold no comma, semicolon, quote or backslash.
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
