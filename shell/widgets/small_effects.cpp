/*
 * Runs independent components that share no state: four work from frame callbacks, turning,
 * scrolling, following and counting, while the sprite swapper changes its picture only when
 * called. References are resolved at each use, and an empty one skips the write to the view.
 */
#include "shell/widgets/small_effects.h"

#include <cfenv>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace el {

void WorldSpriteHandler::LateUpdate() {
    const ui::UiSystem* ui = ui::UiSystem::Find(engine());
    const ui::CanvasCamera* camera = ui ? ui->MainCamera() : nullptr;
    ui::RectOf(gameObject()).SetRotation(camera ? camera->rotation : 0);
}

void BackgroundScroller::Update() {
    ui::RawImage* raw = _image.get();
    if (raw == nullptr)
        return;
    float dt = static_cast<float>(time().deltaTime);
    ui::Rect uv = raw->uvRect;
    // The texture repeats, so whole turns can go: the offset stays small and exact over hours.
    uv.x = std::fmod(uv.x + _x * dt, 1.0f);
    // fmod keeps the sign, so a negative speed leaves the offset between -1 and 0.
    uv.y = std::fmod(uv.y + _y * dt, 1.0f);
    raw->uvRect = uv;
}

void FollowTransform::Start() {
    if (startOnly)
        Follow();
}

void FollowTransform::Update() {
    if (!startOnly)
        Follow();
}

void FollowTransform::Follow() {
    if (ui::RectTransform* to = target.get())
        ui::RectOf(gameObject()).SetPosition(to->position());
}

void FpsControl::Update() {
    time_ += static_cast<float>(time().deltaTime);
    ++frameCount;
    if (time_ < pollingTime)
        return;
    // lrint rounds by the thread's current mode, so nearest is set for this one call and the
    // earlier mode put back; 60 frames in 1.01 seconds give 59.4 and show 59.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    long fps = std::lrint(static_cast<float>(frameCount) / time_);
    std::fesetround(saved);
    if (ui::Text* text = FpsText.get())
        text->SetText("FPS: " + std::to_string(fps));
    // Each reading covers whole frames: carrying the time past a reading without its frames reads
    // low (59 at a steady 60).
    frameCount = 0;
    time_ = 0;
}

void SpriteSwapper::Awake() {
    Picture();
}

ui::Image* SpriteSwapper::Picture() {
    if (!m_image)
        if (auto* own = GetComponent<ui::Image>())
            m_image = own->SelfRef<ui::Image>();
    return m_image.get();
}

void SpriteSwapper::SwapSprite() {
    // The picture is picked from the state before the flip: m_swapped starts true, so the first
    // swap shows the disabled picture and leaves the flag false.
    if (ui::Image* image = Picture())
        image->SetSprite(m_swapped ? disabledSprite : enabledSprite);
    m_swapped = !m_swapped;
}

void SpriteSwapper::SetEnable(bool enable) {
    if (enable)
        Enable();
    else
        Disable();
}

void SpriteSwapper::Enable() {
    // Set ahead of the image lookup, so swapped() reports the new state even when there is no
    // image to change.
    m_swapped = true;
    if (ui::Image* image = Picture())
        image->SetSprite(enabledSprite);
}

void SpriteSwapper::Disable() {
    m_swapped = false;
    if (ui::Image* image = Picture())
        image->SetSprite(disabledSprite);
}

}  // namespace el
