#pragma once
// The scene "Main": the board with its tiles, the owned-element list under it with search and sort,
// and the coin balance. The app registers BuildMainScene for "Main"; with art loaded from the
// package it looks like the game, without (headless tests) it is the same scene in plain colours.
#include "platform/ui/sprite.h"

namespace el {

class Scene;
class Localization;
namespace backend {
class TextureCache;
}

struct MainSceneArt {
    ui::Sprite background;
    ui::Sprite board;
    ui::Sprite panel;
    ui::Sprite tile;
    ui::Sprite row;
    ui::Sprite searchField;
    ui::Sprite coin;
    ui::Sprite search;
    ui::Sprite sort;
    ui::Sprite close;
    ui::Sprite shine;

    // The game's art from the package (art/*.svg, nine-slice borders from art/slices.json), drawn at
    // twice its own size so it stays sharp on large screens.
    static MainSceneArt Load(backend::TextureCache& textures);
};

// Keys of the list's own texts in the UI-text sheets (assets/i18n/common.json).
inline constexpr const char* kListTitleKey = "List.Title";
inline constexpr const char* kListSearchHintKey = "List.Search.Hint";
inline constexpr const char* kListNotFoundKey = "List.NotFound";
inline constexpr const char* kListSortTimeKey = "List.Sort.Time";
inline constexpr const char* kListSortNameKey = "List.Sort.Name";

struct MainSceneOptions {
    MainSceneArt art;
    Localization* localization = nullptr;  // the UI-text library, for its language-changed event
};

void BuildMainScene(Scene& scene);
void BuildMainScene(Scene& scene, const MainSceneOptions& options);

}  // namespace el
