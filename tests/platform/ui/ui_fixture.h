/*
 * Sets up UI tests that act on a scene the way a finger would. UiFixture installs the UI system,
 * fixes the screen size and creates a root canvas; tests hang boxes on it with Box, inject pointer
 * events through ui and call Step so the engine processes them. The recorder components append to
 * a journal the test owns, so recorders that share one journal give a single ordered history
 * across objects. The PrintTo overloads sit in el::ui because GoogleTest finds them by
 * argument-dependent lookup.
 */
#pragma once
// A headless engine with the UI system on a fixed 1080x1920 screen and one overlay canvas.
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace el::ui {
// Readable failures for the canvas's value types.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace el::ui

namespace el::ui::test {

struct UiFixture {
    Engine engine;
    UiSystem& ui;
    Canvas& canvas;

    // The initialisers depend on member order: engine is declared first, so it exists before
    // InstallWith and MakeCanvas use it. Moving ui or canvas above it would hand them an
    // unconstructed engine.
    explicit UiFixture(ScreenInfo screen = ScreenInfo::Sized(1080, 1920))
        : ui(InstallWith(engine, screen)), canvas(MakeCanvas(engine, "Canvas", 0)) {}

    static UiSystem& InstallWith(Engine& e, ScreenInfo screen) {
        UiSystem& ui = UiSystem::Install(e);
        ui.SetScreen(screen);
        return ui;
    }
    static Canvas& MakeCanvas(Engine& e, std::string name, int order) {
        auto& object = e.activeScene().CreateObject(std::move(name));
        auto& c = object.AddComponent<Canvas>();
        c.sortingOrder = order;
        return c;
    }
    GameObject& root() { return canvas.gameObject(); }

    // A centred-anchor box at `center` (canvas units from the parent's centre) of `size`.
    static RectTransform& Box(GameObject& parent, std::string name, Vector2 center, Vector2 size,
                              bool graphic = true) {
        RectTransform& r = CreateUiObject(parent, std::move(name));
        r.SetAnchoredPosition(center);
        r.SetSizeDelta(size);
        // Pass false when the caller adds its own graphic, as the input field test does with Text,
        // so the object does not carry two.
        if (graphic)
            r.gameObject().AddComponent<Graphic>();
        return r;
    }
    // With a fixed step of 1/60 s, Step(10) advances about 0.167 s whatever the speed of the
    // machine.
    void Step(int frames = 1) { engine.StepFrames(frames, 1.0 / 60.0); }
};

// Writes every UI event it receives into a shared journal as "name.Event".
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler {
public:
    EventRecorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnPointerDown(PointerEventData&) override { Log("Down"); }
    void OnPointerUp(PointerEventData&) override { Log("Up"); }
    void OnPointerClick(PointerEventData&) override { Log("Click"); }
    void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(PointerEventData&) override { Log("Exit"); }

protected:
    void Log(const char* what) { journal_.push_back(name_ + "." + what); }

private:
    // Held by reference, so the journal must outlive the component.
    std::vector<std::string>& journal_;
    std::string name_;
};

class DragRecorder : public Component,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    DragRecorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnInitializePotentialDrag(PointerEventData&) override { Log("InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        Log("Drag");
        // Keeps the delta of the latest drag event alone; earlier ones are overwritten, not
        // summed.
        lastDelta = d.delta;
    }
    void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }
    Vector2 lastDelta;

private:
    void Log(const char* what) { journal_.push_back(name_ + "." + what); }
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace el::ui::test
