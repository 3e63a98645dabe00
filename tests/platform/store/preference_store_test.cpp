/*
 * Checks a string store kept in one JSON file: values written by one instance are read by the
 * next, a file that cannot be used is set aside with its bytes intact, and a failed write is
 * reported while the value stays usable in memory.
 */
#include "platform/store/preference_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "tests/platform/store/store_test_support.h"

namespace el {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteBytes;

TEST(PreferenceStore, ValuesSurviveARestart) {
    TempFolder dir;
    // The "prefs" folder does not exist yet, so the first write has to create it.
    const auto file = dir / "prefs" / "preferences.json";
    {
        PreferenceStore prefs(file);
        EXPECT_EQ(prefs.GetString("notifications"), "");
        EXPECT_EQ(prefs.GetString("notifications", "true"), "true");
        // Reading with a default must not store that default.
        EXPECT_FALSE(prefs.HasKey("notifications"));
        ASSERT_TRUE(prefs.SetString("notifications", "FALSE"));
        ASSERT_TRUE(prefs.SetString("LastOffline", "2026-01-02 03:04:05"));
        ASSERT_TRUE(prefs.SetString("LastOffline", "2026-01-03 00:00:00"));
        // Quotes, a newline and a multi-byte UTF-8 character all need to pass through JSON
        // escaping unharmed.
        ASSERT_TRUE(prefs.SetString("quote", "say \"hi\"\n\xE2\x9C\x93"));
    }
    PreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetString("notifications"), "FALSE");
    EXPECT_EQ(prefs.GetString("LastOffline"), "2026-01-03 00:00:00");
    EXPECT_EQ(prefs.GetString("quote"), "say \"hi\"\n\xE2\x9C\x93");
    ASSERT_TRUE(prefs.DeleteKey("notifications"));
    // A second store opens the file while the first is still alive, so the deletion must be on
    // disk when DeleteKey returns.
    EXPECT_FALSE(PreferenceStore(file).HasKey("notifications"));
    // Written through a temporary file that never stays behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs" / "preferences.json.tmp"));
}

struct DamagedPrefs {
    const char* name;
    const char* text;
};

void PrintTo(const DamagedPrefs& c, std::ostream* out) {
    *out << c.name;
}

class DamagedPreferencesTest : public ::testing::TestWithParam<DamagedPrefs> {};

TEST_P(DamagedPreferencesTest, AreKeptAsideAndTheStoreStartsEmpty) {
    TempFolder dir;
    const auto file = dir / "preferences.json";
    WriteBytes(file, GetParam().text);
    // The file is read in the constructor, so the capture has to start before the store is made.
    LogCapture log;
    PreferenceStore prefs(file);
    EXPECT_TRUE(
        log.Contains("Preferences file is damaged, starting empty: " + file.string(), LogLevel::Error));
    EXPECT_FALSE(prefs.HasKey("notifications"));

    // The name after "damaged-" varies, so the file is searched for by its prefix.
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().starts_with("preferences.json.damaged-"))
            aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), GetParam().text);

    ASSERT_TRUE(prefs.SetString("notifications", "false"));
    // The whole document is compared, so nothing from the damaged file may leak into the new one.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), nlohmann::json({{"notifications", "false"}}));
}

// Parsing alone does not decide what counts as damage. The array is valid JSON but not an object,
// and number_value is an object whose value is a boolean, where the store accepts strings only.
INSTANTIATE_TEST_SUITE_P(Files, DamagedPreferencesTest,
                         ::testing::Values(DamagedPrefs{"not_json", "{\"notifications\": \"fal"},
                                           DamagedPrefs{"array", "[\"notifications\"]"},
                                           DamagedPrefs{"number_value", "{\"notifications\": false}"},
                                           DamagedPrefs{"binary", "\x01\x02\xff\xfe"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, WriteFailureKeepsTheValueForThisRunAndSaysSo) {
    TempFolder dir;
    // A regular file stands where the folder should be, so creating the folder fails whatever
    // rights the user running the test has.
    WriteBytes(dir / "blocker", "x");
    PreferenceStore prefs(dir / "blocker" / "preferences.json");
    LogCapture log;
    EXPECT_FALSE(prefs.SetString("notifications", "false"));
    EXPECT_EQ(prefs.GetString("notifications"), "false");
    EXPECT_TRUE(log.Contains("Preferences could not be written", LogLevel::Error));
}

}  // namespace
}  // namespace el
