/*
 * Drives a LocalNotifications over a temporary folder and checks the lists it holds in memory, the
 * events it raises and the notifications.json it writes against each other. Wall time is the
 * fixture's now_, which moves only when a test adds to it, while the permission delay runs on a
 * separate hand-driven timer. Due notifications are taken up by Update, or during construction if
 * their time passed while no object existed. A restart is played by destroying one object and
 * building another on the same folder, so the schedule passes between them through the file.
 */
#include "platform/sdk/local_notifications.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/sdk/sdk_files.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

using namespace std::chrono_literals;
using SysClock = std::chrono::system_clock;

class NotificationsTest : public ::testing::Test {
protected:
    // The clock is a lambda that reads now_ at each call, so a test can move time after the object
    // is built. It points into the fixture, so the object must not outlive the fixture.
    std::unique_ptr<LocalNotifications> Make(const std::string& settings = "{}") {
        return std::make_unique<LocalNotifications>(timer_, Settings::FromText(settings), folder_.Path(),
                                                    [this] { return now_; });
    }
    // Reads the file again at each call, so a result is a snapshot and does not follow later
    // changes. Malformed text makes parse throw, which fails the test.
    nlohmann::json File() { return nlohmann::json::parse(folder_.Read("notifications.json")); }

    static NotificationChannel Reminders() {
        return {"notify_daily_reminder", "Daily Reminders", "Get daily updates to see anything you missed.",
                NotificationImportance::Default};
    }

    MainThreadQueue queue_;
    // Must stay below queue_, which its constructor takes: members are built in declaration order
    // and destroyed in reverse.
    SdkTimer timer_{queue_, SdkTimer::Mode::Manual};
    test::TempFolder folder_;
    SysClock::time_point now_ = SysClock::from_time_t(1777000000);
};

TEST_F(NotificationsTest, ScheduleIsWrittenToTheFileWithEveryField) {
    auto notifications = Make();
    notifications->RegisterChannel(Reminders());
    LocalNotification reminder{"We miss you, hero",   "Come back and fight!!", now_ + 20h,
                               "notify_icon_small",   "notify_icon_large",     "open:home",
                               std::chrono::hours(24)};
    auto id = notifications->Schedule(reminder, "notify_daily_reminder");
    // Stops the test here, because the id is dereferenced below.
    ASSERT_TRUE(id);
    auto file = File();
    ASSERT_EQ(file["scheduled"].size(), 1u);
    // Refers into the local snapshot, so it still shows the state before the second Schedule
    // further down.
    auto& entry = file["scheduled"][0];
    EXPECT_EQ(entry["id"], *id);
    EXPECT_EQ(entry["channel"], "notify_daily_reminder");
    EXPECT_EQ(entry["title"], "We miss you, hero");
    EXPECT_EQ(entry["text"], "Come back and fight!!");
    // Compared as a time and not as text, so the test does not fix how the stamp is spelled.
    EXPECT_EQ(ParseUtcText(entry["fire_time"].get<std::string>()), now_ + 20h);
    EXPECT_EQ(entry["small_icon"], "notify_icon_small");
    EXPECT_EQ(entry["large_icon"], "notify_icon_large");
    EXPECT_EQ(entry["custom_data"], "open:home");
    // The repeat is stored as a count of seconds: 24 * 3600 = 86400.
    EXPECT_EQ(entry["repeat_seconds"], 86400);
    EXPECT_EQ(file["channels"][0]["importance"], "default");

    // Optional parts stay out when not given.
    auto plain = notifications->Schedule({"Title", "Body", now_ + 1h}, "notify_daily_reminder");
    // auto copies the element. A reference would dangle, since the document returned by File()
    // ends with this statement.
    auto second = File()["scheduled"][1];
    EXPECT_EQ(second["id"], *plain);
    EXPECT_FALSE(second.contains("small_icon"));
    EXPECT_FALSE(second.contains("custom_data"));
    EXPECT_FALSE(second.contains("repeat_seconds"));
}

// No channel is registered here, so Schedule must return no id, name the channel in an error line
// and leave the list empty.
TEST_F(NotificationsTest, UnknownChannelSchedulesNothing) {
    auto notifications = Make();
    LogCapture log;
    EXPECT_FALSE(notifications->Schedule({"T", "B", now_ + 1h}, "channel_id"));
    EXPECT_TRUE(log.Contains("channel_id", LogLevel::Error));
    EXPECT_TRUE(notifications->Scheduled().empty());
}

// With the start as 0h, Once is due at 1h and Daily at 2h. Update at 0h shows nothing; at 3h it
// shows both in order of time, drops Once and moves Daily on by its 24h repeat.
TEST_F(NotificationsTest, DueNotificationsAreDisplayedAndRepeatingOnesComeBack) {
    auto notifications = Make();
    notifications->RegisterChannel(Reminders());
    notifications->Schedule({"Once", "B", now_ + 1h}, "notify_daily_reminder");
    notifications->Schedule({"Daily", "B", now_ + 2h, {}, {}, {}, std::chrono::hours(24)},
                            "notify_daily_reminder");
    std::vector<std::string> shown;
    auto subscription = notifications->OnDisplayed.Subscribe(
        [&](const ScheduledNotification& n) { shown.push_back(n.notification.title); });
    EXPECT_EQ(notifications->Update(), 0);
    now_ += 3h;
    EXPECT_EQ(notifications->Update(), 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"Once", "Daily"}));
    ASSERT_EQ(notifications->Scheduled().size(), 1u);
    // Written from the fixed start because now_ already stands at 3h: the next showing is 2h + 24h
    // = 26h, counted from the planned time and not from the late Update.
    EXPECT_EQ(notifications->Scheduled()[0].notification.fireTime, SysClock::from_time_t(1777000000) + 26h);
    EXPECT_EQ(notifications->Displayed().size(), 2u);
    // Days away from the app: the repeat shows once and moves past now.
    now_ += 72h;
    // The clock is now at 75h, so the showings at 26h, 50h and 74h have all passed, yet they count
    // as one.
    EXPECT_EQ(notifications->Update(), 1);
    EXPECT_EQ(notifications->Displayed().size(), 2u) << "the same id replaces its copy on display";
    EXPECT_GT(notifications->Scheduled()[0].notification.fireTime, now_);
}

// Each round reaches the same state before cancelling: after two minutes Soon is displayed and
// Later is still scheduled, one of each. The case then gives how many of each must remain, in
// memory and in the file.
TEST_F(NotificationsTest, CancelAllShownOrScheduled) {
    struct Case {
        const char* op;
        std::size_t scheduled, displayed;
    };
    for (auto c : {Case{"all", 0, 0}, Case{"displayed", 1, 0}, Case{"scheduled", 0, 1}}) {
        // Without this the next object would load what the previous round saved and the counts
        // would be off. In the first round there is no file, and remove then just returns false.
        std::filesystem::remove(folder_ / "notifications.json");
        auto notifications = Make();
        notifications->RegisterChannel(Reminders());
        notifications->Schedule({"Soon", "B", now_ + 1min}, "notify_daily_reminder");
        notifications->Schedule({"Later", "B", now_ + 1h}, "notify_daily_reminder");
        // The clock is not set back between rounds; that is harmless to the counts because the
        // fire times above are taken from the current now_.
        now_ += 2min;
        notifications->Update();
        std::string op = c.op;
        if (op == "all")
            notifications->CancelAll();
        if (op == "displayed")
            notifications->CancelAllDisplayed();
        if (op == "scheduled")
            notifications->CancelAllScheduled();
        EXPECT_EQ(notifications->Scheduled().size(), c.scheduled) << op;
        EXPECT_EQ(notifications->Displayed().size(), c.displayed) << op;
        EXPECT_EQ(File()["scheduled"].size(), c.scheduled) << op;
        EXPECT_EQ(File()["displayed"].size(), c.displayed) << op;
        EXPECT_EQ(notifications->Channels().size(), 1u) << "channels outlive cancelling";
    }
}

// The clock stands still, so entries can leave the schedule only by cancelling: three at first,
// two after Cancel removes Game 1 by id, one after the reminder channel is emptied. Game 2 shares
// its channel with Game 1 and must survive both steps.
TEST_F(NotificationsTest, CancelOneOrOneChannelLeavesTheRest) {
    auto notifications = Make();
    notifications->RegisterChannel(Reminders());
    notifications->RegisterChannel(
        {"channel_id", "Default Channel", "Generic notifications", NotificationImportance::High});
    auto first = notifications->Schedule({"Game 1", "B", now_ + 24h}, "channel_id");
    notifications->Schedule({"Game 2", "B", now_ + 48h}, "channel_id");
    notifications->Schedule({"Framework", "B", now_ + 20h}, "notify_daily_reminder");
    notifications->Cancel(*first);
    ASSERT_EQ(notifications->Scheduled().size(), 2u);
    notifications->CancelScheduledOn("notify_daily_reminder");
    ASSERT_EQ(notifications->Scheduled().size(), 1u);
    EXPECT_EQ(notifications->Scheduled()[0].notification.title, "Game 2");
    EXPECT_EQ(File()["scheduled"].size(), 1u);
}

TEST_F(NotificationsTest, ScheduleSurvivesARestartAndPassedOnesShowAtStart) {
    {
        auto notifications = Make();
        notifications->RegisterChannel(
            {"channel_id", "Default Channel", "Generic notifications", NotificationImportance::High});
        notifications->Schedule({"Tomorrow", "B", now_ + 24h, {}, {}, "payload"}, "channel_id");
        notifications->Schedule({"In a week", "B", now_ + 168h}, "channel_id");
    }
    // Moved while no object exists. Tomorrow, due at 24h, has passed at 30h, while the entry due
    // at 168h has not.
    now_ += 30h;
    auto notifications = Make();
    // No channel is registered on the new object, so this one and its importance come from the
    // file.
    ASSERT_EQ(notifications->Channels().size(), 1u);
    EXPECT_EQ(notifications->Channels()[0].importance, NotificationImportance::High);
    // Update has not been called on this object; building it was enough to display the passed
    // entry.
    ASSERT_EQ(notifications->Displayed().size(), 1u);
    EXPECT_EQ(notifications->Displayed()[0].notification.title, "Tomorrow");
    EXPECT_EQ(notifications->Scheduled().size(), 1u);
    // Copied out now, because the tap below removes the entry from Displayed().
    int tapped = notifications->Displayed()[0].id;

    // Being displayed does not count as a response, and an id that is not on display is refused
    // without setting one.
    EXPECT_FALSE(notifications->LastRespondedNotification());
    EXPECT_FALSE(notifications->SetOpenedBy(999));
    EXPECT_TRUE(notifications->SetOpenedBy(tapped));
    ASSERT_TRUE(notifications->LastRespondedNotification());
    EXPECT_EQ(notifications->LastRespondedNotification()->channel, "channel_id");
    EXPECT_EQ(notifications->LastRespondedNotification()->notification.customData, "payload");
    EXPECT_TRUE(notifications->Displayed().empty()) << "a tapped notification leaves the display";

    auto next = notifications->Schedule({"New", "B", now_ + 1h}, "channel_id");
    EXPECT_GT(*next, tapped) << "ids are not reused";
}

// A batch of changes is one write at its end, and what it wrote survives a restart whole.
TEST_F(NotificationsTest, ABatchOfChangesIsWrittenOnceWhenItEnds) {
    {
        auto notifications = Make();
        notifications->RegisterChannel(Reminders());
        // Taken after RegisterChannel, which has already written the file; last_write_time throws
        // if the file does not exist.
        const auto before = std::filesystem::last_write_time(folder_.Path() / "notifications.json");
        {
            LocalNotifications::Batch outer(*notifications);
            notifications->CancelScheduledOn("notify_daily_reminder");
            {
                // Ending a nested batch must not write. The checks after this block run while the
                // outer batch is still open.
                LocalNotifications::Batch inner(*notifications);
                for (int day = 1; day <= 30; ++day)
                    notifications->Schedule({"Day " + std::to_string(day), "B", now_ + day * 24h},
                                            "notify_daily_reminder");
            }
            EXPECT_TRUE(File()["scheduled"].empty()) << "nothing written before the outer batch ends";
            // The time stamp adds to the check above: a rewrite with the same content would leave
            // the list empty but could change the stamp.
            EXPECT_EQ(std::filesystem::last_write_time(folder_.Path() / "notifications.json"), before);
        }
        EXPECT_EQ(File()["scheduled"].size(), 30u);
        {
            LocalNotifications::Batch quiet(*notifications);  // no change: nothing to write
        }
    }
    auto notifications = Make();
    // The clock has not moved and the first entry is due at 24h, so all 30 are still scheduled, in
    // the order they were added.
    ASSERT_EQ(notifications->Scheduled().size(), 30u);
    EXPECT_EQ(notifications->Scheduled().back().notification.title, "Day 30");
}

// The settings script the answer: which one it is and after how many seconds of timer_. Changing
// now_ plays no part in this test.
TEST_F(NotificationsTest, PermissionIsPendingUntilAnsweredAndThenRemembered) {
    auto notifications =
        Make(R"({"notifications": {"permission": "denied", "permission_delay_seconds": 1}})");
    EXPECT_EQ(notifications->PermissionStatus(), NotificationPermission::NotRequested);
    std::optional<NotificationPermission> answer;
    notifications->RequestPermission([&](NotificationPermission p) { answer = p; });
    EXPECT_EQ(notifications->PermissionStatus(), NotificationPermission::RequestPending);
    timer_.Advance(1);
    // The answer is expected only once the timer has been advanced and the queue drained.
    queue_.Drain();
    EXPECT_EQ(answer, NotificationPermission::Denied);
    // The settings now say allowed, but the answer saved in the file takes precedence.
    auto next = Make(R"({"notifications": {"permission": "allowed"}})");
    EXPECT_EQ(next->PermissionStatus(), NotificationPermission::Denied);

    // Removes the remembered answer, so the next object starts unasked.
    std::filesystem::remove(folder_ / "notifications.json");
    auto silent = Make(R"({"notifications": {"permission": "never"}})");
    bool called = false;
    silent->RequestPermission([&](NotificationPermission) { called = true; });
    timer_.Advance(1e6);
    queue_.Drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(silent->PermissionStatus(), NotificationPermission::RequestPending);
}

TEST_F(NotificationsTest, DamagedScheduleFileIsKeptAsideOrPartlyRead) {
    folder_.Write("notifications.json", R"({"scheduled": [{"id": 1, )");
    {
        LogCapture log;
        auto notifications = Make();
        EXPECT_TRUE(notifications->Scheduled().empty());
        EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));
        EXPECT_EQ(folder_.CountStartingWith("notifications.json.damaged"), 1);
    }
    // This text parses, so the good entry is kept and the bad ones are dropped one by one: one has
    // a text id and no fire time, the other is a bare number, hence "dropped: 2". The year 2099
    // lies well after now_, which keeps the good entry scheduled instead of displayed.
    folder_.Write("notifications.json", R"({"channels": [{"id": "c", "importance": "high"}],
        "scheduled": [{"id": 4, "channel": "c", "title": "ok", "text": "t", "fire_time": "2099-01-01T00:00:00.000Z"},
                      {"id": "five", "channel": "c"}, 17]})");
    LogCapture log;
    auto notifications = Make();
    EXPECT_EQ(notifications->Scheduled().size(), 1u);
    EXPECT_TRUE(log.Contains("dropped: 2", LogLevel::Error));
}

}  // namespace
}  // namespace el
