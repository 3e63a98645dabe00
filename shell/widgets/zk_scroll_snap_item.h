#pragma once
// A page of a paged scroll view that drives its animator by its distance from the view: the float
// parameter is 1 with the page in place and falls linearly to 0 one page away; farther away it
// keeps its last value.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_types.h"

namespace el {

struct ZkScrollSnapItemSettings {
    float Position = 0;    // the content position along the axis that shows this page
    float Difference = 0;  // the distance between neighbouring pages
    bool IsHorisontal = true;
};

class ZkScrollSnapItem : public Component {
public:
    // --- scene data
    bool hasAnimations = true;
    std::string animatorParam = "State";

    float ItemAnchoredPosition() const { return _anchoredPosition; }
    float difference() const { return _difference; }

    void Setup(const ZkScrollSnapItemSettings& settings);
    void SetSelected();
    // `position` is the content position of the view.
    void OnScrollHandler(ui::Vector2 position);

protected:
    void Awake() override;

private:
    Ref<ui::Animator> _animator;
    float _anchoredPosition = 0;
    float _difference = 0;
    bool _horizontal = true;
};

}  // namespace el
