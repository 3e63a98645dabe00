#pragma once
// The home screen's explore pages as "Main" shows them: the theme shop (cards, buy popup, milestone
// bar), the element card draw and the paged theme shop, and the board's Explore button. Without
// textures (headless logic tests) in plain colours.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/sprite.h"

namespace el {

class ExplorePopup;
class ExploreUnlockReward;
class GameController;
class GameObject;
class Localization;
class PopupBuyExploreTheme;
class ShopExplore;
class ShopExploreNew;
class UiArt;
namespace ui {
class Button;
}

struct ExploreShopInputs {
    UiArt* art = nullptr;
    std::filesystem::path packageDir;  // holds explore/catalogue.json
    Localization* localization = nullptr;
    GameController* board = nullptr;  // the main board: milestone elements and drawn cards go there
    // The reward notice of the milestones (picture, text).
    std::function<void(const ui::Sprite&, std::string)> notify;
};

struct ExploreShops {
    ShopExploreNew* themeShop = nullptr;
    PopupBuyExploreTheme* buy = nullptr;
    ExploreUnlockReward* milestones = nullptr;
    ExplorePopup* cardDraw = nullptr;
    ShopExplore* pagedShop = nullptr;
    ui::Button* exploreButton = nullptr;  // on the board, top left: the composer says what it opens
    GameObject* layer = nullptr;          // the pages' layer under the canvas
};

ExploreShops BuildExploreShops(GameObject& canvas, const ExploreShopInputs& inputs);

}  // namespace el
