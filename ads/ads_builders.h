#pragma once
// The ads' screens, built by code: the opening-ad overlay with the "no ad ready" hint and the
// full-screen test ad (app-wide, kept across scene loads), and the ads break of a scene with its
// reward rows, clock and two popups.
namespace el {

class AdsBreakManager;
class AdsNotify;
class FullScreenAdView;
class FullScreenAds;
class GameController;
class Localization;
class Scene;
class UiArt;

AdsNotify& BuildAdsNotify(Scene& scene, UiArt& art, Localization* texts);
FullScreenAdView& BuildFullScreenAdView(Scene& scene, FullScreenAds* ads, UiArt& art, Localization* texts);
// `board`: the main board that element rewards drop onto (none in explore games).
AdsBreakManager& BuildAdsBreak(Scene& scene, UiArt& art, Localization* texts, GameController* board);

}  // namespace el
