#pragma once
// A list of any number of rows of which only the visible ones (and a margin) exist as objects: cells
// scrolled out are kept aside and handed back to the data source to show another row. It sits on
// the object of a ScrollRect, sizes its content to every row and places the cells inside it.
//
// Scroll positions are content offsets from the start (the top of a vertical list, the left of a
// horizontal one), in canvas units: 0 shows the first row at the start of the view, ScrollSize()
// the last row at its end. A looping list lays out three or more copies of its rows and keeps the view
// on the middle one, so its positions lie around where that copy starts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/ease.h"
#include "platform/kit/list_metrics.h"
#include "platform/kit/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace el {

class RecyclingListView;

// Base of a row's cell. The list tells it which row it shows; the data source fills it.
class RecyclingCell : public Component {
public:
    // Cells are recycled only for requests with the same identifier (one per kind of row).
    std::string cellIdentifier;

    int dataIndex() const { return dataIndex_; }
    // Position among the laid-out cells (with looping, a row has one per copy).
    int cellIndex() const { return cellIndex_; }
    bool shown() const { return shown_; }

    // Called by RefreshActiveCellViews: re-read whatever the cell shows.
    virtual void RefreshCellView() {}

    ui::RectTransform& rectTransform() { return ui::RectOf(gameObject()); }

private:
    friend class RecyclingListView;
    int dataIndex_ = -1;
    int cellIndex_ = -1;
    bool shown_ = false;
};

class RecyclingListDataSource {
public:
    virtual ~RecyclingListDataSource() = default;
    virtual int GetNumberOfCells(RecyclingListView& list) = 0;
    // Length of a row along the scroll axis.
    virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
    // A cell filled for the row, taken from RecyclingListView::GetCellView.
    virtual RecyclingCell& GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

enum class ScrollDirection { Vertical, Horizontal };
// Which edge of a row a scroll position is asked for: the near one (the row starts at the view's
// start) or the far one (the row ends there).
enum class CellPosition { Before, After };
// Which copy of a row a looping list jumps to: the nearest, the nearest towards the start (smaller
// positions) or towards the end.
enum class LoopJumpDirection { Closest, Up, Down };

class RecyclingListView : public Component {
public:
    // --- settings (a Reload applies changes)
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    float spacing = 0;
    float paddingBefore = 0;  // top or left
    float paddingAfter = 0;   // bottom or right
    // Cells kept beyond each end of the view, so a row is filled before it scrolls in.
    int extraCells = 1;

    void SetDataSource(RecyclingListDataSource* source);
    RecyclingListDataSource* dataSource() const;
    ui::ScrollRect* scrollRect() const;
    bool loop() const { return loop_; }
    // Switches looping and reloads, keeping the first shown row at the start of the view.
    void SetLoop(bool loop);

    // --- cells
    // A recycled cell of type T with this identifier, reactivated, or a new one that `make` builds
    // under the content (make: GameObject& content -> T&).
    template <class T, class Make>
    T& GetCellView(std::string_view identifier, Make&& make) {
        auto fits = [](RecyclingCell& c) { return dynamic_cast<T*>(&c) != nullptr; };
        if (RecyclingCell* reused = TakeRecycled(identifier, fits))
            return static_cast<T&>(*reused);
        T& made = make(ContentObject());
        AdoptNew(made, identifier);
        return made;
    }

    // Asks the data source for the rows again and shows them from `scrollPositionFactor` (0: the
    // start, 1: the end).
    void ReloadData(float scrollPositionFactor = 0);
    // RefreshCellView on every shown cell.
    void RefreshActiveCellViews();
    // Recycles every cell; the list shows nothing until the next reload.
    void ClearAll();

    // --- reading and moving
    int NumberOfCells() const { return metrics_.rowCount(); }
    double ScrollPosition() const;
    // Clamped to [0, ScrollSize()]; a looping list takes any position and moves it to the middle copy.
    void SetScrollPosition(double position);
    // How far the content can move: its length minus the view's.
    double ScrollSize() const;
    double ViewSize() const;
    double NormalizedScrollPosition() const;
    // The first and last rows with a part inside the view (-1 when there are none).
    int StartDataIndex() const;
    int EndDataIndex() const;
    int StartCellViewIndex() const;
    int EndCellViewIndex() const;
    // The shown cell of a row (in view first), or nullptr.
    RecyclingCell* GetCellViewAtDataIndex(int dataIndex) const;
    std::vector<RecyclingCell*> ActiveCellViews() const;
    int ActiveCellCount() const;
    // Cells that exist, shown or kept for reuse.
    int TotalCellCount() const;
    int GetCellViewIndexAtPosition(double position) const;
    // The scroll position that puts a row's near (or far) edge at the start of the view; with
    // looping, the middle copy's.
    double GetScrollPositionForDataIndex(int dataIndex, CellPosition position = CellPosition::Before) const;
    double GetScrollPositionForCellViewIndex(int cellIndex,
                                             CellPosition position = CellPosition::Before) const;
    // The nearest scroll position at which the whole row is in view.
    double ScrollPositionToReveal(int dataIndex) const;

    // Moves so that the point `cellOffset` along the row (0 near edge, 0.5 centre, 1 far edge; with
    // useSpacing the spacing around it counts as part of it) lies `scrollerOffset` along the view.
    // With a duration the move is eased, otherwise immediate; `jumpComplete` runs once it has landed
    // (a later jump replaces a running one, whose completion then never runs).
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                         bool useSpacing = true, EaseCurve ease = Ease::Linear, double duration = 0,
                         std::function<void()> jumpComplete = {},
                         LoopJumpDirection loopJumpDirection = LoopJumpDirection::Closest);
    // The position JumpToDataIndex would move to.
    double JumpTarget(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                      LoopJumpDirection loopJumpDirection) const;
    bool IsTweening() const { return jump_.IsActive(); }

    ui::Vector2 Velocity() const;
    void SetVelocity(ui::Vector2 velocity);
    bool IsDragging() const;

    // --- snapping: when a fling slows below the threshold, the row at `snapWatchOffset` along the
    // view is jumped to (`snapJumpToOffset` along the view, `snapCellCenterOffset` along the row).
    bool snapping = false;
    float snapVelocityThreshold = 100;
    float snapWatchOffset = 0.5f;
    float snapJumpToOffset = 0.5f;
    float snapCellCenterOffset = 0.5f;
    bool snapUseCellSpacing = true;
    EaseCurve snapEase = Ease::OutQuad;
    double snapDuration = 0.1;

    // --- events
    Event<RecyclingListView&, double> scrolled;
    Event<RecyclingListView&, RecyclingCell&, bool> cellVisibilityChanged;
    Event<RecyclingListView&, int /*cellIndex*/, int /*dataIndex*/, RecyclingCell*> scrollerSnapped;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Shown {
        int cellIndex;
        Ref<RecyclingCell> cell;
    };
    bool Vertical() const { return scrollDirection == ScrollDirection::Vertical; }
    ui::RectTransform* Content() const;
    GameObject& ContentObject();
    RecyclingCell* TakeRecycled(std::string_view identifier, const std::function<bool(RecyclingCell&)>& fits);
    void AdoptNew(RecyclingCell& cell, std::string_view identifier);
    bool Prepare();
    double RawPosition() const;
    void SetRawPosition(double position);
    double WrapForLoop(double position) const;
    void ApplyContentSize();
    void PlaceCell(RecyclingCell& cell, int cellIndex);
    void Recycle(RecyclingCell& cell);
    void RefreshVisible(bool force = false);
    void Snap();

    Ref<ui::ScrollRect> scroll_;
    RecyclingListDataSource* source_ = nullptr;
    std::weak_ptr<Component> sourceOwner_;
    bool sourceIsComponent_ = false;
    bool loop_ = false;
    ListMetrics metrics_;
    std::vector<Shown> shown_;  // ordered by cell index
    std::vector<Ref<RecyclingCell>> recycled_;
    std::vector<Ref<RecyclingCell>> all_;
    Tween jump_;
    double lastPosition_ = -1e300;
    bool snapped_ = true;
    bool subscribed_ = false;
    bool warnedNoScroll_ = false;
};

}  // namespace el
