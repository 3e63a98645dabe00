#pragma once
// The game's recipe set: a hand-made core of well-known elements, grown by generated elements
// with compound names until the set has its full size. Deterministic for a given seed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace el::tools {

struct MadeElement {
    std::string name;
    std::string emoji;
    std::optional<std::int32_t> cost;  // none for "Nothing"
    int r1 = -1;                       // ids of the stored recipe's parents, -1 for starters
    int r2 = -1;
    int stem = -1;  // core element whose name heads a generated name
};

struct RecipeSet {
    std::vector<MadeElement> elements;        // id = position = key number - 1
    std::vector<std::array<int, 3>> recipes;  // first parent, second parent, result
    std::size_t coreCount = 0;
};

// Parses the core list (see core_elements.txt). Empty result and the reason on error.
std::optional<RecipeSet> ReadCore(std::string_view text, std::string* error);

// Grows the core to `total` elements with `extraPerElement` more recipes for each generated one.
bool GrowRecipeSet(RecipeSet& set, std::size_t total, int extraPerElement, std::uint64_t seed,
                   std::string* error);

// The raw recipe list: {"index":{key:[emoji,name,cost,r1,r2],...},"data":"k1,k2,r;..."}.
std::string ToDataJson(const RecipeSet& set);

}  // namespace el::tools
