#pragma once
// The root of a UI tree. A root canvas covers the screen: its rectangle is the screen size divided
// by the scale factor, centred on the screen. Root canvases draw in sorting order (higher on top);
// a nested canvas with overrideSorting draws and takes hits as if it were a root at its own order.
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace el::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The orthographic camera of a camera-space canvas: world units are centred on `position` and the
// screen is 2 * orthographicSize units high. It looks into the screen, turned by `rotation` about
// that view axis; the canvas itself always faces it, while world points turn the other way on screen.
struct CanvasCamera {
    Vector2 position{};
    float orthographicSize = 5;
    float rotation = 0;  // degrees, counter-clockwise
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasCamera camera;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Sorting order in force: a nested canvas without overrideSorting uses its root's.
    int effectiveSortingOrder();
    // Pixels per canvas unit: from a CanvasScaler on the same object, else the field below.
    float scaleFactor() const;
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    ScreenInfo screen() const;

    // The geometry of a root canvas (a nested canvas is placed like any rectangle).
    RectGeometry RootGeometry() const;

    // World space of this canvas: screen pixels for an overlay, camera units otherwise.
    Vector2 WorldToScreen(Vector2 world) const;
    Vector2 ScreenToWorld(Vector2 screen) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 matches width, 1 matches height, logarithmic in between
    float referencePixelsPerUnit = 100;
    float physicalDpi = 160;  // ConstantPhysicalSize: canvas units per inch
    float fallbackScreenDpi = 96;

    float ComputeScaleFactor(const ScreenInfo& screen) const;
};

}  // namespace el::ui
