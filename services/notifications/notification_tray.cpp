/*
 * Shows each displayed notification as a card inside the game for a limited time. The component
 * subscribes to the service's OnDisplayed event, drives the service from its own frame update, and
 * hides the card when its time is up or it is tapped. The card's active flag is the only record of
 * whether something is showing.
 */
#include "services/notifications/notification_tray.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/sdk/local_notifications.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"

namespace el {

void NotificationTray::Start() {
    if (notifications_ != nullptr)
        displayed_ =
            notifications_->OnDisplayed.Subscribe([this](const ScheduledNotification& n) { Show(n); });
}

void NotificationTray::OnDestroy() {
    // The subscription's lambda holds a plain this, so it has to be cut before the component goes
    // away.
    displayed_.Disconnect();
}

void NotificationTray::Update() {
    // Comes before the expiry check: if this call raises a notification, Show has already moved
    // hideAt_ on and the new card is not hidden by the old deadline.
    if (notifications_ != nullptr)
        notifications_->Update();
    // Unscaled time lets the card expire even when game time is slowed or stopped.
    if (Showing() && engine().time().unscaledTime >= hideAt_)
        Hide();
}

// There is no queue: a notification that arrives while the card is up replaces its texts and
// restarts the full display time.
void NotificationTray::Show(const ScheduledNotification& notification) {
    if (ui::Text* t = title.get())
        t->SetText(notification.notification.title);
    if (ui::Text* t = text.get())
        t->SetText(notification.notification.text);
    if (GameObject* c = card.get())
        c->SetActive(true);
    hideAt_ = engine().time().unscaledTime + kShowSeconds;
}

void NotificationTray::Hide() {
    if (GameObject* c = card.get())
        c->SetActive(false);
}

bool NotificationTray::Showing() const {
    GameObject* c = card.get();
    return c != nullptr && c->activeSelf();
}

NotificationTray& BuildNotificationTray(GameObject& root, UiArt& art, LocalNotifications* notifications) {
    BuildCanvas(root, 950);
    auto& tray = root.AddComponent<NotificationTray>(notifications);
    auto& card = UiBox(root, "Card", {0.5f, 1}, {0, -40}, {1000, 210}, {0.5f, 1});
    ui::Image& back = UiPicture(card, art.Sliced("panel"), ui::Color::White(),
                                {.type = ui::Image::Type::Sliced, .raycast = true});
    auto& icon = UiBox(card.gameObject(), "Icon", {0, 0.5f}, {40, 0}, {120, 120}, {0, 0.5f});
    UiPicture(icon, art.Sized("mask_circle", {220, 220}), ui::Color::Hex(0xEDE8FF), {});
    auto& glyph = UiFill(icon.gameObject(), "Glyph", 16);
    UiText(glyph, "🔔", {64, palette::kInk, ui::TextAnchor::MiddleCenter});
    auto& titleBox = UiNode(card.gameObject(), "Title", {0, 1}, {1, 1}, {190, -100}, {-40, -28});
    // The texts start empty and are kept as references for Show to fill.
    tray.title =
        UiText(titleBox, "", {44, palette::kInk, ui::TextAnchor::MiddleLeft, true}).SelfRef<ui::Text>();
    auto& textBox = UiNode(card.gameObject(), "Text", {0, 0}, {1, 0}, {190, 28}, {-40, 110});
    tray.text = UiText(textBox, "", {38, palette::kSoftInk, ui::TextAnchor::MiddleLeft}).SelfRef<ui::Text>();
    auto& button = card.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = back.SelfRef<ui::Graphic>();
    Ref<NotificationTray> self = tray.SelfRef<NotificationTray>();
    button.onClick.Add([self] {
        if (NotificationTray* t = self.get())
            t->Hide();
    });
    // Only the card is hidden. The root with the component stays active, so Update keeps driving
    // the service between notifications.
    card.gameObject().SetActive(false);
    tray.card = card.gameObject().ref();
    return tray;
}

}  // namespace el
