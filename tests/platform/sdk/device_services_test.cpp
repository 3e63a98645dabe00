/*
 * Checks the services that stand for the device: interface language, toasts, settings screens,
 * links, quitting, network reachability and the store review. What the machine would decide can be
 * fixed by settings or set by a test, and the requests are recorded for the tests to read. The
 * language and toast tests ask directly and need no queue. The review answers through the
 * main-thread queue, and its launch needs the token handed out by an earlier request.
 */
#include "platform/sdk/device_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/sdk/network_reachability.h"
#include "platform/sdk/store_review.h"

namespace el {
namespace {

using namespace std::chrono_literals;

// Everything from the first dot or at sign on is dropped and the underscore becomes a hyphen, so
// "pt_BR.ISO-8859-1@x" gives "pt-BR". C and POSIX name no language and give an empty text, with or
// without an encoding.
TEST(DeviceServices, CultureNameFromTheLocale) {
    struct Case {
        const char* locale;
        const char* culture;
    };
    for (auto c : {Case{"fa_IR.UTF-8", "fa-IR"}, Case{"zh_CN.UTF-8", "zh-CN"}, Case{"en_US", "en-US"},
                   Case{"de_DE@euro", "de-DE"}, Case{"pt_BR.ISO-8859-1@x", "pt-BR"}, Case{"fr", "fr"},
                   Case{"C", ""}, Case{"C.UTF-8", ""}, Case{"POSIX", ""}, Case{"", ""}})
        EXPECT_EQ(DeviceServices::CultureFromLocale(c.locale), c.culture) << c.locale;
}

TEST(DeviceServices, CultureFollowsTheEnvironmentUnlessSet) {
    // The text is copied because later setenv and unsetenv calls may invalidate what getenv
    // returned. After that the pointers serve only to tell a variable that was unset from one that
    // was empty.
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    std::string keep[3];
    for (int i = 0; i < 3; ++i)
        keep[i] = saved[i] ? saved[i] : "";
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    ::setenv("LANG", "en_GB.UTF-8", 1);
    // LC_ALL wins over LC_MESSAGES, and that over LANG. The same object changes its answer after
    // the setenv below, so the environment is read on each call and not once at construction.
    DeviceServices device(Settings::FromText(R"({"app": {"package_id": "com.x"}})"));
    EXPECT_EQ(device.UiCultureName(), "zh-TW");
    ::setenv("LC_ALL", "fa_IR.UTF-8", 1);
    EXPECT_EQ(device.UiCultureName(), "fa-IR");
    DeviceServices fixed(
        Settings::FromText(R"({"app": {"package_id": "com.x"}, "device": {"culture": "en-US"}})"));
    EXPECT_EQ(fixed.UiCultureName(), "en-US");
    // Clearing the override also drops the culture that came from the settings, and the
    // environment decides again.
    fixed.SetCultureOverride(std::nullopt);
    EXPECT_EQ(fixed.UiCultureName(), "fa-IR");
    // The order has to match the one in saved, since both are read by the same index. Leaving the
    // changed variables behind would affect later tests in the same process.
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            ::setenv(names[i], keep[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

TEST(DeviceServices, ToastShowsForItsLengthAndANewOneReplacesIt) {
    // The service reads this variable through the lambda, so moving it forward is all it takes to
    // let time pass. It must outlive the service.
    auto now = std::chrono::steady_clock::time_point{} + 100s;
    DeviceServices device(Settings::FromText(R"({"app": {"package_id": "com.x"}})"), [&] { return now; });
    std::vector<std::string> shown;
    auto subscription = device.OnToast.Subscribe([&](const Toast& t) { shown.push_back(t.text); });
    EXPECT_FALSE(device.ActiveToast());
    device.ShowToast("Copied");
    // A toast of the default length is still up after 1.9 seconds and gone after 2.1.
    now += 1900ms;
    ASSERT_TRUE(device.ActiveToast());
    EXPECT_EQ(device.ActiveToast()->text, "Copied");
    now += 200ms;
    EXPECT_FALSE(device.ActiveToast());
    // The long toast is replaced at once, though its time is not up. Listeners still hear of every
    // toast, including the one cut short.
    device.ShowToast("Long one", ToastLength::Long);
    device.ShowToast("Newest");
    EXPECT_EQ(device.ActiveToast()->text, "Newest");
    EXPECT_EQ(shown, (std::vector<std::string>{"Copied", "Long one", "Newest"}));
}

// An empty result from OpenSettingsScreen means success; otherwise it holds the error text. The
// package id may appear in the recorded call, where the test needs it, but not in the log.
TEST(DeviceServices, SettingsScreenLinksAndQuitAreRecorded) {
    DeviceServices device(Settings::FromText(R"({"app": {"package_id": "com.secret.id"}})"));
    LogCapture log;
    EXPECT_FALSE(device.OpenSettingsScreen("android.settings.WIFI_SETTINGS"));
    EXPECT_TRUE(log.Contains("android.settings.WIFI_SETTINGS"));
    device.SetSettingsScreenError("No activity found");
    EXPECT_EQ(device.OpenSettingsScreen("android.settings.WIFI_SETTINGS"), "No activity found");
    device.OpenUrl("market://details?id=" + device.PackageId());
    EXPECT_FALSE(log.Contains("com.secret.id")) << "ids of the build stay out of the log";
    EXPECT_EQ(device.Calls().Of("OpenUrl")[0].args["url"], "market://details?id=com.secret.id");
    bool quit = false;
    device.SetQuitHandler([&] { quit = true; });
    device.Quit();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(device.QuitRequested());
    EXPECT_GT(DeviceServices::VersionCode(), 0);
}

// As the rows show, the three flags mean up, loopback and has an address. An interface counts only
// if it is up, is not loopback and has an address. A wwan name means carrier data, but any other
// usable interface beside it wins, so modem and wifi together give the local network.
TEST(NetworkReachability, InterfacesDecideTheReachability) {
    using I = NetworkInterfaceInfo;
    struct Case {
        const char* name;
        std::vector<I> interfaces;
        Reachability expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, Reachability::NotReachable},
        {"loopback only", {I{"lo", true, true, true}}, Reachability::NotReachable},
        {"cable",
         {I{"lo", true, true, true}, I{"enp3s0", true, false, true}},
         Reachability::ViaLocalAreaNetwork},
        {"cable unplugged", {I{"enp3s0", false, false, true}}, Reachability::NotReachable},
        {"wifi without address", {I{"wlp2s0", true, false, false}}, Reachability::NotReachable},
        {"mobile modem", {I{"wwan0", true, false, true}}, Reachability::ViaCarrierDataNetwork},
        {"modem and wifi",
         {I{"wwan0", true, false, true}, I{"wlp2s0", true, false, true}},
         Reachability::ViaLocalAreaNetwork},
    };
    for (auto& c : cases)
        EXPECT_EQ(NetworkReachability::FromInterfaces(c.interfaces), c.expected) << c.name;
}

// An override set by the test beats the one from the settings. Without either, the real interfaces
// are asked, so the last check can only compare two answers with each other.
TEST(NetworkReachability, SettingOrTestFixesTheAnswer) {
    NetworkReachability fixed(Settings::FromText(R"({"device": {"reachability": "none"}})"));
    EXPECT_EQ(fixed.Current(), Reachability::NotReachable);
    fixed.SetOverride(Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(fixed.Current(), Reachability::ViaCarrierDataNetwork);
    // The braces matter: with parentheses this line would declare a function.
    NetworkReachability real{Settings()};
    auto machine = real.Current();  // whatever this machine has; asking twice is cheap and stable
    EXPECT_EQ(real.Current(), machine);
}

class StoreReviewTest : public ::testing::Test {
protected:
    // The timer posts to the queue, so the queue is declared first.
    MainThreadQueue queue_;
    SdkTimer timer_{queue_, SdkTimer::Mode::Manual};
};

// Each outcome fails at one stage at most. Unavailable ends at the request and yields no token, so
// that row stops before the launch; LaunchError yields a valid token and fails afterwards. Only a
// launch that succeeds counts as a review shown.
TEST_F(StoreReviewTest, OutcomesOfTheRequestAndTheLaunch) {
    struct Case {
        StoreReview::Outcome outcome;
        bool requestFails;
        bool launchFails;
    };
    for (auto c : {Case{StoreReview::Outcome::Unavailable, true, false},
                   Case{StoreReview::Outcome::LaunchError, false, true},
                   Case{StoreReview::Outcome::Success, false, false}}) {
        StoreReview review(timer_, Settings());
        review.SetOutcome(c.outcome);
        std::optional<ReviewInfo> info;
        std::optional<std::string> requestError;
        bool requested = false;
        review.RequestReviewFlow([&](std::optional<ReviewInfo> i, std::optional<std::string> e) {
            requested = true;
            info = i;
            requestError = e;
        });
        queue_.Drain();
        ASSERT_TRUE(requested);
        EXPECT_EQ(requestError.has_value(), c.requestFails);
        if (c.requestFails)
            continue;
        ASSERT_TRUE(info);
        // The outer optional tells whether the callback ran, the inner one whether it brought an
        // error. Assigning an empty error still fills the outer one, so success and no answer stay
        // apart.
        std::optional<std::optional<std::string>> launched;
        review.LaunchReviewFlow(*info, [&](std::optional<std::string> e) { launched = e; });
        queue_.Drain();
        ASSERT_TRUE(launched);
        EXPECT_EQ(launched->has_value(), c.launchFails);
        EXPECT_EQ(review.ReviewsShown(), c.launchFails ? 0 : 1);
    }
}

// Both launches use the same token before anything is drained. The first succeeds and uses it up,
// the second answers with an error, and the answers arrive in the order of the calls.
TEST_F(StoreReviewTest, ATokenIsGoodForOneLaunchAndNeverMeansNoAnswer) {
    StoreReview review(timer_, Settings::FromText(R"({"review": {"outcome": "success"}})"));
    std::optional<ReviewInfo> info;
    review.RequestReviewFlow([&](std::optional<ReviewInfo> i, std::optional<std::string>) { info = i; });
    queue_.Drain();
    ASSERT_TRUE(info);
    std::vector<bool> failed;
    review.LaunchReviewFlow(*info, [&](std::optional<std::string> e) { failed.push_back(e.has_value()); });
    review.LaunchReviewFlow(*info, [&](std::optional<std::string> e) { failed.push_back(e.has_value()); });
    queue_.Drain();
    EXPECT_EQ(failed, (std::vector<bool>{false, true}));

    StoreReview silent(timer_, Settings::FromText(R"({"review": {"outcome": "never"}})"));
    bool answered = false;
    silent.RequestReviewFlow([&](std::optional<ReviewInfo>, std::optional<std::string>) { answered = true; });
    timer_.Advance(1e6);
    queue_.Drain();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace el
