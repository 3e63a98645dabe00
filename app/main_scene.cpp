// The scenes "Main" (the board and the owned-element list, from the crafting core) and "Explore"
// (its frame until explore mode lands).
#include "crafting/board/main_scene.h"
#include "app/app_scenes.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"

namespace el {

void BuildMainScene(Scene& scene, AppServices& services) {
    MainSceneOptions options;
    if (services.art && services.art->textures())
        options.art = MainSceneArt::Load(*services.art->textures());
    BuildMainScene(scene, options);
}

void BuildExploreScene(Scene& scene, AppServices& services) {
    UiArt& art = *services.art;
    auto& root = scene.CreateObject("Explore Canvas");
    BuildCanvas(root, 0);
    auto& background = UiFill(root, "Background");
    UiImage(background, art.Picture("bg_explore", 540), ui::Color::Hex(0xE8F6FF)).raycastTarget = false;
    auto& title = UiBox(root, "Title", {0.5f, 1}, {0, -200}, {1000, 160});
    UiText(title, "Explore", {110, palette::kInk, ui::TextAnchor::MiddleCenter, true});
}

}  // namespace el
