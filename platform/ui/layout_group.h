/*
 * Declares the group base class, which stores minimum, preferred and flexible totals for each
 * axis, and the row, column and grid groups built on it. A group is both a layout element and a
 * layout controller: it reports its totals to whatever lies above it and places the children below
 * it, so groups can nest. The size getters return the stored totals and compute nothing, so they
 * are only as fresh as the last calculation. The pass runs calculate and set for widths before
 * calculate and set for heights, so a height may depend on a width already set.
 */
#pragma once
// Layout groups place their active children (those not ignoring layout) inside their rectangle,
// minus padding. Children are anchored to the group's top-left corner while a group drives them.
// Settings are plain fields: the layout pass notices changes by itself.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/layout_interfaces.h"
#include "platform/ui/rect_transform.h"

namespace el::ui {

// Stays abstract, because the two SetLayout steps are left to the subclasses. There is no override
// of CalculateLayoutInputVertical here either, so a subclass that does not supply one inherits the
// empty default and its height totals are not refreshed.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    RectTransform& rectTransform() const { return RectOf(gameObject()); }
    // The children the group lays out, in sibling order.
    std::vector<RectTransform*> CollectRectChildren() const;
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    // A digest of everything the group's result depends on; the layout pass compares it each frame.
    virtual std::uint64_t Signature() const;
    std::uint64_t lastSignature = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The totals are private, so a subclass has to report its sizes through this call. The axis is
    // 0 for width and 1 for height; the total getters below index two-element arrays with it
    // unchecked, so no other value is valid.
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1) const;
    // Here scaleFactor has no default, which keeps the two overloads apart: a call with four
    // arguments picks the one above. SetChildAlongAxis(child, 0, 10, 50) therefore means scale 50
    // at position 10, not size 50; to set a size, pass all five arguments.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) const;

    // Plain pointers that the group does not own. An entry dangles once its child is destroyed, so
    // the list must be collected again after the children change.
    std::vector<RectTransform*> rectChildren_;

private:
    // Index 0 is width and 1 is height. The starting 0 counts as an answer, unlike the -1 that
    // ILayoutElement returns by default, so a group not yet calculated reports size 0 rather than
    // no opinion.
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    // The settings above are plain fields with no setter that could mark the layout, so a change
    // shows only through this digest. A new setting that affects placement has to be included in
    // it.
    std::uint64_t Signature() const override;

protected:
    // The axis selects the dimension being handled and isVertical the direction of stacking. They
    // are separate because a group handles both dimensions: in a column, axis 1 runs along the
    // stack and axis 0 across it.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Derives from LayoutGroup directly, so its spacing is a Vector2 with a gap per axis, not the
// single float of the row and column groups.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // Never below 1: a count of 0 would leave no column (or row) to put a cell in.
    int constraintCount() const { return constraintCount_; }
    // Clamps instead of refusing: 0 and -3 both store 1, while 4 stays 4. The field is private so
    // that outside code cannot bypass this.
    void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    std::uint64_t Signature() const override;

private:
    void SetCellsAlongAxis(int axis);
    int constraintCount_ = 2;
};

}  // namespace el::ui
