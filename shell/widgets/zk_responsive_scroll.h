#pragma once
// Rebuilds the pages of the paged view on its object whenever the view's rectangle changes size
// (a rotation, a resize of the window).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_types.h"

namespace el {

class ZkScrollSnapBehaviour;

class ZkResponsiveScroll : public Component {
public:
    Ref<ZkScrollSnapBehaviour> ssb;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    ui::Vector2 lastSize_;
    bool measured_ = false;
};

}  // namespace el
