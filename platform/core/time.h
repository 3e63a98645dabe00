#pragma once
#include <cstdint>

namespace el {

// Frame timing as game code reads it. Scaled values follow timeScale; unscaled ones do not.
struct Time {
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real seconds since start (frame-stepped)
    double deltaTime = 0;          // scaled seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;  // long stalls (a breakpoint, a suspended laptop) are clamped
    std::int64_t frameCount = 0;
};

}  // namespace el
