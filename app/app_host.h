#pragma once
// What runs the game around the engine: the frame's start and end on the backend (input, pause and quit, the
// screen cleared and presented) and the stand-in services' clock.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_options.h"
#include "platform/core/engine.h"

namespace el {

class SdkTimer;
class Settings;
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

// Polls the backend's input first in the frame (pause and resume reach the engine, a quit ends the
// run), clears the screen before the canvases draw and presents it at the end of the frame, after
// the end-of-frame waits.
class AppFrameSystem : public EngineSystem {
public:
    explicit AppFrameSystem(backend::Backend& backend) : backend_(backend) {}
    void PollInput(Engine& engine) override;
    void Draw(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    int Priority() const override { return SystemPriority::kFrame; }

private:
    backend::Backend& backend_;
};

// Steps the engine: headless at a fixed 1/60 s a frame as fast as it goes, in a window paced to
// the target frame rate. Stops after `frames` frames (0: until a quit).
void RunFrames(Engine& engine, bool headless, int frames);

}  // namespace el
