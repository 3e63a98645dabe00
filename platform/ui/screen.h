#pragma once
// What the UI knows about the display: size in pixels, density and the safe area (the part of the
// screen free of notches and rounded corners). Comes from the window each frame, or from a fixed
// value that headless tests set.
#include "platform/ui/ui_types.h"

namespace el::ui {

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
    // In screen pixels with y up: (x, y) are the left and bottom insets.
    Rect safeArea{0, 0, 1080, 1920};

    Vector2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // A screen of the given size with no insets.
    static ScreenInfo Sized(int w, int h, float dpi = 160) {
        return {w, h, dpi, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}};
    }
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

}  // namespace el::ui
