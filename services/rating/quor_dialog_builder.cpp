/*
 * Assembles the whole dialog on one root: canvas, controllers, backdrop, a panel with four pages,
 * and a close button that they share. The page builders put a QuorPopup on each page and add it to
 * the PopupController's m_Pops, and they hand the RateController the stars, input field, send
 * button and failure label it works with. Both controllers must therefore exist before the pages
 * are built. Click handlers reach their targets through Refs resolved at click time, so a click
 * after destruction does nothing.
 */
#include "services/rating/quor_dialog_builder.h"

#include <memory>

#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/client/popup_controller.h"
#include "services/rating/rate_controller.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/widgets/localization_text.h"

namespace el {
namespace {

using PopupType = PopupController::PopupType;
using ui::RectTransform;
using ui::TextAnchor;

// The pages fill this panel and their fixed offsets are worked out against it: the 820 wide titles
// leave 50 free on either side. A change of size means checking the offsets of each page.
constexpr ui::Vector2 kPanelSize{920, 1120};
constexpr ui::Color kWarningInk = ui::Color::Hex(0xD64545);

// The literal already in the Text is the fallback: with a null library the English words stay on
// screen.
void Keyed(ui::Text& text, const char* key, Localization* texts) {
    auto& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
}

// Anchor and pivot both sit at the top centre, so at.y is the distance from the page's top to the
// label's top edge, negative going down. A title at -300 with height 90 covers the strip from 300
// to 390.
ui::Text& Label(GameObject& parent, const char* name, ui::Vector2 at, ui::Vector2 size, const char* text,
                const LabelStyle& style, const char* key, Localization* texts) {
    RectTransform& box = UiBox(parent, name, {0.5f, 1}, at, size, {0.5f, 1});
    ui::Text& label = UiText(box, text, style);
    Keyed(label, key, texts);
    return label;
}

// Anchor and pivot both sit at the bottom centre, so at.y is the gap under the button: Submit at
// 250 with height 136 reaches up to 386.
ui::Button& PageButton(GameObject& page, const char* name, ui::Vector2 at, ui::Vector2 size, UiArt& art,
                       const char* sprite, const char* text, const char* key, Localization* texts) {
    RectTransform& box = UiBox(page, name, {0.5f, 0}, at, size, {0.5f, 0});
    // The font follows the height: the 136 high buttons get 50, the 120 high ones 44.
    ui::Button& button = UiButton(box, art, sprite, text, size.y < 130 ? 44 : 50);
    // The caption is created inside UiButton, so it has to be looked up among the children before
    // a key can be attached.
    if (ui::Text* label = box.gameObject().GetComponentInChildren<ui::Text>())
        Keyed(*label, key, texts);
    return button;
}

// An emblem at the top of a page: a round badge with an icon picture or an emoji.
void Emblem(GameObject& page, UiArt& art, const char* picture, const char* emoji) {
    // The badge covers 70 to 270 from the top and so ends 30 above the titles, which start at 300.
    RectTransform& badge = UiBox(page, "Emblem", {0.5f, 1}, {0, -70}, {200, 200}, {0.5f, 1});
    UiPicture(badge, art.Sized("mask_circle", {220, 220}), ui::Color::Hex(0xEDE8FF), {});
    // An inset of 40 on each side of the 200 badge leaves 120, the size the icon picture is
    // requested in.
    RectTransform& icon = UiFill(badge.gameObject(), "Icon", 40);
    // The picture wins; the emoji is read only when the picture is null, so a caller must pass at
    // least one of the two.
    if (picture != nullptr)
        UiPicture(icon, art.Sized(picture, {120, 120}), ui::Color::White(), {});
    else
        UiText(icon, emoji, {96, palette::kInk, TextAnchor::MiddleCenter});
}

// The pages all cover the same panel area and are told apart by their type. The caller still has
// to add the returned popup to m_Pops, or the controller won't have it in its list.
QuorPopup& Page(GameObject& panel, const char* name, PopupType type, bool closeable) {
    RectTransform& page = UiFill(panel, name);
    auto& popup = page.gameObject().AddComponent<QuorPopup>();
    popup.type = type;
    popup.isCloseable = closeable;
    return popup;
}

void BuildRatePage(GameObject& panel, const QuorDialogLinks& links, PopupController& controller,
                   RateController& rate) {
    UiArt& art = *links.art;
    QuorPopup& popup = Page(panel, "Rate", PopupType::RATE, true);
    GameObject& page = popup.gameObject();
    Emblem(page, art, "icon_rate", nullptr);
    Label(page, "Title", {0, -300}, {820, 90}, "Enjoying the game?",
          {60, palette::kInk, TextAnchor::MiddleCenter, true}, "Services.Rate.Title", links.texts);
    Label(page, "Message", {0, -400}, {780, 130}, "Tap a star to tell us how you like it.",
          {42, palette::kSoftInk, TextAnchor::UpperCenter}, "Services.Rate.Message", links.texts);

    RectTransform& row = UiBox(page, "Stars", {0.5f, 1}, {0, -540}, {820, 150}, {0.5f, 1});
    // The centres fall at -320, -160, 0, 160 and 320. Boxes 146 wide leave gaps of 14, and the
    // five together take 786 of the row's 820.
    for (int i = 0; i < 5; ++i) {
        RectTransform& box = UiBox(row.gameObject(), "Star " + std::to_string(i + 1), {0.5f, 0.5f},
                                   {(i - 2) * 160.0f, 0}, {146, 146});
        // The whole square takes the tap, not only the star's outline.
        ui::Image& hit = UiImage(box, {}, ui::Color::White().WithAlpha(0));
        auto& star = box.gameObject().AddComponent<RateItemHandler>();
        // The two pictures lie exactly on top of each other, and SetEnable switches between them.
        // The inset of 6 turns the 146 box into the 134 the sprites are requested in.
        RectTransform& off = UiFill(box.gameObject(), "Off", 6);
        UiPicture(off, art.Sized("icon_star_empty", {134, 134}), ui::Color::White(), {});
        RectTransform& on = UiFill(box.gameObject(), "On", 6);
        UiPicture(on, art.Sized("icon_star", {134, 134}), ui::Color::White(), {});
        // Starts hidden to match m_IsEnable, which is false by default; RateStar counts that flag,
        // not the picture.
        on.gameObject().SetActive(false);
        star.m_EnableSprite = on.gameObject().ref();
        star.m_DisableSprite = off.gameObject().ref();
        auto& button = box.gameObject().AddComponent<ui::Button>();
        button.targetGraphic = hit.SelfRef<ui::Graphic>();
        Ref<RateItemHandler> handler = star.SelfRef<RateItemHandler>();
        button.onClick.Add([handler] {
            if (RateItemHandler* h = handler.get())
                h->OnClick();
        });
        // RateController::Start numbers the stars by their place in this list, so they must be
        // pushed from left to right: the third one pushed gets index 2 and counts as three stars.
        rate.m_RateItems.push_back(handler);
    }

    Ref<RateController> self = rate.SelfRef<RateController>();
    // Wraps a RateController method as a click handler, so the three buttons below share one
    // lifetime check.
    auto call = [self](void (RateController::*op)()) {
        return [self, op] {
            if (RateController* r = self.get())
                (r->*op)();
        };
    };
    // A tap that reaches the minimum count rates by itself in OnRateItemClick. This button serves
    // the lower counts, and on an unlit row it triggers the warning shake.
    PageButton(page, "Submit", {0, 250}, {560, 136}, art, "button_green", "Rate", "Services.Rate.Submit",
               links.texts)
        .onClick.Add(call(&RateController::Rate));
    // Later and Never sit side by side: at -190 and 190 with a width of 340 they leave 40 between
    // them, and their tops at 204 stay 46 below Submit.
    PageButton(page, "Later", {-190, 84}, {340, 120}, art, "button_gray", "Later", "Services.Rate.Later",
               links.texts)
        .onClick.Add(call(&RateController::Later));
    PageButton(page, "Never", {190, 84}, {340, 120}, art, "button_gray", "Never", "Services.Rate.Never",
               links.texts)
        .onClick.Add(call(&RateController::Never));
    controller.m_Pops.push_back(popup.SelfRef<QuorPopup>());
}

void BuildFeedbackPage(GameObject& panel, const QuorDialogLinks& links, PopupController& controller,
                       RateController& rate) {
    UiArt& art = *links.art;
    // SIMPLE is the type RateController::Rate asks for after a low rating, so changing it here
    // means changing it there too.
    QuorPopup& popup = Page(panel, "Feedback", PopupType::SIMPLE, true);
    GameObject& page = popup.gameObject();
    Emblem(page, art, nullptr, "💬");
    Label(page, "Title", {0, -300}, {820, 90}, "Tell us more",
          {60, palette::kInk, TextAnchor::MiddleCenter, true}, "Services.Feedback.Title", links.texts);
    Label(page, "Message", {0, -400}, {780, 130},
          "What could we do better? Your words go straight to the team.",
          {42, palette::kSoftInk, TextAnchor::UpperCenter}, "Services.Feedback.Message", links.texts);

    RectTransform& field = UiBox(page, "Input", {0.5f, 1}, {0, -560}, {800, 130}, {0.5f, 1});
    // The background takes raycasts because it is the surface the player taps to start typing.
    ui::Image& fieldImage = UiPicture(field, art.Sliced("search_field"), palette::kField,
                                      {.type = ui::Image::Type::Sliced, .raycast = true});
    // The typed text and the placeholder use the same insets, so the hint stands exactly where the
    // player's words will appear.
    RectTransform& typed = UiNode(field.gameObject(), "Text", {0, 0}, {1, 1}, {34, 10}, {-34, -10});
    ui::Text& typedText = UiText(typed, "", {40, palette::kBoardInk, TextAnchor::MiddleLeft});
    RectTransform& hint = UiNode(field.gameObject(), "Placeholder", {0, 0}, {1, 1}, {34, 10}, {-34, -10});
    ui::Text& hintText = UiText(hint, "Write your feedback", {40, palette::kMuted, TextAnchor::MiddleLeft});
    Keyed(hintText, "Services.Feedback.Hint", links.texts);
    RectTransform& caret = UiBox(field.gameObject(), "Caret", {0, 0.5f}, {38, 0}, {4, 52}, {0, 0.5f});
    ui::Image& caretImage = UiImage(caret, {}, palette::kBoardInk);
    // The caret stays off until the input field, which gets a Ref to it below, has a use for it.
    caret.gameObject().SetActive(false);
    auto& input = field.gameObject().AddComponent<ui::InputField>();
    input.targetGraphic = fieldImage.SelfRef<ui::Graphic>();
    input.textComponent = typedText.SelfRef<ui::Text>();
    input.placeholder = hintText.SelfRef<ui::Graphic>();
    input.caret = caretImage.SelfRef<ui::Graphic>();
    input.characterLimit = 500;
    // SendFeedback reads the text from this field, and Start puts the text of a failed upload back
    // into it.
    rate._feedbackInput = input.SelfRef<ui::InputField>();

    // Fits between the field, which ends at 690 from the top, and Send, whose top edge is at 1120
    // - 246 = 874; the label takes 710 to 820.
    ui::Text& failed = Label(
        page, "Send Failed", {0, -710}, {800, 110}, "Could not send. Check the connection and try again.",
        {38, kWarningInk, TextAnchor::UpperCenter}, "Services.Feedback.Failed", links.texts);
    // Hidden at first; SendFeedback hides it again on each new try and shows it when an upload
    // fails.
    failed.gameObject().SetActive(false);
    rate._sendStatus = failed.gameObject().ref();

    Ref<RateController> self = rate.SelfRef<RateController>();
    ui::Button& send = PageButton(page, "Send", {0, 110}, {560, 136}, art, "button_green", "Send",
                                  "Services.Feedback.Send", links.texts);
    send.onClick.Add([self] {
        if (RateController* r = self.get())
            r->SendFeedback();
    });
    // Kept so that SendFeedback can lock the button during an upload and unlock it after a
    // failure.
    rate._sendButton = send.SelfRef<ui::Button>();
    controller.m_Pops.push_back(popup.SelfRef<QuorPopup>());
}

// Shared layout for pages that hold one message and one button. The op argument is the
// PopupController method the button runs, so these pages need nothing from RateController. Pass
// either a picture or an emoji and null for the other.
void BuildMessagePage(GameObject& panel, const QuorDialogLinks& links, PopupController& controller,
                      PopupType type, const char* name, const char* picture, const char* emoji,
                      const char* title, const char* titleKey, const char* message, const char* messageKey,
                      const char* button, const char* buttonKey, void (PopupController::*op)()) {
    QuorPopup& popup = Page(panel, name, type, true);
    GameObject& page = popup.gameObject();
    Emblem(page, *links.art, picture, emoji);
    Label(page, "Title", {0, -300}, {820, 90}, title, {60, palette::kInk, TextAnchor::MiddleCenter, true},
          titleKey, links.texts);
    Label(page, "Message", {0, -410}, {780, 300}, message, {44, palette::kSoftInk, TextAnchor::UpperCenter},
          messageKey, links.texts);
    Ref<PopupController> self = controller.SelfRef<PopupController>();
    PageButton(page, "Button", {0, 110}, {600, 136}, *links.art, "button_green", button, buttonKey,
               links.texts)
        .onClick.Add([self, op] {
            if (PopupController* c = self.get())
                (c->*op)();
        });
    controller.m_Pops.push_back(popup.SelfRef<QuorPopup>());
}

// The keys pair a time with a horizontal offset: the swings shrink from 26 to 24, 16 and 10, and
// the last key returns to 0 at 0.38 s. It has to end at 0, where the panel rests, or the panel
// would stay shifted.
std::shared_ptr<ui::AnimationClip> ShakeClip() {
    auto clip = std::make_shared<ui::AnimationClip>("warning");
    clip->AddCurve(
        "", ui::AnimatedProperty::PositionX,
        ui::AnimationCurve({{0, 0}, {0.06f, -26}, {0.14f, 24}, {0.22f, -16}, {0.3f, 10}, {0.38f, 0}}));
    return clip;
}

}  // namespace

// links.art must be set, since it is dereferenced without a check; texts may be null. The device
// pointer is handed to both controllers, so it must outlive the dialog.
PopupController& BuildQuorDialog(GameObject& root, const QuorDialogLinks& links) {
    BuildCanvas(root, 900);
    auto& controller = root.AddComponent<PopupController>();
    controller.device = links.device;
    auto& rate = root.AddComponent<RateController>();
    rate.device = links.device;

    // Takes every tap that misses the panel: the board and the screens under it stay still.
    auto& backdrop = UiFill(root, "Backdrop");
    UiImage(backdrop, {}, palette::kBackdrop);

    RectTransform& panel = UiBox(root, "Panel", {0.5f, 0.5f}, {0, 0}, kPanelSize);
    UiPicture(panel, links.art->Sliced("panel"), ui::Color::White(),
              {.type = ui::Image::Type::Sliced, .raycast = true});
    // RateController fires the "warning" trigger, which leads into the shake. The second
    // transition has no condition, so the panel returns to Idle by itself and can shake again. The
    // trigger name must match the one in RateController.
    auto& warning = panel.gameObject().AddComponent<ui::Animator>();
    warning.AddState("Idle");
    warning.AddState("warning", ShakeClip());
    warning.SetDefaultState("Idle");
    warning.AddTransition({"", "warning", {{ui::AnimatorCondition::Mode::If, "warning"}}, false, 1, true});
    warning.AddTransition({"warning", "Idle", {}, true, 1});
    // The animator sits on the panel, so an empty rating and a failed upload shake the same box.
    rate._warning = warning.SelfRef<ui::Animator>();

    BuildRatePage(panel.gameObject(), links, controller, rate);
    BuildFeedbackPage(panel.gameObject(), links, controller, rate);
    BuildMessagePage(panel.gameObject(), links, controller, PopupType::UPDATE, "Update", nullptr, "🚀",
                     "Update available", "Services.Update.Title",
                     "A new version of the game is ready. Update now to get the latest elements and fixes.",
                     "Services.Update.Message", "Update", "Services.Update.Button",
                     &PopupController::UpdateClick);
    BuildMessagePage(panel.gameObject(), links, controller, PopupType::CONNECTION_REQUIRED,
                     "Connection Required", "icon_no_internet", nullptr, "Connection required",
                     "Services.Connection.Title",
                     "This game needs an internet connection. Connect to a network and open the game again.",
                     "Services.Connection.Message", "Close game", "Services.Connection.Button",
                     &PopupController::CloseApplication);

    // Belongs to the panel and not to a page, so one button serves them all. It sits 26 in from
    // the top right corner.
    RectTransform& close = UiBox(panel.gameObject(), "Close", {1, 1}, {-26, -26}, {110, 110}, {1, 1});
    ui::Image& closeImage =
        UiPicture(close, links.art->Sized("icon_close", {80, 80}), ui::Color::White(), {.raycast = true});
    auto& closeButton = close.gameObject().AddComponent<ui::Button>();
    closeButton.targetGraphic = closeImage.SelfRef<ui::Graphic>();
    Ref<PopupController> self = controller.SelfRef<PopupController>();
    // Goes to the same OnClose that RateController::CloseDialog ends in, but without setting
    // closing_.
    closeButton.onClick.Add([self] {
        if (PopupController* c = self.get())
            c->OnClose();
    });
    controller.m_ButtonClose = close.gameObject().ref();
    return controller;
}

}  // namespace el
