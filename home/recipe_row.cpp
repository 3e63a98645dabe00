/*
 * Fills the three tiles of a recipe row, either with the caller's texts or with names and emoji
 * looked up by key, the lookup handing its finds to the same filling method.
 */
#include "home/recipe_row.h"

#include "home/home_common.h"

namespace el {

void RecipeRow::CreateRecipe(std::string key1, std::string name1, std::string icon1, std::string key2,
                             std::string name2, std::string icon2, std::string key3, std::string name3,
                             std::string icon3) {
    if (UIElement* tile = first.get())
        tile->Create(std::move(key1), std::move(name1), std::move(icon1));
    if (UIElement* tile = second.get())
        tile->Create(std::move(key2), std::move(name2), std::move(icon2));
    if (UIElement* tile = result.get())
        tile->Create(std::move(key3), std::move(name3), std::move(icon3));
}

bool RecipeRow::CreateFromIndex(const std::string& key1, const std::string& key2, const std::string& key3) {
    // All three lookups finish before a tile is touched, so a missing key cannot leave a
    // half-changed row.
    auto a = home::IndexEntry(key1);
    auto b = home::IndexEntry(key2);
    auto c = home::IndexEntry(key3);
    if (!a || !b || !c)
        return false;
    CreateRecipe(key1, a->name, a->emoji, key2, b->name, b->emoji, key3, c->name, c->emoji);
    return true;
}

}  // namespace el
