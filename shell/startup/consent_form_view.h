#pragma once
// What the consent platform shows in the window: its consent form and its privacy-options form, as
// a panel with the platform's buttons over everything else. The answers go back to the platform,
// which then reports the form as dismissed. It lives for the whole run, since the settings can ask
// for the privacy options later.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/sdk/consent_service.h"

namespace el {

class UiArt;
namespace ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui

class ConsentFormView : public Component {
public:
    explicit ConsentFormView(ConsentService& service) : service_(service) {}

    // Builds the canvas and the form under this object (hidden until a form is asked for).
    void Build(UiArt& art);

    std::optional<ConsentFormKind> Showing() const { return showing_; }
    ui::Button* acceptButton() const { return accept_.get(); }
    ui::Button* rejectButton() const { return reject_.get(); }
    ui::Button* closeButton() const { return close_.get(); }

    void Answer(ConsentAnswer answer);

protected:
    void Awake() override;
    void Start() override;

private:
    void Show(ConsentFormKind kind);
    void Hide();

    ConsentService& service_;
    std::optional<ConsentFormKind> showing_;
    Ref<ui::CanvasGroup> group_;
    Ref<ui::RectTransform> panel_;
    Ref<ui::Text> title_;
    Ref<ui::Text> body_;
    Ref<ui::Button> accept_;
    Ref<ui::Button> reject_;
    Ref<ui::Button> close_;
    Subscription requested_;
    Subscription clicks_[3];
};

}  // namespace el
