#pragma once
// Builders of the home screen's tab bar (in the header, right of the counters) and the pages it
// opens that home owns: the Settings page, the Shop page with the daily element and its reward
// popup; and the first-run tutorial's hand. Without textures (headless tests) in plain colours.
namespace el {

class ConsentService;
class DarkModeController;
class GameController;
class GameGUI;
class GameObject;
class HomeTutorial;
class Localization;
class MenuTab;
class PopupBase;
class PopupBuySuccess;
class Scene;
class SettingPopup;
class ShopController;
class ShopDailyItem;
class TicketManager;
class UiArt;
namespace ui {
class RectTransform;
}

struct HomeTabs {
    MenuTab* menu = nullptr;
    SettingPopup* settings = nullptr;
    ShopController* shop = nullptr;
    ShopDailyItem* daily = nullptr;
    PopupBuySuccess* reward = nullptr;
    HomeTutorial* tutorial = nullptr;
};

struct HomeTabsInput {
    GameObject* canvas = nullptr;
    GameController* board = nullptr;
    GameGUI* list = nullptr;
    const ui::RectTransform* boardArea = nullptr;  // the tutorial's marker sits at its centre
    PopupBase* library = nullptr;
    DarkModeController* dark = nullptr;
    TicketManager* tickets = nullptr;
    ConsentService* consent = nullptr;
    Localization* texts = nullptr;  // the UI-text library the pages' texts follow
};

// Pages first, then the bar over them, then the tutorial's hand over everything.
HomeTabs BuildHomeTabs(Scene& scene, const HomeTabsInput& in, UiArt& art);

}  // namespace el
