// The whole game as a player starts it, on the full shipped data.
//   el_app_bench splash [--owned N] [--short]
//     Headless, software renderer at 1080x1920: frame 0 (the splash scene built, the services
//     woken, the player record read) and every splash frame up to "Main", on a first start and on
//     a later start, with a player record of N owned elements (default 165,741: all of them), and
//     the six slowest splash frames by number.
//   el_app_bench idle [--seconds S] [--short]
//     In a real window (run under a display, e.g. xvfb-run): once "Main" is up, the process's CPU
//     use in front, behind another window (focus lost) and minimised (the window hidden), with the
//     pause checks: music paused, pause handlers run, frames throttled and none drawn; then the
//     resume. Behind another window and back in front, a mark the probe changes every frame shows
//     that what changes is still drawn, a few times a second and then every frame. Exits 1 when a
//     check fails.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_scenes.h"
#include "app/game.h"
#include "crafting/data/data_loader.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"
#include "shell/helpers/ui_build.h"
#include "shell/state/game_tool.h"

using namespace el;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("el-app-bench-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The game's command line for a measured run. The app-open test ad waits for a player to close it, so
// the benches start without one: they measure the way to "Main" and "Main" itself.
std::vector<std::string> Args(std::initializer_list<std::string> list) {
    std::vector<std::string> args{list};
    args.insert(args.end(), {"--setting", "ads.networks.mediation.formats.app_open.load=failed"});
    return args;
}

int Run(const std::vector<std::string>& args, const GameHooks& hooks) {
    std::vector<const char*> argv{"elementaria"};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return RunGame(static_cast<int>(argv.size()), argv.data(), hooks);
}

// A player record owning the first `owned` elements of the shipped index, stored before the start.
void StoreRecord(const fs::path& dataDir, std::size_t owned) {
    if (owned == 0)
        return;
    DataLoaderSettings settings;
    fs::path package = EL_PACKAGE_DIR;
    UserData record;
    record.unlockedElements.clear();
    {
        // The index's keys in order, from a loader run on its own engine.
        Engine engine;
        auto store = SaveStore::Open(dataDir / "index-probe.db");
        settings.packageDir = package;
        settings.dataDir = dataDir / "index-probe";
        settings.saveStore = store.get();
        auto& loader = engine.activeScene().CreateObject("DataLoader").AddComponent<DataLoader>(settings);
        auto start = Clock::now();
        while (!loader.IsLoadFinished() && loader.Status() != LoaderStatus::Failed &&
               Clock::now() - start < std::chrono::minutes(3)) {
            engine.Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (ElementView e : loader.IndexTable()) {
            if (record.unlockedElements.size() >= owned)
                break;
            record.unlockedElements.push_back(e.key.Text());
        }
    }
    std::error_code ec;
    fs::remove_all(dataDir / "index-probe", ec);
    fs::remove(dataDir / "index-probe.db", ec);
    auto store = SaveStore::Open(dataDir / "save.db");
    GameTool::SaveUserData(*store, record);
}

struct SplashRun {
    double frame0 = 0;
    std::vector<double> splash;
    bool reachedMain = false;
};

SplashRun MeasureSplash(const fs::path& dataDir, int maxFrames) {
    SplashRun run;
    GameHooks hooks;
    hooks.started = [&](Engine& engine, backend::Backend&, AppServices&) {
        for (int i = 0; i < maxFrames; ++i) {
            auto start = Clock::now();
            engine.Step(1.0 / 60);
            double ms = Ms(Clock::now() - start);
            if (i == 0) {
                run.frame0 = ms;
                continue;
            }
            if (engine.activeScene().name() != kSplashScene) {
                run.reachedMain = true;
                break;
            }
            run.splash.push_back(ms);
        }
        engine.RequestQuit();
    };
    Run(Args({"--headless", "--data-dir", dataDir.string(), "--package-dir", EL_PACKAGE_DIR}), hooks);
    return run;
}

int Splash(std::size_t owned, bool quick) {
    TempDir temp;
    StoreRecord(temp.path, owned);
    const int maxFrames = quick ? 200 : 3000;
    std::printf("Splash, headless software renderer 1080x1920, player record of %zu owned\n", owned);
    for (const char* label : {"first start", "later start"}) {
        SplashRun run = MeasureSplash(temp.path, maxFrames);
        std::printf(
            "  %s: frame 0 (splash scene build) %.1f ms  [target < 50]; splash frames %zu: median %.2f ms, "
            "p99 "
            "%.2f ms, max %.2f ms  [target p99 < 12]%s\n",
            label, run.frame0, run.splash.size(), Percentile(run.splash, 0.5), Percentile(run.splash, 0.99),
            Percentile(run.splash, 1.0), run.reachedMain ? "" : " (stopped before Main)");
        // The slowest frames by number, where a spike comes from.
        std::vector<std::size_t> order(run.splash.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](auto a, auto b) { return run.splash[a] > run.splash[b]; });
        std::printf("    slowest:");
        for (std::size_t i = 0; i < std::min<std::size_t>(6, order.size()); ++i)
            std::printf(" frame %zu %.1f ms%s", order[i] + 1, run.splash[order[i]], i + 1 < 6 ? "," : "");
        std::printf("\n");
    }
    return 0;
}

// Watches a windowed run on its frame loop: lets "Main" settle, then takes it through focus loss,
// minimising and back, measuring the CPU of each stretch.
class IdleProbe : public EngineSystem {
public:
    IdleProbe(backend::Backend& backend, double seconds) : backend_(backend), seconds_(seconds) {}

    struct Recorder : Component {
        std::vector<bool> calls;
        void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    };

    // Counted at the frame's end: a frame planned to draw shows the last picture when nothing changed.
    void EndFrame(Engine& engine) override {
        if (engine.drawEnabled())
            ++drawn_;
    }

    void PollInput(Engine& engine) override {
        ++frames_;
        // Never the colour of the frame before, whichever frames are drawn.
        if (changing_ && mark_ != nullptr)
            mark_->SetColor(ui::Color::Hex(0xF1EE00u | (++changes_ & 0xFFu)));
        auto now = Clock::now();
        double inPhase = std::chrono::duration<double>(now - phaseStart_).count();
        switch (phase_) {
            case Phase::Loading:
                if (engine.activeScene().name() == kMainScene) {
                    GameObject& probe = engine.persistentScene().CreateObject("PauseRecorder");
                    recorder_ = &probe.AddComponent<Recorder>();
                    // A small mark in a corner, nearly the screen's ground colour.
                    BuildCanvas(probe, 5000);
                    ui::RectTransform& box = UiBox(probe, "Mark", {0, 1}, {0, 0}, {8, 8}, {0, 1});
                    mark_ = &UiImage(box, {}, ui::Color::Hex(0xF1EEFF));
                    Next(Phase::Settle);
                } else if (inPhase > 240) {
                    Fail("Main did not open within 4 minutes");
                    engine.RequestQuit();
                }
                break;
            case Phase::Settle:
                if (inPhase >= 2)
                    Next(Phase::Focused);
                break;
            case Phase::Focused:
                if (inPhase >= seconds_) {
                    Report("in front", inPhase);
                    backend_.input().Inject(backend::FocusEvent{false});
                    Next(Phase::Unfocused);
                }
                break;
            case Phase::Unfocused:
                if (inPhase >= seconds_) {
                    Report("focus lost", inPhase);
                    Check(!engine.applicationPaused(), "focus loss does not pause the game");
                    changing_ = true;
                    Next(Phase::UnfocusedChanging);
                }
                break;
            case Phase::UnfocusedChanging:
                if (inPhase >= 1.5) {
                    changing_ = false;
                    Check(drawn_ > 0 && drawn_ < frames_,
                          "focus loss throttles drawing but draws what changes");
                    // A minimised window is hidden from the screen: hide it for real.
                    backend_.window().SetHidden(true);
                    Next(Phase::HideWait);
                }
                break;
            case Phase::HideWait:
                if (engine.applicationPaused()) {
                    std::printf("  the hidden window reached the game as a pause (%s)\n",
                                "from the window system");
                    Next(Phase::Minimised);
                } else if (inPhase > 1) {
                    std::printf("  no hide event from the window system, pause injected instead\n");
                    backend_.input().Inject(backend::PauseEvent{true});
                    Next(Phase::Minimised);
                }
                break;
            case Phase::Minimised:
                if (inPhase >= seconds_) {
                    Report("minimised", inPhase);
                    Check(engine.applicationPaused(), "minimising pauses the game");
                    Check(drawn_ == 0, "nothing is drawn while minimised");
                    Check(frames_ <= static_cast<int>(inPhase * 10) + 2,
                          "frames are throttled while minimised");
                    Check(!backend_.audio() || backend_.audio()->paused(), "music is paused while minimised");
                    Check(recorder_ && !recorder_->calls.empty() && recorder_->calls.back(),
                          "the pause handlers ran with paused true");
                    backend_.window().SetHidden(false);
                    backend_.input().Inject(backend::PauseEvent{false});
                    backend_.input().Inject(backend::FocusEvent{true});
                    changing_ = true;
                    Next(Phase::Resumed);
                }
                break;
            case Phase::Resumed:
                if (inPhase >= 1) {
                    Check(!engine.applicationPaused(), "the game resumes");
                    Check(!backend_.audio() || !backend_.audio()->paused(), "the music resumes");
                    Check(recorder_ && recorder_->calls.size() >= 2 && !recorder_->calls.back(),
                          "the pause handlers ran with paused false");
                    // The frame that saw the resume was planned before it, and this frame has not
                    // drawn yet.
                    Check(drawn_ >= frames_ - 2, "every changing frame draws again in front");
                    engine.RequestQuit();
                    Next(Phase::Done);
                }
                break;
            case Phase::Done:
                break;
        }
    }

    int failures() const { return failures_; }

private:
    enum class Phase {
        Loading,
        Settle,
        Focused,
        Unfocused,
        UnfocusedChanging,
        HideWait,
        Minimised,
        Resumed,
        Done
    };

    void Next(Phase phase) {
        phase_ = phase;
        phaseStart_ = Clock::now();
        cpuStart_ = CpuSeconds();
        frames_ = drawn_ = 0;
    }
    void Report(const char* what, double seconds) {
        double cpu = (CpuSeconds() - cpuStart_) / seconds * 100;
        std::printf("  %s: CPU %.1f%% of a core, %.1f frames/s, %.1f drawn/s%s\n", what, cpu,
                    frames_ / seconds, drawn_ / seconds,
                    std::strcmp(what, "in front") == 0 ? "" : "  [target < 5%]");
    }
    void Check(bool ok, const char* what) {
        std::printf("  %s %s\n", ok ? "ok:" : "FAILED:", what);
        if (!ok)
            ++failures_;
    }
    void Fail(const char* what) { Check(false, what); }

    backend::Backend& backend_;
    double seconds_;
    Phase phase_ = Phase::Loading;
    Clock::time_point phaseStart_ = Clock::now();
    double cpuStart_ = CpuSeconds();
    int frames_ = 0;
    int drawn_ = 0;
    int failures_ = 0;
    Recorder* recorder_ = nullptr;
    ui::Image* mark_ = nullptr;
    bool changing_ = false;
    unsigned changes_ = 0;
};

int Idle(double seconds) {
    TempDir temp;
    std::shared_ptr<IdleProbe> probe;
    GameHooks hooks;
    hooks.started = [&](Engine& engine, backend::Backend& backend, AppServices&) {
        if (backend.window().headless()) {
            std::printf("  no window: run under a display (xvfb-run)\n");
            engine.RequestQuit();
            return;
        }
        std::printf("Idle on Main in a real window (%s, vsync %s, display %.0f Hz)\n",
                    backend.window().rendererName().c_str(), backend.window().vsync() ? "on" : "off",
                    backend.window().refreshRate());
        probe = std::make_shared<IdleProbe>(backend, seconds);
        engine.AddSystem(probe);
    };
    int code = Run(Args({"--data-dir", temp.path.string(), "--package-dir", EL_PACKAGE_DIR}), hooks);
    if (!probe)
        return 1;
    if (code != 0 || probe->failures() > 0) {
        std::printf("Idle and pause checks: %d failed (exit %d)\n", probe->failures(), code);
        return 1;
    }
    std::printf("Idle and pause checks passed\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    bool quick = false;
    std::size_t owned = 165741;
    double seconds = 3;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--owned") == 0 && i + 1 < argc)
            owned = static_cast<std::size_t>(std::stoul(argv[++i]));
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::stod(argv[++i]);
    }
    if (quick)
        seconds = std::min(seconds, 1.5);
    Log::SetConsoleEnabled(false);
    if (mode == "splash")
        return Splash(owned, quick);
    if (mode == "idle")
        return Idle(seconds);
    std::fprintf(stderr, "usage: el_app_bench splash [--owned N] [--short] | idle [--seconds S] [--short]\n");
    return 2;
}
