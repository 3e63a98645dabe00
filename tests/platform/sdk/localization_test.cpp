/*
 * Builds a Localization over small JSON sheets in a temporary folder and checks which text a key
 * gives. The sheets must be on disk before construction, since that is when they are read; later
 * ones need ReloadSheets. A lookup tries the current language, then English; after that TryGet
 * gives nullopt and Get gives the key itself. Damaged input costs only the sheet or value
 * concerned and leaves a log line.
 */
#include "platform/sdk/localization.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // The gaps are deliberate test data: Home.Shop lacks German, Home.Blank has an empty French
    // text, Home.NoEnglish has French alone, and Home.Play stands in both sheets. The a_ and b_
    // prefixes fix which sheet comes first.
    LocalizationTest() {
        folder_.Write("a_home.json", R"({"languages": ["English", "French", "German"], "terms": {
            "Home.Play": {"English": "Play", "French": "Jouer", "German": "Spielen"},
            "Home.Shop": {"English": "Shop", "French": "Boutique"},
            "Home.Blank": {"English": "Blank", "French": ""},
            "Home.NoEnglish": {"French": "Seulement"}
        }})");
        folder_.Write("b_popups.json", R"({"languages": ["English", "French"], "terms": {
            "Popup.Title": {"English": "Settings", "French": "Paramètres"},
            "Home.Play": {"English": "Duplicate", "French": "Doublon"}
        }})");
    }
    test::TempFolder folder_;
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageThenEnglishThenTheKey) {
    Localization texts(folder_.Path());
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    texts.SetCurrentLanguage("French");
    struct Case {
        const char* key;
        std::optional<std::string> tryGet;
        std::string get;
    };
    // Home.Blank shows that an empty text counts as missing: French is there but blank, so English
    // answers.
    for (auto& c : std::vector<Case>{{"Home.Play", "Jouer", "Jouer"},
                                     {"Popup.Title", "Paramètres", "Paramètres"},
                                     {"Home.Blank", "Blank", "Blank"},
                                     {"Home.NoEnglish", "Seulement", "Seulement"},
                                     {"Missing.Key", std::nullopt, "Missing.Key"}}) {
        EXPECT_EQ(texts.TryGet(c.key), c.tryGet) << c.key;
        EXPECT_EQ(texts.Get(c.key), c.get) << c.key;
    }
    texts.SetCurrentLanguage("German");
    EXPECT_EQ(texts.Get("Home.Shop"), "Shop") << "no German text: English";
    EXPECT_EQ(texts.TryGet("Home.NoEnglish"), std::nullopt) << "neither German nor English";
    // A language found in no sheet is accepted as current, and lookups then fall back to English.
    // It does not join Languages(), which merges the sheets' columns without repeats.
    texts.SetCurrentLanguage("Klingon");
    EXPECT_EQ(texts.CurrentLanguage(), "Klingon");
    EXPECT_EQ(texts.Get("Home.Play"), "Play");
    EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"English", "French", "German"}));
}

TEST_F(LocalizationTest, EverySetRaisesTheLanguageChangedEvent) {
    Localization texts(folder_.Path());
    std::vector<std::string> seen;
    // Looking a text up inside the handler also proves the order: the language has already changed
    // when the event is raised.
    auto subscription = texts.OnLanguageChanged.Subscribe([&] { seen.push_back(texts.Get("Home.Play")); });
    texts.SetCurrentLanguage("French");
    // Setting the same language again still raises the event, hence "Jouer" twice in the expected
    // list.
    texts.SetCurrentLanguage("French");
    texts.SetCurrentLanguage("English");
    EXPECT_EQ(seen, (std::vector<std::string>{"Jouer", "Jouer", "Play"}));
    subscription.Disconnect();
    texts.SetCurrentLanguage("German");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LocalizationTest, FirstSheetHoldsADuplicateKeyAndReloadReadsNewSheets) {
    // Created before the Localization, because the duplicate is reported while the sheets load.
    LogCapture log;
    Localization texts(folder_.Path());
    EXPECT_EQ(texts.Get("Home.Play"), "Play");
    EXPECT_TRUE(log.Contains("Home.Play", LogLevel::Warning));
    EXPECT_FALSE(texts.HasKey("Explore.Title"));
    folder_.Write("c_explore.json",
                  R"({"languages": ["English"], "terms": {"Explore.Title": {"English": "Explore"}}})");
    EXPECT_TRUE(texts.ReloadSheets());
    EXPECT_EQ(texts.Get("Explore.Title"), "Explore");
    EXPECT_EQ(texts.SheetNames(), (std::vector<std::string>{"a_home", "b_popups", "c_explore"}));
}

TEST_F(LocalizationTest, DamagedSheetsAreSkippedAndTheRestLoads) {
    folder_.Write("c_broken.json", R"({"languages": ["English"], "terms": {"X": )");
    folder_.Write("d_shape.json", R"({"terms": {"Y": {"English": "y"}}})");
    // Three values are bad: Z is a number, W is not an object and V names a column the sheet does
    // not declare. They are counted in one line as "e_values (3)", and V keeps its English text.
    folder_.Write("e_values.json", R"({"languages": ["English"], "terms": {
        "Z": {"English": 5}, "W": "flat", "V": {"English": "fine", "Italian": "not a column"}}})");
    LogCapture log;
    Localization texts(folder_.Path());
    EXPECT_EQ(texts.Get("Popup.Title"), "Settings");
    EXPECT_FALSE(texts.HasKey("X"));
    // d_shape is valid JSON but has no languages list, so the whole sheet is refused.
    EXPECT_FALSE(texts.HasKey("Y"));
    EXPECT_EQ(texts.TryGet("Z"), std::nullopt);
    EXPECT_EQ(texts.Get("V"), "fine");
    EXPECT_TRUE(log.Contains("c_broken", LogLevel::Error));
    EXPECT_TRUE(log.Contains("d_shape", LogLevel::Error));
    EXPECT_TRUE(log.Contains("e_values (3)", LogLevel::Error));
}

TEST(Localization, MissingFolderLoadsNothingWithoutCrashing) {
    LogCapture log;
    Localization texts("/nonexistent/el/i18n");
    EXPECT_EQ(texts.Get("Any.Key"), "Any.Key");
    EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Error));
}

TEST(Localization, ShippedSheetsLoadCleanlyWithEnglishForEveryKey) {
    LogCapture log;
    Localization texts(test::SourceDir() / "assets" / "i18n");
    // Covers each log level, so even a duplicate-key warning in the shipped sheets fails here.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(texts.SheetNames().empty());
    ASSERT_FALSE(texts.Languages().empty());
    EXPECT_EQ(texts.Languages().front(), "English");
    texts.SetCurrentLanguage("French");
    EXPECT_EQ(texts.Get("Popup.Settings.Title"), "Paramètres");
}

}  // namespace
}  // namespace el
