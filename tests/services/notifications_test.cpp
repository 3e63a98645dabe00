// The reminders: the game's thirty around the start's hour, the framework's one at the next 10:30,
// both standing side by side whichever schedules last, across a restart, and the window's card for
// a notification that comes due while the game runs. Local time is UTC here.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "platform/store/preference_store.h"
#include "platform/ui/text.h"
#include "services/notifications/notification_handler.h"
#include "services/notifications/notification_manager.h"
#include "services/notifications/notification_tray.h"
#include "tests/services/nrbf_bytes.h"
#include "tests/services/services_fixture.h"

namespace el {
namespace {

using Clock = std::chrono::system_clock;

// Runs the reminder code against a clock and a time zone that the tests control, so fire times can
// be compared exactly. Expected times are built in UTC, while UtcZone makes the process's local
// time agree with them. The first tests call the time calculations directly; the fixture then runs
// the game's manager and the framework's handler over one LocalNotifications and a schedule file
// in a temporary folder. The clocks it hands out read now_ at each call, so assigning now_ moves
// time, and Fresh stands for a restart.
Clock::time_point Utc(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm takes the fields as UTC whatever TZ says, so the expected values do not depend on
    // UtcZone.
    return Clock::from_time_t(timegm(&t));
}

// Holds the process in UTC for as long as it lives, then puts the earlier TZ back. The environment
// belongs to the whole process, so no other thread may depend on the zone meanwhile.
class UtcZone {
public:
    UtcZone() {
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        if (const char* tz = getenv("TZ"))
            old_ = tz;
        setenv("TZ", "UTC0", 1);
        // Makes the C library take up the changed variable; the destructor needs the same call
        // after restoring it.
        tzset();
    }
    ~UtcZone() {
        if (old_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", old_.c_str(), 1);
        tzset();
    }

private:
    std::string old_;
};

TEST(Reminders, ThirtyDaysAroundTheStartsHour) {
    UtcZone utc;
    auto afternoon = GameReminderTimes(Utc(2024, 5, 1, 14, 20));
    ASSERT_EQ(afternoon.size(), 30u);
    // From a start in hour 14 the offsets run +1, -1, +2, -2 and then repeat, one day apart: 15,
    // 13, 16, 12, 15. The minutes of the start are dropped.
    const Clock::time_point expected[] = {Utc(2024, 5, 2, 15, 0), Utc(2024, 5, 3, 13, 0),
                                          Utc(2024, 5, 4, 16, 0), Utc(2024, 5, 5, 12, 0),
                                          Utc(2024, 5, 6, 15, 0)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(afternoon[i], expected[i]) << "reminder " << i + 1;
    // Index 29 is the second place in the cycle of four, so hour 14 - 1 = 13, thirty days after
    // the start.
    EXPECT_EQ(afternoon[29], Utc(2024, 5, 31, 13, 0));

    // Late in the evening the hour runs over into the next day.
    auto late = GameReminderTimes(Utc(2024, 5, 1, 23, 40));
    // Hour 23 + 1 is 24, so the reminder meant for 2 May lands at midnight on 3 May.
    EXPECT_EQ(late[0], Utc(2024, 5, 3, 0, 0));
    EXPECT_EQ(late[3], Utc(2024, 5, 5, 21, 0));
    // Early in the morning it runs back into the day before.
    auto early = GameReminderTimes(Utc(2024, 5, 1, 0, 30));
    // Hour 0 - 1 is -1, so the reminder of 3 May falls at 23:00 on 2 May.
    EXPECT_EQ(early[1], Utc(2024, 5, 2, 23, 0));
}

TEST(Reminders, FrameworkReminderAtTheNextHalfPastTen) {
    UtcZone utc;
    EXPECT_EQ(NextDailyReminder(Utc(2024, 5, 1, 10, 29, 59)), Utc(2024, 5, 1, 10, 30));
    // Exactly 10:30:00 already counts as past and gives the next day; one second earlier still
    // gives the same day.
    EXPECT_EQ(NextDailyReminder(Utc(2024, 5, 1, 10, 30, 0)), Utc(2024, 5, 2, 10, 30));
    EXPECT_EQ(NextDailyReminder(Utc(2024, 5, 1, 23, 59, 0)), Utc(2024, 5, 2, 10, 30));
}

class NotificationsTest : public test::ServicesTest {
protected:
    NotificationsTest() {
        // Set before Fresh, whose services are given clocks that read it.
        now_ = Utc(2024, 5, 1, 14, 20);
        Fresh();
    }
    ~NotificationsTest() override {
        engine_.reset();
        notifications_.reset();
    }
    // A new run on the same data folder: the schedule file is read again.
    void Fresh() {
        // Scene components hold the raw pointer from notifications_.get(), so the engine must go
        // before the object they point to.
        engine_.reset();
        notifications_.reset();
        FreshEngine();
        notifications_ =
            std::make_unique<LocalNotifications>(*timer_, settings_, dir_.Path(), [this] { return now_; });
        Spawn<NotificationHelper>("NotificationHelper", nullptr, notifications_.get(),
                                  [this] { return now_; });
    }
    // The fixed picker returns 1 % rows: row 1 out of four, row 0 when there is only one. It must
    // not be called with zero rows, where the remainder is undefined. The frame at the end lets
    // the new manager run before a test counts its reminders.
    void GameReminders(std::vector<NotiContent> rows) {
        NotificationConfig config;
        config._notiContents = std::move(rows);
        Spawn<NotificationManager>(
            "NotificationManager", nullptr, config, [this] { return now_; },
            [](int rows) { return 1 % rows; });
        Frames(1);
    }
    // Each call spawns a new handler and schedules nothing by itself; tests call
    // NotificationInitialize when its turn comes.
    NotificationHandler& Handler() {
        return Spawn<NotificationHandler>(
            "NotificationHandler", nullptr,
            NotificationHandler::Services{notifications_.get(), &prefs_, dir_.Path(), dir_ / "package",
                                          [this] { return now_; }});
    }
    // The channel is what tells the two systems' reminders apart in the shared schedule.
    std::size_t On(const std::string& channel) {
        std::size_t n = 0;
        for (auto& s : notifications_->Scheduled())
            n += s.channel == channel ? 1 : 0;
        return n;
    }

    // As a member it covers the constructor and destructor bodies too, so every schedule is made
    // and dropped in the same zone.
    UtcZone utc_;
    Clock::time_point now_;
    std::unique_ptr<LocalNotifications> notifications_;
    PreferenceStore prefs_{dir_ / "prefs.json"};
};

TEST_F(NotificationsTest, BothSchedulesStandWhicheverRunsLast) {
    const std::vector<NotiContent> rows = {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}};
    for (bool frameworkLast : {true, false}) {
        // Without this, Fresh would read back the first pass's reminders, and the second pass
        // could succeed without scheduling anything.
        std::filesystem::remove(notifications_->ScheduleFile());
        Fresh();
        if (frameworkLast) {
            GameReminders(rows);
            Handler().NotificationInitialize();
        } else {
            Handler().NotificationInitialize();
            GameReminders(rows);
        }
        EXPECT_EQ(On("channel_id"), 30u) << frameworkLast;
        ASSERT_EQ(On("notify_daily_reminder"), 1u) << frameworkLast;
    }
    // The game's: no icons, empty custom data, the picked row's texts, the first at 15:00 tomorrow.
    const auto& all = notifications_->Scheduled();
    // The last pass ran the framework first, so the game's first reminder is looked up by channel,
    // not taken from the front.
    auto game = std::find_if(all.begin(), all.end(), [](auto& s) { return s.channel == "channel_id"; });
    ASSERT_NE(game, all.end());
    const ScheduledNotification& first = *game;
    // Four rows make the picker return 1 % 4 = 1, the second row.
    EXPECT_EQ(first.notification.title, "B");
    EXPECT_EQ(first.notification.text, "b");
    EXPECT_EQ(first.notification.fireTime, Utc(2024, 5, 2, 15, 0));
    EXPECT_FALSE(first.notification.smallIcon.has_value());
    EXPECT_EQ(first.notification.customData, "");
    // The framework's: both icons, the defaults' texts without a settings file or resource.
    for (auto& s : notifications_->Scheduled()) {
        if (s.channel != "notify_daily_reminder")
            continue;
        // The start at 14:20 is past 10:30, so the reminder waits for the next day.
        EXPECT_EQ(s.notification.fireTime, Utc(2024, 5, 2, 10, 30));
        EXPECT_EQ(s.notification.smallIcon, "notify_icon_small");
        EXPECT_EQ(s.notification.largeIcon, "notify_icon_large");
        EXPECT_EQ(s.notification.title, "We miss you, hero");
        EXPECT_EQ(s.notification.text, "Come back and fight!!");
    }
    EXPECT_EQ(notifications_->Channels().size(), 2u);

    // Next start, next day: the schedule file was read back and each system replaced only its own.
    now_ = Utc(2024, 5, 2, 9, 0);
    Fresh();
    // Counted before either system runs again, so all 31 can only have come from the file.
    EXPECT_EQ(notifications_->Scheduled().size(), 31u);
    GameReminders(rows);
    Handler().NotificationInitialize();
    EXPECT_EQ(On("channel_id"), 30u);
    ASSERT_EQ(On("notify_daily_reminder"), 1u);
    for (auto& s : notifications_->Scheduled()) {
        if (s.channel == "notify_daily_reminder") {
            // At 9:00 the 10:30 of the same day is still ahead, so the new reminder has the same
            // time as the one read back and must replace it, not stand beside it.
            EXPECT_EQ(s.notification.fireTime, Utc(2024, 5, 2, 10, 30));
        }
    }
}

TEST_F(NotificationsTest, NoTextsNoGameReminders) {
    GameReminders({});
    EXPECT_EQ(On("channel_id"), 0u);
}

TEST_F(NotificationsTest, TheFrameworkReminderHoldsBackWhenAskedTo) {
    // An empty pref means the key is absent. prefs_ outlives Fresh, so that case has to delete the
    // key, or the "false" of the row before would still count.
    struct Case {
        const char* name;
        std::string pref;
        std::size_t scheduled;
    };
    for (const Case& c : {Case{"FALSE", "FALSE", 0}, Case{"false", "false", 0}, Case{"none", "", 1},
                          Case{"true", "true", 1}}) {
        std::filesystem::remove(notifications_->ScheduleFile());
        Fresh();
        if (c.pref.empty())
            prefs_.DeleteKey("notifications");
        else
            prefs_.SetString("notifications", c.pref);
        Handler().NotificationInitialize();
        EXPECT_EQ(On("notify_daily_reminder"), c.scheduled) << c.name;
    }
}

TEST_F(NotificationsTest, OpenedFromANotificationTheFirstStepSchedulesNothing) {
    // With no preference set the framework is free to schedule, so the zero further down comes
    // from the opened notification alone.
    prefs_.DeleteKey("notifications");
    GameReminders({{"A", "a"}});
    // The first reminder comes due and the player taps it.
    now_ = Utc(2024, 5, 2, 15, 0);
    // Moves the due reminder from the schedule to the displayed ones, which leaves the game 30 - 1
    // = 29.
    notifications_->Update();
    ASSERT_EQ(notifications_->Displayed().size(), 1u);
    int id = notifications_->Displayed()[0].id;
    ASSERT_TRUE(notifications_->SetOpenedBy(id));

    NotificationHandler& handler = Handler();
    handler.NotificationInitialize();
    EXPECT_EQ(On("notify_daily_reminder"), 0u);
    EXPECT_EQ(On("channel_id"), 29u);
    EXPECT_EQ(handler.Handled_Ids, std::vector<std::string>{std::to_string(id)});
    // The first call recorded the id and stopped there; the second one schedules as usual.
    handler.NotificationInitialize();
    EXPECT_EQ(On("notify_daily_reminder"), 1u);
}

TEST_F(NotificationsTest, SettingsFileTextsReachTheFrameworkReminder) {
    test::NrbfBytes file;
    // The header's root id 1 matches the class record's object id, and library id 2 matches the id
    // the class refers to. The values follow in the order of the member names: title, text, then
    // one byte for the boolean.
    file.Header(1)
        .Library(2)
        .SettingsClass(1, 2)
        .String(3, "Hello again")
        .String(4, "Your elements wait")
        .U8(0)
        .End();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // handler reads them.
    std::ofstream(dir_ / "settings.quorvan", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()),
               static_cast<std::streamsize>(file.bytes.size()));
    NotificationHandler& handler = Handler();
    handler.NotificationInitialize();
    EXPECT_EQ(handler.m_Title, "Hello again");
    // No game reminders exist in this test, so the last entry is the framework's.
    EXPECT_EQ(notifications_->Scheduled().back().notification.text, "Your elements wait");

    // Another record in the file: the framework keeps its own texts.
    test::NrbfBytes bare;
    // A readable stream whose root is a plain string, not the settings class.
    bare.Header(1).String(1, "hello").End();
    std::ofstream(dir_ / "settings.quorvan", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bare.bytes.data()),
               static_cast<std::streamsize>(bare.bytes.size()));
    NotificationHandler& other = Handler();
    other.NotificationInitialize();
    // This differs from the "We miss you, hero" expected when there is no file at all: here the
    // handler's own title stays.
    EXPECT_EQ(other.m_Title, "We Miss You!");
}

TEST_F(NotificationsTest, ADueNotificationShowsInTheWindow) {
    GameReminders({{"Come back", "Your board waits"}});
    auto& tray =
        BuildNotificationTray(engine().activeScene().CreateObject("Tray"), art_, notifications_.get());
    Frames(2);
    EXPECT_FALSE(tray.Showing());
    // The hour of the first game reminder. Nothing calls Update by hand this time; the stepped
    // frame has to bring up the card.
    now_ = Utc(2024, 5, 2, 15, 0);
    Frames(1);
    ASSERT_TRUE(tray.Showing());
    EXPECT_EQ(tray.title.get()->text(), "Come back");
    EXPECT_EQ(tray.text.get()->text(), "Your board waits");
    // Turns seconds into frames at 60 a second; the two extra frames cover the fraction dropped by
    // the cast and the step on which the card goes.
    engine().StepFrames(static_cast<int>(NotificationTray::kShowSeconds * 60) + 2);
    EXPECT_FALSE(tray.Showing());
}

}  // namespace
}  // namespace el
