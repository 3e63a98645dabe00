#pragma once
// The card every ad of the stand-in networks is drawn on: the creative's ground, its icon, picture,
// headline, body and call to action, an "Ad" badge and the ad-choices mark. Three shapes: a strip
// (the banner), a panel (expanded banner, MREC), a list row (native cell) and a wide card with the
// picture beside the texts (big native).
#include <string>

#include "platform/core/ref.h"
#include "platform/sdk/ads/ad_creatives.h"

namespace el {

class GameObject;
class Localization;
class UiArt;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui

enum class AdCardShape { Strip, Panel, Row, Wide };

struct AdCard {
    AdCardShape shape = AdCardShape::Panel;
    Ref<GameObject> root;
    Ref<ui::Image> ground;
    Ref<ui::Image> icon;
    Ref<ui::Image> picture;  // panels only
    Ref<ui::Image> adChoice;
    Ref<ui::Text> headline;
    Ref<ui::Text> body;
    Ref<ui::Text> callToAction;
    Ref<ui::Button> button;        // the whole card takes the tap
    Ref<ui::RectTransform> stars;  // rows only: where the star rating goes
    UiArt* art = nullptr;
    std::size_t shown = static_cast<std::size_t>(-1);  // creative shown, to skip redrawing

    // Shows `creative`; art missing from the package leaves plain colours.
    void Show(const AdCreative& creative, std::size_t id);
};

// The place of an ad while none has loaded: a plain ground with "Loading ad…", filling `parent`.
ui::RectTransform& BuildAdPlaceholder(GameObject& parent, std::string name, Localization* texts);

// A card filling `box`.
AdCard BuildAdCard(ui::RectTransform& box, AdCardShape shape, UiArt* art, Localization* texts);

}  // namespace el
