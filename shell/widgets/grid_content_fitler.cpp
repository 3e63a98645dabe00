#include "shell/widgets/grid_content_fitler.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace el {

void GridContentFitler::Start() {
    UpdateCellSize();
}

Co<> GridContentFitler::Scale() {
    co_await WaitSeconds{0.5};
    UpdateCellSize();
}

void GridContentFitler::UpdateCellSize() {
    if (!_gridlayout) {
        if (auto* grid = GetComponent<ui::GridLayoutGroup>())
            _gridlayout = grid->SelfRef<ui::GridLayoutGroup>();
    }
    ui::GridLayoutGroup* grid = _gridlayout.get();
    if (grid == nullptr) {
        Log::Warning("Grid fitter has no grid layout group: " + gameObject().Path());
        return;
    }
    int n = grid->constraintCount();
    if (n < 1) {
        // A grid without columns would divide by zero; one column is the nearest sound layout.
        Log::Warning("Grid constraint count below one, one cell used: " + std::to_string(n));
        n = 1;
    }
    maxConstraintCount = n;
    layoutRect = ui::RectOf(gameObject()).SelfRef<ui::RectTransform>();
    ui::Rect r = layoutRect->rect();
    ui::Vector2 cell = grid->cellSize;
    const ui::RectOffset& pad = grid->padding;
    if (expandingSetting == ExpandSetting::X)
        cell.x =
            (r.width - grid->spacing.x * static_cast<float>(n - 1) - static_cast<float>(pad.horizontal())) /
            static_cast<float>(n);
    else
        // Top and bottom padding count too, or the cells would overflow the grid by them.
        cell.y =
            (r.height - grid->spacing.y * static_cast<float>(n - 1) - static_cast<float>(pad.vertical())) /
            static_cast<float>(n);
    cell.x = std::max(cell.x, 0.0f);
    cell.y = std::max(cell.y, 0.0f);
    grid->cellSize = cell;
}

}  // namespace el
