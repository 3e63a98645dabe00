/*
 * Covers what a load makes of the stored player record: New with defaults when there is none,
 * Loaded when it can be read, with missing lists filled in, and KeptAside with defaults when it
 * cannot, the old value then living on under keptAsideKey. Odd records go in through RawRecord,
 * which stores chosen JSON without UserData's own writer. Another group holds the direct text
 * paths, SaveRecordText and ReadRecordText, against the JSON library as the reference. The last
 * test takes a store with the list inside the record through a load and a save to the form with
 * parts.
 */
#include "shell/state/user_data.h"

#include <gtest/gtest.h>

#include "shell/state/game_tool.h"
#include "tests/shell/shell_test_support.h"

namespace el {
namespace {

using nlohmann::json;
using Keys = std::vector<std::string>;
using UserDataTest = test::ShellTest;

TEST_F(UserDataTest, FirstStartGivesTheDefaultRecord) {
    auto load = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_EQ(load.origin, GameTool::UserDataOrigin::New);
    const UserData& d = load.data;
    EXPECT_EQ(d.userName, "Player");
    EXPECT_EQ(d.userAge, 10);
    EXPECT_EQ(d.currentCoin, 0);
    EXPECT_EQ(d.currentTicket, 0);
    EXPECT_TRUE(d.isFirstTimeOpen);
    EXPECT_EQ(d.dailyElementCount, 0);
    EXPECT_EQ(d.mergeCount, 0);
    EXPECT_FALSE(d.isRated);
    EXPECT_EQ(d.languageID, "01");
    // The main list starts with B to E, unlike a new explore theme, which starts with A to D.
    EXPECT_EQ(d.unlockedElements, (Keys{"B", "C", "D", "E"}));
    EXPECT_TRUE(d.unlockedExploreDatas.empty());
    EXPECT_TRUE(d.isMusicOn && d.isSoundOn && d.isVibrateOn);
    EXPECT_FALSE(d.isDarkMode);
    EXPECT_FALSE(store().Exists("UserData"));  // loading never saves
}

TEST_F(UserDataTest, SaveAndLoadKeepEveryFieldAndListOrder) {
    UserData d;
    d.userName = "Ada";
    d.currentCoin = 2147483647;
    d.currentTicket = 7;
    d.mergeCount = 31;
    d.isRated = true;
    d.languageID = "07";
    d.unlockedElements = {"B", "C", "D", "E", "zz", "A0", "-="};
    d.unlockedExploreDatas.emplace_back("space");
    // Ids that differ only in case are two themes and must not be merged.
    d.unlockedExploreDatas.emplace_back("Space");
    d.unlockedExploreDatas[0].unlockedElements.push_back("Q");
    d.isDarkMode = true;
    d.isSoundOn = false;
    ASSERT_TRUE(GameTool::SaveUserData(store(), d));
    UserData back = GameTool::LoadUserData(store());
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.unlockedExploreDatas[1].themeID, "Space");
}

struct RepairCase {
    const char* name;
    json stored;
    Keys mainList;
    std::vector<std::pair<std::string, Keys>> themes;
};

class UserDataRepairTest : public test::ShellTest, public ::testing::WithParamInterface<RepairCase> {};

// Null and empty are different things here: a null or absent list gets its starting contents,
// while an empty one is a real state and stays empty.
TEST_P(UserDataRepairTest, MissingListsAreGivenTheirStartingContents) {
    const RepairCase& c = GetParam();
    ASSERT_TRUE(store().Save("UserData", test::RawRecord{c.stored}));
    auto load = GameTool::LoadUserDataWithOrigin(store());
    EXPECT_EQ(load.origin, GameTool::UserDataOrigin::Loaded);
    EXPECT_EQ(load.data.unlockedElements, c.mainList);
    ASSERT_EQ(load.data.unlockedExploreDatas.size(), c.themes.size());
    for (std::size_t i = 0; i < c.themes.size(); ++i) {
        EXPECT_EQ(load.data.unlockedExploreDatas[i].themeID, c.themes[i].first);
        EXPECT_EQ(load.data.unlockedExploreDatas[i].unlockedElements, c.themes[i].second);
    }
}

// The starting contents depend on the list: a null one becomes B, C, D, E in the record itself but
// A, B, C, D in theme t1. A null list of themes becomes no themes at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataRepairTest,
    ::testing::Values(
        RepairCase{"ThemeEntryWithoutList",
                   {{"unlockedElements", {"B", "C", "X"}},
                    {"unlockedExploreDatas",
                     {{{"themeID", "t1"}, {"unlockedElements", nullptr}},
                      {{"themeID", "t2"}, {"unlockedElements", {"A", "Z"}}}}}},
                   {"B", "C", "X"},
                   {{"t1", {"A", "B", "C", "D"}}, {"t2", {"A", "Z"}}}},
        RepairCase{"NullMainList", {{"unlockedElements", nullptr}}, {"B", "C", "D", "E"}, {}},
        RepairCase{"NullThemeList", {{"unlockedExploreDatas", nullptr}}, {"B", "C", "D", "E"}, {}},
        RepairCase{"EmptyListsStayEmpty",
                   {{"unlockedElements", json::array()},
                    {"unlockedExploreDatas", {{{"themeID", "t"}, {"unlockedElements", json::array()}}}}},
                   {},
                   {{"t", {}}}},
        RepairCase{"OlderSaveWithoutTheFields", {{"currentCoin", 40}}, {"B", "C", "D", "E"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// For text, null and absent part ways: the null languageID reads as empty and not as the default
// "01", while the absent userName keeps "Player".
TEST_F(UserDataTest, NullTextStaysMissingAndAbsentFieldsKeepDefaults) {
    ASSERT_TRUE(store().Save("UserData", test::RawRecord{{{"languageID", nullptr}, {"currentCoin", 40}}}));
    UserData d = GameTool::LoadUserData(store());
    EXPECT_EQ(d.languageID, "");
    EXPECT_EQ(d.currentCoin, 40);
    EXPECT_EQ(d.userName, "Player");
}

struct DamageCase {
    const char* name;
    json stored;
};

class UserDataDamageTest : public test::ShellTest, public ::testing::WithParamInterface<DamageCase> {};

// One unreadable field sends the whole record aside. The load gives defaults, and the old value
// gets a key of its own, so that saving the new record cannot overwrite it.
TEST_P(UserDataDamageTest, DamagedRecordIsKeptAsideAndNeverLost) {
    ASSERT_TRUE(store().Save("UserData", test::RawRecord{GetParam().stored}));
    LogCapture log;
    // The error is expected, so it is kept off the console; the LogCapture still sees it.
    Log::SetConsoleEnabled(false);
    auto load = GameTool::LoadUserDataWithOrigin(store());
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(load.origin, GameTool::UserDataOrigin::KeptAside);
    EXPECT_EQ(load.data, UserData{});
    EXPECT_TRUE(log.Contains("Player record could not be read", LogLevel::Error));
    ASSERT_FALSE(load.keptAsideKey.empty());
    // The copy under its own key is what was stored, also after a new record is saved.
    ASSERT_TRUE(GameTool::SaveUserData(store(), load.data));
    ASSERT_TRUE(store().Exists(load.keptAsideKey));
    if (GetParam().stored.is_object()) {  // a record codec reads objects only
        auto kept = store().TryLoad<test::RawRecord>(load.keptAsideKey);
        ASSERT_TRUE(kept.Loaded());
        EXPECT_EQ(kept.value->value, GetParam().stored);
    }
}

// 4294967296 is 2^32: cut to 32 bits it would pass as 0 coins, so the range has to be checked
// before the value is narrowed. NotARecord is valid JSON, but an array has no fields to read.
INSTANTIATE_TEST_SUITE_P(Cases, UserDataDamageTest,
                         ::testing::Values(DamageCase{"CoinIsText", {{"currentCoin", "lots"}}},
                                           DamageCase{"CoinOutOfRange", {{"currentCoin", 4294967296LL}}},
                                           DamageCase{"ListOfNumbers", {{"unlockedElements", {1, 2}}}},
                                           DamageCase{"ThemeIsText", {{"unlockedExploreDatas", {"t1"}}}},
                                           DamageCase{"NotARecord", json::array({1, 2, 3})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataTest, RecordOfAnotherTypeIsKeptAsideToo) {
    // The text would parse as a good record; it goes aside because it was saved as a string and
    // not as a record.
    ASSERT_TRUE(store().Save("UserData", std::string("{\"currentCoin\": 5}")));
    Log::SetConsoleEnabled(false);
    auto load = GameTool::LoadUserDataWithOrigin(store());
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(load.origin, GameTool::UserDataOrigin::KeptAside);
    EXPECT_EQ(store().Load(load.keptAsideKey, std::string()), "{\"currentCoin\": 5}");
}

TEST_F(UserDataTest, RecordHelpers) {
    UserData d;
    d.unlockedExploreDatas.emplace_back("t");
    // Adding the same element twice leaves one: the theme starts with A to D and ends with a
    // single E.
    d.AddExploreElement("t", "E");
    d.AddExploreElement("t", "E");
    d.AddExploreElement("T", "F");  // ids are case-sensitive: no entry, nothing added
    EXPECT_EQ(d.GetExploreData("t")->unlockedElements, (Keys{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(d.GetExploreData("T"), nullptr);
    EXPECT_TRUE(d.HasElement("B"));
    EXPECT_FALSE(d.HasElement("b"));
    EXPECT_TRUE(d.HasExploreTheme("t"));
    EXPECT_FALSE(d.HasExploreTheme("T"));
}

// The stored text is written straight out; it must be byte for byte what the JSON dump gives, so
// stores written before and after read the same.
struct TextCase {
    const char* name;
    std::function<void(UserData&)> change;
};

class SaveRecordTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SaveRecordTextTest, SameBytesAsTheJsonDump) {
    UserData d;
    GetParam().change(d);
    json tree;
    to_json(tree, d);
    const std::string text = SaveRecordText(d);
    // The replace handler turns bytes that are not UTF-8 into U+FFFD where the default one would
    // throw, so the direct writer must make the same swap. The other arguments mean no indent and
    // non-ASCII text left unescaped.
    EXPECT_EQ(text, tree.dump(-1, ' ', false, json::error_handler_t::replace));
    // The quick reader takes what it can and gives the same record as the JSON reader.
    UserData quick;
    if (ReadRecordText(text, quick)) {
        UserData viaJson;
        from_json(json::parse(text), viaJson);
        EXPECT_EQ(quick, viaJson);
        // NotUtf8 must not get this far: its text holds replacement characters and no longer
        // equals d. They are not ASCII, and the quick reader declines such text.
        EXPECT_EQ(quick, d);
    }
}

// The quick reader may decline valid text, because the JSON reader can still take it. What it must
// not do is accept a text and read it differently.
TEST(ReadRecordText, TakesTheGameOwnTextAndLeavesEverythingElseToTheJsonReader) {
    UserData d;
    d.currentCoin = -3;
    d.unlockedElements = {"B", "C", "zz"};
    d.unlockedExploreDatas.emplace_back("space");
    UserData quick;
    ASSERT_TRUE(ReadRecordText(SaveRecordText(d), quick));
    EXPECT_EQ(quick, d);

    struct Odd {
        const char* text;
        bool quick;  // the quick reader takes it
    };
    // The refused rows are of two kinds: valid JSON that is left to the other reader, such as
    // nulls, escapes and unknown or repeated fields, and text that is no JSON, such as 01 or a
    // missing brace. 2147483648 is one past the largest int, while -0 is taken and reads as 0.
    const Odd odd[] = {
        {R"({})", true},
        {R"( { "currentCoin" : 5 , "unlockedElements" : [ ] } )", true},
        {R"({"unlockedExploreDatas":[{}],"userName":"x"})", true},
        {R"({"currentCoin":5,"currentCoin":6})", false},
        {R"({"currentCoin":5.0})", false},
        {R"({"currentCoin":2147483648})", false},
        {R"({"currentCoin":-0})", true},
        {R"({"currentCoin":01})", false},
        {R"({"unlockedElements":null})", false},
        {R"({"userName":null})", false},
        {R"({"userName":"a\nb"})", false},
        {R"({"userName":"cafÃ©"})", false},
        {R"({"extra":1})", false},
        {R"({"unlockedExploreDatas":[null]})", false},
        {R"({"isRated":1})", false},
        {R"({"currentCoin":5} x)", false},
        {R"([1])", false},
        {R"({"currentCoin":5)", false},
    };
    for (const Odd& o : odd) {
        UserData read;
        const bool took = ReadRecordText(o.text, read);
        EXPECT_EQ(took, o.quick) << o.text;
        // Some refused texts are not JSON at all, and json::parse would throw on them.
        if (!took)
            continue;
        UserData viaJson;
        from_json(json::parse(o.text), viaJson);
        // Both records get the same null repair before they are compared; the row with [{}] has a
        // theme entry with neither id nor list.
        viaJson.CheckNullableObject();
        read.CheckNullableObject();
        EXPECT_EQ(read, viaJson) << o.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRecordTextTest,
    ::testing::Values(TextCase{"Default", [](UserData&) {}},
                      TextCase{"Limits",
                               [](UserData& d) {
                                   d.currentCoin = 2147483647;
                                   // The smallest 32-bit int, written as a subtraction because
                                   // 2147483648 alone does not fit an int.
                                   d.currentTicket = -2147483647 - 1;
                                   d.userAge = -1;
                                   d.isRated = d.isDarkMode = true;
                                   d.isFirstTimeOpen = d.isMusicOn = false;
                               }},
                      TextCase{"EscapesAndUnicode",
                               [](UserData& d) {
                                   // Quote, backslash, newline, tab, \x01 and \x1f need escapes in
                                   // JSON; \x7f and the UTF-8 characters go out as they are.
                                   d.userName = "Q\"uo\\te\n\t\x01\x1f\x7f caf\xc3\xa9 \xe2\x9c\xa8";
                                   d.languageID = "";
                                   d.unlockedElements = {"",  "\"",         "\\",
                                                         "/", "\x08\x0c\r", "\xf0\x9f\x94\xa5"};
                               }},
                      TextCase{"NotUtf8",
                               [](UserData& d) {
                                   d.userName = "bad \xff\xfe end";
                                   // These sequences break off at the end of the string: a
                                   // two-byte lead with nothing behind it, then a three-byte
                                   // character lacking its last byte.
                                   d.unlockedElements.push_back("\xc3");
                                   d.unlockedElements.push_back("a\xe2\x9c");
                               }},
                      TextCase{"Themes",
                               [](UserData& d) {
                                   d.unlockedExploreDatas.emplace_back("space");
                                   d.unlockedExploreDatas.emplace_back("ocean \xc3\xa9");
                                   // An emptied list must be written as [] and not be left out.
                                   d.unlockedExploreDatas[1].unlockedElements.clear();
                                   d.unlockedExploreDatas[0].unlockedElements.push_back("AA");
                               }},
                      TextCase{"LongList",
                               [](UserData& d) {
                                   for (int i = 0; i < 5000; ++i)
                                       d.unlockedElements.push_back("k" + std::to_string(i));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// A save file as the game wrote it with the whole list inside the record.
TEST_F(UserDataTest, StoreOfTheEarlierFormatLoadsAndMovesItsListBesideTheRecord) {
    const auto fixtures = test::SourceDir() / "tests" / "shell" / "fixtures";
    test::TempFolder dir;
    // Works on a copy, since the save below changes the store and the fixture must keep its old
    // form.
    std::filesystem::copy_file(fixtures / "user_data_2026-12.db", dir / "save.db");
    const std::string stored = test::ReadFile(fixtures / "user_data_2026-12.json");
    ASSERT_FALSE(stored.empty());

    auto old = SaveStore::Open(dir / "save.db");
    auto load = GameTool::LoadUserDataWithOrigin(*old);
    ASSERT_EQ(load.origin, GameTool::UserDataOrigin::Loaded);
    // The list came from inside the record, so it counts as not in parts until the next save.
    EXPECT_FALSE(load.listInParts);
    const UserData& d = load.data;
    EXPECT_EQ(d.userName, "J\xc3\xb6ker \"\xe2\x9c\xa8\"");
    EXPECT_EQ(d.currentCoin, 12345);
    EXPECT_EQ(d.currentTicket, 7);
    EXPECT_EQ(d.dailyElementCount, 2);
    EXPECT_EQ(d.mergeCount, 596);
    EXPECT_EQ(d.languageID, "07");
    ASSERT_EQ(d.unlockedElements.size(), 600u);
    EXPECT_EQ(d.unlockedElements.front(), "B");
    EXPECT_EQ(d.unlockedElements.back(), "Wx");
    ASSERT_EQ(d.unlockedExploreDatas.size(), 2u);
    EXPECT_EQ(d.unlockedExploreDatas[0].unlockedElements, (Keys{"A", "B", "C", "D", "F"}));
    EXPECT_EQ(d.unlockedExploreDatas[1].themeID, "ocean");
    EXPECT_TRUE(d.isDarkMode);
    EXPECT_TRUE(old->Load("FirstTrigger", false));
    // The record's whole text is still the one the earlier game wrote.
    EXPECT_EQ(SaveRecordText(d), stored);

    // Saved again, the list goes beside the record and the rest of the record stays as it was.
    ASSERT_TRUE(GameTool::SaveUserData(*old, d));
    auto again = GameTool::LoadUserDataWithOrigin(*old);
    EXPECT_TRUE(again.listInParts);
    EXPECT_EQ(again.data, d);
    auto raw = old->TryLoad<test::RawRecord>("UserData");
    ASSERT_TRUE(raw.Loaded());
    json expected = json::parse(stored);
    // The 600 keys fit in one part, so the stored record loses its list and gains a part count of
    // 1 and a print. The print is copied from the saved record, which leaves this comparison to
    // the other fields.
    expected.erase("unlockedElements");
    expected["unlockedElementsParts"] = 1;
    expected["unlockedElementsPrint"] = raw.value->value["unlockedElementsPrint"];
    EXPECT_EQ(raw.value->value, expected);
    // Part 0 holds the whole list as plain JSON text, in the same order.
    EXPECT_EQ(old->Load(GameTool::ListPartKey(0), std::string()), json(d.unlockedElements).dump());
}

}  // namespace
}  // namespace el
