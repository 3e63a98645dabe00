/*
 * Mirrors the state of the ad networks into four views: banner strip, expanded panel, MREC box and
 * audio icon. BuildViews creates them once, all inactive, and Refresh then runs on every
 * LateUpdate, reads the services afresh and switches, fills and places each view. Nothing is
 * pushed from the networks, so a view can only change through Refresh. Taps go the other way: the
 * button handlers call the service, and its new state shows at the next Refresh.
 */
#include "ads/ad_views_canvas.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/sdk/ads/audio_ads.h"
#include "platform/sdk/ads/mediation_views.h"
#include "platform/sdk/ads/mobile_ads.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

// Without a mediation service 2.625 stands in, which makes the 50 dp strip 131.25 units high.
float Density(const AdFormatServices& s) {
    return s.mediation != nullptr ? s.mediation->ScreenDensity() : 2.625f;
}

// Looks for words inside the position name, with y counted upwards: "top_left" gives {0, 1} and
// "bottom_right" gives {1, 0}. An axis that is not named falls to the middle, so "centered" gives
// {0.5, 0.5}.
ui::Vector2 Anchor(const std::string& position) {
    float x = position.find("left") != std::string::npos    ? 0
              : position.find("right") != std::string::npos ? 1
                                                            : 0.5f;
    float y = position.find("top") != std::string::npos      ? 1
              : position.find("bottom") != std::string::npos ? 0
                                                             : 0.5f;
    return {x, y};
}

// Reads the enum value as a cell of a 3 by 3 grid, row by row from the top left. Value 5 is column
// 2, row 1, so {1, 0.5}, the middle of the right edge. Values must stay within 0 to 8 and keep
// this order, or the arrays are read wrongly or past their end.
ui::Vector2 IconAnchor(AudioIconPosition p) {
    int i = static_cast<int>(p);
    float xs[] = {0, 0.5f, 1};
    float ys[] = {1, 0.5f, 0};
    return {xs[i % 3], ys[i / 3]};
}

}  // namespace

void AdViewsCanvas::Awake() {
    BuildCanvas(gameObject(), 900);
    // Set even when the views are built later, because Refresh already uses the id to look up the
    // placement.
    audioId_ = services_.audioIconPlacement;
    if (!viewsLater)
        BuildViews();
}

// The guard matters because Awake and an outside caller can both get here, and a second pass would
// create a second set of views. The click handlers capture this, which relies on the buttons
// living under this component's own object.
void AdViewsCanvas::BuildViews() {
    if (built_)
        return;
    built_ = true;
    GameObject& o = gameObject();
    // The view sizes below are fixed from the density at this moment.
    float units = UnitsPerDp(Density(services_));
    UiArt* art = services_.art;

    ui::RectTransform& strip =
        UiBox(o, "Banner", {0.5f, 0}, {0, 0}, {1080, kBannerHeightDp * units}, {0.5f, 0});
    strip_ = BuildAdCard(strip, AdCardShape::Strip, art, services_.texts);
    // Two networks share this strip, so the one to receive the click is chosen when the tap comes,
    // not when the view is built.
    strip_.button->onClick.Add([this] {
        if (services_.mobileAds != nullptr && services_.mobileAds->BannerViewShown())
            services_.mobileAds->ClickBanner();
        else if (services_.mediation != nullptr)
            services_.mediation->Click(services_.bannerUnit);
    });
    strip.gameObject().SetActive(false);

    ui::RectTransform& panel =
        UiBox(o, "ExpandedBanner", {0.5f, 0}, {0, 0}, {1080, kExpandedHeightDp * units}, {0.5f, 0});
    expanded_ = BuildAdCard(panel, AdCardShape::Panel, art, services_.texts);
    expanded_.button->onClick.Add([this] {
        if (services_.mobileAds != nullptr)
            services_.mobileAds->ClickBanner();
    });
    // A child of the panel, so it appears and disappears with it. It is anchored to the panel's
    // top edge by its own bottom, 40 units up, and so sits above the ad. Its separate button
    // closes the panel instead of reporting a click on the ad.
    ui::RectTransform& collapse =
        UiBox(panel.gameObject(), "Collapse", {0.5f, 1}, {0, 40}, {160, 80}, {0.5f, 0});
    UiPicture(collapse, {}, palette::kInk.WithAlpha(0.85f), {.raycast = true});
    ui::RectTransform& chevron = UiFill(collapse.gameObject(), "Chevron", 4);
    UiText(chevron, "v", {48, palette::kWhite, ui::TextAnchor::MiddleCenter, true});
    collapse.gameObject().AddComponent<ui::Button>().onClick.Add([this] {
        if (services_.mobileAds != nullptr)
            services_.mobileAds->CloseExpanded();
    });
    collapse_ = collapse.gameObject().ref();
    panel.gameObject().SetActive(false);

    ui::RectTransform& mrec = UiBox(o, "MRec", {0.5f, 0.5f}, {0, 0}, {300 * units, 250 * units});
    mrec_ = BuildAdCard(mrec, AdCardShape::Panel, art, services_.texts);
    mrec_.button->onClick.Add([this] {
        if (services_.mediation != nullptr)
            services_.mediation->Click(services_.mrecUnit);
    });
    mrec.gameObject().SetActive(false);

    ui::RectTransform& audio = UiBox(o, "AudioIcon", {0, 1}, {0, 0}, {70 * units, 70 * units}, {0, 1});
    // The ring is larger than the icon by its negative inset and is a separate object, so Refresh
    // can turn it without turning the icon.
    ui::RectTransform& ring = UiFill(audio.gameObject(), "Ring", -10);
    UiPicture(ring,
              art != nullptr && art->textures() != nullptr ? art->Sized("ad_ring", {128, 128}) : ui::Sprite{},
              palette::kShine, {});
    ui::RectTransform& iconBox = UiFill(audio.gameObject(), "Icon", 0);
    // With art the tint is white, which leaves the sprite's colours alone; without it a plain
    // coloured square stands in.
    UiPicture(
        iconBox,
        art != nullptr && art->textures() != nullptr ? art->Sized("ad_audio_icon", {128, 128}) : ui::Sprite{},
        art != nullptr && art->textures() != nullptr ? palette::kWhite : ui::Color::Hex(0x7B5BD6),
        {.raycast = true});
    iconBox.gameObject().AddComponent<ui::Button>().onClick.Add([this] {
        if (services_.audio != nullptr)
            services_.audio->Click(audioId_);
    });
    ui::RectTransform& label = UiNode(audio.gameObject(), "Label", {0, 0}, {1, 0}, {-40, -50}, {40, -4});
    ui::Text& labelText = UiText(label, "Audio ad", {26, palette::kInk, ui::TextAnchor::MiddleCenter, true});
    auto& keyed = label.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = "Ads.AudioPlaying";
    keyed.library = services_.texts;
    (void)labelText;
    audio_ = audio.gameObject().ref();
    audioBox_ = audio.SelfRef<ui::RectTransform>();
    ring_ = ring.SelfRef<ui::RectTransform>();
    audio.gameObject().SetActive(false);
}

// False before BuildViews too, as the Ref is still empty then. The answer is the state set by the
// last Refresh, not the network's state at this moment.
bool AdViewsCanvas::bannerVisible() const {
    GameObject* root = strip_.root.get();
    return root != nullptr && root->activeSelf();
}

bool AdViewsCanvas::expandedVisible() const {
    GameObject* root = expanded_.root.get();
    return root != nullptr && root->activeSelf();
}

bool AdViewsCanvas::mrecVisible() const {
    GameObject* root = mrec_.root.get();
    return root != nullptr && root->activeSelf();
}

bool AdViewsCanvas::audioIconVisible() const {
    GameObject* root = audio_.get();
    return root != nullptr && root->activeSelf();
}

void AdViewsCanvas::LateUpdate() {
    Refresh();
}

// Until BuildViews has run the view Refs are empty, so each block below is skipped.
void AdViewsCanvas::Refresh() {
    float units = UnitsPerDp(Density(services_));
    // The collapsible banner stands in front of the mediation banner when both would show.
    MobileAdsService* mobile = services_.mobileAds;
    // Both conditions must hold, and expanded builds on them, so mobile is known to be non-null
    // wherever either flag is true.
    bool collapsible = mobile != nullptr && mobile->BannerViewShown() && mobile->HasBannerView();
    bool expanded = collapsible && mobile->BannerViewExpanded();
    // Points into the mediation service's own optional, so the pointer is for this call only and
    // must not be kept.
    const MediationView* banner = services_.mediation != nullptr && services_.mediation->Banner()
                                      ? &*services_.mediation->Banner()
                                      : nullptr;
    bool mediation = banner != nullptr && banner->shown && banner->loaded;
    // A closed collapsible banner uses the strip, an expanded one hides it even if a mediation
    // banner is loaded, and with no collapsible banner the strip follows mediation. When strip is
    // true and collapsible false, banner is therefore non-null.
    bool strip = (collapsible && !expanded) || (!collapsible && mediation);
    if (GameObject* s = strip_.root.get()) {
        s->SetActive(strip);
        // The 1000 keeps the two sources apart for the card's id check: creative 2 is 1002 from
        // the collapsible banner and 2 from mediation, so a change of source redraws.
        if (strip)
            strip_.Show(StandInCreative(collapsible ? mobile->BannerCreative() : banner->creative),
                        collapsible ? 1000 + mobile->BannerCreative() : banner->creative);
    }
    if (GameObject* e = expanded_.root.get()) {
        e->SetActive(expanded);
        if (expanded)
            expanded_.Show(StandInCreative(mobile->BannerCreative()), mobile->BannerCreative());
    }
    const MediationView* mrec = services_.mediation != nullptr && services_.mediation->MRec()
                                    ? &*services_.mediation->MRec()
                                    : nullptr;
    bool mrecOn = mrec != nullptr && mrec->shown && mrec->loaded;
    if (GameObject* m = mrec_.root.get()) {
        m->SetActive(mrecOn);
        if (mrecOn) {
            mrec_.Show(StandInCreative(mrec->creative), mrec->creative);
            auto& box = *m->GetComponent<ui::RectTransform>();
            if (mrec->dpPosition) {
                // Density-independent pixels from the top left corner.
                box.SetAnchors({0, 1}, {0, 1});
                box.SetPivot({0, 1});
                // The y value is negated because canvas y grows upwards: {16, 100} dp at density
                // 2.625 becomes {42, -262.5}.
                box.SetAnchoredPosition({mrec->dpPosition->first * units, -mrec->dpPosition->second * units});
            } else {
                // Using one point for anchor and pivot puts the box's own edge or corner against
                // the matching one of the screen, whatever the box size.
                ui::Vector2 a = Anchor(mrec->position);
                box.SetAnchors(a, a);
                box.SetPivot(a);
                // Above the banner strip when at the bottom.
                box.SetAnchoredPosition({0, a.y == 0 ? kBannerHeightDp * units : 0});
            }
        }
    }
    AudioAdsService* audio = services_.audio;
    const AudioPlacement* placement = audio != nullptr ? audio->Placement(audioId_) : nullptr;
    bool playing = placement != nullptr && placement->playing;
    if (GameObject* a = audio_.get()) {
        a->SetActive(playing);
        if (playing) {
            // audioBox_ is set together with audio_ in BuildViews, so the check on audio_ covers
            // it.
            auto& box = *audioBox_.get();
            ui::Vector2 anchor = IconAnchor(placement->iconPosition);
            // The size is in dp; zero or less means 70, the size the icon was built with.
            float size = static_cast<float>(placement->iconSize > 0 ? placement->iconSize : 70) * units;
            box.SetAnchors(anchor, anchor);
            box.SetPivot(anchor);
            box.SetSizeDelta({size, size});
            // Offsets count inwards from the right and top edges, hence the sign change: {10, 20}
            // dp at the top right with density 2.625 gives {-26.25, -52.5}. From the left, the
            // bottom or the middle they keep their sign.
            float dx = static_cast<float>(placement->offsetX) * units * (anchor.x == 1 ? -1.f : 1.f);
            float dy = static_cast<float>(placement->offsetY) * units * (anchor.y == 1 ? -1.f : 1.f);
            box.SetAnchoredPosition({dx, dy});
            // 90 degrees a second, one turn in four seconds: at 5 s, 450 wraps to 90. Unscaled
            // time keeps the ring turning when game time is slowed or stopped, and wrapping in
            // double before the cast keeps the angle precise in long sessions.
            if (ui::RectTransform* ring = ring_.get())
                ring->SetRotation(static_cast<float>(std::fmod(time().unscaledTime * 90.0, 360.0)));
        }
    }
}

}  // namespace el
