/*
 * Shows the consent service's forms in one reusable panel and sends the player's answer back.
 * Build creates the widgets and has to run before Start, which subscribes to the buttons it finds.
 * A request from the service leads to Show, a button click to Answer, which hides the panel and
 * informs the service. The optional showing_ holds the form now awaiting an answer and is what
 * ties these steps together: it blocks repeated answers and tells a finishing fade whether the
 * panel may be switched off.
 */
#include "shell/startup/consent_form_view.h"

#include "platform/core/engine.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"

namespace el {
namespace {

constexpr int kSortingOrder = 500;  // above the game's own canvases, as a system dialog is
constexpr float kFade = 0.2f;

const char* kConsentTitle = "Your privacy";
const char* kConsentBody =
    "Elementaria and its partners would like to use data from this device to show ads that suit you "
    "and to see how the game is used. You can change your choice at any time in the settings.";
const char* kOptionsTitle = "Privacy options";
const char* kOptionsBody =
    "Choose whether Elementaria and its partners may use data from this device to show ads that suit "
    "you. Close keeps your current choice.";

}  // namespace

// Keeps the object through scene changes, so later requests still find a listener.
void ConsentFormView::Awake() {
    engine().DontDestroyOnLoad(gameObject());
}

void ConsentFormView::Build(UiArt& art) {
    BuildCanvas(gameObject(), kSortingOrder);
    PopupFrame frame = BuildPopupFrame(gameObject(), "Consent Form", art, {920, 1060}, kConsentTitle);
    group_ = frame.group->SelfRef<ui::CanvasGroup>();
    panel_ = frame.panel->SelfRef<ui::RectTransform>();
    title_ = frame.title->SelfRef<ui::Text>();

    auto& icon = UiBox(frame.body->gameObject(), "Icon", {0.5f, 1}, {0, -80}, {140, 140});
    UiImage(icon, art.Picture("icon_privacy", 140));
    auto& text = UiBox(frame.body->gameObject(), "Text", {0.5f, 1}, {0, -370}, {780, 400});
    body_ = UiText(text, kConsentBody, {40, palette::kSoftInk, ui::TextAnchor::UpperCenter, false})
                .SelfRef<ui::Text>();

    auto& accept = UiBox(frame.body->gameObject(), "Consent", {0.5f, 0}, {0, 230}, {620, 132});
    accept_ = UiButton(accept, art, "button_green", "Consent").SelfRef<ui::Button>();
    auto& reject = UiBox(frame.body->gameObject(), "Do Not Consent", {0.5f, 0}, {0, 76}, {620, 116});
    reject_ = UiButton(reject, art, "button_gray", "Do not consent", 42).SelfRef<ui::Button>();
    // The close button sits in the frame's header, so the frame must have a child named "Header":
    // the result of Find is dereferenced unchecked.
    auto& close = UiBox(*frame.panel->gameObject().Find("Header"), "Close", {1, 0.5f}, {-62, 0}, {84, 84});
    UiImage(close, art.Picture("icon_close", 84));
    close_ = close.gameObject().AddComponent<ui::Button>().SelfRef<ui::Button>();
    // Starts inactive; Show switches it on or off for each form.
    close.gameObject().SetActive(false);
}

void ConsentFormView::Start() {
    // The subscription is kept in a member so that it lasts as long as the view.
    requested_ = service_.OnFormRequested.Subscribe([this](ConsentFormKind kind) { Show(kind); });
    if (ui::Button* b = accept_.get())
        clicks_[0] = b->onClick.Subscribe([this] { Answer(ConsentAnswer::Accept); });
    if (ui::Button* b = reject_.get())
        clicks_[1] = b->onClick.Subscribe([this] { Answer(ConsentAnswer::Reject); });
    if (ui::Button* b = close_.get())
        clicks_[2] = b->onClick.Subscribe([this] { Answer(ConsentAnswer::Close); });
    // Asked for before this view started listening.
    if (auto pending = service_.PendingForm())
        Show(*pending);
}

void ConsentFormView::Show(ConsentFormKind kind) {
    // Set before anything else, so that a fade-out still running from an earlier Hide sees a form
    // on display and leaves the group active.
    showing_ = kind;
    const bool options = kind == ConsentFormKind::PrivacyOptions;
    if (ui::Text* t = title_.get())
        t->SetText(options ? kOptionsTitle : kConsentTitle);
    if (ui::Text* t = body_.get())
        t->SetText(options ? kOptionsBody : kConsentBody);
    // The consent form asks for a choice; only the privacy options can be closed without one.
    if (ui::Button* b = close_.get())
        b->gameObject().SetActive(options);
    if (ui::CanvasGroup* group = group_.get()) {
        // Stops a fade-out in progress, which would otherwise pull the alpha towards 0 against the
        // new fade-in.
        KillTweens(*group);
        group->gameObject().SetActive(true);
        group->interactable = true;
        DOFade(*group, 1, kFade);
    }
    if (ui::RectTransform* panel = panel_.get()) {
        KillTweens(*panel);
        // The panel grows from 85% to full size on each showing, and OutBack carries it slightly
        // past 100% before it settles.
        panel->SetLocalScale({0.85f, 0.85f, 1});
        DOScale(*panel, 1, kFade).SetEase(Ease::OutBack);
    }
}

void ConsentFormView::Hide() {
    showing_.reset();
    if (ui::CanvasGroup* group = group_.get()) {
        // Input stops at once, while the panel stays visible for the 0.2 s of the fade.
        group->interactable = false;
        // The callback runs later, when the view may be gone, so it holds a reference it can test
        // instead of a bare this.
        auto self = SelfRef<ConsentFormView>();
        DOFade(*group, 0, kFade).OnComplete([self] {
            ConsentFormView* view = self.get();
            if (view && !view->showing_)
                if (ui::CanvasGroup* g = view->group_.get())
                    g->gameObject().SetActive(false);
        });
    }
}

void ConsentFormView::Answer(ConsentAnswer answer) {
    // A second click, or a call with no form on display, sends nothing to the service.
    if (!showing_)
        return;
    // Hiding comes first: if the service asks for another form during AnswerForm, that new Show is
    // not undone by this Hide.
    Hide();
    service_.AnswerForm(answer);
}

}  // namespace el
