// The scenes "Main" (the board and the owned-element list from the crafting core; around them the home
// screen: the coin and ticket counters and the tab bar in the header, missions and offers, the board's
// wipe, the sort menu, the library with its popups, the Settings and Shop pages and the first-run
// tutorial; the explore pages: theme shop, card draw and paged theme shop) and "Explore" (an explore game).
#include "ads/ads_builders.h"
#include "ads/big_native_overlay.h"
#include "app/app_scenes.h"
#include "crafting/board/board_builders.h"
#include "crafting/board/game_controller.h"
#include "crafting/list/list_builders.h"
#include "crafting/list/main_gui.h"
#include "explore/data_containter.h"
#include "explore/explore_builders.h"
#include "explore/explore_shops.h"
#include "explore/shop_builders.h"
#include "home/board_wipe_builders.h"
#include "home/dark_mode_controller.h"
#include "home/home_builders.h"
#include "home/language/language_builders.h"
#include "home/language/language_popup.h"
#include "home/library_builders.h"
#include "home/library_popup.h"
#include "home/offers/merge_offers.h"
#include "home/recipe_path_popup.h"
#include "home/shop/shop_daily.h"
#include "home/sort_menu_builders.h"
#include "home/sort_menu_popup.h"
#include "home/tabs/menu_tab.h"
#include "home/tabs/tab_builders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/startup/scene_loading.h"
#include "shell/widgets/element_language.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

struct MainArt {
    ui::Sprite background;
    ui::Sprite darkBackground;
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

// Home's tools on "Main": dark mode over every view, the board's wipe, the library with its recipe
// path and sort menu, the sort menu of the owned list in place of its plain toggle, and the tab bar.
HomeTabs BuildHomeTools(Scene& scene, GameObject& canvas, const ui::RectTransform& board,
                        const OwnedListPanel& list, MainGUI& view, GameController& controller, UiArt& art,
                        const AppServices& services, TicketManager* tickets) {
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

    // The tab bar over the pages, and the tutorial's hand over everything.
    HomeTabsInput tabsInput;
    tabsInput.canvas = &canvas;
    tabsInput.board = &controller;
    tabsInput.list = &view;
    tabsInput.boardArea = &board;
    tabsInput.library = library.library;
    tabsInput.dark = &dark;
    tabsInput.tickets = tickets;
    tabsInput.consent = services.consent;
    tabsInput.texts = services.localization;
    return BuildHomeTabs(scene, tabsInput, art);
}

// The tab bar's explore pages, the board's button and the way back from an explore game.
void WireExplorePages(MenuTab& menu, const ExploreShops& shops) {
    menu.explorePopup = shops.cardDraw->SelfRef<PopupBase>();
    menu.shopExplorePopup = shops.pagedShop->SelfRef<PopupBase>();
    menu.shopExploreNewPopup = shops.themeShop->SelfRef<PopupBase>();
    Ref<MenuTab> menuRef = menu.SelfRef<MenuTab>();
    shops.exploreButton->onClick.Add([menuRef] {
        if (MenuTab* m = menuRef.get())
            m->OpenExplore();
    });
    for (PopupBase* page : {static_cast<PopupBase*>(shops.cardDraw), static_cast<PopupBase*>(shops.pagedShop),
                            static_cast<PopupBase*>(shops.themeShop)})
        page->OnClosePopup.Add(menu.shared_from_this(), [menuRef] {
            if (MenuTab* m = menuRef.get())
                m->SetDefault();
        });
    menu.takeReturnFromExplore = [] {
        DataContainter* container = DataContainter::Instance();
        if (!container || !container->isPlayedExplore)
            return false;
        container->isPlayedExplore = false;
        return true;
    };
    menu.afterReturnFromExplore = [paged = shops.pagedShop->SelfRef<ShopExplore>()] {
        DataContainter* container = DataContainter::Instance();
        if (!container)
            return;
        if (ShopExplore* shop = paged.get())
            shop->SetStartPageOpen(container->currentThemeID, container->isModeCompleted);
        container->isModeCompleted = false;
    };
}

// The big native ad under the board while no popup is open: off at wake while the first language
// choice or the day-2 reward waits.
void BuildMainNativeOverlay(GameObject& canvas, ui::RectTransform& board, AppServices& services) {
    SaveStore* store = services.store;
    BuildGameplayNativeAd(
        canvas, board, services.adFormats, [store] { return PopupSelectLanguage::OpensAtStart(store); },
        [store] {
            return store != nullptr && PopupDay2Element::CanClaimDay2(*store, PopupDay2Element::LocalToday());
        },
        {});
}

}  // namespace

void BuildMainScene(Scene& scene, AppServices& services) {
    // Built in steps over the frames of the screen before it, its art drawn on workers meanwhile:
    // the scene counts as built once the last picture is in, so it shows complete.
    struct Parts {
        MainArt art;
        UiArt plainArt{nullptr};
        GameObject* canvas = nullptr;
        ui::RectTransform* board = nullptr;
        OwnedListPanel list;
        MainGUI* view = nullptr;
        GameController* controller = nullptr;
        HomeScreen home;
        HomeTabs tabs;
        UiArt& homeArt(AppServices& services) { return services.art ? *services.art : plainArt; }
    };
    auto parts = std::make_shared<Parts>();
    auto step = [&scene, &services, parts](void (*part)(Scene&, AppServices&, Parts&)) {
        scene.AddBuildStep([&scene, &services, parts, part] {
            UiArt::DrawLater later(services.art);
            part(scene, services, *parts);
        });
    };

    step([](Scene& scene, AppServices& services, Parts& p) {
        p.art = LoadMainArt(services.art);
        const MainArt& art = p.art;
        ui::UiSystem::Install(scene.engine());

        // Drawn through a camera 20 world units high: the board moves its tiles in world units.
        GameObject& canvas = scene.CreateObject("Canvas");
        p.canvas = &canvas;
        BuildCameraCanvas(canvas, 20);
        ui::RectTransform& background = UiFill(canvas, "Background");
        UiPicture(background, art.background,
                  art.background.valid() ? ui::Color::White() : palette::kMainBackground, {});
        // Faded in by the dark mode.
        ui::RectTransform& darkBackground = UiFill(canvas, "DarkBackground");
        UiPicture(darkBackground, art.darkBackground,
                  (art.darkBackground.valid() ? ui::Color::White() : dark_palette::kBackground).WithAlpha(0),
                  {});
        p.board = &BuildBoardArea(canvas, art.board);
        p.list = BuildOwnedListPanel(canvas, art.list, services.localization);
        p.view = &BuildMainGUI(scene, canvas, *p.board, p.list, art.elements);
        p.controller = &BuildGameController(scene, *p.view);
        if (services.adFormats.bigNative != nullptr)
            BuildMainNativeOverlay(canvas, *p.board, services);
    });
    step([](Scene& scene, AppServices& services, Parts& p) {
        p.home = BuildHomeScreen(scene, *p.canvas, *p.controller, p.homeArt(services), services.localization);
    });
    step([](Scene& scene, AppServices& services, Parts& p) {
        p.tabs = BuildHomeTools(scene, *p.canvas, *p.board, p.list, *p.view, *p.controller,
                                p.homeArt(services), services, p.home.tickets);
    });
    step([](Scene&, AppServices& services, Parts& p) {
        GameObject& canvas = *p.canvas;
        HomeTabs& tabs = p.tabs;
        // The explore pages: the Explore tab and the board's button open the one remote configuration
        // picks; coming back from an explore game opens it again.
        Ref<PopupBuySuccess> reward =
            tabs.reward ? tabs.reward->SelfRef<PopupBuySuccess>() : Ref<PopupBuySuccess>();
        ExploreShops shops =
            BuildExploreShops(canvas, {services.art, services.packageDir, services.localization, p.controller,
                                       [reward](const ui::Sprite& picture, std::string text) {
                                           if (PopupBuySuccess* popup = reward.get())
                                               popup->Notify(picture, std::move(text));
                                       }});
        WireExplorePages(*tabs.menu, shops);
        // Under the tab bar like the other pages; the reward notice over them all.
        if (GameObject* bar = canvas.Find("Tabs")) {
            const int at = bar->GetSiblingIndex();
            shops.layer->SetSiblingIndex(at);
            shops.exploreButton->gameObject().SetSiblingIndex(at);
        }
        if (tabs.reward != nullptr) {
            tabs.reward->gameObject().SetAsLastSibling();
            if (GameObject* hand = canvas.Find("TutorialHand"))
                hand->SetAsLastSibling();
        }
    });
    step([](Scene&, AppServices& services, Parts& p) {
        UiArt& homeArt = p.homeArt(services);
        // The language popup over the pages, opened from the Settings page (and once by itself).
        LanguageScreen languages =
            BuildLanguageScreen(*p.canvas, homeArt, services.store, services.localization);
        p.tabs.settings->languagePopup = languages.popup->SelfRef<PopupBase>();
    });
    step([](Scene& scene, AppServices& services, Parts& p) {
        UiArt& homeArt = p.homeArt(services);
        BuildAdsBreak(scene, homeArt, services.localization, p.controller);

        // Tiles, list entries and the list's name sort follow the UI-text library's language.
        if (services.localization != nullptr)
            ElementLanguage::Of(scene.engine()).ConnectLibrary(*services.localization);
    });
    if (UiArt* art = services.art)
        scene.AddBuildWait([art] { return !art->ArtPending(); }, [art] { art->FinishArt(); });
}

void BuildExploreScene(Scene& scene, AppServices& services) {
    BuildExploreGame(scene, {services.art, services.packageDir, services.localization});
    UiArt plainArt(nullptr);
    BuildAdsBreak(scene, services.art ? *services.art : plainArt, services.localization, nullptr);
    if (services.localization != nullptr)
        ElementLanguage::Of(scene.engine()).ConnectLibrary(*services.localization);
}

}  // namespace el
