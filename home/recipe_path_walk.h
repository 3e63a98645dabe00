#pragma once
// The recipe path of an element: the recipe of every ancestor that is made (not a base element), each
// listed once, ordered so that a row comes after the rows of its ingredients and the element's own
// recipe comes last. The walk keeps a visited set, so ancestors reached along several paths are
// listed once and data in which elements make each other still ends; it stops collecting at `limit`
// rows, keeping the ancestors nearest the element.
#include <cstddef>
#include <string_view>
#include <vector>

#include "crafting/data/recipe_store.h"

namespace el {

class IndexTable;

inline constexpr std::size_t kRecipePathLimit = 1000;

struct RecipePath {
    bool found = false;  // the index holds the element
    bool base = false;   // a base element: one row of itself with no parents
    bool cut = false;    // more ancestors than the limit; the farthest are left out
    std::vector<CraftingElement> rows;
};

RecipePath WalkRecipePath(const IndexTable& index, std::string_view key,
                          std::size_t limit = kRecipePathLimit);

// Where the recipe popup's native-ad cells go among `rows` recipe rows: one before the first row,
// then one after every `rowsPerNative` rows while cells remain. Each entry is a row number, or
// kNativeCell - n for native cell n.
inline constexpr int kNativeCell = -1;
std::vector<int> LayoutRecipeCells(std::size_t rows, int rowsPerNative, int maxNative);
inline bool IsNativeCell(int entry) {
    return entry <= kNativeCell;
}
inline int NativeCellNumber(int entry) {
    return kNativeCell - entry;
}

}  // namespace el
