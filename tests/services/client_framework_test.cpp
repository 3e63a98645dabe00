// The client framework's start on the headless engine: the settings file of each kind, the internet
// probe, the maker's server answering, failing and never answering, and the update message.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/net/http_client.h"
#include "services/client/connection_handler.h"
#include "services/client/quorvan_manager.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/services/nrbf_bytes.h"
#include "tests/services/services_fixture.h"

namespace el {
namespace {

// The language part of the culture picks the entry: "fa-IR" takes the fa address, while "en-US"
// has no entry of its own and falls back to "other".
TEST(ClientFramework, ProbeEndpointFollowsTheCulture) {
    Settings settings;
    settings.Set("client_framework.probe_endpoints",
                 {{"fa", "http://fa/"}, {"zh", "http://zh/"}, {"other", "http://x/"}});
    for (auto [culture, expected] : {std::pair{"fa-IR", "http://fa/"}, std::pair{"zh-CN", "http://zh/"},
                                     std::pair{"en-US", "http://x/"}, std::pair{"", "http://x/"}})
        EXPECT_EQ(ConnectionHandler::ProbeEndpoint(settings, culture), expected) << culture;
}

// Two questions are kept apart: whether the reply can be parsed at all, and whether a parsed reply
// means an update. A reply with code 500 is still well formed, yet its higher version does not
// count.
TEST(ClientFramework, OnlyAHigherServerVersionFromAWellFormedReplyIsAnUpdate) {
    // The higher version is therefore 10204, the number that the text case sends as "10204": there
    // it is the type that is refused, not the value.
    const int installed = 10203;
    struct Case {
        const char* name;
        nlohmann::json reply;
        bool wellFormed;
        bool update;
    };
    // Takes the version as JSON and not as an int, so that a case can pass text or a number too
    // wide for 32 bits.
    auto reply = [](int code, nlohmann::json version) {
        return nlohmann::json{{"code", code},
                              {"data",
                               {{"ad_type", "x"},
                                {"ad_game_id", "g"},
                                {"ad_fullscreen_id", "f"},
                                {"ad_reward_id", "r"},
                                {"version_code", version}}}};
    };
    // A missing data object is accepted and simply gives no update, but data of another type is
    // malformed, and so is a reply without a code. 1LL << 40 is 1099511627776, which must be
    // refused and not cut down to 32 bits.
    const Case cases[] = {
        {"same version", reply(200, installed), true, false},
        {"version 0", reply(200, 0), true, false},
        {"higher", reply(200, installed + 1), true, true},
        {"lower", reply(200, installed - 1), true, false},
        {"code 500", reply(500, installed + 1), true, false},
        {"no data", {{"code", 200}}, true, false},
        {"version as text", reply(200, "10204"), false, false},
        {"version past 32 bits", reply(200, 1LL << 40), false, false},
        {"data not an object", {{"code", 200}, {"data", 5}}, false, false},
        {"no code", {{"data", nullptr}}, false, false},
        {"not an object", nlohmann::json::array({200}), false, false},
    };
    for (const Case& c : cases) {
        auto parsed = ParseGameAdResponse(c.reply);
        EXPECT_EQ(parsed.has_value(), c.wellFormed) << c.name;
        // The short circuit keeps an unparsed reply from being dereferenced and counts it as no
        // update.
        EXPECT_EQ(parsed && IsUpdate(*parsed, installed), c.update) << c.name;
    }
}

// The maker's server and the probe endpoint on this machine.
class MakerServer {
public:
    // Both routes are registered before the server starts, since its threads may call them from
    // then on.
    MakerServer() {
        local_.Routes().Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
            // Silent mode holds the answer back; the 800 ms passed here lie well beyond the 300 ms
            // timeouts that the client gets in Start.
            if (probeSilent)
                local_.WaitGate(std::chrono::milliseconds(800));
            res.status = probeStatus.load();
        });
        local_.Routes().Post("/api/game-ads", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Locked for the push alone, so a held-back answer does not block Requests(). The
                // body is stored before the wait, which is why the case that never answers still
                // counts one request.
                std::lock_guard lock(mutex_);
                requests_.push_back(req.body);
            }
            if (serverSilent)
                local_.WaitGate(std::chrono::milliseconds(800));
            res.status = serverStatus.load();
            res.set_content(reply, "application/json");
        });
        local_.Start();
    }
    std::string Base() const { return local_.Url(""); }

    // The switches are atomic because the test sets them while the handlers read them on the
    // server's threads.
    std::atomic<int> probeStatus{204};
    std::atomic<bool> probeSilent{false};
    std::atomic<int> serverStatus{200};
    std::atomic<bool> serverSilent{false};
    // A plain string and not atomic, so it has to be set before the client is started.
    std::string reply;
    // The bodies posted so far; the server answers on its own threads.
    std::vector<std::string> Requests() {
        // Returns a copy made under the lock, which the caller can read while the server goes on.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> requests_;
    test::LocalHttpServer local_;  // last, so it stops before what its handlers touch
};

// Runs the manager against a local server. The files a case needs are written first, then Fresh
// gives a new engine and client, and Start spawns the manager.
class ClientStartTest : public test::ServicesTest {
protected:
    ClientStartTest() { Fresh(); }
    ~ClientStartTest() override {
        engine_.reset();
        http_.reset();
    }
    void Fresh() {
        http_.reset();
        FreshEngine();
        // Built on the new engine's main queue, so it has to come after FreshEngine.
        http_ = std::make_unique<HttpClient>(engine().mainQueue());
        // Back to zero for each case, as the tests expect exactly one call per start.
        reminderSteps_ = 0;
    }
    QuorvanManager& Start(const MakerServer& server, const std::string& base = {}) {
        // All three entries lead to the same probe, so the culture of the machine running the test
        // does not matter.
        settings_.Set("client_framework.probe_endpoints", {{"fa", server.Base() + "/probe"},
                                                           {"zh", server.Base() + "/probe"},
                                                           {"other", server.Base() + "/probe"}});
        // With the "/api" suffix the client's post lands on the route /api/game-ads; a base given
        // by the test replaces the local address entirely.
        settings_.Set("client_framework.server_base", base.empty() ? server.Base() + "/api" : base);
        settings_.Set("client_framework.probe_timeout_ms", 300);
        settings_.Set("client_framework.request_timeout_ms", 300);
        SpawnShell();
        QuorvanManager::Services services;
        // Borrowed: the fixture keeps ownership, so the client must not be replaced while the
        // manager is at work.
        services.http = http_.get();
        services.device = &Device();
        // The settings above have to be complete by this point.
        services.settings = settings_;
        services.dataDir = dir_ / "data";
        services.packageDir = dir_ / "package";
        services.notificationInitialize = [this] { ++reminderSteps_; };
        // Creates only what is missing, so a settings file or package flag written before the
        // start is kept.
        std::filesystem::create_directories(services.dataDir);
        std::filesystem::create_directories(services.packageDir / "config");
        return Spawn<QuorvanManager>("QuorvanManager", nullptr, std::move(services));
    }
    void WriteSettingsFile(const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(dir_ / "data");
        // Binary mode keeps the bytes as they are. The stream is a temporary, so the file is
        // closed and complete when the statement ends.
        std::ofstream(dir_ / "data" / "settings.quorvan", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WritePackageFlag(bool flag) {
        std::filesystem::create_directories(dir_ / "package" / "config");
        std::ofstream(dir_ / "package" / "config" / "quor_game_config.json")
            << nlohmann::json{{"isInternetConnectionRequired", flag}}.dump();
    }
    // Gives up and returns false when the manager is not initialized within the limit of 400.
    bool Finished(QuorvanManager& manager) {
        return StepUntil([&] { return manager.Initialized(); }, 400);
    }
    std::vector<PopupController::PopupType> Shown() {
        // Runs the engine on before listing, so a dialog requested just now has time to appear;
        // calling Shown is therefore not free of effect.
        Frames(2);
        std::vector<PopupController::PopupType> out;
        for (auto* d : Dialogs())
            out.push_back(d->m_Type);
        return out;
    }

    std::unique_ptr<HttpClient> http_;
    int reminderSteps_ = 0;
};

// The settings file comes before the package resource, so "the file says no" wins over a flag that
// asks. The two odd files differ: a damaged one counts as absent and the resource decides, while a
// readable one with another record settles the matter without a dialog.
TEST_F(ClientStartTest, OfflineStartShowsConnectionRequiredOnlyWhenTheSettingsAsk) {
    using T = PopupController::PopupType;
    test::NrbfBytes otherClass;
    // Has the member names of real settings under another class name. Its last value is 1, so a
    // dialog would show if the record were taken for the settings.
    otherClass.Header(1).Library(2).SettingsClass(
        1, 2, {"notificationTitle", "notificationDesc", "isInternetConnectionRequired"}, "Quorvan.Other");
    otherClass.String(3, "x").String(4, "y").U8(1).End();
    struct Case {
        const char* name;
        // An empty optional means that no file is written, which is not the same as a file with
        // damaged content.
        std::optional<std::vector<std::uint8_t>> file;
        std::optional<bool> packageFlag;
        std::vector<T> dialogs;
    };
    const Case cases[] = {
        {"no file, no resource", std::nullopt, std::nullopt, {}},
        {"no file, the resource asks", std::nullopt, true, {T::CONNECTION_REQUIRED}},
        {"the file asks", test::DefaultSettingsStream(true), false, {T::CONNECTION_REQUIRED}},
        {"the file says no", test::DefaultSettingsStream(false), true, {}},
        {"another record in the file", otherClass.bytes, true, {}},
        {"a damaged file counts as none", std::vector<std::uint8_t>{0, 1, 2}, true, {T::CONNECTION_REQUIRED}},
    };
    for (const Case& c : cases) {
        // Removes what the case before wrote; otherwise "no file" would find the old one.
        std::filesystem::remove_all(dir_ / "data");
        std::filesystem::remove_all(dir_ / "package");
        if (c.file)
            WriteSettingsFile(*c.file);
        if (c.packageFlag)
            WritePackageFlag(*c.packageFlag);
        Fresh();
        MakerServer server;
        server.probeStatus = 503;  // an error status is offline
        QuorvanManager& manager = Start(server);
        ASSERT_TRUE(Finished(manager)) << c.name;
        EXPECT_EQ(Shown(), c.dialogs) << c.name;
        // Being offline must keep the start from asking the server at all, yet the reminder step
        // checked next still runs once.
        EXPECT_TRUE(server.Requests().empty()) << c.name;
        EXPECT_EQ(reminderSteps_, 1) << c.name;
    }
}

// Only a good HTTP status together with code 200 and a higher version shows the message. Each
// other case breaks one of these, and the start must still finish and report the load once.
TEST_F(ClientStartTest, TheServersAnswerDecidesTheUpdateMessage) {
    using T = PopupController::PopupType;
    const int installed = DeviceServices::VersionCode();
    auto reply = [](int code, int version) {
        return nlohmann::json{{"code", code}, {"data", {{"ad_type", ""}, {"version_code", version}}}}.dump();
    };
    struct Case {
        const char* name;
        // The HTTP status, separate from the code inside the body: "an error status" pairs 502
        // with a body that would otherwise be an update.
        int status;
        std::string body;
        bool silent;
        std::vector<T> dialogs;
    };
    const Case cases[] = {
        {"a newer version", 200, reply(200, installed + 1), false, {T::UPDATE}},
        {"the same version", 200, reply(200, installed), false, {}},
        {"an older version", 200, reply(200, installed - 1), false, {}},
        {"code 500", 200, reply(500, installed + 1), false, {}},
        {"an error status", 502, reply(200, installed + 1), false, {}},
        {"not JSON", 200, "<html>", false, {}},
        {"never answering", 200, reply(200, installed + 1), true, {}},
    };
    for (const Case& c : cases) {
        Fresh();
        MakerServer server;
        server.serverStatus = c.status;
        server.reply = c.body;
        server.serverSilent = c.silent;
        QuorvanManager& manager = Start(server);
        int loaded = 0;
        // Added before the test steps the engine on, so the event cannot be missed.
        manager.OnAdLoaded.Add([&] { ++loaded; });
        ASSERT_TRUE(Finished(manager)) << c.name;
        EXPECT_EQ(reminderSteps_, 1) << c.name;
        // The event comes after failures and timeouts as well, so it marks the end of the request
        // whatever the outcome. Only then does the list of dialogs mean anything.
        ASSERT_TRUE(StepUntil([&] { return loaded > 0; }, 400)) << c.name;
        EXPECT_EQ(loaded, 1) << c.name;
        EXPECT_EQ(Shown(), c.dialogs) << c.name;
        // Fatal, because the first request is read by index next.
        ASSERT_EQ(server.Requests().size(), 1u) << c.name;
        // Compared as parsed JSON, so key order and spacing do not matter.
        EXPECT_EQ(nlohmann::json::parse(server.Requests()[0]),
                  (nlohmann::json{{"package_name", "com.test.game"}, {"platform_name", "Android"}}))
            << c.name;
    }
}

TEST_F(ClientStartTest, AProbeThatNeverAnswersIsOfflineWhileTheFramesGoOn) {
    MakerServer server;
    server.probeSilent = true;
    QuorvanManager& manager = Start(server);
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Counts how often the condition is checked while the probe is still waiting. A probe that
        // blocked the main loop would leave only a few checks, so more than ten shows that the
        // frames went on during the 300 ms timeout.
        ++frames;
        return manager.Initialized();
    }));
    EXPECT_GT(frames, 10);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(reminderSteps_, 1);
}

// The probe still reaches the local server and gets its 204, so the start is online and the
// address alone keeps the request from being made. The load event must come all the same.
TEST_F(ClientStartTest, AServerAddressThatIsNotHttpsIsNotAsked) {
    MakerServer server;
    QuorvanManager& plain = Start(server, "http://maker.example");
    int loaded = 0;
    plain.OnAdLoaded.Add([&] { ++loaded; });
    ASSERT_TRUE(StepUntil([&] { return loaded > 0; }, 400));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Dialogs().empty());
}

// The same two keys are pressed in both modes. With test mode on, A brings up the rating dialog
// and S the update dialog, in that order; with it off, neither appears.
TEST_F(ClientStartTest, TestKeysOpenTheDialogsOnlyInTestMode) {
    using T = PopupController::PopupType;
    for (bool testMode : {false, true}) {
        Fresh();
        auto& ui = *ui::UiSystem::Find(engine());
        SpawnShell();
        auto& manager = Spawn<QuorvanManager>(
            "QuorvanManager", [&](QuorvanManager& m) { m.m_TestMode = testMode; },
            QuorvanManager::Services{});
        (void)manager;
        Frames(2);
        for (auto key : {ui::KeyCode::A, ui::KeyCode::S}) {
            // Press and release each get a frame of their own, so the engine sees the key go down
            // before it comes up.
            ui.InjectKey(key, true);
            Frames(1);
            ui.InjectKey(key, false);
            Frames(1);
        }
        const std::vector<T> expected = testMode ? std::vector<T>{T::RATE, T::UPDATE} : std::vector<T>{};
        EXPECT_EQ(Shown(), expected) << testMode;
    }
}

}  // namespace
}  // namespace el
