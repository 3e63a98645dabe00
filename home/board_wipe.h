#pragma once
// The board wipe behind the clean button: a fill sweeps over the board from one edge, the board's
// tiles are removed under the full fill, and the fill leaves towards the far edge. A press while a
// wipe runs only plays the button sound. Owned elements are never touched: only tiles go, and a
// drop still being resolved when the board clears keeps its result.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace el {

class GameController;

class ViewBoardClear : public Component {
public:
    // --- scene data
    Ref<GameController> gameController;
    Ref<ui::Image> _fillImage;  // filled horizontally
    float _duration = 0.5f;
    float _delay = 0.25f;
    bool _fromLeft = true;

    bool isClearing() const { return _isClearing; }

    // The clean button.
    virtual void Clear();
    virtual void BoardClear();

private:
    void Sweep(float amount, float delay, bool leaving);

    bool _isClearing = false;
};

}  // namespace el
