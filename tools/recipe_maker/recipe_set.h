#pragma once
// The game's recipe set: a hand-made core of well-known elements, grown by generated elements
// with compound names until the set has its full size. Deterministic for a given seed.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace el::tools {

// How a generated name is made of its parts ("Fire Dragon": Compound, head Dragon, other Fire), so
// other languages can compose it from the same parts in their own order.
enum class NameForm {
    Core,               // hand-made: the name itself
    Compound,           // "<other> <head>"
    Of,                 // "<head> of <other>"
    Adjective,          // "<adjective> <head>"
    AdjectiveCompound,  // "<adjective> <other> <head>"
};

struct MadeElement {
    std::string name;
    std::string emoji;
    std::int32_t cost = 1;  // steps from the starters, plus one
    int r1 = -1;            // ids of the stored recipe's parents, -1 for starters
    int r2 = -1;
    int stem = -1;           // core element whose name heads a generated name
    bool describes = false;  // a word like "Shy" or "Red": goes in front of a name, never heads one
    NameForm form = NameForm::Core;
    int other = -1;      // the other core element of a compound name
    int adjective = -1;  // its word from Adjectives()
};

// The words generated names put in front of a core name.
std::span<const std::string_view> Adjectives();

struct RecipeSet {
    std::vector<MadeElement> elements;        // id = position = key number - 1
    std::vector<std::array<int, 3>> recipes;  // first parent, second parent, result
    // Pairs that make nothing: never written, but never given a result by the growth either.
    std::vector<std::array<int, 2>> barren;
    std::size_t coreCount = 0;
};

// Parses the core list (see core_elements.txt). Empty result and the reason on error; a pair
// given twice is an error, since the game could only ever make one of its results.
std::optional<RecipeSet> ReadCore(std::string_view text, std::string* error);

struct GrowOptions {
    std::size_t total = 0;
    int extraPerElement = 3;  // more recipes for each generated element
    std::uint64_t seed = 0;
    // Generated elements need a parent of at least this cost, so everything the first steps can
    // reach stays hand-made.
    std::int32_t deepCost = 5;
    std::size_t emojiCap = 1000;  // elements that may share one emoji
};

// The shipped set: 165,741 elements.
inline constexpr GrowOptions kShippedGrowth{.total = 165741, .extraPerElement = 3, .seed = 0x5EEDE1E3E27A1A};

// Grows the core to options.total elements.
bool GrowRecipeSet(RecipeSet& set, const GrowOptions& options, std::string* error);

// The raw recipe list: {"index":{key:[emoji,name,cost,r1,r2],...},"data":"k1,k2,r;..."}.
std::string ToDataJson(const RecipeSet& set);

// Words of a name, split at spaces.
std::vector<std::string_view> NameWords(std::string_view name);

}  // namespace el::tools
