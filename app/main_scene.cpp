// The scenes "Main" (the board and the owned-element list from the crafting core, the home screen's
// header counters, missions and offers around them) and "Explore" (its frame until explore mode lands).
#include "app/app_scenes.h"
#include "crafting/board/board_builders.h"
#include "crafting/board/game_controller.h"
#include "crafting/list/list_builders.h"
#include "home/home_builders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/element_language.h"

namespace el {
namespace {

struct MainArt {
    ui::Sprite background;
    ui::Sprite board;
    OwnedListArt list;
    ElementArt elements;
};

// Without textures (headless logic tests) every sprite is empty: the scene in plain colours.
MainArt LoadMainArt(UiArt* art) {
    MainArt a;
    if (art == nullptr || art->textures() == nullptr)
        return a;
    a.background = art->Sized("bg_main", {540, 960});
    a.board = art->Sized("panel", {96, 96});
    a.list.panel = a.board;
    a.list.searchField = art->Sized("search_field", {96, 96});
    a.list.search = art->Sized("icon_search", {64, 64});
    a.list.sort = art->Sized("icon_sort", {64, 64});
    a.list.close = art->Sized("icon_close", {64, 64});
    a.elements.tile = art->Sized("tile", {128, 128});
    a.elements.shine = art->Sized("shine", {128, 128});
    a.elements.row = art->Sized("list_row", {96, 96});
    return a;
}

// The game's title at the top right; the home screen puts the coin and ticket counters at the left.
void BuildHeader(GameObject& canvas) {
    ui::RectTransform& title = UiNode(canvas, "Title", {0, 1}, {1, 1}, {590, -130}, {-36, -30});
    UiText(title, "Elementaria", {54, palette::kBoardInk, ui::TextAnchor::MiddleRight, true});
}

}  // namespace

void BuildMainScene(Scene& scene, AppServices& services) {
    const MainArt art = LoadMainArt(services.art);
    ui::UiSystem::Install(scene.engine());

    // Drawn through a camera 20 world units high: the board moves its tiles in world units.
    GameObject& canvas = scene.CreateObject("Canvas");
    BuildCameraCanvas(canvas, 20);
    ui::RectTransform& background = UiFill(canvas, "Background");
    UiPicture(background, art.background,
              art.background.valid() ? ui::Color::White() : palette::kMainBackground, {});
    ui::RectTransform& board = BuildBoardArea(canvas, art.board);
    BuildHeader(canvas);
    OwnedListPanel list = BuildOwnedListPanel(canvas, art.list, services.localization);
    MainGUI& view = BuildMainGUI(scene, canvas, board, list, art.elements);
    GameController& controller = BuildGameController(scene, view);
    UiArt plain(nullptr);
    BuildHomeScreen(scene, canvas, controller, services.art != nullptr ? *services.art : plain,
                    services.localization);

    // Tiles, list entries and the list's name sort follow the UI-text library's language.
    if (services.localization != nullptr)
        ElementLanguage::Of(scene.engine()).ConnectLibrary(*services.localization);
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
