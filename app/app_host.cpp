/*
 * Runs the engine frame by frame and links it to the window. RunFrames asks PlanFrame whether to
 * draw and how long the frame should last, steps the engine, then lets PacingSleep decide on the
 * rest. Within a step, AppFrameSystem passes on input, clears and presents, while
 * UnchangedFrameSystem may cancel the drawing after layout. The engine's draw flag is the shared
 * switch: RunFrames sets it before the step, and Layout can only turn it off.
 */
#include "app/app_host.h"

#include <algorithm>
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
#include "platform/ui/frame_digest.h"
#include "platform/ui/ui_system.h"

namespace el {

void SdkClockSystem::PollInput(Engine& engine) {
    timer_.Advance(engine.time().unscaledDeltaTime);
}

void AppFrameSystem::PollInput(Engine& engine) {
    // Art drawn off the frame reaches its images first.
    backend_.textures().Poll();
    auto& input = backend_.input();
    for (const auto& event : input.Poll()) {
        if (auto* pause = std::get_if<backend::PauseEvent>(&event)) {
            // As a phone app in the background: nothing is heard until the app is back.
            if (backend::Audio* audio = backend_.audio()) {
                if (pause->paused)
                    audio->Pause();
                else
                    audio->Resume();
            }
            engine.SetApplicationPaused(pause->paused);
            // Only the return needs this, since PlanFrame draws nothing during the pause.
            if (unchanged_ != nullptr && !pause->paused)
                unchanged_->Invalidate();
        } else if (std::holds_alternative<backend::ExposeEvent>(event) ||
                   std::holds_alternative<backend::ResizeEvent>(event)) {
            if (unchanged_ != nullptr)
                unchanged_->Invalidate();
        } else if (auto* focus = std::get_if<backend::FocusEvent>(&event)) {
            engine.SetApplicationFocused(focus->focused);
        } else if (std::holds_alternative<backend::QuitEvent>(event)) {
            engine.RequestQuit();
        }
    }
    if (input.quitRequested())
        engine.RequestQuit();
}

void AppFrameSystem::Draw(Engine&) {
    backend_.renderer().BeginFrame(backend::Color::Hex(0xF1EEFF));
    drawn_ = true;
}

void AppFrameSystem::EndFrame(Engine&) {
    // A frame that did not draw shows the last one again: nothing to present.
    if (drawn_)
        backend_.renderer().Present();
    drawn_ = false;
}

void UnchangedFrameSystem::Layout(Engine& engine) {
    ui::UiSystem* ui = ui::UiSystem::Find(engine);
    ui::Painter* painter = ui != nullptr ? ui->painter() : nullptr;
    // When this frame is not to be drawn, shown_ stays as it is, because it still describes the
    // picture on screen.
    if (!engine.drawEnabled() || painter == nullptr)
        return;
    ui::FrameDigest digest = ui::DigestCanvases(*ui, painter->width(), painter->height());
    // An empty shown_ equals no digest, so the first frame and the one after Invalidate are drawn.
    if (shown_ == digest.value) {
        engine.SetDrawEnabled(false);
        return;
    }
    shown_ = digest.value;
    held_ = std::move(digest.textures);
}

FramePlan PlanFrame(const Engine& engine, double sinceDraw) {
    FramePlan plan;
    const double target = engine.targetFrameRate() > 0 ? 1.0 / engine.targetFrameRate() : 0.0;
    // Pause is tested before focus, so a hidden window that has also lost focus gets the slower
    // plan: 0.25 s a frame and no drawing.
    if (engine.applicationPaused()) {
        plan.draw = false;
        plan.period = 1.0 / FrameRates::kPausedStep;
    } else if (!engine.applicationFocused()) {
        plan.draw = sinceDraw >= 1.0 / FrameRates::kUnfocusedDraw;
        // The longer period wins: a 60 fps target becomes 0.1 s behind another window, while a 5
        // fps target keeps its 0.2 s.
        plan.period = std::max(target, 1.0 / FrameRates::kUnfocusedStep);
    } else {
        plan.period = target;
    }
    return plan;
}

double PacingSleep(const FramePlan& plan, bool drew, bool vsync, double displayPeriod, double frameSeconds) {
    // A present that waited for the display took about one refresh; one far shorter did not wait.
    if (drew && vsync && frameSeconds >= displayPeriod * 0.5)
        return 0;
    // On a 60 Hz display a frame back after 2 ms did not wait, so at a 60 fps target about 14.7 ms
    // are left to sleep. A frame that overran its period gives 0.
    return std::max(0.0, plan.period - frameSeconds);
}

void RunFrames(Engine& engine, backend::Backend* window, int frames) {
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;
    const double displayPeriod = window ? 1.0 / window->window().refreshRate() : 0.0;
    const bool vsync = window && window->window().vsync();
    auto last = Clock::now();
    // An hour back makes the first frame due for drawing even if the window starts without focus.
    auto lastDraw = last - std::chrono::hours(1);
    for (int i = 0; (frames == 0 || i < frames) && !engine.quitRequested(); ++i) {
        if (!window) {
            engine.Step(AppOptions::kHeadlessDelta);
            continue;
        }
        auto start = Clock::now();
        FramePlan plan = PlanFrame(engine, Seconds(start - lastDraw).count());
        engine.SetDrawEnabled(plan.draw);
        engine.Step(Seconds(start - last).count());
        // Taken from start to start, so the next delta includes this frame's sleep and game time
        // keeps up with real time.
        last = start;
        if (plan.draw)
            lastDraw = start;
        // A frame planned to draw may still not have: it showed what is on screen already.
        const bool drew = engine.drawEnabled();
        double sleep = PacingSleep(plan, drew, vsync, displayPeriod, Seconds(Clock::now() - start).count());
        // Waits until a point counted from the frame's start, so the time spent working out the
        // sleep is not added to the period.
        if (sleep > 0)
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<Clock::duration>(Seconds(plan.period)));
    }
    // The last step may have left drawing off; whoever steps the engine next gets it switched on.
    engine.SetDrawEnabled(true);
}

}  // namespace el
