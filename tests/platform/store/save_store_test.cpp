/*
 * Checks that a key-value store on disk gives back what was saved, and that absent, mistyped and
 * damaged values are told apart. The tests share one fixture whose file path stays the same within
 * a test, so a store can be closed and reopened on the same data. What the store's own saving
 * would not produce is planted through a raw SQLite connection, after the store has been opened
 * once so that its table exists. Reads go through TryLoad when the status matters, and through
 * Load when the fallback, the log line or the stored value matters.
 */
#include "platform/store/save_store.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/platform/store/store_test_support.h"

namespace el {
namespace {

using test::BigPlayer;
using test::PlayerRecord;
using test::RawDatabase;
using test::TempFolder;
using Clock = std::chrono::system_clock;

// A narrow underlying type with gaps and a negative value: Hard shows whether the sign survives
// storage, and 16 bits leave room for stored integers that cannot fit.
enum class Mode : std::int16_t { Off = 0, Classic = 3, Hard = -7 };

// GoogleTest builds a new fixture object for each test, so no saved key carries over from one test
// to the next.
class SaveStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_ / "save.db"; }
    std::unique_ptr<SaveStore> OpenStore() { return SaveStore::Open(File()); }

    TempFolder dir_;
};

// Saves value, reads it back at once and again after the store was closed and reopened.
template <typename T>
void ExpectRoundTrip(const std::filesystem::path& file, const std::string& key, const T& value,
                     const T& fallback) {
    // All kinds fail on the same lines below, so the key is attached to the failure message to
    // tell them apart.
    SCOPED_TRACE(key);
    {
        // The inner block destroys this store before the second one opens, so the later read must
        // come from the file and not from memory. A failed assertion leaves only this helper; the
        // calling test goes on with its next key.
        auto store = SaveStore::Open(file);
        ASSERT_TRUE(store->Save(key, value));
        EXPECT_TRUE(store->Exists(key));
        // The fallback must differ from value, otherwise a failed load would look like a
        // successful one.
        EXPECT_EQ(store->Load(key, fallback), value);
    }
    auto store = SaveStore::Open(file);
    auto result = store->TryLoad<T>(key);
    ASSERT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_EQ(*result.value, value);
}

TEST_F(SaveStoreTest, EveryKindSurvivesReopening) {
    ExpectRoundTrip(File(), "flag", true, false);
    ExpectRoundTrip(File(), "flag_off", false, true);
    // T is deduced from both value and fallback, so they need the same type: a plain 0 matches
    // int32, while the int64 rows must spell out std::int64_t{0}.
    ExpectRoundTrip(File(), "int32_min", std::numeric_limits<std::int32_t>::min(), 0);
    ExpectRoundTrip(File(), "int64_max", std::numeric_limits<std::int64_t>::max(), std::int64_t{0});
    ExpectRoundTrip(File(), "int64_min", std::numeric_limits<std::int64_t>::min(), std::int64_t{0});
    // The sum is 0.30000000000000004, not 0.3, so a store that rounded to fewer digits would fail
    // the exact comparison.
    ExpectRoundTrip(File(), "double", 0.1 + 0.2, 0.0);
    ExpectRoundTrip(File(), "double_inf", -std::numeric_limits<double>::infinity(), 0.0);
    // A text of digits must stay a text, with its leading zero.
    ExpectRoundTrip(File(), "Language", std::string("01"), std::string());
    ExpectRoundTrip(File(), "text_utf8", std::string("Feu \xF0\x9F\x94\xA5 \xE6\xB0\xB4"), std::string());
    // The explicit length 3 keeps the zero byte and the b; without it the string would end after
    // the a.
    ExpectRoundTrip(File(), "text_nul", std::string("a\0b", 3), std::string());
    ExpectRoundTrip(File(), "text_empty", std::string(), std::string("x"));
    // The nanosecond digits catch rounding to coarser units. This construction compiles only where
    // system_clock ticks at least as finely as nanoseconds.
    ExpectRoundTrip(File(), "date", Clock::time_point(std::chrono::nanoseconds(1767225600123456789)),
                    Clock::time_point());
    // 365 days before the epoch gives a negative tick count, which an unsigned or clamped encoding
    // would lose.
    ExpectRoundTrip(File(), "date_before_epoch", Clock::time_point(-std::chrono::hours(24 * 365)),
                    Clock::now());
    // Unsorted, with A twice and an empty last element: order, duplicates and empty entries must
    // all come back.
    ExpectRoundTrip(File(), "list", std::vector<std::string>{"C", "A", "B", "A", ""},
                    std::vector<std::string>());
    ExpectRoundTrip(File(), "list_empty", std::vector<std::string>(), std::vector<std::string>{"x"});
    ExpectRoundTrip(File(), "mode", Mode::Hard, Mode::Off);
    ExpectRoundTrip(File(), "UserData", BigPlayer(1234), PlayerRecord());
}

// NaN compares unequal to itself, so the equality checks of ExpectRoundTrip cannot be used here.
// The fallback 1.0 is a number, so a failed load would show.
TEST_F(SaveStoreTest, NanIsKeptAsNan) {
    auto store = OpenStore();
    ASSERT_TRUE(store->Save("nan", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(std::isnan(store->Load("nan", 1.0)));
}

TEST_F(SaveStoreTest, AbsentKeyGivesTheDefaultQuietly) {
    auto store = OpenStore();
    // Capturing starts after the store is open, so only lines logged by the lookups below count
    // against the empty log.
    LogCapture log;
    EXPECT_EQ(store->Load("FirstTrigger", true), true);
    EXPECT_EQ(store->Load("CountOpenGame", 7), 7);
    EXPECT_EQ(store->Load("Language", "en"), "en");
    EXPECT_EQ(store->TryLoad<PlayerRecord>("UserData").status, LoadStatus::Absent);
    EXPECT_FALSE(store->Exists("UserData"));
    EXPECT_FALSE(store->KeepAside("UserData").has_value());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, SavingAgainReplacesAndDeleteRemoves) {
    auto store = OpenStore();
    ASSERT_TRUE(store->Save("days_played", 1));
    ASSERT_TRUE(store->Save("days_played", 2));
    EXPECT_EQ(store->Load("days_played", 0), 2);
    ASSERT_TRUE(store->Delete("days_played"));
    EXPECT_FALSE(store->Exists("days_played"));
    EXPECT_EQ(store->Load("days_played", -1), -1);
    // Deleting reports whether the key is gone, not whether it was there, so a key that was never
    // saved still gives true.
    EXPECT_TRUE(store->Delete("never_saved"));
    // A key may change type by being saved again.
    ASSERT_TRUE(store->Save("days_played", "many"));
    EXPECT_EQ(store->Load("days_played", ""), "many");
}

TEST_F(SaveStoreTest, ValueOfAnotherTypeGivesTheDefaultAndStaysStored) {
    auto store = OpenStore();
    ASSERT_TRUE(store->Save("high_level", std::int64_t{5}));
    ASSERT_TRUE(store->Save("mode", Mode::Classic));
    LogCapture log;
    EXPECT_EQ(store->Load("high_level", 9), 9);  // int32 asked, int64 saved
    EXPECT_EQ(store->Load("high_level", 1.5), 1.5);
    EXPECT_EQ(store->Load("high_level", "x"), "x");
    EXPECT_EQ(store->Load("mode", 3), 3);  // an enum is not a plain integer
    EXPECT_EQ(store->TryLoad<PlayerRecord>("high_level").status, LoadStatus::WrongType);
    EXPECT_TRUE(
        log.Contains("Save value has another type, using the default: high_level", LogLevel::Warning));
    // The refused reads above must not have changed the rows: asked for with the saved types, the
    // original 5 and Classic are still there.
    EXPECT_EQ(store->Load("high_level", std::int64_t{0}), 5);
    EXPECT_EQ(store->Load("mode", Mode::Off), Mode::Classic);
}

TEST_F(SaveStoreTest, RecordMissingFieldsKeepsTheirDefaults) {
    { auto store = OpenStore(); }
    RawDatabase raw(File());
    // Only three known fields are given, and the nested theme has no list of its own. The unknown
    // "retired" must be ignored rather than make the record damaged.
    raw.Put("UserData", static_cast<int>(SaveValueType::Record),
            R"({"userName":"Ana","currentCoin":40,"unlockedExploreDatas":[{"themeID":"sea"}],"retired":1})");
    auto store = OpenStore();
    auto result = store->TryLoad<PlayerRecord>("UserData");
    ASSERT_EQ(result.status, LoadStatus::Loaded);
    // Starts from the defaults, so userAge 10 and languageID "01" are expected although the stored
    // text lacks them; the theme likewise gets its default A to D.
    PlayerRecord expected;
    expected.userName = "Ana";
    expected.currentCoin = 40;
    expected.unlockedExploreDatas = {{"sea", {"A", "B", "C", "D"}}};
    EXPECT_EQ(*result.value, expected);
}

// One row to plant: the type tag, and a raw value whose variant alternative decides whether SQLite
// receives an integer or a text.
struct DamagedCell {
    const char* name;
    SaveValueType type;
    std::variant<std::int64_t, std::string> raw;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const DamagedCell& c, std::ostream* out) {
    *out << c.name;
}

class DamagedValueTest : public SaveStoreTest, public ::testing::WithParamInterface<DamagedCell> {};

// Each row holds what a damaged file could hold under a tag; reading it must not pass for absent.
TEST_P(DamagedValueTest, IsReportedDamagedNotAbsent) {
    const auto& cell = GetParam();
    { auto store = OpenStore(); }
    {
        // The block closes the raw connection before the store opens the file again.
        RawDatabase raw(File());
        if (const auto* i = std::get_if<std::int64_t>(&cell.raw)) {
            raw.PutInteger("key", static_cast<int>(cell.type), *i);
        } else {
            raw.Put("key", static_cast<int>(cell.type), std::get<std::string>(cell.raw));
        }
    }
    auto store = OpenStore();
    LoadStatus status = LoadStatus::Absent;
    // The type asked for is a template argument, so the tag has to be turned into a call at run
    // time. Asking for the type that fits the tag keeps a plain type mismatch from hiding the
    // damage.
    switch (cell.type) {
        case SaveValueType::Bool:
            status = store->TryLoad<bool>("key").status;
            break;
        case SaveValueType::Int32:
            status = store->TryLoad<std::int32_t>("key").status;
            break;
        case SaveValueType::TextList:
            status = store->TryLoad<std::vector<std::string>>("key").status;
            break;
        case SaveValueType::Enum:
            status = store->TryLoad<Mode>("key").status;
            break;
        // Takes the Record rows and also the unknown tag 42, which has no matching type to ask
        // for.
        default:
            status = store->TryLoad<PlayerRecord>("key").status;
            break;
    }
    EXPECT_EQ(status, LoadStatus::Damaged) << LoadStatusName(status);
}

// The rows cover wrong storage (a text under Bool, an integer under Record), values out of range,
// and JSON that is cut short or of the wrong shape. For example 1 << 40 does not fit an int32, and
// 1 << 20 is 1048576, above the 32767 that Mode's 16 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Cells, DamagedValueTest,
    ::testing::Values(
        DamagedCell{"bool_seven", SaveValueType::Bool, std::int64_t{7}},
        DamagedCell{"bool_text", SaveValueType::Bool, std::string("true")},
        DamagedCell{"int32_too_big", SaveValueType::Int32, std::int64_t{1} << 40},
        DamagedCell{"list_not_json", SaveValueType::TextList, std::string("[\"A\",")},
        DamagedCell{"list_of_numbers", SaveValueType::TextList, std::string("[1,2]")},
        DamagedCell{"enum_out_of_range", SaveValueType::Enum, std::int64_t{1} << 20},
        DamagedCell{"record_cut_short", SaveValueType::Record, std::string(R"({"userName":"A)")},
        DamagedCell{"record_array", SaveValueType::Record, std::string("[1]")},
        DamagedCell{"record_field_kind", SaveValueType::Record, std::string(R"({"currentCoin":"lots"})")},
        DamagedCell{"record_as_integer", SaveValueType::Record, std::int64_t{3}},
        DamagedCell{"unknown_tag", static_cast<SaveValueType>(42), std::string("{}")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, DamagedRecordIsKeptAsideBeforeTheDefaultIsUsed) {
    // Cut off before the closing bracket and brace, so it cannot be parsed although the coins are
    // still readable in it.
    const std::string damaged = R"({"userName":"Ana","currentCoin":99999,"unlockedElements":["B","C")";
    { auto store = OpenStore(); }
    // The temporary connection closes at the end of this statement, before the store is reopened.
    RawDatabase(File()).Put("UserData", static_cast<int>(SaveValueType::Record), damaged);

    auto store = OpenStore();
    LogCapture log;
    EXPECT_EQ(store->TryLoad<PlayerRecord>("UserData").status, LoadStatus::Damaged);
    EXPECT_EQ(store->Load("UserData", PlayerRecord()), PlayerRecord());
    EXPECT_TRUE(log.Contains("Save value is damaged, using the default: UserData", LogLevel::Error));
    // Loading it again must not pile up copies.
    EXPECT_EQ(store->Load("UserData", PlayerRecord()), PlayerRecord());
    // The game then saves its fresh record over the key; the player's bytes stay aside.
    ASSERT_TRUE(store->Save("UserData", PlayerRecord()));
    // Closes the store so that the rows are inspected as they were left in the file.
    store.reset();

    RawDatabase raw(File());
    auto keys = raw.Keys();
    // Exactly two rows: the fresh record and a single copy, although the damaged value was read
    // three times.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], "UserData");
    // Keys come back sorted, and a key sorts before any longer key that starts with it, so the
    // copy is second.
    EXPECT_TRUE(keys[1].starts_with("UserData.damaged-")) << keys[1];
    // The copy must match byte for byte, since the unparsable text is all that is left of the
    // player's data.
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = '" + keys[1] + "'"), damaged);
    EXPECT_EQ(raw.Text("SELECT type FROM kv WHERE key = '" + keys[1] + "'"), "9");
}

TEST_F(SaveStoreTest, KeepAsideTwiceOfChangedContentMakesTwoCopies) {
    auto store = OpenStore();
    ASSERT_TRUE(store->Save("UserData", BigPlayer(1)));
    auto first = store->KeepAside("UserData");
    ASSERT_TRUE(first.has_value());
    // With unchanged content the same key is returned, so repeated calls add no further copy.
    EXPECT_EQ(store->KeepAside("UserData"), first);
    ASSERT_TRUE(store->Save("UserData", BigPlayer(2)));
    auto second = store->KeepAside("UserData");
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, *first);
    // The returned keys can be loaded like ordinary records; the coin counts 1 and 2 show that the
    // second copy did not overwrite the first.
    EXPECT_EQ(store->Load(*first, PlayerRecord()).currentCoin, 1);
    EXPECT_EQ(store->Load(*second, PlayerRecord()).currentCoin, 2);
}

}  // namespace
}  // namespace el
