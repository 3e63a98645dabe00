#pragma once
// A flip-book: shows the pictures of its sheet one after another, a tenth of a second each, over
// and over. It starts on its first frame and again whenever its object is shown again.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace el {

class UISpriteAnimSheet : public Component {
public:
    std::vector<ui::Sprite> spriteSheet;
    float frameDelay = 0.1f;
    Ref<ui::Image> image;  // the image on this object

    Co<> AnimLoading();
    bool running() const { return running_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Restart();
    Coroutine animRoutine;
    bool running_ = false;
};

}  // namespace el
