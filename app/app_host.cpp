#include "app/app_host.h"

#include <charconv>
#include <chrono>
#include <string_view>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"

namespace el {

void SdkClockSystem::PollInput(Engine& engine) {
    timer_.Advance(engine.time().unscaledDeltaTime);
}

void AppFrameSystem::PollInput(Engine& engine) {
    auto& input = backend_.input();
    for (const auto& event : input.Poll()) {
        if (auto* pause = std::get_if<backend::PauseEvent>(&event))
            engine.SetApplicationPaused(pause->paused);
        else if (std::holds_alternative<backend::QuitEvent>(event))
            engine.RequestQuit();
    }
    if (input.quitRequested())
        engine.RequestQuit();
}

void AppFrameSystem::Draw(Engine&) {
    backend_.renderer().BeginFrame(backend::Color::Hex(0xF1EEFF));
}

void AppFrameSystem::EndFrame(Engine&) {
    backend_.renderer().Present();
}

void RunFrames(Engine& engine, bool headless, int frames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int i = 0; (frames == 0 || i < frames) && !engine.quitRequested(); ++i) {
        if (headless) {
            engine.Step(AppOptions::kHeadlessDelta);
            continue;
        }
        auto start = Clock::now();
        engine.Step(std::chrono::duration<double>(start - last).count());
        last = start;
        if (engine.targetFrameRate() > 0)
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / engine.targetFrameRate())));
    }
}

}  // namespace el
