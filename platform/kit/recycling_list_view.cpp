/*
 * Shows a long list with cells for just the rows in view and a margin. ReloadData asks the data
 * source for the rows and their sizes, builds metrics_ and sets the position; after that
 * RefreshVisible follows the position, recycling cells that left and asking the source for those
 * that came in. The position lives in the content rectangle, so drags, jumps and SetScrollPosition
 * share one value. A looping list lays its rows out several times and is shifted by whole periods
 * back to the middle copy. LateUpdate does that shift, catches remaining movement and starts
 * snapping.
 */
#include "platform/kit/recycling_list_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"

namespace el {

// --- data source and scroll view -------------------------------------------------------------

void RecyclingListView::SetDataSource(RecyclingListDataSource* source) {
    source_ = source;
    sourceOwner_.reset();
    sourceIsComponent_ = false;
    // A component can be destroyed while the list still points at it, so a weak reference is kept
    // for dataSource() to test. Any other source is held as a bare pointer and must outlive its
    // use here. Setting a source loads nothing; that takes ReloadData.
    if (auto* component = dynamic_cast<Component*>(source)) {
        sourceOwner_ = component->weak_from_this();
        sourceIsComponent_ = true;
    }
}

RecyclingListDataSource* RecyclingListView::dataSource() const {
    if (sourceIsComponent_ && sourceOwner_.expired())
        return nullptr;  // the component that served the rows was destroyed
    return source_;
}

ui::ScrollRect* RecyclingListView::scrollRect() const {
    if (auto* s = scroll_.get())
        return s;
    return GetComponent<ui::ScrollRect>();
}

ui::RectTransform* RecyclingListView::Content() const {
    auto* s = scrollRect();
    return s ? s->content.get() : nullptr;
}

// Without a scroll view the list's own object is returned, so callers still get a parent for their
// cells.
GameObject& RecyclingListView::ContentObject() {
    Prepare();
    if (auto* c = Content())
        return c->gameObject();
    return gameObject();
}

void RecyclingListView::Awake() {
    Prepare();
}

// Finds the scroll view, gives it a content rectangle when it has none, and lays the content along
// the list's axis.
bool RecyclingListView::Prepare() {
    ui::ScrollRect* s = scrollRect();
    if (!s) {
        if (!warnedNoScroll_)
            Log::Error("Recycling list without a scroll view: " + gameObject().Path());
        warnedNoScroll_ = true;
        return false;
    }
    if (!scroll_)
        scroll_ = s->SelfRef<ui::ScrollRect>();
    if (!s->content) {
        auto& content = ui::CreateUiObject(s->viewRect().gameObject(), "Content");
        s->content = content.SelfRef<ui::RectTransform>();
    }
    s->vertical = Vertical();
    s->horizontal = !Vertical();
    ui::RectTransform& content = *s->content;
    // The content hangs from the start edge, with its pivot there too, so its anchored position
    // along the axis is the scroll distance. RawPosition and PlaceCell rely on this.
    if (Vertical()) {
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
    } else {
        content.SetAnchors({0, 0}, {0, 1});
        content.SetPivot({0, 0.5f});
    }
    // Prepare runs again with each ContentObject call, so the flag keeps the handler from being
    // added more than once.
    if (!subscribed_) {
        subscribed_ = true;
        s->onValueChanged.Add(shared_from_this(), [this](ui::Vector2) { RefreshVisible(); });
    }
    return true;
}

// --- cells -----------------------------------------------------------------------------------

RecyclingCell* RecyclingListView::TakeRecycled(std::string_view identifier,
                                               const std::function<bool(RecyclingCell&)>& fits) {
    // Going from the end tries the most recently recycled cell first and lets an erase leave the
    // positions still to be visited unchanged. Destroyed cells are dropped on the way; cells that
    // do not match stay for a later request.
    for (std::size_t n = recycled_.size(); n-- > 0;) {
        RecyclingCell* cell = recycled_[n].get();
        if (!cell || cell->destroyRequested()) {
            recycled_.erase(recycled_.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
        if (cell->cellIdentifier != identifier || !fits(*cell))
            continue;
        recycled_.erase(recycled_.begin() + static_cast<std::ptrdiff_t>(n));
        cell->gameObject().SetActive(true);
        return cell;
    }
    return nullptr;
}

// Registers a newly made cell: the identifier is what TakeRecycled later matches, and all_ is what
// TotalCellCount counts. Row and position come later, from RefreshVisible.
void RecyclingListView::AdoptNew(RecyclingCell& cell, std::string_view identifier) {
    cell.cellIdentifier = std::string(identifier);
    GameObject& content = ContentObject();
    if (cell.gameObject().parent() != &content)
        cell.gameObject().SetParent(&content);
    all_.push_back(cell.SelfRef<RecyclingCell>());
}

void RecyclingListView::Recycle(RecyclingCell& cell) {
    // Remembered because the event is raised last, when the cell is already inactive, back in
    // recycled_ and without indices. A handler that reads the cell's row then finds -1.
    bool wasShown = cell.shown_;
    cell.shown_ = false;
    cell.dataIndex_ = -1;
    cell.cellIndex_ = -1;
    // A colour fade started for the old row must not finish on the next one.
    KillTweensInTree(cell.gameObject());
    cell.gameObject().SetActive(false);
    recycled_.push_back(cell.SelfRef<RecyclingCell>());
    if (wasShown)
        cellVisibilityChanged.Invoke(*this, cell, false);
}

void RecyclingListView::PlaceCell(RecyclingCell& cell, int cellIndex) {
    ui::RectTransform& rect = cell.rectTransform();
    // The arithmetic stays in double and is narrowed only here. Along the axis the cell gets its
    // size from the metrics; across it the anchors stretch it with the content, hence the 0. As y
    // points up, a cell 200 units down the list sits at -200.
    float start = static_cast<float>(metrics_.CellStart(cellIndex));
    float size = static_cast<float>(metrics_.CellSize(cellIndex));
    if (Vertical()) {
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({0, size});
        rect.SetAnchoredPosition({0, -start});
    } else {
        rect.SetAnchors({0, 0}, {0, 1});
        rect.SetPivot({0, 0.5f});
        rect.SetSizeDelta({size, 0});
        rect.SetAnchoredPosition({start, 0});
    }
}

int RecyclingListView::ActiveCellCount() const {
    int n = 0;
    for (auto& s : shown_)
        if (s.cell)
            ++n;
    return n;
}

int RecyclingListView::TotalCellCount() const {
    int n = 0;
    // all_ is never pruned here, so destroyed cells have to be left out of the count.
    for (auto& c : all_)
        if (c && !c->destroyRequested())
            ++n;
    return n;
}

std::vector<RecyclingCell*> RecyclingListView::ActiveCellViews() const {
    std::vector<RecyclingCell*> out;
    for (auto& s : shown_)
        if (auto* c = s.cell.get())
            out.push_back(c);
    return out;
}

// Shows exactly the cells of the view and its margin: cells that left are recycled, cells that came
// in are asked from the data source.
void RecyclingListView::RefreshVisible(bool force) {
    double position = RawPosition();
    // This runs on scroll events and in each LateUpdate, so an unmoved list stops here. ReloadData
    // passes force because the rows can change while the position stays the same.
    if (!force && position == lastPosition_)
        return;
    lastPosition_ = position;
    RecyclingListDataSource* source = dataSource();
    if (!source || metrics_.cellCount() == 0) {
        for (auto& s : shown_)
            if (auto* c = s.cell.get())
                Recycle(*c);
        shown_.clear();
        return;
    }
    auto [first, last] = metrics_.CellsIn(position, ViewSize());
    // With cells 10 to 14 in view and extraCells at 2, cells 8 to 16 are kept. A negative margin
    // counts as 0.
    first = std::max(0, first - std::max(0, extraCells));
    last = std::min(metrics_.cellCount() - 1, last + std::max(0, extraCells));

    std::vector<Shown> kept;
    kept.reserve(static_cast<std::size_t>(last - first + 1));
    // Cells that left are recycled before new ones are asked for, so the source can reuse them
    // through TakeRecycled in this same pass.
    for (auto& s : shown_) {
        RecyclingCell* c = s.cell.get();
        if (!c)
            continue;
        if (s.cellIndex < first || s.cellIndex > last)
            Recycle(*c);
        else
            kept.push_back(s);
    }
    std::vector<Shown> next;
    next.reserve(static_cast<std::size_t>(last - first + 1));
    // k moves through kept in step with index: with 4 to 8 wanted and 5 to 7 kept, 4 is asked for,
    // 5 to 7 are taken over and 8 is asked for. This needs kept in ascending order, which holds
    // because shown_ is built by this loop.
    std::size_t k = 0;
    for (int index = first; index <= last; ++index) {
        if (k < kept.size() && kept[k].cellIndex == index) {
            next.push_back(kept[k++]);
            continue;
        }
        int row = metrics_.DataIndex(index);
        RecyclingCell& cell = source->GetCellView(*this, row, index);
        GameObject& content = ContentObject();
        if (cell.gameObject().parent() != &content)
            cell.gameObject().SetParent(&content);
        if (!cell.gameObject().activeSelf())
            cell.gameObject().SetActive(true);
        cell.dataIndex_ = row;
        cell.cellIndex_ = index;
        PlaceCell(cell, index);
        next.push_back({index, cell.SelfRef<RecyclingCell>()});
        // Recycle clears the flag, so the event comes once for each time a cell appears.
        if (!cell.shown_) {
            cell.shown_ = true;
            cellVisibilityChanged.Invoke(*this, cell, true);
        }
    }
    // The new list is in place before scrolled is raised, so its handlers see the current cells.
    // Handlers of cellVisibilityChanged above still run against the previous shown_.
    shown_ = std::move(next);
    scrolled.Invoke(*this, position);
}

void RecyclingListView::ApplyContentSize() {
    ui::RectTransform* content = Content();
    if (!content)
        return;
    float size = static_cast<float>(metrics_.ContentSize());
    if (Vertical())
        content->SetSizeDelta({0, size});
    else
        content->SetSizeDelta({size, 0});
}

void RecyclingListView::ReloadData(float scrollPositionFactor) {
    // A jump still running would go on writing positions worked out for the old rows.
    jump_.Kill();
    if (!Prepare())
        return;
    // All cells go back first; otherwise RefreshVisible would keep those whose index is still in
    // range, with the old row's data and size.
    for (auto& s : shown_)
        if (auto* c = s.cell.get())
            Recycle(*c);
    shown_.clear();
    RecyclingListDataSource* source = dataSource();
    int rows = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
    // The first build has no copies and serves to learn the period, from which a loop's number of
    // copies follows. Without a source rows is 0, so the callback that uses source is not called.
    metrics_.Build(
        rows, [&](int row) { return static_cast<double>(source->GetCellViewSize(*this, row)); }, spacing,
        paddingBefore, paddingAfter, 0);
    if (loop_ && rows > 0 && metrics_.LoopPeriod() > 0) {
        // Enough copies that the view, kept within half a copy of the middle one, never runs out.
        int copies = 2 * static_cast<int>(std::ceil(ViewSize() / metrics_.LoopPeriod())) + 3;
        // A view of 1000 over a period of 300 gives 2 * 4 + 3 = 11 copies with copy 5 in the
        // middle. The odd number leaves as many copies before the middle one as after it. The
        // source is asked for all sizes a second time here.
        metrics_.Build(
            rows, [&](int row) { return static_cast<double>(source->GetCellViewSize(*this, row)); }, spacing,
            paddingBefore, paddingAfter, copies | 1);
    }
    ApplyContentSize();
    if (auto* s = scrollRect())
        s->StopMovement();
    double factor = std::clamp(static_cast<double>(scrollPositionFactor), 0.0, 1.0);
    // In a loop the factor covers one period from the middle copy's first row, so 0 and 1 show the
    // same view once wrapped; otherwise it covers the scrollable range.
    double position = metrics_.looping() ? GetScrollPositionForDataIndex(0) + factor * metrics_.LoopPeriod()
                                         : factor * ScrollSize();
    SetRawPosition(metrics_.looping() ? WrapForLoop(position) : position);
    // Keeps a fresh load from snapping; a drag or fast movement clears the flag in LateUpdate.
    snapped_ = true;
    RefreshVisible(true);
}

void RecyclingListView::RefreshActiveCellViews() {
    for (auto* cell : ActiveCellViews())
        cell->RefreshCellView();
}

void RecyclingListView::ClearAll() {
    jump_.Kill();
    for (auto& s : shown_)
        if (auto* c = s.cell.get())
            Recycle(*c);
    shown_.clear();
    metrics_.Clear();
    ApplyContentSize();
}

void RecyclingListView::SetLoop(bool loop) {
    if (loop == loop_)
        return;
    // Must be read before ReloadData, which goes back to the start. Row 0 and an empty list (-1)
    // need no jump afterwards.
    int first = StartDataIndex();
    loop_ = loop;
    ReloadData();
    if (first > 0)
        JumpToDataIndex(first);
}

// --- positions -------------------------------------------------------------------------------

double RecyclingListView::RawPosition() const {
    ui::RectTransform* content = Content();
    if (!content)
        return 0;
    ui::Vector2 p = content->anchoredPosition();
    // Scrolling on moves vertical content up and horizontal content left, so x changes sign.
    // Either way the position grows from 0 towards the end of the list, and SetRawPosition does
    // the reverse.
    return Vertical() ? static_cast<double>(p.y) : -static_cast<double>(p.x);
}

void RecyclingListView::SetRawPosition(double position) {
    ui::RectTransform* content = Content();
    if (!content)
        return;
    ui::Vector2 p = content->anchoredPosition();
    if (Vertical())
        p.y = static_cast<float>(position);
    else
        p.x = static_cast<float>(-position);
    content->SetAnchoredPosition(p);
}

double RecyclingListView::ViewSize() const {
    ui::ScrollRect* s = scrollRect();
    if (!s)
        return 0;
    ui::Rect r = s->viewRect().rect();
    return Vertical() ? r.height : r.width;
}

double RecyclingListView::ScrollSize() const {
    // Content shorter than the view would give a negative range, which the clamps elsewhere could
    // not take as an upper bound.
    return std::max(0.0, metrics_.ContentSize() - ViewSize());
}

double RecyclingListView::ScrollPosition() const {
    return RawPosition();
}

double RecyclingListView::NormalizedScrollPosition() const {
    double size = ScrollSize();
    return size > 0 ? std::clamp(RawPosition() / size, 0.0, 1.0) : 0.0;
}

// The same view shown from the middle copy: positions within half a copy of its start.
double RecyclingListView::WrapForLoop(double position) const {
    double period = metrics_.LoopPeriod();
    if (!metrics_.looping() || period <= 0)
        return position;
    double middle = metrics_.CellStart(metrics_.middleCopy() * metrics_.rowCount());
    // With a period of 300 and a middle copy starting at 1500, results lie from 1350 up to but not
    // including 1650. Position 1700 gives floor(350 / 300) = 1 and becomes 1400; 1200 gives
    // floor(-150 / 300) = -1 and becomes 1500.
    double shift = std::floor((position - (middle - period / 2)) / period);
    return position - shift * period;
}

void RecyclingListView::SetScrollPosition(double position) {
    // A NaN would pass through the clamp below and end up in the content's position.
    if (!std::isfinite(position))
        return;
    if (metrics_.looping())
        position = IsTweening() ? position : WrapForLoop(position);
    else
        position = std::clamp(position, 0.0, ScrollSize());
    SetRawPosition(position);
    RefreshVisible();
}

int RecyclingListView::StartCellViewIndex() const {
    if (metrics_.cellCount() == 0)
        return -1;
    // The extraCells margin is not part of this range, unlike the cells held in shown_.
    return metrics_.CellsIn(RawPosition(), ViewSize()).first;
}

int RecyclingListView::EndCellViewIndex() const {
    if (metrics_.cellCount() == 0)
        return -1;
    return metrics_.CellsIn(RawPosition(), ViewSize()).second;
}

int RecyclingListView::StartDataIndex() const {
    int cell = StartCellViewIndex();
    return cell < 0 ? -1 : metrics_.DataIndex(cell);
}

int RecyclingListView::EndDataIndex() const {
    int cell = EndCellViewIndex();
    return cell < 0 ? -1 : metrics_.DataIndex(cell);
}

RecyclingCell* RecyclingListView::GetCellViewAtDataIndex(int dataIndex) const {
    // A looping list can hold cells for the same row in several copies. One in view is preferred;
    // one in the margin is returned only when none is in view, and nullptr when the row has no
    // cell.
    int first = StartCellViewIndex(), last = EndCellViewIndex();
    RecyclingCell* outside = nullptr;
    for (auto& s : shown_) {
        RecyclingCell* c = s.cell.get();
        if (!c || c->dataIndex_ != dataIndex)
            continue;
        if (s.cellIndex >= first && s.cellIndex <= last)
            return c;
        if (!outside)
            outside = c;
    }
    return outside;
}

int RecyclingListView::GetCellViewIndexAtPosition(double position) const {
    return metrics_.CellAt(position);
}

double RecyclingListView::GetScrollPositionForCellViewIndex(int cellIndex, CellPosition position) const {
    if (metrics_.cellCount() == 0)
        return 0;
    return position == CellPosition::Before ? metrics_.CellStart(cellIndex) : metrics_.CellEnd(cellIndex);
}

double RecyclingListView::GetScrollPositionForDataIndex(int dataIndex, CellPosition position) const {
    int rows = metrics_.rowCount();
    if (rows == 0)
        return 0;
    dataIndex = std::clamp(dataIndex, 0, rows - 1);
    // middleCopy() is 0 without looping, so the same sum serves both kinds of list.
    return GetScrollPositionForCellViewIndex(dataIndex + metrics_.middleCopy() * rows, position);
}

double RecyclingListView::ScrollPositionToReveal(int dataIndex) const {
    double now = RawPosition(), view = ViewSize();
    double start = GetScrollPositionForDataIndex(dataIndex, CellPosition::Before);
    double end = GetScrollPositionForDataIndex(dataIndex, CellPosition::After);
    if (metrics_.looping()) {
        // The copy nearest to the view.
        double period = metrics_.LoopPeriod();
        // Rounds the distance between the centres to whole periods. With a view of 100 at 1350, a
        // period of 300 and a row from 1750 to 1800, (1400 - 1775) / 300 rounds to -1 and the row
        // is taken at 1450 to 1500.
        double shift = std::round((now + view / 2 - (start + end) / 2) / period) * period;
        start += shift;
        end += shift;
    }
    // Moves as little as possible: a row fully in view changes nothing, one that starts before the
    // view is brought to its start, and one that ends past it is brought to its end.
    double target = now;
    if (start < now)
        target = start;
    else if (end > now + view)
        target = end - view;
    return metrics_.looping() ? target : std::clamp(target, 0.0, ScrollSize());
}

double RecyclingListView::JumpTarget(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                     LoopJumpDirection loopJumpDirection) const {
    int rows = metrics_.rowCount();
    if (rows == 0)
        return 0;
    dataIndex = std::clamp(dataIndex, 0, rows - 1);
    double view = ViewSize();
    // Puts the point at cellOffset within the cell onto the point at scrollerOffset within the
    // view, both given as fractions. For a cell of 100 at 1000 in a view of 400, 0.5 and 0.5 give
    // 1000 + 50 - 200 = 850, which centres it.
    auto anchorOf = [&](int cell) {
        double start = metrics_.CellStart(cell);
        double size = metrics_.CellSize(cell);
        if (useSpacing) {
            // The spacing on either side belongs to the row (none before the first, after the last).
            bool hasBefore = cell > 0, hasAfter = cell < metrics_.cellCount() - 1;
            if (hasBefore)
                start -= spacing;
            size += spacing * ((hasBefore ? 1 : 0) + (hasAfter ? 1 : 0));
        }
        return start + size * cellOffset - view * scrollerOffset;
    };
    if (!metrics_.looping())
        return std::clamp(anchorOf(dataIndex), 0.0, ScrollSize());
    double now = RawPosition();
    double best = 0;
    bool found = false;
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    // Each copy of the row offers one candidate. Up takes the largest that is not past the current
    // position, Down the smallest that is not before it. One equal to the current position suits
    // both, so a row already in place does not move.
    for (int copy = 0; copy < metrics_.copies(); ++copy) {
        double candidate = anchorOf(dataIndex + copy * rows);
        lowest = std::min(lowest, candidate);
        highest = std::max(highest, candidate);
        bool better = false;
        switch (loopJumpDirection) {
            case LoopJumpDirection::Closest:
                better = !found || std::fabs(candidate - now) < std::fabs(best - now);
                break;
            case LoopJumpDirection::Up:
                better = candidate <= now && (!found || candidate > best);
                break;
            case LoopJumpDirection::Down:
                better = candidate >= now && (!found || candidate < best);
                break;
        }
        if (better) {
            best = candidate;
            found = true;
        }
    }
    if (!found)  // no copy on that side: the farthest one the other way round
        best = loopJumpDirection == LoopJumpDirection::Up ? lowest : highest;
    return best;
}

void RecyclingListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset,
                                        bool useSpacing, EaseCurve ease, double duration,
                                        std::function<void()> jumpComplete,
                                        LoopJumpDirection loopJumpDirection) {
    // Two jumps at once would both write the position, so the earlier one ends here.
    jump_.Kill();
    if (metrics_.rowCount() == 0) {
        // The callback runs even with no rows, so a caller waiting for the jump is not left
        // hanging.
        if (jumpComplete)
            jumpComplete();
        return;
    }
    double target = JumpTarget(dataIndex, scrollerOffset, cellOffset, useSpacing, loopJumpDirection);
    if (auto* s = scrollRect())
        s->StopMovement();
    if (duration <= 0) {
        // An instant jump can wrap at once. An animated one keeps the unwrapped target, so that it
        // travels in the chosen direction, and wraps in OnComplete.
        SetRawPosition(metrics_.looping() ? WrapForLoop(target) : target);
        RefreshVisible();
        if (jumpComplete)
            jumpComplete();
        return;
    }
    jump_ = DOTo<double>(
                *this, [this] { return RawPosition(); },
                [this](const double& p) {
                    // The scroll view's own movement is stopped at each step, so that leftover
                    // velocity does not pull against the tween.
                    SetRawPosition(p);
                    if (auto* s = scrollRect())
                        s->StopMovement();
                    RefreshVisible();
                },
                target, duration)
                .SetEase(std::move(ease))
                .OnComplete([this, done = std::move(jumpComplete)] {
                    // Wrapping comes before the callback, so that cell indices read there are
                    // already those of the final position.
                    if (metrics_.looping()) {
                        SetRawPosition(WrapForLoop(RawPosition()));
                        RefreshVisible();
                    }
                    if (done)
                        done();
                });
}

ui::Vector2 RecyclingListView::Velocity() const {
    auto* s = scrollRect();
    return s ? s->velocity() : ui::Vector2{};
}

void RecyclingListView::SetVelocity(ui::Vector2 velocity) {
    if (auto* s = scrollRect())
        s->SetVelocity(velocity);
}

bool RecyclingListView::IsDragging() const {
    auto* s = scrollRect();
    return s && s->dragging();
}

// --- per frame -------------------------------------------------------------------------------

void RecyclingListView::LateUpdate() {
    // Left alone during a jump or a drag, since both are working with positions in the current
    // copy.
    if (metrics_.looping() && !IsTweening() && !IsDragging()) {
        // Back to the middle copy; the same rows stay in view.
        double raw = RawPosition(), wrapped = WrapForLoop(raw);
        if (wrapped != raw)
            SetRawPosition(wrapped);
    }
    // After a wrap the same rows have other cell indices, a multiple of the row count away, so
    // this call may exchange cells although the picture stays the same.
    RefreshVisible();
    if (!snapping || metrics_.rowCount() == 0)
        return;
    // A drag or fast movement arms the snap by clearing snapped_. It fires in the first frame
    // without drag, tween or a speed above the threshold, and Snap sets the flag again, so one
    // movement leads to one snap.
    if (IsDragging()) {
        snapped_ = false;
        return;
    }
    if (IsTweening())
        return;
    ui::Vector2 v = Velocity();
    float speed = std::fabs(Vertical() ? v.y : v.x);
    if (speed > snapVelocityThreshold) {
        snapped_ = false;
        return;
    }
    if (!snapped_)
        Snap();
}

void RecyclingListView::Snap() {
    snapped_ = true;
    // The offset is a fraction of the view: 0.5 picks the cell under its middle.
    double watch = RawPosition() + ViewSize() * snapWatchOffset;
    int cell = metrics_.CellAt(watch);
    if (cell < 0)
        return;
    int row = metrics_.DataIndex(cell);
    // Only the row is passed on; Closest then picks the copy that needs the shortest move.
    JumpToDataIndex(
        row, snapJumpToOffset, snapCellCenterOffset, snapUseCellSpacing, snapEase, snapDuration,
        [this, row] {
            int landed = StartCellViewIndex();
            // Looked up on landing, because cells may have been recycled on the way. If the row
            // has no cell, the event carries the first cell index in view and a null cell.
            RecyclingCell* shownCell = GetCellViewAtDataIndex(row);
            scrollerSnapped.Invoke(*this, shownCell ? shownCell->cellIndex() : landed, row, shownCell);
        },
        LoopJumpDirection::Closest);
}

}  // namespace el
