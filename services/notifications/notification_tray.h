#pragma once
// The desktop's stand-in for the phone's notification shade while the game runs: notifications that
// come due are shown as a card at the top of the window for a few seconds (a tap puts it away).
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace el {

class LocalNotifications;
class UiArt;
struct ScheduledNotification;
namespace ui {
class Text;
}

class NotificationTray : public Component {
public:
    static constexpr double kShowSeconds = 4.0;

    explicit NotificationTray(LocalNotifications* notifications) : notifications_(notifications) {}

    // --- scene data
    Ref<GameObject> card;
    Ref<ui::Text> title;
    Ref<ui::Text> text;

    void Show(const ScheduledNotification& notification);
    void Hide();
    bool Showing() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    LocalNotifications* notifications_;
    Subscription displayed_;
    double hideAt_ = 0;
};

// The tray's own canvas over everything else, on `root`.
NotificationTray& BuildNotificationTray(GameObject& root, UiArt& art, LocalNotifications* notifications);

}  // namespace el
