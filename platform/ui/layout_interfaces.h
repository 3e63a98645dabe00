#pragma once
// The contracts of the layout pass. Elements report minimum, preferred and flexible sizes (a
// negative value means "no opinion"); controllers set rectangles, widths first, then heights.
namespace el::ui {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Where several elements on one object answer, the highest priority with an opinion wins.
    virtual int layoutPriority() const { return 0; }
};

struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Controllers that place their children.
struct ILayoutGroup : ILayoutController {};
// Controllers that size their own rectangle.
struct ILayoutSelfController : ILayoutController {};

// A child that its parent's layout group leaves alone.
struct ILayoutIgnorer {
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace el::ui
