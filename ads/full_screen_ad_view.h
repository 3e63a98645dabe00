#pragma once
// The network's full-screen test ad as the window shows it: a labelled card with the format, the
// network that served it, a countdown and a close button once the ad has run its time (a rewarded
// ad also offers to close early without the reward). While it is on screen the game's frames are
// held, as a phone holds an app under a full-screen ad: the time scale is 0 and only real time runs.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace el {

class FullScreenAds;
class Localization;
class UiArt;

class FullScreenAdView : public Component {
public:
    static constexpr int kSortingOrder = 900;

    FullScreenAdView(FullScreenAds* ads, Localization* texts) : ads_(ads), texts_(texts) {}

    void Build(UiArt& art);
    bool Showing() const { return showing_; }
    ui::Button* CloseButton() const { return close_.get(); }
    ui::Button* SkipButton() const { return skip_.get(); }
    std::string CountdownText() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();
    std::string Text(const char* key, const char* english) const;

    FullScreenAds* ads_;
    Localization* texts_;
    bool showing_ = false;
    double timeScaleBefore_ = 1;
    Ref<ui::CanvasGroup> group_;
    Ref<ui::Text> format_;
    Ref<ui::Text> network_;
    Ref<ui::Text> countdown_;
    Ref<GameObject> countBox_;
    Ref<ui::Text> status_;
    Ref<ui::Button> close_;
    Ref<ui::Button> skip_;
    Ref<ui::Button> learnMore_;
    Subscription shown_;
    Subscription closed_;
    Subscription clicks_[3];
};

}  // namespace el
