#pragma once
// Sizes the cells of a grid so that its constraint count of them fill the grid's width (X) or
// height (Y), less spacing and padding. Runs on the grid's first frame.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace el {

class GridContentFitler : public Component {
public:
    enum class ExpandSetting { X = 0, Y = 1 };

    // --- scene data
    ExpandSetting expandingSetting = ExpandSetting::X;
    int maxConstraintCount = 0;
    Ref<ui::RectTransform> layoutRect;

    void UpdateCellSize();
    // Waits half a second, then sizes the cells.
    Co<> Scale();

protected:
    void Start() override;

private:
    Ref<ui::GridLayoutGroup> _gridlayout;
};

}  // namespace el
