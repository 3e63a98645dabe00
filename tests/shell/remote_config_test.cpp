/*
 * Runs the remote configuration control against a local HTTP server, a scratch save store and a
 * headless engine, after three tests that check the table of defaults alone. A reply set on the
 * fixture travels through the service into the control, which keeps the values in the store for a
 * later start. The readiness event sets off the fetch, and the tests step frames until the control
 * reports it done. Server threads share the reply fields with the test, so those are read and
 * written under a mutex.
 */
#include "shell/remote/remote_config_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/net/http_client.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/sdk/settings.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/shell/shell_test_support.h"

namespace el {
namespace {

using Kind = RemoteVariableInfo::EnumVariable;
using V = EnumRemoteVarible;

TEST(RemoteTableTest, ShippedTableHoldsEveryVariableWithItsReadersKind) {
    auto table = test::ShippedTable();
    EXPECT_EQ(table.Problems(), std::vector<std::string>{});
    ASSERT_EQ(table.RemoteVariableInfos().size(), kRemoteVariableCount);
    for (const auto& record : table.RemoteVariableInfos()) {
        EXPECT_EQ(record.Name, RemoteVariableName(record.Type));
        if (auto expected = ExpectedRemoteKind(record.Type)) {
            EXPECT_EQ(record.TypeVariable, *expected) << record.Name;
        }
    }
    // Name and number are both pinned, so a member inserted ahead of this one, which shifts its
    // value from 29 to 30, fails here.
    EXPECT_EQ(RemoteVariableName(V::ads_break_ver2_on), "ads_break_ver2_on");
    EXPECT_EQ(static_cast<int>(V::ads_break_ver2_on), 29);
}

TEST(RemoteTableTest, ValidationNamesEachConfigurationError) {
    auto table = RemoteVariableInfoSO::FromText(R"({"_remoteVariableInfos": [
        {"Type": "level_show_rate", "TypeVariable": "DoubleValue", "Default": 5},
        {"Type": "rating_soon", "TypeVariable": "BooleanValue", "Default": true},
        {"Type": "rating_soon", "TypeVariable": "BooleanValue", "Default": false},
        {"Type": "no_such_variable", "TypeVariable": "BooleanValue", "Default": true},
        {"Type": "open_ad_id", "TypeVariable": "StringValue", "Default": 3},
        {"Type": "shop_IAP_on", "TypeVariable": "Boolean", "Default": true},
        {"Type": "offline_play_on_off", "TypeVariable": "StringValue", "Default": "any kind is fine"}
    ]})");
    auto problems = table.Problems();
    auto has = [&](const std::string& text) {
        for (auto& p : problems)
            if (p == text)
                return true;
        return false;
    };
    EXPECT_TRUE(
        has("Remote variable has another kind than its readers expect: level_show_rate is DoubleValue, "
            "readers expect LongValue"));
    EXPECT_TRUE(has("Remote variable appears more than once in the defaults table: rating_soon"));
    EXPECT_TRUE(has("Remote defaults record names no known variable: no_such_variable"));
    EXPECT_TRUE(has("Remote defaults record has a default of another kind: open_ad_id"));
    EXPECT_TRUE(has("Remote defaults record has no valid kind: shop_IAP_on"));
    EXPECT_TRUE(has("Remote variable is missing from the defaults table: ads_break_on"));
    EXPECT_FALSE(has("Remote variable is missing from the defaults table: offline_play_on_off"));
    EXPECT_FALSE(has("Remote variable is missing from the defaults table: level_show_rate"));
    // 30 variables, 3 of them given correctly, one wrongly and one named twice.
    EXPECT_EQ(problems.size(), 4u + 1u + (kRemoteVariableCount - 3));
}

TEST(RemoteTableTest, MissingFileIsAProblemNotACrash) {
    auto table = RemoteVariableInfoSO::Load("/nonexistent/remote_defaults.json");
    EXPECT_TRUE(table.RemoteVariableInfos().empty());
    ASSERT_FALSE(table.Problems().empty());
    // rfind with start position 0 can match at the front alone, so this tests the prefix and
    // leaves the path after it open.
    EXPECT_EQ(table.Problems()[0].rfind("Remote defaults table is missing: ", 0), 0u);
}

// Fixture that plays server, analytics service and app at once. Its members are built after the
// base class, so the store and the engine already exist when http_ takes the engine's main queue.
class RemoteConfigTest : public test::ShellTest {
protected:
    RemoteConfigTest() {
        server_.Routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            // Held until the reply is filled in, so a Reply() call from the test cannot mix two
            // replies. The counter above is atomic instead, because tests read it without the
            // mutex.
            std::lock_guard lock(mutex_);
            res.status = status_;
            for (auto& [name, value] : headers_)
                res.set_header(name, value);
            res.set_content(body_, "application/json");
        });
        server_.Start();
        settings_.Set("remote_config.endpoint", server_.Url("/config"));
        settings_.Set("remote_config.timeout_seconds", 10);
    }

    // Replaces status, body and headers in one locked step, for requests handled from then on.
    // Headers left out are cleared, so a Retry-After from an earlier reply does not linger.
    void Reply(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        headers_ = std::move(headers);
    }

    // Each call builds a new service over the same folder, which is how a test imitates a restart:
    // what one service left on disk, such as a throttling deadline, is there for the next.
    // Endpoint changes in settings_ are made before the call.
    std::unique_ptr<RemoteConfigService> Service() {
        return std::make_unique<RemoteConfigService>(engine().mainQueue(), http_, settings_,
                                                     dir_.Path() / "service");
    }

    // Spawns a control that has already woken when this returns, so cached values can be read at
    // once. A null service is allowed. The fetch waits for ready_, which the test invokes itself.
    RemoteConfigControl& Control(RemoteConfigService* service,
                                 RemoteVariableInfoSO table = test::ShippedTable()) {
        auto& control =
            Spawn<RemoteConfigControl>("RemoteConfig", nullptr, store(), std::move(table), service, &ready_);
        return control;
    }

    // One start: the control wakes, the analytics service reports ready, the fetch runs to its end.
    RemoteConfigControl& Start(RemoteConfigService* service) {
        RemoteConfigControl& control = Control(service);
        engine().StepFrames(1);
        ready_.Invoke();
        EXPECT_TRUE(StepUntil([&] { return control.IsFetchDone(); }));
        return control;
    }

    int StoredKeys() {
        int n = 0;
        for (auto member : AllRemoteVariables())
            n += store().Exists(std::string(kRemoteVariablePrefix) + std::string(RemoteVariableName(member)));
        return n;
    }

    // What the server's handler reads comes first: the server stops (and joins its threads) before
    // any of it goes.
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::vector<std::pair<std::string, std::string>> headers_;
    test::LocalHttpServer server_;
    HttpClient http_{engine().mainQueue()};
    Settings settings_;
    Event<> ready_;
};

TEST_F(RemoteConfigTest, FirstStartWithoutNetworkGivesTheDefaultsAndStillFinishes) {
    settings_.Set("remote_config.endpoint", "");
    auto service = Service();
    int done = 0;
    // OnFetchDone belongs to the class and not to an instance, so the test can subscribe before a
    // control exists and cannot miss the signal.
    auto sub = RemoteConfigControl::OnFetchDone.Subscribe([&] { ++done; });
    LogCapture log;
    Log::SetConsoleEnabled(false);
    RemoteConfigControl& control = Control(service.get());
    EXPECT_EQ(RemoteConfigControl::Instance(), &control);
    EXPECT_FALSE(control.IsFetchDone());
    engine().StepFrames(5);
    EXPECT_FALSE(control.IsFetchDone());  // nothing before the analytics service is ready
    ready_.Invoke();
    ASSERT_TRUE(StepUntil([&] { return control.IsFetchDone(); }));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Contains("Fetch encountered an error.", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason", LogLevel::Error));
    auto table = test::ShippedTable();
    for (const auto& record : table.RemoteVariableInfos())
        EXPECT_EQ(control.GetValue(record.Type), record.GetDefault()) << record.Name;
    // A failed fetch must not write the defaults to the store. Stored values win over the table at
    // wake, so they would hide a default changed later.
    EXPECT_EQ(StoredKeys(), 0);
    EXPECT_EQ(service->Calls().Ops(), (std::vector<std::string>{"SetDefaults", "Fetch"}));
    EXPECT_EQ(service->Calls().Of("Fetch")[0].args["cache_lifetime_seconds"], 0);
}

TEST_F(RemoteConfigTest, LevelShowRateIsASixtyFourBitInteger) {
    RemoteConfigControl& control = Control(nullptr);
    RemoteBox box = control.GetValue(V::level_show_rate);
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(box));
    EXPECT_EQ(std::get<std::int64_t>(box), 10);
    EXPECT_EQ(control.GetLong(V::level_show_rate), 10);
    LogCapture log;
    Log::SetConsoleEnabled(false);
    // The typed getters do not convert. The integer 10 read as a double gives 0.0 and not 10.0,
    // and the mismatch is logged.
    EXPECT_EQ(control.GetDouble(V::level_show_rate), 0.0);
    EXPECT_FALSE(control.GetBool(V::icon_storage_link));
    EXPECT_EQ(control.GetString(V::rating_soon), "");
    control.GetDouble(V::level_show_rate);
    Log::SetConsoleEnabled(true);
    // Each matching line adds one, since the comparison yields 0 or 1. level_show_rate was read
    // twice as a double, at the start and the end of the reads above, and must have left a single
    // line.
    int lines = 0;
    for (auto& line : log.Lines())
        lines += line.text.find("Remote variable read as another kind than configured: level_show_rate") !=
                 std::string::npos;
    EXPECT_EQ(lines, 1);  // once per variable
}

TEST_F(RemoteConfigTest, VariableMissingFromTheTableReadsEmptyAndIsLogged) {
    auto table = RemoteVariableInfoSO::FromText(
        R"({"_remoteVariableInfos": [{"Type": "rating_soon", "TypeVariable": "BooleanValue", "Default": true}]})");
    // Capturing begins before the control is spawned, because the missing variable is reported
    // while the control comes up and not on first read.
    LogCapture log;
    Log::SetConsoleEnabled(false);
    RemoteConfigControl& control = Control(nullptr, std::move(table));
    EXPECT_TRUE(
        log.Contains("Remote variable is missing from the defaults table: level_show_rate", LogLevel::Error));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(control.GetValue(V::level_show_rate)));
    EXPECT_EQ(control.GetLong(V::level_show_rate), 0);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(control.GetBool(V::rating_soon));
}

TEST_F(RemoteConfigTest, SuccessfulFetchIsAppliedThisStartAndCachedForTheNext) {
    // The number 30 arrives as a JSON string and must still end up as a 64-bit integer, because
    // the table's kind decides and not the JSON type.
    Reply(200, R"({"level_show_rate": "30", "rating_soon": false, "collapsible_banner_capping": 12.5,
                   "icon_storage_link": "https://img.invalid/e/", "inter_ad_capping_time": 45})");
    auto service = Service();
    int done = 0;
    auto sub = RemoteConfigControl::OnFetchDone.Subscribe([&] { ++done; });
    RemoteConfigControl& control = Start(service.get());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(hits_.load(), 1);
    EXPECT_EQ(service->Calls().Ops(), (std::vector<std::string>{"SetDefaults", "Fetch", "Activate"}));
    // The values fetched now are in use now.
    EXPECT_EQ(control.GetLong(V::level_show_rate), 30);
    EXPECT_FALSE(control.GetBool(V::rating_soon));
    EXPECT_DOUBLE_EQ(control.GetDouble(V::collapsible_banner_capping), 12.5);
    EXPECT_EQ(control.GetString(V::icon_storage_link), "https://img.invalid/e/");
    EXPECT_TRUE(control.GetBool(V::inter_ad_on_off));  // not fetched: its default

    // One key per variable, of the variable's kind.
    EXPECT_EQ(StoredKeys(), static_cast<int>(kRemoteVariableCount));
    for (const auto& record : control.Table().RemoteVariableInfos()) {
        std::string key = record.SaveKey();
        switch (record.TypeVariable) {
            case Kind::BooleanValue:
                EXPECT_TRUE(store().TryLoad<bool>(key).Loaded()) << key;
                break;
            case Kind::DoubleValue:
                EXPECT_TRUE(store().TryLoad<double>(key).Loaded()) << key;
                break;
            case Kind::LongValue:
                EXPECT_TRUE(store().TryLoad<std::int64_t>(key).Loaded()) << key;
                break;
            case Kind::StringValue:
                EXPECT_TRUE(store().TryLoad<std::string>(key).Loaded()) << key;
                break;
        }
    }
    // The key is spelled out here to pin its format. A changed prefix or name would leave values
    // cached by earlier starts unread.
    EXPECT_EQ(store().Load("RemoteVariable_level_show_rate", std::int64_t{0}), 30);

    // The next start, offline: it begins with what this start cached.
    engine().Destroy(control.gameObject());
    engine().StepFrames(1);
    settings_.Set("remote_config.endpoint", "");
    auto offline = Service();
    Log::SetConsoleEnabled(false);
    RemoteConfigControl& next = Control(offline.get());
    // Read before ready_ fires, so this 30 can come from the store alone; the table's default is
    // 10.
    EXPECT_EQ(next.GetLong(V::level_show_rate), 30);
    ready_.Invoke();
    ASSERT_TRUE(StepUntil([&] { return next.IsFetchDone(); }));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(next.GetLong(V::level_show_rate), 30);
    EXPECT_EQ(next.GetString(V::icon_storage_link), "https://img.invalid/e/");
}

struct FailureCase {
    const char* name;
    int status;
    std::vector<std::pair<std::string, std::string>> headers;
    const char* logged;  // nullptr: no reason line
};

class RemoteFailureTest : public RemoteConfigTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteFailureTest, FailedFetchKeepsTheValuesAndStillCountsAsDone) {
    const FailureCase& c = GetParam();
    // Three different numbers tell the sources apart: 8 is cached, 10 is the table's default and
    // 99 sits in the body of the failed reply. Reading 8 proves that neither of the others was
    // taken.
    ASSERT_TRUE(store().Save("RemoteVariable_level_show_rate", std::int64_t{8}));
    Reply(c.status, R"({"level_show_rate": 99})", c.headers);
    auto service = Service();
    int done = 0;
    auto sub = RemoteConfigControl::OnFetchDone.Subscribe([&] { ++done; });
    LogCapture log;
    Log::SetConsoleEnabled(false);
    RemoteConfigControl& control = Start(service.get());
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(control.GetLong(V::level_show_rate), 8);
    EXPECT_EQ(StoredKeys(), 1);
    EXPECT_EQ(service->Calls().Count("Activate"), 0u);
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // A specific reason replaces the generic one, so the throttled case must not log both.
    // c.logged is tested before the std::string is built from it, since that constructor must not
    // get a null pointer.
    EXPECT_FALSE(log.Contains("Fetch failed for unknown reason") && c.logged &&
                 std::string(c.logged) != "Fetch failed for unknown reason");
}

// The last argument turns each case's name into the test's suffix, which GoogleTest wants unique
// and free of spaces and punctuation. The throttled text stops inside the time, as the rest
// depends on the clock.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteFailureTest,
    ::testing::Values(FailureCase{"ServerError", 500, {}, "Fetch failed for unknown reason"},
                      FailureCase{"Throttled", 429, {{"Retry-After", "600"}}, "Fetch throttled until 20"},
                      FailureCase{"Invalid", 403, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, ThrottlingCarriesIntoTheNextStartWithoutAskingTheServer) {
    Reply(429, "{}", {{"Retry-After", "600"}});
    auto first = Service();
    Log::SetConsoleEnabled(false);
    RemoteConfigControl& control = Start(first.get());
    engine().Destroy(control.gameObject());
    engine().StepFrames(1);
    // The control goes first, because it was handed a raw pointer to this service.
    first.reset();
    EXPECT_EQ(hits_.load(), 1);

    Reply(200, R"({"level_show_rate": 77})");
    auto second = Service();
    LogCapture log;
    RemoteConfigControl& next = Start(second.get());
    Log::SetConsoleEnabled(true);
    // Still 1: the server would now answer 77, but the deadline from the first start holds the
    // second one back, and the value stays at the default 10.
    EXPECT_EQ(hits_.load(), 1);
    EXPECT_TRUE(log.Contains("Fetch throttled until ", LogLevel::Warning));
    EXPECT_EQ(next.GetLong(V::level_show_rate), 10);
}

TEST_F(RemoteConfigTest, ASecondReadinessReportStartsNoSecondFetch) {
    Reply(200, R"({"level_show_rate": 21})");
    auto service = Service();
    int done = 0;
    auto sub = RemoteConfigControl::OnFetchDone.Subscribe([&] { ++done; });
    RemoteConfigControl& control = Control(service.get());
    engine().StepFrames(1);
    LogCapture log;
    Log::SetConsoleEnabled(false);
    ready_.Invoke();
    ready_.Invoke();  // while the first fetch runs
    ASSERT_TRUE(StepUntil([&] { return control.IsFetchDone(); }));
    ready_.Invoke();  // after it finished
    engine().StepFrames(10);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(hits_.load(), 1);
    EXPECT_EQ(service->Calls().Count("Fetch"), 1u);
    EXPECT_EQ(service->Calls().Count("SetDefaults"), 1u);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Contains("Analytics readiness reported again", LogLevel::Warning));
    EXPECT_EQ(control.GetLong(V::level_show_rate), 21);
}

TEST_F(RemoteConfigTest, ReadinessIsFollowedOnlyWhileEnabled) {
    auto service = Service();
    RemoteConfigControl& control = Control(service.get());
    control.gameObject().SetActive(false);
    ready_.Invoke();
    engine().StepFrames(5);
    EXPECT_FALSE(control.IsFetchStarted());
    EXPECT_EQ(service->Calls().Count("Fetch"), 0u);
}

TEST_F(RemoteConfigTest, WithoutAServiceTheFetchCountsAsDone) {
    int done = 0;
    auto sub = RemoteConfigControl::OnFetchDone.Subscribe([&] { ++done; });
    Log::SetConsoleEnabled(false);
    RemoteConfigControl& control = Control(nullptr);
    // With no service there is nothing to wait for: done is reported from within this call, with
    // no frame stepped.
    ready_.Invoke();
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(control.IsFetchDone());
    EXPECT_EQ(done, 1);
}

TEST_F(RemoteConfigTest, DamagedCacheFallsBackToTheDefault) {
    // Each key stands alone. A string where an integer belongs costs that variable its cached
    // value and gives 10, while rating_soon beside it still loads.
    ASSERT_TRUE(store().Save("RemoteVariable_level_show_rate", std::string("thirty")));  // another kind
    ASSERT_TRUE(store().Save("RemoteVariable_rating_soon", false));
    Log::SetConsoleEnabled(false);
    RemoteConfigControl& control = Control(nullptr);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(control.GetLong(V::level_show_rate), 10);
    EXPECT_FALSE(control.GetBool(V::rating_soon));
}

}  // namespace
}  // namespace el
