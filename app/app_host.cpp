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

AppOptions ParseAppOptions(int argc, const char* const* argv) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (arg == name) {
                if (i + 1 < argc)
                    return std::string(argv[++i]);
                options.errors.push_back("Option needs a value: " + std::string(name));
                return std::nullopt;
            }
            std::string prefix = std::string(name) + "=";
            if (arg.starts_with(prefix))
                return std::string(arg.substr(prefix.size()));
            return std::nullopt;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (auto frames = value("--frames")) {
            int n = 0;
            auto [end, ec] = std::from_chars(frames->data(), frames->data() + frames->size(), n);
            if (ec != std::errc() || end != frames->data() + frames->size() || n < 0)
                options.errors.push_back("Frame count is not a number: " + *frames);
            else
                options.frames = n;
        } else if (auto shot = value("--screenshot")) {
            options.screenshot = *shot;
        } else if (auto setting = value("--setting")) {
            auto eq = setting->find('=');
            if (eq == std::string::npos || eq == 0)
                options.errors.push_back("Setting is not key=value: " + *setting);
            else
                options.settings.emplace_back(setting->substr(0, eq), setting->substr(eq + 1));
        } else if (value("--package-dir") || value("--data-dir")) {
            // Read by the folders.
        }
    }
    return options;
}

void ApplySettingOverrides(const AppOptions& options, Settings& settings) {
    for (const auto& [key, text] : options.settings) {
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded())
            value = text;
        settings.Set(key, std::move(value));
        Log::Info("Build setting changed for this run: " + key);
    }
}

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
