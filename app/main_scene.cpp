// The scenes "Main" (the board and the owned-element list from the crafting core, under the header
// with the coin balance) and "Explore" (its frame until explore mode lands).
#include "app/app_scenes.h"
#include "crafting/board/board_builders.h"
#include "crafting/board/coin_label.h"
#include "crafting/list/list_builders.h"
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
    ui::Sprite coin;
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
    a.coin = art->Sized("icon_coin", {64, 64});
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

// The coin balance on a pill at the top left, the game's title at the top right.
void BuildHeader(GameObject& canvas, const MainArt& art) {
    ui::RectTransform& pill = UiBox(canvas, "CoinPill", {0, 1}, {28, -30}, {270, 100}, {0, 1});
    UiPicture(pill, art.list.panel, ui::Color::White(), {.type = ui::Image::Type::Sliced, .raycast = true});
    ui::RectTransform& icon = UiBox(pill.gameObject(), "CoinIcon", {0, 0.5f}, {18, 0}, {68, 68}, {0, 0.5f});
    UiPicture(icon, art.coin, art.coin.valid() ? ui::Color::White() : palette::kCoin, {});
    ui::RectTransform& amount = UiNode(pill.gameObject(), "Amount", {0, 0}, {1, 1}, {98, 6}, {-18, -6});
    ui::Text& amountText = UiText(amount, "0", {46, palette::kBoardInk, ui::TextAnchor::MiddleLeft, true});
    ui::RectTransform& title = UiNode(canvas, "Title", {0, 1}, {1, 1}, {330, -130}, {-36, -30});
    UiText(title, "Elementaria", {54, palette::kBoardInk, ui::TextAnchor::MiddleRight, true});
    BoardCoinLabel& coins = pill.gameObject().AddComponent<BoardCoinLabel>();
    coins.amount = amountText.SelfRef<ui::Text>();
    coins.punchTarget = icon.SelfRef<ui::RectTransform>();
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
    BuildHeader(canvas, art);
    OwnedListPanel list = BuildOwnedListPanel(canvas, art.list, services.localization);
    MainGUI& view = BuildMainGUI(scene, canvas, board, list, art.elements);
    BuildGameController(scene, view);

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
