// The game's host: the command line, and the backend's pause, resume and quit reaching the engine.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/app_host.h"
#include "app/app_options.h"
#include "platform/backend/backend.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/sdk/settings.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "shell/helpers/ui_build.h"

namespace el {
namespace {

TEST(AppOptions, ReadsTheHostOptionsAndNamesWhatIsWrong) {
    // Values are given both as a separate argument and after an equals sign, and --setting appears
    // twice because repeats add up instead of replacing each other.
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
    // The count is the length of the array above, program name included, and must change with it.
    AppOptions options = ParseAppOptions(10, good);
    EXPECT_TRUE(options.errors.empty());
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.screenshot, std::filesystem::path("/tmp/a.png"));
    EXPECT_EQ(options.packageDir, std::filesystem::path("pkg"));
    // An option that was not given stays empty, so the caller can tell it from one that was.
    EXPECT_FALSE(options.dataDir);
    EXPECT_FALSE(options.help || options.version);
    ASSERT_EQ(options.settings.size(), 2u);
    EXPECT_EQ(options.settings[0], (std::pair<std::string, std::string>{"consent.geography", "eea"}));

    Settings settings;
    // The options hold both values as plain strings; applying them decides the type, so 0.5 can be
    // read back as a number.
    ApplySettingOverrides(options, settings);
    EXPECT_EQ(settings.GetString("consent.geography"), "eea");  // not JSON: taken as text
    EXPECT_DOUBLE_EQ(settings.GetDouble("debug.splash_hold_progress"), 0.5);

    // Each line holds exactly one mistake: a value that is no count, a missing or empty value, a
    // setting without a key or an equals sign, or an unknown name. The last one shows that a known
    // name must match whole and not just as a prefix.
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
        // One error and not more: in "--frames ten" the bad value is not reported a second time as
        // a stray argument.
        EXPECT_EQ(wrong.errors.size(), 1u) << args.back();
    }
}

// Asking for help or the version is no error, and options given before it are still read.
TEST(AppOptions, HelpAndVersionAreAsked) {
    const char* help[] = {"elementaria", "--help"};
    const char* version[] = {"elementaria", "--data-dir=d", "--version"};
    AppOptions a = ParseAppOptions(2, help);
    AppOptions b = ParseAppOptions(3, version);
    EXPECT_TRUE(a.help && a.errors.empty());
    EXPECT_TRUE(b.version && b.errors.empty());
    EXPECT_EQ(b.dataDir, std::filesystem::path("d"));
    EXPECT_NE(AppUsage().find("--data-dir DIR"), std::string::npos);
    // rfind from position 0 can only match at the start, so this checks the prefix and leaves the
    // version number open.
    EXPECT_EQ(AppVersion().rfind("elementaria ", 0), 0u);
}

// Keeps every pause callback in order, so a missing, repeated or swapped call shows in the list.
class PauseRecorder : public Component {
public:
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST(AppFrame, PauseResumeAndQuitFromTheBackendReachTheEngine) {
    // Declared before the engine, so it is destroyed after it; the frame system inside the engine
    // works on a reference to it.
    auto backend = backend::Backend::CreateHeadless(270, 480);
    ASSERT_TRUE(backend);
    Engine engine;
    engine.AddSystem(std::make_shared<AppFrameSystem>(*backend));
    auto& recorder = engine.activeScene().CreateObject("Recorder").AddComponent<PauseRecorder>();
    engine.StepFrames(1);

    // An injected event waits in the backend and takes effect in the next engine step, hence one
    // frame after each.
    backend->input().Inject(backend::PauseEvent{true});
    engine.StepFrames(1);
    EXPECT_TRUE(engine.applicationPaused());
    backend->input().Inject(backend::PauseEvent{false});
    engine.StepFrames(1);
    EXPECT_FALSE(engine.applicationPaused());
    // Compares the whole list: one call for each change, and none for the frames in between.
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));

    // Focus loss reaches the engine without a pause; a pause holds the audio until the resume.
    backend->input().Inject(backend::FocusEvent{false});
    engine.StepFrames(1);
    EXPECT_FALSE(engine.applicationFocused());
    EXPECT_FALSE(engine.applicationPaused());
    // The count is still two, so losing focus did not reach the component as a pause.
    EXPECT_EQ(recorder.calls.size(), 2u);
    ASSERT_NE(backend->audio(), nullptr);
    backend->input().Inject(backend::PauseEvent{true});
    engine.StepFrames(1);
    EXPECT_TRUE(backend->audio()->paused());
    // Both events are queued before a single step, so one frame has to deliver the two of them.
    backend->input().Inject(backend::PauseEvent{false});
    backend->input().Inject(backend::FocusEvent{true});
    engine.StepFrames(1);
    EXPECT_FALSE(backend->audio()->paused());
    EXPECT_TRUE(engine.applicationFocused());

    backend->input().Inject(backend::QuitEvent{});
    // Six frames have run so far. Staying under ten means the quit ended the loop within a few
    // frames instead of using up the limit of 100.
    RunFrames(engine, nullptr, 100);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_LT(engine.time().frameCount, 10);
}

// One pacing rule: in front every frame draws and vsync paces it, unless the present came back at
// once (a driver without vsync), when a sleep does; behind another window the game runs slower and
// draws a few frames a second; minimised it runs a few frames a second and draws none.
TEST(FramePacing, PlanAndSleepFollowTheWindowState) {
    Engine engine(EngineOptions{1, 60});
    const double display = 1.0 / 60;

    FramePlan front = PlanFrame(engine, 0.0);
    EXPECT_TRUE(front.draw);
    EXPECT_DOUBLE_EQ(front.period, 1.0 / 60);
    // The frame took 0.016 s, close to the display's 0.0167 s, so the present must have blocked
    // and nothing is left to sleep.
    EXPECT_DOUBLE_EQ(PacingSleep(front, true, true, display, 0.016), 0.0);                // vsync waited
    EXPECT_NEAR(PacingSleep(front, true, true, display, 0.002), 1.0 / 60 - 0.002, 1e-9);  // it did not
    // Without vsync the sleep is whatever the frame left of its period: 0.0167 - 0.005, about
    // 0.0117 s.
    EXPECT_NEAR(PacingSleep(front, true, false, display, 0.005), 1.0 / 60 - 0.005, 1e-9);
    EXPECT_DOUBLE_EQ(PacingSleep(front, true, false, display, 0.030), 0.0);  // late: no sleep

    engine.SetApplicationFocused(false);
    // Behind another window drawing depends on the second argument: 0.1 s is too soon, and 1 /
    // kUnfocusedDraw is just enough. The step period stays the same either way.
    FramePlan behind = PlanFrame(engine, 0.1);
    EXPECT_FALSE(behind.draw);
    EXPECT_DOUBLE_EQ(behind.period, 1.0 / FrameRates::kUnfocusedStep);
    EXPECT_TRUE(PlanFrame(engine, 1.0 / FrameRates::kUnfocusedDraw).draw);
    // A frame that drew nothing has nothing for vsync to wait on.
    EXPECT_NEAR(PacingSleep(behind, false, true, display, 0.001), behind.period - 0.001, 1e-9);

    engine.SetApplicationPaused(true);
    // The focus is still lost here, so this also shows that a pause outranks it: even 100 s
    // without a picture brings no draw.
    FramePlan hidden = PlanFrame(engine, 100.0);
    EXPECT_FALSE(hidden.draw);
    EXPECT_DOUBLE_EQ(hidden.period, 1.0 / FrameRates::kPausedStep);
}

// A window draws a frame only when its picture would change; what it shows is always the latest
// picture. Each step changes something (or nothing) and says whether the frame must draw.
TEST(UnchangedFrames, AFrameDrawsOnlyWhenItsPictureWouldChange) {
    auto backend = backend::Backend::CreateHeadless(270, 480);
    ASSERT_TRUE(backend);
    Engine engine;
    auto unchanged = std::make_shared<UnchangedFrameSystem>();
    engine.AddSystem(unchanged);
    // Takes the system as a raw pointer, so it has to stay alive; both the engine and the local
    // shared_ptr hold it.
    engine.AddSystem(std::make_shared<AppFrameSystem>(*backend, unchanged.get()));
    ui::UiSystem& ui = ui::UiSystem::Install(engine);
    // The frame system already takes the backend's events, so the bridge must not poll them as
    // well.
    ui::ConnectBackend(ui, *backend, {.pollInput = false});

    GameObject& root = engine.activeScene().CreateObject("Canvas");
    BuildCanvas(root, 0);
    ui::RectTransform& box = UiBox(root, "Box", {0.5f, 0.5f}, {0, 0}, {400, 400});
    ui::Image& image = UiImage(box, {}, ui::Color::Hex(0x3366CC));
    // Sits in a corner away from the centre pixel, so hiding it changes the picture but not the
    // colour the test samples.
    ui::RectTransform& other = UiBox(root, "Other", {0, 0}, {0, 0}, {200, 200}, {0, 0});
    ui::Image& corner = UiImage(other, {}, ui::Color::Hex(0x22AA22));
    backend::PixelImage red(4, 4, {220, 30, 30, 255});
    backend::PixelImage blue(4, 4, {30, 30, 220, 255});

    auto centre = [&] {
        const backend::PixelImage& frame = backend->renderer().ReadPixels();
        return frame.At(frame.width() / 2, frame.height() / 2);
    };
    // A step without a shown colour checks only whether the frame drew.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool draws;
        std::optional<backend::Rgba8> shown = {};  // the screen's centre after the step
    };
    // The steps build on each other and their order matters: the same colour again is a quiet step
    // only because the one before has set it. A pause draws nothing, and the resume draws although
    // nothing in the scene has changed.
    const std::vector<Step> steps = {
        {"the first frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"still nothing", [] {}, false},
        {"a colour", [&] { image.SetColor(ui::Color::Hex(0xCC6633)); }, true,
         backend::Rgba8{0xCC, 0x66, 0x33, 0xFF}},
        {"the same colour again", [&] { image.SetColor(ui::Color::Hex(0xCC6633)); }, false},
        {"a position",
         [&] {
             // The box is 400 wide, so after a shift of 10 it still covers the centre, and only
             // the draw flag tells the move.
             box.SetAnchoredPosition({10, 0});
         },
         true},
        {"a picture",
         [&] {
             image.SetSprite(ui::Sprite::FromTexture(backend->textures().FromPixels(red)));
             // A white tint leaves the texture's own colours as they are, which the exact blue at
             // the end relies on.
             image.SetColor(ui::Color::White());
         },
         true},
        // Only the texture differs: same size, same corners, same colour.
        {"another picture of the same size",
         [&] {
             // Clearing and setting happen between two frames, so the empty state is never drawn
             // and the comparison is with the red picture.
             image.SetSprite({});
             image.SetSprite(ui::Sprite::FromTexture(backend->textures().FromPixels(blue)));
         },
         true},
        {"a graphic hidden", [&] { corner.SetEnabled(false); }, true},
        {"the window uncovered", [&] { backend->input().Inject(backend::ExposeEvent{}); }, true},
        {"a pause", [&] { backend->input().Inject(backend::PauseEvent{true}); }, false},
        {"the resume", [&] { backend->input().Inject(backend::PauseEvent{false}); }, true},
        {"quiet again", [] {}, false},
    };
    for (const Step& step : steps) {
        step.change();
        // The step lowers this flag when the picture is unchanged. It has to be raised each time,
        // or one quiet step would make the following ones look quiet too.
        engine.SetDrawEnabled(true);  // as the window's pacing plans a drawn frame
        engine.Step(1.0 / 60);
        EXPECT_EQ(engine.drawEnabled(), step.draws) << step.what;
        if (step.shown) {
            EXPECT_EQ(centre(), *step.shown) << step.what;
        }
    }
    // The final step drew nothing, so this pixel comes from an earlier frame.
    EXPECT_EQ(centre(), (backend::Rgba8{30, 30, 220, 255})) << "the screen keeps the last picture";
    ui::DisconnectBackend(ui);
}

}  // namespace
}  // namespace el
