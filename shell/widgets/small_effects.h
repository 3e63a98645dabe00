#pragma once
// Small components the scene data attaches to objects: camera facing, a scrolling tiled
// background, following another object, a frame counter and a two-state button picture.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace el {

// Faces the way the main camera faces: turned as the camera is turned about its view axis, upright
// when there is no camera (overlay canvases only).
class WorldSpriteHandler : public Component {
protected:
    void LateUpdate() override;
};

// Moves the texture rectangle of a tiled raw image by (_x, _y) texture sizes a second.
class BackgroundScroller : public Component {
public:
    Ref<ui::RawImage> _image;
    float _x = 0.01f;
    float _y = 0.01f;

protected:
    void Update() override;
};

// Keeps its object at the target's position: once on its first frame, or every frame.
class FollowTransform : public Component {
public:
    Ref<ui::RectTransform> target;
    bool startOnly = false;

protected:
    void Start() override;
    void Update() override;

private:
    void Follow();
};

// "FPS: " and the frames per second, renewed every pollingTime seconds of game time.
class FpsControl : public Component {
public:
    Ref<ui::Text> FpsText;
    float pollingTime = 1;

protected:
    void Update() override;

private:
    float time_ = 0;
    int frameCount = 0;
};

// A two-state picture for a button: the enabled picture while on, the disabled one while off.
class SpriteSwapper : public Component {
public:
    ui::Sprite enabledSprite;
    ui::Sprite disabledSprite;

    bool swapped() const { return m_swapped; }
    void SwapSprite();
    void SetEnable(bool enable);
    void Enable();
    void Disable();

protected:
    void Awake() override;

private:
    ui::Image* Picture();
    bool m_swapped = true;
    Ref<ui::Image> m_image;
};

}  // namespace el
