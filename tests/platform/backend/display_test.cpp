// A window asked for where there is no display is refused, never run unseen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class EnvScope {
public:
    // The old value is copied before the change, because setenv may invalidate the pointer from
    // getenv. If the variable was not set, old_ stays without a value and the destructor removes
    // the variable again.
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

BackendOptions WindowOptions() {
    BackendOptions options;
    options.window.headless = false;
    options.window.width = 64;
    options.window.height = 64;
    options.audio = false;
    return options;
}

TEST(Display, AWindowOnADriverThatShowsNothingIsRefused) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        // Must be in place before Create, as SDL reads the variable when video starts. It is
        // undone at the end of each round.
        EnvScope env("SDL_VIDEODRIVER", std::string(driver));
        LogCapture log;
        Log::SetConsoleEnabled(false);
        auto backend = Backend::Create(WindowOptions());
        Log::SetConsoleEnabled(true);
        EXPECT_EQ(backend, nullptr);
        EXPECT_TRUE(log.Contains("No display", LogLevel::Error));
        EXPECT_TRUE(log.Contains("--headless", LogLevel::Error));
    }
}

TEST(Display, WithoutADisplayTheWindowIsRefusedAndHeadlessStillRuns) {
    {
        // Without the first variable SDL chooses a driver itself; without the other two it is
        // given neither an X11 nor a Wayland display.
        EnvScope driver("SDL_VIDEODRIVER", std::nullopt);
        EnvScope x11("DISPLAY", std::nullopt);
        EnvScope wayland("WAYLAND_DISPLAY", std::nullopt);
        LogCapture log;
        Log::SetConsoleEnabled(false);
        auto window = Backend::Create(WindowOptions());
        Log::SetConsoleEnabled(true);
        // A window can still be genuine, for example on a console that SDL draws to directly. Only
        // the two drivers that show nothing count as a failure.
        if (window) {
            const std::string used = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
            if (used != "offscreen" && used != "dummy")
                GTEST_SKIP() << "this machine has a console display SDL can draw on: " << used;
            ADD_FAILURE() << "a window nobody can see was opened on " << used;
        }
        // Either message will do, since which step refuses the window depends on the drivers of
        // the machine.
        EXPECT_TRUE(log.Contains("No display", LogLevel::Error) ||
                    log.Contains("Video system could not start", LogLevel::Error));
    }
    // Runs after the block has restored the variables, and shows that a refused window does not
    // keep a later backend from starting.
    auto headless = Backend::CreateHeadless(64, 64);
    ASSERT_NE(headless, nullptr);
    EXPECT_TRUE(headless->window().headless());
}

}  // namespace
}  // namespace el::backend
