/*
 * Builds the object tree of an ad card in one of four shapes and later fills it with a creative.
 * BuildAdCard lays out the parts under the box it is given and stores a Ref to those that change;
 * AdCard::Show then writes through these Refs, testing each one, so a shape without some part
 * simply skips it. The texts and most pictures start empty, so a new card needs a Show call before
 * it has content. Both steps take colours from the same split: dark ink on white for Row, white
 * text on the creative's colour otherwise.
 */
#include "ads/ad_card.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

using ui::TextAnchor;

// Lets callers ask for art unconditionally: with no UiArt, or one without textures, the result is
// an empty sprite and the picture is left with the colour it was given.
ui::Sprite Art(UiArt* art, std::string_view name, ui::Vector2 size) {
    if (art == nullptr || art->textures() == nullptr)
        return {};
    return art->Sized(name, size);
}

// The English string goes straight into the label, and a LocalizationText with the key and library
// is put on the same object. A null library is passed on as it is.
ui::Text& Keyed(ui::RectTransform& box, const char* key, std::string english, const LabelStyle& style,
                Localization* texts) {
    ui::Text& text = UiText(box, std::move(english), style);
    auto& keyed = box.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
    return text;
}

}  // namespace

// The comparison is by id alone: Show(c, 3) twice does the work once, and Show(c, 4) redraws. A
// creative whose content changes must therefore come with a new id. The initial value of shown is
// the largest size_t, so an ordinary first id always draws.
void AdCard::Show(const AdCreative& creative, std::size_t id) {
    if (shown == id)
        return;
    shown = id;
    ui::Color colour = ui::Color::Hex(creative.colour);
    // A Row keeps a white ground because its texts were built in dark ink; the other shapes have
    // white texts and need the creative's colour behind them.
    if (auto* g = ground.get())
        g->SetColor(shape == AdCardShape::Row ? ui::Color::White() : colour);
    if (auto* i = icon.get())
        i->SetSprite(Art(art, creative.icon, {128, 128}));
    // Strip and Row never set this Ref, so the sprite lookup is skipped for them as well.
    if (auto* p = picture.get())
        p->SetSprite(Art(art, creative.picture, {400, 225}));
    if (auto* h = headline.get())
        h->SetText(creative.headline);
    if (auto* b = body.get())
        b->SetText(creative.body);
    if (auto* c = callToAction.get())
        c->SetText(creative.callToAction);
}

// Returns the new child and not the parent, so the caller can switch the placeholder off without
// touching what else the parent holds.
ui::RectTransform& BuildAdPlaceholder(GameObject& parent, std::string name, Localization* texts) {
    ui::RectTransform& box = UiFill(parent, std::move(name), 0);
    UiPicture(box, {}, palette::kField, {});
    ui::RectTransform& label = UiFill(box.gameObject(), "Loading", 10);
    Keyed(label, "Ads.Loading", "Loading ad…", {36, palette::kMuted, TextAnchor::MiddleCenter}, texts);
    return box;
}

// No click handler is attached here: the caller adds its own to card.button. The card comes back
// by value and keeps the art pointer for later Show calls, so the UiArt has to outlive it.
AdCard BuildAdCard(ui::RectTransform& box, AdCardShape shape, UiArt* art, Localization* texts) {
    AdCard card;
    card.shape = shape;
    card.art = art;
    card.root = box.gameObject().ref();
    GameObject& o = box.gameObject();
    // Sliced is a different call from the one Art wraps, so the null tests are repeated here.
    ui::Sprite panel =
        art != nullptr && art->textures() != nullptr ? art->Sliced("panel", 1.0f) : ui::Sprite{};
    // The ground takes raycasts because the card's button sits on this same object and needs a
    // graphic that receives the tap.
    ui::Image& ground =
        UiPicture(box, panel, palette::kWhite, {.type = ui::Image::Type::Sliced, .raycast = true});
    card.ground = ground.SelfRef<ui::Image>();
    card.button = o.AddComponent<ui::Button>().SelfRef<ui::Button>();
    // Must agree with the ground colour chosen in Show; changing one without the other can leave
    // white text on white.
    ui::Color ink = shape == AdCardShape::Row ? palette::kInk : palette::kWhite;
    ui::Color soft = shape == AdCardShape::Row ? palette::kSoftInk : palette::kWhite.WithAlpha(0.9f);

    // Captures the local card by reference to store the label, so it may only run inside this
    // function. Each shape calls it once; a second call would replace the Ref, and Show would no
    // longer reach the first label.
    auto cta = [&](ui::RectTransform& ctaBox, int size) {
        UiPicture(ctaBox, Art(art, "button_green", {96, 96}), ui::Color::Hex(0x2FB36B),
                  {.type = ui::Image::Type::Sliced});
        ui::RectTransform& label = UiFill(ctaBox.gameObject(), "Label", 4);
        card.callToAction =
            UiText(label, "", {size, palette::kWhite, TextAnchor::MiddleCenter, true}).SelfRef<ui::Text>();
    };
    // The badge label is not kept in the card, since its text comes from the localization key and
    // does not depend on the creative.
    auto badge = [&](ui::RectTransform& badgeBox, int size) {
        UiPicture(badgeBox, {}, ui::Color::Hex(0xFFC928), {});
        ui::RectTransform& label = UiFill(badgeBox.gameObject(), "Label", 2);
        Keyed(label, "Ads.Badge", "Ad", {size, palette::kInk, TextAnchor::MiddleCenter, true}, texts);
    };

    switch (shape) {
        // On a box 1080 wide the icon covers 20 to 130, the texts 150 to 750 and the button 776 to
        // 1056, so the right offset of -330 is what keeps long texts off the button. Widening the
        // button means moving that offset too.
        case AdCardShape::Strip: {
            ui::RectTransform& icon = UiBox(o, "Icon", {0, 0.5f}, {20, 0}, {110, 110}, {0, 0.5f});
            card.icon = UiPicture(icon, {}, palette::kWhite, {}).SelfRef<ui::Image>();
            ui::RectTransform& head = UiNode(o, "Headline", {0, 0.5f}, {1, 1}, {150, 0}, {-330, -12});
            card.headline = UiText(head, "", {44, ink, TextAnchor::LowerLeft, true}).SelfRef<ui::Text>();
            ui::RectTransform& body = UiNode(o, "Body", {0, 0}, {1, 0.5f}, {150, 12}, {-330, 0});
            card.body = UiText(body, "", {30, soft, TextAnchor::UpperLeft}).SelfRef<ui::Text>();
            ui::RectTransform& ctaBox = UiBox(o, "CallToAction", {1, 0.5f}, {-24, 0}, {280, 90}, {1, 0.5f});
            cta(ctaBox, 36);
            ui::RectTransform& badgeBox = UiBox(o, "Badge", {0, 1}, {0, 0}, {64, 34}, {0, 1});
            badge(badgeBox, 24);
            break;
        }
        // Everything hangs from a line at 42% of the height, picture above and texts below. In a
        // box 656 high that line is at about 275; the body ends 150 lower, at 125, just above the
        // button's top edge at 120. A clearly lower box would make the two overlap.
        case AdCardShape::Panel: {
            ui::RectTransform& pic = UiNode(o, "Picture", {0, 0.42f}, {1, 1}, {16, 0}, {-16, -16});
            card.picture = UiPicture(pic, {}, palette::kWhite, {}).SelfRef<ui::Image>();
            ui::RectTransform& icon = UiBox(o, "Icon", {0, 0.42f}, {28, -20}, {120, 120}, {0, 1});
            card.icon = UiPicture(icon, {}, palette::kWhite, {}).SelfRef<ui::Image>();
            ui::RectTransform& head = UiNode(o, "Headline", {0, 0.42f}, {1, 0.42f}, {170, -80}, {-28, -16});
            card.headline = UiText(head, "", {50, ink, TextAnchor::MiddleLeft, true}).SelfRef<ui::Text>();
            ui::RectTransform& body = UiNode(o, "Body", {0, 0.42f}, {1, 0.42f}, {170, -150}, {-28, -80});
            card.body = UiText(body, "", {32, soft, TextAnchor::UpperLeft}).SelfRef<ui::Text>();
            ui::RectTransform& ctaBox = UiNode(o, "CallToAction", {0, 0}, {1, 0}, {40, 24}, {-40, 120});
            cta(ctaBox, 44);
            ui::RectTransform& badgeBox = UiBox(o, "Badge", {0, 1}, {16, -16}, {90, 44}, {0, 1});
            badge(badgeBox, 30);
            ui::RectTransform& choice = UiBox(o, "AdChoices", {1, 1}, {-20, -20}, {44, 44}, {1, 1});
            card.adChoice =
                UiPicture(choice, Art(art, "ad_choices", {48, 48}), palette::kWhite, {}).SelfRef<ui::Image>();
            break;
        }
        // The split is at 46% of the width. The icon ends 120 below the top and the body starts at
        // 128; the body also stops 120 above the bottom, over the button's top at 104. The box
        // must be more than 248 high for the body to have any height.
        case AdCardShape::Wide: {
            ui::RectTransform& pic = UiNode(o, "Picture", {0, 0}, {0.46f, 1}, {16, 16}, {0, -16});
            card.picture = UiPicture(pic, {}, palette::kWhite, {}).SelfRef<ui::Image>();
            ui::RectTransform& icon = UiBox(o, "Icon", {0.46f, 1}, {24, -24}, {96, 96}, {0, 1});
            card.icon = UiPicture(icon, {}, palette::kWhite, {}).SelfRef<ui::Image>();
            ui::RectTransform& head = UiNode(o, "Headline", {0.46f, 1}, {1, 1}, {136, -120}, {-24, -24});
            card.headline = UiText(head, "", {46, ink, TextAnchor::MiddleLeft, true}).SelfRef<ui::Text>();
            ui::RectTransform& body = UiNode(o, "Body", {0.46f, 0}, {1, 1}, {24, 120}, {-24, -128});
            card.body = UiText(body, "", {30, soft, TextAnchor::UpperLeft}).SelfRef<ui::Text>();
            ui::RectTransform& ctaBox = UiNode(o, "CallToAction", {0.46f, 0}, {1, 0}, {24, 20}, {-24, 104});
            cta(ctaBox, 40);
            ui::RectTransform& badgeBox = UiBox(o, "Badge", {0, 1}, {16, -16}, {80, 40}, {0, 1});
            badge(badgeBox, 28);
            ui::RectTransform& choice = UiBox(o, "AdChoices", {1, 1}, {-14, -14}, {40, 40}, {1, 1});
            card.adChoice =
                UiPicture(choice, Art(art, "ad_choices", {48, 48}), palette::kWhite, {}).SelfRef<ui::Image>();
            break;
        }
        case AdCardShape::Row: {
            ui::RectTransform& icon = UiBox(o, "Icon", {0, 0.5f}, {28, 0}, {150, 150}, {0, 0.5f});
            card.icon = UiPicture(icon, {}, palette::kWhite, {}).SelfRef<ui::Image>();
            ui::RectTransform& head = UiNode(o, "Headline", {0, 0.5f}, {1, 1}, {200, 20}, {-300, -20});
            card.headline = UiText(head, "", {44, ink, TextAnchor::MiddleLeft, true}).SelfRef<ui::Text>();
            ui::RectTransform& body = UiNode(o, "Body", {0, 0}, {1, 0.5f}, {200, 64}, {-290, 20});
            card.body = UiText(body, "", {26, soft, TextAnchor::UpperLeft}).SelfRef<ui::Text>();
            // An empty node 250 by 44 for the caller to fill through card.stars. Its top is at 60
            // and the body ends at 64, so the two do not touch.
            ui::RectTransform& stars = UiNode(o, "Stars", {0, 0}, {0, 0}, {200, 16}, {450, 60});
            card.stars = stars.SelfRef<ui::RectTransform>();
            ui::RectTransform& ctaBox = UiBox(o, "CallToAction", {1, 0.5f}, {-28, 0}, {240, 90}, {1, 0.5f});
            cta(ctaBox, 34);
            ui::RectTransform& badgeBox = UiBox(o, "Badge", {0, 1}, {16, -12}, {64, 34}, {0, 1});
            badge(badgeBox, 24);
            // The Strip case has no such mark and leaves adChoice empty, so users of the card must
            // test that Ref.
            ui::RectTransform& choice = UiBox(o, "AdChoices", {1, 1}, {-16, -12}, {36, 36}, {1, 1});
            card.adChoice =
                UiPicture(choice, Art(art, "ad_choices", {48, 48}), palette::kWhite, {}).SelfRef<ui::Image>();
            break;
        }
    }
    return card;
}

}  // namespace el
