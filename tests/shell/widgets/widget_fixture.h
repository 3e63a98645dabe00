#pragma once
// A headless engine with the UI system on a fixed screen and one overlay canvas, and objects built
// with their scene data set before they wake.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace el::test {

class WidgetTest : public ::testing::Test {
public:
    explicit WidgetTest(ui::ScreenInfo screen = ui::ScreenInfo::Sized(1080, 1920))
        : ui_(ui::UiSystem::Install(engine_)) {
        ui_.SetScreen(screen);
        canvas_ = &engine_.activeScene().CreateObject("Canvas").AddComponent<ui::Canvas>();
    }

    Engine& engine() { return engine_; }
    ui::UiSystem& ui() { return ui_; }
    ui::Canvas& canvas() { return *canvas_; }
    GameObject& root() { return canvas_->gameObject(); }

    // A UI object under `parent` whose component T is configured before the object wakes.
    template <class T, class... A>
    T& Spawn(GameObject& parent, const std::string& name, std::function<void(T&)> configure, A&&... args) {
        ui::RectTransform& rect = ui::CreateUiObject(parent, name);
        rect.gameObject().SetActive(false);
        T& component = rect.gameObject().template AddComponent<T>(std::forward<A>(args)...);
        if (configure)
            configure(component);
        rect.gameObject().SetActive(true);
        return component;
    }

    // A centred box of `size` at `center` (canvas units from the parent's centre).
    static ui::RectTransform& Box(GameObject& parent, const std::string& name, ui::Vector2 center,
                                  ui::Vector2 size) {
        ui::RectTransform& r = ui::CreateUiObject(parent, name);
        r.SetAnchoredPosition(center);
        r.SetSizeDelta(size);
        return r;
    }

    void Step(int frames = 1, double delta = 1.0 / 60.0) { engine_.StepFrames(frames, delta); }

    Engine engine_{EngineOptions{1, 60}};
    ui::UiSystem& ui_;
    ui::Canvas* canvas_ = nullptr;
};

}  // namespace el::test
