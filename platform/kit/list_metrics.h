#pragma once
// Where the rows of a recycling list lie along its scroll axis. Positions are doubles: 165,741 rows of
// 86 units reach 14 million units, where a float no longer holds fractions. Rows may differ in size;
// a prefix sum gives each row's start and a binary search the row at a position. A looping list is laid
// out as several copies of its rows (three or more), so that the view can always be moved back into the
// middle copy.
#include <functional>
#include <utility>
#include <vector>

namespace el {

class ListMetrics {
public:
    static constexpr int kMinLoopCopies = 3;

    // `size(row)` is asked once per row. loopCopies 0 or 1: no looping; otherwise at least three.
    void Build(int rows, const std::function<double(int)>& size, double spacing, double paddingBefore,
               double paddingAfter, int loopCopies = 0);
    void Clear() { *this = ListMetrics{}; }

    int rowCount() const { return rows_; }
    // Laid-out cells: the rows, or every copy of them when looping.
    int cellCount() const { return rows_ * copies_; }
    bool looping() const { return copies_ > 1; }
    int copies() const { return copies_; }
    // The copy a looping list keeps its view on.
    int middleCopy() const { return copies_ / 2; }
    double spacing() const { return spacing_; }
    double paddingBefore() const { return paddingBefore_; }
    double paddingAfter() const { return paddingAfter_; }

    // Paddings, every cell and the spacing between cells.
    double ContentSize() const;
    // One copy of the rows with the spacing after each: the distance between a row and its next copy.
    double LoopPeriod() const { return period_; }

    int DataIndex(int cell) const { return rows_ > 0 ? cell % rows_ : -1; }
    double CellStart(int cell) const;
    double CellEnd(int cell) const { return CellStart(cell) + CellSize(cell); }
    double CellSize(int cell) const;
    // The cell whose span (with the spacing after it) holds `position`, clamped to the cells.
    int CellAt(double position) const;
    // First and last cell overlapping [position, position + length), or (-1, -1) when there are no cells.
    std::pair<int, int> CellsIn(double position, double length) const;

private:
    int rows_ = 0;
    int copies_ = 1;
    double spacing_ = 0;
    double paddingBefore_ = 0;
    double paddingAfter_ = 0;
    double period_ = 0;
    std::vector<double> starts_;  // starts_[i]: row i's start within one copy, from 0; one extra entry
};

}  // namespace el
