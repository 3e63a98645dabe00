#pragma once
// A finger on the headless game: each report it makes is followed by one frame, as a touch screen
// reports once a frame.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace el::test {

class Finger {
public:
    Finger(Engine& engine, ui::UiSystem& ui) : engine_(engine), ui_(ui) {}

    void Down(ui::Vector2 at) {
        ui_.InjectPointerDown(at, 0);
        engine_.StepFrames(1);
    }
    void MoveTo(ui::Vector2 at) {
        ui_.InjectPointerMove(at, 0);
        engine_.StepFrames(1);
    }
    void Up(ui::Vector2 at) {
        ui_.InjectPointerUp(at, 0);
        engine_.StepFrames(1);
    }
    void Tap(ui::Vector2 at) {
        Down(at);
        Up(at);
    }
    // Moved in steps of at most 8 pixels, as a finger's frames would report it.
    void Glide(ui::Vector2 from, ui::Vector2 to) {
        ui::Vector2 d = to - from;
        int steps = std::max(1, static_cast<int>(d.Magnitude() / 8) + 1);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + d * (static_cast<float>(i) / steps));
    }
    void Drag(ui::Vector2 from, ui::Vector2 to) {
        Down(from);
        Glide(from, to);
        Up(to);
    }
    // Out of the list: sideways first, so the list takes it for a drag and not a scroll, then to
    // the drop point.
    void DragOut(ui::Vector2 entry, ui::Vector2 to) {
        Down(entry);
        Glide(entry, entry + ui::Vector2{40, 0});
        Glide(entry + ui::Vector2{40, 0}, to);
        Up(to);
    }

private:
    Engine& engine_;
    ui::UiSystem& ui_;
};

}  // namespace el::test
