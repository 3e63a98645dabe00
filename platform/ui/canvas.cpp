/*
 * Places a canvas on the screen and converts between its world space and pixels. The scale factor
 * comes from an enabled CanvasScaler on the same object or else from the stored field, and
 * RootGeometry turns it and the screen size into a centred rectangle. Canvases register with the
 * UI system while enabled; without a UI system they fall back to a default ScreenInfo.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/ui/ui_system.h"

namespace el::ui {

void Canvas::Awake() {
    RectOf(gameObject());
}

void Canvas::OnEnable() {
    if (auto* ui = UiSystem::Find(engine()))
        ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = UiSystem::Find(engine()))
        ui->UnregisterCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* node = gameObject().parent(); node; node = node->parent())
        if (node->GetComponent<Canvas>())
            return false;
    return true;
}

// The walk goes on to the top of the tree, so the outermost canvas wins over nearer ones.
Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (GameObject* node = gameObject().parent(); node; node = node->parent())
        if (auto* c = node->GetComponent<Canvas>())
            found = c;
    return found;
}

int Canvas::effectiveSortingOrder() {
    if (isRootCanvas() || overrideSorting)
        return sortingOrder;
    return rootCanvas()->sortingOrder;
}

ScreenInfo Canvas::screen() const {
    if (auto* ui = UiSystem::Find(engine()))
        return ui->screen();
    return ScreenInfo{};
}

float Canvas::scaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScaleFactor(screen());
    return scaleFactor_;
}

RectGeometry Canvas::RootGeometry() const {
    ScreenInfo s = screen();
    float scale = scaleFactor();
    // Written as a negation so that NaN is replaced as well as zero and negative values, before
    // the divisions below.
    if (!(scale > 0))
        scale = 1;
    RectGeometry g;
    float w = s.width / scale, h = s.height / scale;
    g.rect = Rect{-w / 2, -h / 2, w, h};
    g.toParent = Affine{};
    g.toCanvas = Affine{};
    // Scaling applies first, then the shift to the screen centre. On 1080 by 1920 at scale 2 the
    // rectangle is 540 by 960, and its corner (270, 480) lands on (1080, 1920).
    g.toScreen = Affine::Translate({s.width / 2.0f, s.height / 2.0f}) * Affine::Scale({scale, scale});
    return g;
}

Vector2 Canvas::WorldToScreen(Vector2 world) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return world;
    ScreenInfo s = screen();
    float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
    // With height 1920 and size 5 the screen shows 10 units, so one unit is 192 pixels.
    float pixelsPerUnit = s.height / (2 * size);
    Vector2 seen = Affine::Rotate(-camera.rotation).Apply(world - camera.position);
    return seen * pixelsPerUnit + Vector2{s.width / 2.0f, s.height / 2.0f};
}

// Undoes WorldToScreen step by step in reverse order, so a change to one must be mirrored in the
// other.
Vector2 Canvas::ScreenToWorld(Vector2 screen) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return screen;
    ScreenInfo s = this->screen();
    float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
    float unitsPerPixel = (2 * size) / std::max(1, s.height);
    Vector2 seen = (screen - Vector2{s.width / 2.0f, s.height / 2.0f}) * unitsPerPixel;
    return Affine::Rotate(camera.rotation).Apply(seen) + camera.position;
}

float CanvasScaler::ComputeScaleFactor(const ScreenInfo& screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize: {
            // An unknown density uses the fallback. A 320 dpi screen with physicalDpi 160 scales
            // by 2.
            float dpi = screen.dpi > 0 ? screen.dpi : fallbackScreenDpi;
            return dpi / (physicalDpi > 0 ? physicalDpi : 160);
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Keeps zero out of the divisions and the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0)
        return 1;
    float sx = screen.width / referenceResolution.x;
    float sy = screen.height / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps 0.5 fair: a screen twice as wide and half as high scales by 1.
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(sx), logH = std::log2(sy);
    return std::pow(2.0f, Lerp(logW, logH, t));
}

}  // namespace el::ui
