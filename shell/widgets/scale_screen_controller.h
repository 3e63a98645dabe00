#pragma once
// Keeps the canvas scaler matching width on screens taller than 16:9, height on wider ones and
// halfway on exactly 16:9; checked every frame, so rotations and resizes are followed.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"

namespace el {

class ScaleScreenController : public Component {
public:
    static constexpr float WIDTH_DEFAULT = 1080;
    static constexpr float HEIGHT_DEFAULT = 1920;

    void ScaleScreen();

protected:
    void Awake() override;
    void Update() override;

private:
    float _currentWidth = 0;
    float _currentHeight = 0;
    Ref<ui::CanvasScaler> _canvasScaler;
    float _originScale = 0.5f;
};

}  // namespace el
