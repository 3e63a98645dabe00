/*
 * Build turns the row sizes into a table of start offsets for one copy of the rows, and the
 * queries are arithmetic or a binary search on that table. Cell indices run on through the copies,
 * so cell / rows_ is the copy and cell % rows_ the row. The size callback is not kept, so a
 * changed row size needs another Build.
 */
#include "platform/kit/list_metrics.h"

#include <algorithm>
#include <cmath>

namespace el {

void ListMetrics::Build(int rows, const std::function<double(int)>& size, double spacing,
                        double paddingBefore, double paddingAfter, int loopCopies) {
    rows_ = std::max(rows, 0);
    copies_ = rows_ > 0 && loopCopies > 1 ? std::max(loopCopies, kMinLoopCopies) : 1;
    spacing_ = std::max(0.0, spacing);
    paddingBefore_ = std::max(0.0, paddingBefore);
    paddingAfter_ = std::max(0.0, paddingAfter);
    // The extra entry lets CellSize subtract neighbouring starts for the last row too.
    starts_.assign(static_cast<std::size_t>(rows_) + 1, 0.0);
    double at = 0;
    for (int i = 0; i < rows_; ++i) {
        starts_[i] = at;
        double s = size ? size(i) : 0;
        // A negative size would make the starts run backwards, and the binary search in CellAt
        // needs them ascending.
        if (!std::isfinite(s) || s < 0)
            s = 0;
        at += s + spacing_;
    }
    starts_[rows_] = at;
    period_ = at;
}

double ListMetrics::ContentSize() const {
    if (rows_ == 0)
        return paddingBefore_ + paddingAfter_;
    // The period includes spacing after the last row, which is taken off here: three rows of 100
    // with spacing 10 have a period of 330 but fill 320.
    return paddingBefore_ + period_ * copies_ - spacing_ + paddingAfter_;
}

double ListMetrics::CellStart(int cell) const {
    if (rows_ == 0)
        return paddingBefore_;
    cell = std::clamp(cell, 0, cellCount() - 1);
    int copy = cell / rows_;
    return paddingBefore_ + copy * period_ + starts_[cell % rows_];
}

double ListMetrics::CellSize(int cell) const {
    if (rows_ == 0)
        return 0;
    int row = std::clamp(cell, 0, cellCount() - 1) % rows_;
    return starts_[row + 1] - starts_[row] - spacing_;
}

int ListMetrics::CellAt(double position) const {
    if (rows_ == 0)
        return -1;
    double local = position - paddingBefore_;
    int copy = 0;
    if (copies_ > 1 && period_ > 0) {
        copy = static_cast<int>(std::floor(local / period_));
        copy = std::clamp(copy, 0, copies_ - 1);
        local -= copy * period_;
    }
    // Last row whose start is at or before the position.
    auto it = std::upper_bound(starts_.begin(), starts_.end() - 1, local);
    // With starts 0, 110 and 220, position 105 finds 110 as the first later start, and one step
    // back is row 0.
    int row = static_cast<int>(it - starts_.begin()) - 1;
    row = std::clamp(row, 0, rows_ - 1);
    return copy * rows_ + row;
}

std::pair<int, int> ListMetrics::CellsIn(double position, double length) const {
    if (rows_ == 0)
        return {-1, -1};
    int first = CellAt(position);
    // A cell whose span ends exactly at the position is not shown: step past it (and its spacing).
    if (CellEnd(first) <= position && first + 1 < cellCount())
        ++first;
    double end = position + std::max(0.0, length);
    // The end is exclusive, so the search uses the next double below it: with those starts, a
    // range ending at 220 does not include row 2.
    int last = CellAt(std::nextafter(end, -1e300));
    last = std::max(last, first);
    return {first, last};
}

}  // namespace el
