/*
 * Arranges the children of a UI object in a row, a column or a grid. Each axis has two steps: a
 * calculate step that totals the sizes the group asks for, and a set step that writes anchors,
 * sizes and positions into the children. The horizontal calculate step must come first, because it
 * collects the child list that the other steps read. The vertical steps follow the horizontal
 * ones, since a grid with no fixed count derives its rows from the width the group has by then.
 * Row and column share one implementation, told apart by isVertical, and the three kinds place
 * children through SetChildAlongAxis.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/digest.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/layout_utility.h"

namespace el::ui {

// --- LayoutGroup ---------------------------------------------------------------------------------

void LayoutGroup::Awake() {
    RectOf(gameObject());
}

void LayoutGroup::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Returns the children that take part in the layout, in hierarchy order. Inactive children and
// those without a RectTransform are left out. One enabled component that asks to be ignored is
// enough to exclude a child; a disabled one has no say.
std::vector<RectTransform*> LayoutGroup::CollectRectChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : gameObject().children()) {
        if (!child->activeInHierarchy())
            continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect)
            continue;
        bool ignored = false;
        for (auto& c : child->components())
            if (c->isActiveAndEnabled())
                if (auto* ig = dynamic_cast<const ILayoutIgnorer*>(c.get()); ig && ig->ignoreLayout())
                    ignored = true;
        if (!ignored)
            out.push_back(rect);
    }
    return out;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_ = CollectRectChildren();
}

// Condenses the settings and child values that shape the layout into one number, so a change shows
// up as a different value. Children are added in order, so reordering them counts as well.
// Subclasses start from this value and add their own settings; a new setting that affects
// placement has to be added there too.
std::uint64_t LayoutGroup::Signature() const {
    Digest d;
    d.Add(padding.left).Add(padding.right).Add(padding.top).Add(padding.bottom);
    d.Add(static_cast<int>(childAlignment));
    d.Add(rectTransform().rect().size());
    for (auto& child : gameObject().children()) {
        d.Add(child.get()).Add(child->activeSelf());
        auto* rect = child->GetComponent<RectTransform>();
        // An inactive child contributes just its identity and its flag, so resizing it while
        // hidden leaves the digest alone.
        if (!rect || !child->activeSelf())
            continue;
        Vector3 s = rect->localScale();
        d.Add(rect->sizeDelta()).Add(rect->pivot()).Add(Vector2{s.x, s.y});
        if (auto* e = child->GetComponent<LayoutElement>()) {
            d.Add(e->isActiveAndEnabled()).Add(e->ignoreLayout()).Add(e->minWidth()).Add(e->minHeight());
            d.Add(e->preferredWidth())
                .Add(e->preferredHeight())
                .Add(e->flexibleWidth())
                .Add(e->flexibleHeight());
        }
    }
    return d.value();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Reads childAlignment as a cell of a 3 by 3 table stored row by row and returns 0, 0.5 or 1 along
// the axis. Value 5 gives x = 5 % 3 = 2, so 1 (right), and y = 5 / 3 = 1, so 0.5 (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance from the group's left or top edge to the content. With a width of 200, padding of 10 on
// both sides and content of 100, the surplus is 80, and centring starts at 10 + 40 = 50. The
// surplus goes negative when the content is too large, so centred content then spills over both
// ends equally.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectTransform().rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Children are anchored to the group's top-left corner; `pos` runs right along x and down along y.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) const {
    Vector2 amin = child.anchorMin(), amax = child.anchorMax();
    // With both anchors at the same point the size delta on this axis is the child's real size, no
    // longer an addition to a stretched one.
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(amin, amax);
    Vector2 p = child.anchoredPosition();
    float size = child.sizeDelta()[axis];
    // The anchored position places the pivot, so the edge position is moved by the part of the
    // size before it. For pos 10, size 40 and pivot 0.5 that gives 30 along x and -30 along y,
    // where up is positive. A child scales around its pivot, hence the factor on that part.
    p[axis] = axis == 0 ? pos + size * child.pivot()[axis] * scaleFactor
                        : -pos - size * (1 - child.pivot()[axis]) * scaleFactor;
    child.SetAnchoredPosition(p);
}

// Does the same placement but also imposes the size; the overload above leaves the child's own
// size in place.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) const {
    Vector2 amin = child.anchorMin(), amax = child.anchorMax();
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(amin, amax);
    Vector2 sd = child.sizeDelta();
    sd[axis] = size;
    child.SetSizeDelta(sd);
    Vector2 p = child.anchoredPosition();
    p[axis] = axis == 0 ? pos + size * child.pivot()[axis] * scaleFactor
                        : -pos - size * (1 - child.pivot()[axis]) * scaleFactor;
    child.SetAnchoredPosition(p);
}

// --- HorizontalOrVerticalLayoutGroup -------------------------------------------------------------

std::uint64_t HorizontalOrVerticalLayoutGroup::Signature() const {
    Digest d;
    d.Add(LayoutGroup::Signature()).Add(spacing).Add(childForceExpandWidth).Add(childForceExpandHeight);
    d.Add(childControlWidth).Add(childControlHeight).Add(childScaleWidth).Add(childScaleHeight);
    d.Add(reverseArrangement);
    return d.value();
}

// A child whose size the group does not control reports its current size as both minimum and
// preferred. forceExpand raises the flexible share to at least 1 even for such a child: its cell
// then grows while the child keeps its size and is aligned inside the cell.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;

    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the stacking direction: x for a column, y for a row. Sizes
    // are added up along the stack, but across it the largest child decides.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = axis == 0 ? child->localScale().x : child->localScale().y;
            min *= s, preferred *= s, flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, and the last one has no neighbour to be kept
    // from. Two children of 30 and 40 with spacing 5 and padding 20 in total come to 20 + 35 + 45
    // - 5 = 95. An empty group has no spacing to take back.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below minimum, which the interpolation in SetChildrenAlongAxis
    // depends on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Relies on the totals that CalcAlongAxis stored for the same axis. Across the stack each child is
// fitted on its own; along it a running position hands out the space.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform().rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    int count = static_cast<int>(rectChildren_.size());
    // Reversal changes the visiting order alone; rectChildren_ stays in hierarchy order.
    auto childAt = [&](int i) { return rectChildren_[reverseArrangement ? count - 1 - i : i]; };
    auto scaleOf = [&](const RectTransform& c) {
        return useScale ? (axis == 0 ? c.localScale().x : c.localScale().y) : 1.0f;
    };

    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform& child = *childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = scaleOf(child);
            // A flexible child fills the inner size, others stop at their preferred size, and none
            // goes below its minimum. With size 200, inner size 180, minimum 50 and preferred 120,
            // the result is 180 if flexible and 120 if not. The inner max keeps the upper bound at
            // or above the lower one, as std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                float offsetInCell = (required - child.sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block is aligned instead. GetStartOffset adds
        // the padding itself, so it is subtracted from the total here.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(
                axis, GetTotalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Says how far the children can grow from minimum to preferred. Totals of 100 and 200 in a
    // size of 150 give 0.5, so a child with 20 and 60 gets 40. Equal totals are skipped to avoid
    // dividing by zero, and a group smaller than its minimum leaves the children at their minimum,
    // running past the end.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));

    for (int i = 0; i < count; ++i) {
        RectTransform& child = *childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = scaleOf(child);
        // The flexible part counts when there is space beyond the preferred total: a surplus of 60
        // over a flexible total of 3 adds 20 per unit.
        float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - child.sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // Scale shrinks or enlarges the room a child takes, but not the gap after it.
        pos += childSize * scale + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call refreshes rectChildren_ and has to precede the totals, which would otherwise
    // be taken over the previous list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// --- GridLayoutGroup -----------------------------------------------------------------------------

std::uint64_t GridLayoutGroup::Signature() const {
    Digest d;
    d.Add(LayoutGroup::Signature()).Add(cellSize).Add(spacing).Add(static_cast<int>(startCorner));
    d.Add(static_cast<int>(startAxis)).Add(static_cast<int>(constraint)).Add(constraintCount_);
    return d.value();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren_.size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint == Constraint::FixedRowCount) {
        // Seven children in three rows need ceil(2.333 - 0.001) = 3 columns. The small subtraction
        // keeps a quotient rounded slightly above a whole number from adding a column.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        minColumns = 1;
        // With no fixed count the preferred shape is close to a square: ten children ask for four
        // columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // The last column has no gap after it, so one spacing comes off: three columns of 50 with
    // spacing 10 need 60 * 3 - 10 = 170 plus padding. The flexible size is negative, so the grid
    // asks for no share of its own.
    SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren_.size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Needs the width that the horizontal layout has already given this group; with an older
        // width the row count would be wrong.
        float width = rectTransform().rect().width;
        float step = cellSize.x + spacing.x;
        // One spacing is added to the width because the last column needs none: a width of 200
        // without padding, cells of 50 and spacing 10 give floor(210.001 / 60) = 3 columns. At
        // least one column is kept however narrow the group is, and a step of zero or less puts
        // the children in one row instead of dividing by it.
        int cellCountX = step <= 0
                             ? std::max(1, count)
                             : std::max(1, static_cast<int>(std::floor(
                                               (width - padding.horizontal() + spacing.x + 0.001f) / step)));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    // Sizes go first (the horizontal pass); positions need both and come with the vertical pass.
    if (axis == 0) {
        for (RectTransform* child : rectChildren_) {
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    int count = static_cast<int>(rectChildren_.size());
    // The clamps below use count as their upper bound, and std::clamp needs that to be no less
    // than 1.
    if (count == 0)
        return;
    Vector2 size = rectTransform().rect().size();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Rounds up in whole numbers: seven children in three columns take 7 / 3 = 2 rows plus one
        // for the remainder.
        if (count > cellCountX)
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY)
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        auto fit = [&](int a) {
            float step = cellSize[a] + spacing[a];
            // Cells that take no room fit without limit; the clamps below bring the number back to
            // what the children need.
            if (step <= 0)
                return std::numeric_limits<int>::max();
            float pad = a == 0 ? padding.horizontal() : padding.vertical();
            return std::max(1, static_cast<int>(std::floor((size[a] - pad + spacing[a] + 0.001f) / step)));
        };
        cellCountX = fit(0);
        cellCountY = fit(1);
    }

    // Splits the corner into two flags, where 1 mirrors that axis: value 3 starts at the bottom
    // right.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the cells in use, not those that would fit, so that alignment moves the visible
        // block. Two children in a group with room for five columns are centred as two columns.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};

    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // The main axis fills first: with three cells per row, child 5 lands in column 2 of
            // row 1. Mirrored over three columns, that becomes column 0.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        if (cornerX == 1)
            px = actualX - 1 - px;
        if (cornerY == 1)
            py = actualY - 1 - py;
        // Both axes are placed in this pass, with start and the steps measured from the top-left
        // corner; the y offset grows downward.
        SetChildAlongAxis(*rectChildren_[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x, 1);
        SetChildAlongAxis(*rectChildren_[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y, 1);
    }
}

}  // namespace el::ui
