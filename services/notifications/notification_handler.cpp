/*
 * Schedules a single reminder at the next 10:30 local time and decides at each start whether to do
 * so. NotificationInitialize loads the texts, clears what is on display, and stops early when a
 * new notification opened the app or the preference turns reminders off. Otherwise it registers
 * the channel and then replaces that channel's schedule.
 */
#include "services/notifications/notification_handler.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/core/log.h"
#include "platform/sdk/local_notifications.h"
#include "platform/store/preference_store.h"
#include "services/client/game_utils.h"
#include "services/notifications/local_time.h"

namespace el {

std::chrono::system_clock::time_point NextDailyReminder(std::chrono::system_clock::time_point now) {
    std::tm today = local_time::Local(now);
    // Moving the calendar day by one, rather than adding 24 hours, keeps the reminder at 10:30
    // across a daylight saving change. A start at exactly 10:30:00 goes to tomorrow.
    auto delivery = local_time::At(today, 0, 10, 30, 0);
    // Compared as moments: a start at 10:29:59 still gets today's reminder.
    if (delivery <= now)
        delivery = local_time::At(today, 1, 10, 30, 0);
    return delivery;
}

NotificationHandler::NotificationHandler(Services services) : services_(std::move(services)) {
    if (!services_.clock)
        services_.clock = [] { return std::chrono::system_clock::now(); };
}

void NotificationHandler::NotificationInitialize() {
    Log::Info("NotificationManager: Start");
    // When the settings do not load, the title and text keep the defaults from the class.
    if (auto settings = GameUtils::LoadSDKSettings(services_.dataDir, services_.packageDir)) {
        m_Title = settings->notificationTitle;
        m_Desc = settings->notificationDesc;
    }
    LocalNotifications* notifications = services_.notifications;
    // The private methods below use the service without a check and rely on this return.
    if (notifications == nullptr) {
        Log::Error("No notification service, no framework reminder");
        return;
    }
    notifications->CancelAllDisplayed();

    if (auto opened = notifications->LastRespondedNotification()) {
        Log::Info("notification_intent_data.Id: " + std::to_string(opened->id));
        Log::Info("notification_intent_data.Channel: " + opened->channel);
        Log::Info("notification_intent_data.Notification: " + opened->notification.title);
        std::string id = std::to_string(opened->id);
        // The first call that sees an id records it and returns without scheduling. With id 7, a
        // second call on this object finds "7" in the list and carries on to the preference check.
        if (std::find(Handled_Ids.begin(), Handled_Ids.end(), id) == Handled_Ids.end()) {
            Handled_Ids.push_back(id);
            return;
        }
    }
    Log::Info("notification_intent_data is null or already handled");

    std::string pref =
        services_.preferences != nullptr ? services_.preferences->GetString("notifications") : "";
    // Lower-casing makes "False" and "FALSE" count as "false"; other values leave reminders on.
    // The unsigned char parameter matters because tolower is undefined for negative char values.
    std::transform(pref.begin(), pref.end(), pref.begin(), [](unsigned char c) { return std::tolower(c); });
    if (pref == "false") {
        Log::Info("Notifications Disabled");
        return;
    }
    Setup_Notifications();
}

void NotificationHandler::Setup_Notifications() {
    Log::Info("NotificationsManager: Setup_Notifications");
    // The channel is registered first, since the reminder is scheduled on it.
    Initialize();
    Schedule_Daily_Reminder();
}

void NotificationHandler::Initialize() {
    Log::Info("NotificationManager: Initialize");
    services_.notifications->RegisterChannel(
        {_Channel_Id, _Channel_Title, _Channel_Description, NotificationImportance::Default});
}

void NotificationHandler::Schedule_Daily_Reminder() {
    Log::Info("NotificationManager: Schedule_Daily_Reminder");
    // Only this channel's schedule: the game's thirty reminders stand beside this one.
    services_.notifications->CancelScheduledOn(_Channel_Id);
    // The clock is read once here, and the logged time and the fire time both come from that one
    // result. No repeat interval is set, so a later run has to schedule the next reminder.
    auto delivery = NextDailyReminder(services_.clock());
    std::time_t t = std::chrono::system_clock::to_time_t(delivery);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    Log::Info(std::string("Delivery Time: ") + stamp);
    LocalNotification n;
    n.title = m_Title;
    n.text = m_Desc;
    n.smallIcon = _Icon_Small;
    n.largeIcon = _Icon_Large;
    n.fireTime = delivery;
    services_.notifications->Schedule(n, _Channel_Id);
}

}  // namespace el
