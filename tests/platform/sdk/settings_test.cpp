/*
 * Reads JSON settings through dotted paths, from text, from files and after Set. Getters never
 * fail outright: a missing key, a wrong type or an unusable file leads to the caller's default,
 * and the log tells about the last two. The final test holds the settings file in the assets
 * folder to the same getters.
 */
#include "platform/sdk/settings.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

TEST(Settings, ReadsDottedPathsWithDefaults) {
    auto settings = Settings::FromText(R"({
        "consent": {"test_mode": true, "test_device_ids": ["a", "b"], "update_delay_seconds": 0.5},
        "remote_config": {"max_fetches_per_hour": 5, "endpoint": "https://config.invalid/v1"}
    })");
    EXPECT_TRUE(settings.GetBool("consent.test_mode"));
    EXPECT_EQ(settings.GetStrings("consent.test_device_ids"), (std::vector<std::string>{"a", "b"}));
    EXPECT_DOUBLE_EQ(settings.GetDouble("consent.update_delay_seconds"), 0.5);
    EXPECT_DOUBLE_EQ(settings.GetDouble("remote_config.max_fetches_per_hour"), 5.0)
        << "integers read as numbers";
    EXPECT_EQ(settings.GetInt("remote_config.max_fetches_per_hour"), 5);
    EXPECT_EQ(settings.GetString("remote_config.endpoint"), "https://config.invalid/v1");
    EXPECT_EQ(settings.GetString("remote_config.missing", "fallback"), "fallback");
    // The first part of the path is already absent, so the lookup has to stop there and still give
    // the default.
    EXPECT_EQ(settings.GetInt("nothing.here.at.all", 7), 7);
    EXPECT_TRUE(settings.GetStrings("consent.none").empty());
    EXPECT_FALSE(settings.Has("consent.none"));
    EXPECT_TRUE(settings.Has("consent.test_mode"));
}

// The app_token is a number where a string is asked for. The error line must carry the dotted key
// so the entry can be found, but never the value, which may be a credential.
TEST(Settings, WrongTypesFallBackAndNameTheKeyButNotTheValue) {
    auto settings = Settings::FromText(R"({"attribution": {"app_token": 123456789012}, "ids": ["ok", 5]})");
    LogCapture log;
    EXPECT_EQ(settings.GetString("attribution.app_token", "none"), "none");
    EXPECT_TRUE(log.Contains("attribution.app_token", LogLevel::Error));
    EXPECT_FALSE(log.Contains("123456789012"));
    // One element of the wrong type discards the whole list; the valid "ok" is not returned alone.
    EXPECT_TRUE(settings.GetStrings("ids").empty());
    EXPECT_FALSE(settings.GetBool("attribution.app_token", false));
}

TEST(Settings, DamagedOrMissingFileGivesEmptySettingsAndAnErrorLine) {
    test::TempFolder folder;
    // Three ways to fail: this text lacks its closing braces, array.json is valid JSON without an
    // object at the top, and absent.json is never written.
    folder.Write("broken.json", R"({"app": {"package_id": "com.x")");
    folder.Write("array.json", "[1, 2]");
    for (auto name : {"broken.json", "array.json", "absent.json"}) {
        LogCapture log;
        auto settings = Settings::Load(folder / name);
        EXPECT_FALSE(settings.Has("app")) << name;
        EXPECT_EQ(settings.GetString("app.package_id", "default"), "default") << name;
        EXPECT_FALSE(log.Lines().empty()) << name;
        EXPECT_EQ(log.Lines().front().level, LogLevel::Error) << name;
    }
}

TEST(Settings, SetCreatesTheObjectsOnTheWay) {
    Settings settings;
    settings.Set("remote_config.endpoint", "http://127.0.0.1:1/");
    // Neither "a" nor "b" exists yet, so Set has to build both objects before it can store 3 under
    // "c".
    settings.Set("a.b.c", 3);
    EXPECT_EQ(settings.GetString("remote_config.endpoint"), "http://127.0.0.1:1/");
    EXPECT_EQ(settings.GetInt("a.b.c"), 3);
}

TEST(Settings, ShippedSettingsFileIsCompleteAndWellTyped) {
    LogCapture log;
    // The folder comes from EL_SOURCE_DIR, or is the current directory when that is unset, so the
    // test depends on where it is started.
    auto settings = Settings::Load(Settings::FileIn(test::SourceDir() / "assets"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(settings.GetString("app.package_id").empty());
    for (auto key : {"client_framework.probe_endpoints.fa", "client_framework.probe_endpoints.zh",
                     "client_framework.probe_endpoints.other"})
        EXPECT_EQ(settings.GetString(key).rfind("http://", 0), 0u) << key;
    // Only the lengths are compared, so a failure message shows a size and not the token.
    EXPECT_EQ(settings.GetString("attribution.app_token").size(), 12u);
    EXPECT_EQ(settings.GetString("attribution.inter_displayed_token").size(), 6u);
    EXPECT_EQ(settings.GetString("attribution.rewarded_displayed_token").size(), 6u);
    EXPECT_EQ(settings.GetString("ads.mediation_sdk_key").size(), 86u);
    // The default is true, so a missing key fails here just like a key set to true.
    EXPECT_FALSE(settings.GetBool("consent.test_mode", true)) << "a release build never forces debug consent";
    EXPECT_TRUE(log.Lines().empty()) << "every key above has its expected type";
}

}  // namespace
}  // namespace el
