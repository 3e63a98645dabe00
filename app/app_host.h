#pragma once
// What runs the game around the engine: the frame's start and end on the backend (input, pause and quit, the
// screen cleared and presented) and the stand-in services' clock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_options.h"
#include "platform/backend/texture.h"
#include "platform/core/engine.h"

namespace el {

class SdkTimer;
class Settings;
class UnchangedFrameSystem;
namespace backend {
class Backend;
}

// Moves a manual stand-in clock on by each frame's real time, so the stand-ins answer on the
// engine's clock (headless runs and tests are the same every time).
class SdkClockSystem : public EngineSystem {
public:
    explicit SdkClockSystem(SdkTimer& timer) : timer_(timer) {}
    void PollInput(Engine& engine) override;
    int Priority() const override { return SystemPriority::kClock; }

private:
    SdkTimer& timer_;
};

// Polls the backend's input first in the frame (pause and resume reach the engine and the audio,
// focus changes reach the engine, a quit ends the run), clears the screen before the canvases draw
// and presents it at the end of the frame, after the end-of-frame waits.
class AppFrameSystem : public EngineSystem {
public:
    explicit AppFrameSystem(backend::Backend& backend, UnchangedFrameSystem* unchanged = nullptr)
        : backend_(backend), unchanged_(unchanged) {}
    void PollInput(Engine& engine) override;
    void Draw(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    int Priority() const override { return SystemPriority::kFrame; }

private:
    backend::Backend& backend_;
    UnchangedFrameSystem* unchanged_;
    bool drawn_ = false;
};

// A windowed run draws a frame only when it would differ from the picture on screen: after layout,
// the canvases are walked into a digest, and a frame with the digest of the last drawn one is not
// drawn (the window keeps showing it). A quiet screen then costs its logic only.
class UnchangedFrameSystem : public EngineSystem {
public:
    void Layout(Engine& engine) override;
    int Priority() const override { return SystemPriority::kAnimation + 100; }
    // The window's picture is gone or stale (shown again, uncovered): the next frame draws.
    void Invalidate() { shown_.reset(); }

private:
    std::optional<std::uint64_t> shown_;
    std::vector<backend::Texture> held_;  // the shown frame's pictures, see DigestPainter
};

// How a windowed run spends its frames. In front: every frame drawn at the target rate. Behind
// another window: the game runs on at a lower rate and draws a few frames a second. Minimised or
// hidden (a phone app in the background): a few frames a second, none drawn.
struct FrameRates {
    static constexpr double kUnfocusedStep = 10;
    static constexpr double kUnfocusedDraw = 1;
    static constexpr double kPausedStep = 4;
};

// One frame's plan: whether it draws and how long it lasts at least.
struct FramePlan {
    bool draw = true;
    double period = 1.0 / 60;  // seconds; 0: no pacing of its own
};
// `sinceDraw`: seconds since the last drawn frame began.
FramePlan PlanFrame(const Engine& engine, double sinceDraw);
// After a frame: how long to sleep. With vsync the present has waited for the display already,
// unless it came back at once (a driver that ignores vsync), when the sleep paces instead.
double PacingSleep(const FramePlan& plan, bool drew, bool vsync, double displayPeriod, double frameSeconds);

// Steps the engine: headless (no backend) at a fixed 1/60 s a frame as fast as it goes, in a window
// by PlanFrame and PacingSleep. Stops after `frames` frames (0: until a quit).
void RunFrames(Engine& engine, backend::Backend* window, int frames);

}  // namespace el
