// The scenes "Main" (the board and the owned-element list from the crafting core; around them the home
// screen: the coin and ticket counters, missions and offers, the library and the dark-mode switch in the
// header, the board's wipe, the sort menu and the library's popups) and "Explore" (an explore game).
#include "app/app_scenes.h"
#include "crafting/board/board_builders.h"
#include "crafting/board/game_controller.h"
#include "crafting/list/list_builders.h"
#include "crafting/list/main_gui.h"
#include "explore/explore_builders.h"
#include "home/board_wipe_builders.h"
#include "home/dark_mode_controller.h"
#include "home/home_builders.h"
#include "home/library_builders.h"
#include "home/library_popup.h"
#include "home/recipe_path_popup.h"
#include "home/sort_menu_builders.h"
#include "home/sort_menu_popup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/element_language.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

struct MainArt {
    ui::Sprite background;
    ui::Sprite darkBackground;
    ui::Sprite library;
    ui::Sprite moon;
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
    a.darkBackground = art->Sized("bg_dark", {540, 960});
    a.library = art->Sized("icon_library", {64, 64});
    a.moon = art->Sized("icon_moon", {64, 64});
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

// A round plate with an icon in the header.
ui::Button& HeaderButton(GameObject& canvas, std::string name, float right, const MainArt& art,
                         const ui::Sprite& icon) {
    ui::RectTransform& box = UiBox(canvas, std::move(name), {1, 1}, {right, -30}, {100, 100}, {1, 1});
    ui::Image& plate = UiPicture(box, art.list.panel, ui::Color::White(),
                                 {.type = ui::Image::Type::Sliced, .raycast = true});
    ui::Button& button = box.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = plate.SelfRef<ui::Graphic>();
    ui::RectTransform& glyph = UiFill(box.gameObject(), "Icon", 20);
    UiPicture(glyph, icon, icon.valid() ? ui::Color::White() : palette::kMuted, {});
    return button;
}

// The game's title between the home screen's counters at the left and the library and the
// dark-mode switch at the top right.
void BuildHeader(GameObject& canvas, const MainArt& art) {
    ui::RectTransform& title = UiNode(canvas, "Title", {0, 1}, {1, 1}, {560, -130}, {-256, -30});
    UiText(title, "Elementaria", {36, palette::kBoardInk, ui::TextAnchor::MiddleCenter, true});
    HeaderButton(canvas, "LibraryButton", -146, art, art.library);
    HeaderButton(canvas, "DarkModeButton", -28, art, art.moon);
}

// The dark mode recolours what `path` names under the canvas from its colour now to `dark`.
void FollowDark(DarkModeController& mode, GameObject& canvas, const char* path, ui::Color dark) {
    GameObject* object = canvas.Find(path);
    ui::Graphic* graphic = object ? object->GetComponent<ui::Graphic>() : nullptr;
    if (graphic == nullptr)
        return;
    if (dynamic_cast<ui::Text*>(graphic) != nullptr)
        mode.texts.push_back({graphic->SelfRef<ui::Graphic>(), graphic->color(), dark});
    else
        mode.frames.push_back({graphic->SelfRef<ui::Graphic>(), graphic->color(), dark});
}

template <class T>
void OnClick(GameObject& canvas, const char* path, Ref<T> target, void (*act)(T&)) {
    GameObject* object = canvas.Find(path);
    ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr;
    if (button != nullptr)
        button->onClick.Add([target, act] {
            if (T* t = target.get())
                act(*t);
        });
}

// Home's tools on "Main": dark mode over every view, the board's wipe, the library with its recipe
// path and sort menu, and the sort menu of the owned list in place of its plain toggle.
void BuildHomeTools(Scene& scene, GameObject& canvas, const ui::RectTransform& board,
                    const OwnedListPanel& list, MainGUI& view, GameController& controller, UiArt& art,
                    const AppServices& services) {
    DarkModeController& dark = scene.CreateObject("DarkMode").AddComponent<DarkModeController>();
    dark.gameGUI = view.SelfRef<MainGUI>();
    dark.gameController = controller.SelfRef<GameController>();
    if (GameObject* backdrop = canvas.Find("DarkBackground"))
        if (auto* image = backdrop->GetComponent<ui::Image>())
            dark.frames.push_back(
                {image->SelfRef<ui::Graphic>(), image->color(), image->color().WithAlpha(1)});
    FollowDark(dark, canvas, "Board", dark_palette::kBoardTint);
    FollowDark(dark, canvas, "CoinPill", dark_palette::kPanel);
    FollowDark(dark, canvas, "CoinPill/Amount", dark_palette::kInk);
    FollowDark(dark, canvas, "TicketPill", dark_palette::kPanel);
    FollowDark(dark, canvas, "TicketPill/Amount", dark_palette::kInk);
    FollowDark(dark, canvas, "Title", dark_palette::kInk);
    FollowDark(dark, canvas, "LibraryButton", dark_palette::kPanel);
    FollowDark(dark, canvas, "DarkModeButton", dark_palette::kPanel);
    FollowDark(dark, canvas, "List", dark_palette::kPanel);
    FollowDark(dark, canvas, "List/Title", dark_palette::kInk);
    FollowDark(dark, canvas, "List/Count", dark_palette::kMuted);
    FollowDark(dark, canvas, "List/Search", dark_palette::kField);
    FollowDark(dark, canvas, "List/Search/Text", dark_palette::kInk);
    FollowDark(dark, canvas, "List/Sort", dark_palette::kField);
    FollowDark(dark, canvas, "List/Scroll", dark_palette::kWell);
    FollowDark(dark, canvas, "List/NotFound", dark_palette::kMuted);

    BuildBoardWipe(canvas, board, controller, art);
    FollowDark(dark, canvas, "BoardWipe/Clean", dark_palette::kField);
    PopupSort& listSort = BuildSortMenu(canvas, "ListSort", art, dark, services.localization);
    listSort._UISort = view.SelfRef<Component>();
    LibraryScreen library = BuildLibraryScreen(canvas, art, dark, services.localization);
    // Element pictures are kept in the data folder once fetched.
    library.recipe->http = services.http;
    library.recipe->textures = art.textures();
    if (!services.dataDir.empty())
        library.recipe->pictureFolder = services.dataDir / "icons";
    Ref<MainGUI> viewRef = view.SelfRef<MainGUI>();
    library.library->nameTables = [viewRef]() -> std::shared_ptr<const NameTable> {
        MainGUI* gui = viewRef.get();
        return gui ? gui->nameTable() : nullptr;
    };

    // The list's sort button opens the menu; the label under it follows the order chosen.
    Ref<PopupSort> listSortRef = listSort.SelfRef<PopupSort>();
    list.sort->onClick.Clear();
    list.sort->onClick.Add([viewRef, listSortRef] {
        MainGUI* gui = viewRef.get();
        PopupSort* menu = listSortRef.get();
        if (gui && menu && !gui->isSearching())
            menu->OpenPopup();
    });
    Ref<ui::Text> modeText = list.sortMode->SelfRef<ui::Text>();
    Ref<LocalizationText> modeKey =
        list.sortModeKey ? list.sortModeKey->SelfRef<LocalizationText>() : Ref<LocalizationText>();
    listSort.onSorted.Add([modeText, modeKey](bool byName) {
        if (ui::Text* text = modeText.get())
            text->SetText(byName ? "A-Z" : "New");
        if (LocalizationText* keyed = modeKey.get())
            keyed->InstallKey(byName ? kListSortNameKey : kListSortTimeKey);
    });

    OnClick<LibraryPopupUpdate>(canvas, "LibraryButton", library.library->SelfRef<LibraryPopupUpdate>(),
                                [](LibraryPopupUpdate& l) {
                                    if (!l.isOpening)
                                        l.OpenPopup();
                                });
    OnClick<DarkModeController>(canvas, "DarkModeButton", dark.SelfRef<DarkModeController>(),
                                [](DarkModeController& d) { d.SwapMode(); });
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
    // Faded in by the dark mode.
    ui::RectTransform& darkBackground = UiFill(canvas, "DarkBackground");
    UiPicture(darkBackground, art.darkBackground,
              (art.darkBackground.valid() ? ui::Color::White() : dark_palette::kBackground).WithAlpha(0), {});
    ui::RectTransform& board = BuildBoardArea(canvas, art.board);
    BuildHeader(canvas, art);
    OwnedListPanel list = BuildOwnedListPanel(canvas, art.list, services.localization);
    MainGUI& view = BuildMainGUI(scene, canvas, board, list, art.elements);
    GameController& controller = BuildGameController(scene, view);
    UiArt plainArt(nullptr);
    UiArt& homeArt = services.art ? *services.art : plainArt;
    BuildHomeScreen(scene, canvas, controller, homeArt, services.localization);
    BuildHomeTools(scene, canvas, board, list, view, controller, homeArt, services);
    // Until the theme shop: a plain list of the themes opens explore mode.
    BuildThemeListEntry(canvas, {services.art, services.packageDir, services.localization});

    // Tiles, list entries and the list's name sort follow the UI-text library's language.
    if (services.localization != nullptr)
        ElementLanguage::Of(scene.engine()).ConnectLibrary(*services.localization);
}

void BuildExploreScene(Scene& scene, AppServices& services) {
    BuildExploreGame(scene, {services.art, services.packageDir, services.localization});
    if (services.localization != nullptr)
        ElementLanguage::Of(scene.engine()).ConnectLibrary(*services.localization);
}

}  // namespace el
