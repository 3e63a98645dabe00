// The game's host: the command line, and the backend's pause, resume and quit reaching the engine.
#include <gtest/gtest.h>

#include "app/app_host.h"
#include "app/app_options.h"
#include "platform/backend/backend.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/sdk/settings.h"

namespace el {
namespace {

TEST(AppOptions, ReadsTheHostOptionsAndNamesWhatIsWrong) {
    const char* good[] = {"elementaria",
                          "--headless",
                          "--frames",
                          "120",
                          "--screenshot=/tmp/a.png",
                          "--package-dir",
                          "pkg",
                          "--setting",
                          "consent.geography=eea",
                          "--setting=debug.splash_hold_progress=0.5"};
    AppOptions options = ParseAppOptions(10, good);
    EXPECT_TRUE(options.errors.empty());
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.screenshot, std::filesystem::path("/tmp/a.png"));
    EXPECT_EQ(options.packageDir, std::filesystem::path("pkg"));
    EXPECT_FALSE(options.dataDir);
    EXPECT_FALSE(options.help || options.version);
    ASSERT_EQ(options.settings.size(), 2u);
    EXPECT_EQ(options.settings[0], (std::pair<std::string, std::string>{"consent.geography", "eea"}));

    Settings settings;
    ApplySettingOverrides(options, settings);
    EXPECT_EQ(settings.GetString("consent.geography"), "eea");  // not JSON: taken as text
    EXPECT_DOUBLE_EQ(settings.GetDouble("debug.splash_hold_progress"), 0.5);

    const std::vector<std::vector<const char*>> bad = {
        {"elementaria", "--frames", "ten"},
        {"elementaria", "--frames", "-3"},
        {"elementaria", "--frames"},
        {"elementaria", "--setting", "novalue"},
        {"elementaria", "--setting", "=x"},
        {"elementaria", "--fullscreen"},
        {"elementaria", "-x"},
        {"elementaria", "--data-dir"},
        {"elementaria", "--package-dir="},
        {"elementaria", "--headlessly"},
    };
    for (const auto& args : bad) {
        AppOptions wrong = ParseAppOptions(static_cast<int>(args.size()), args.data());
        EXPECT_EQ(wrong.errors.size(), 1u) << args.back();
    }
}

TEST(AppOptions, HelpAndVersionAreAsked) {
    const char* help[] = {"elementaria", "--help"};
    const char* version[] = {"elementaria", "--data-dir=d", "--version"};
    AppOptions a = ParseAppOptions(2, help);
    AppOptions b = ParseAppOptions(3, version);
    EXPECT_TRUE(a.help && a.errors.empty());
    EXPECT_TRUE(b.version && b.errors.empty());
    EXPECT_EQ(b.dataDir, std::filesystem::path("d"));
    EXPECT_NE(AppUsage().find("--data-dir DIR"), std::string::npos);
    EXPECT_EQ(AppVersion().rfind("elementaria ", 0), 0u);
}

class PauseRecorder : public Component {
public:
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST(AppFrame, PauseResumeAndQuitFromTheBackendReachTheEngine) {
    auto backend = backend::Backend::CreateHeadless(270, 480);
    ASSERT_TRUE(backend);
    Engine engine;
    engine.AddSystem(std::make_shared<AppFrameSystem>(*backend));
    auto& recorder = engine.activeScene().CreateObject("Recorder").AddComponent<PauseRecorder>();
    engine.StepFrames(1);

    backend->input().Inject(backend::PauseEvent{true});
    engine.StepFrames(1);
    EXPECT_TRUE(engine.applicationPaused());
    backend->input().Inject(backend::PauseEvent{false});
    engine.StepFrames(1);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));

    backend->input().Inject(backend::QuitEvent{});
    RunFrames(engine, true, 100);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_LT(engine.time().frameCount, 10);
}

}  // namespace
}  // namespace el
