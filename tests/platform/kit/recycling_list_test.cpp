/*
 * Drives a list that keeps cell objects only for the rows in or near view and refills them as it
 * scrolls, over plain, variable-height and looping data. A data source fills each cell with its
 * row number, and a shared check compares that number and the cell's place with what the list
 * reports. Data flows one way: a test sets the row count and sizes, reloads, then moves the list
 * by position, jump, drag or fling. Settings have to be in place before the reload that reads
 * them. Frames run at 60 per second, so durations below are counted in frames.
 */
#include "platform/kit/recycling_list_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/core/log.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/masks.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/kit/kit_fixture.h"

namespace el::test {
namespace {

// At 86 units a row this makes a scroll range of 165741 * 86 - 860 = 14,252,866 units. A 32-bit
// float can step only in whole units at that size, so positions are held in doubles here.
constexpr int kAllElements = 165741;

// Rows creates no other cell type, which is what makes the static_casts from RecyclingCell to
// RowCell in the tests valid.
class RowCell : public RecyclingCell {
public:
    int row = -1;  // what the data source filled in
    int refreshed = 0;
    void RefreshCellView() override { ++refreshed; }
};

class Rows : public Component, public RecyclingListDataSource {
public:
    int count = 0;
    std::function<float(int)> size = [](int) { return 86.0f; };
    int fills = 0;
    int made = 0;

    int GetNumberOfCells(RecyclingListView&) override { return count; }
    float GetCellViewSize(RecyclingListView&, int row) override { return size(row); }
    // The list calls the lambda when it needs a new object, so made counts creations while fills
    // counts each request. A reused cell still carries its old row, so row is written on each
    // call, outside the lambda. Inside the lambda the name row means the new object, not the
    // index.
    RecyclingCell& GetCellView(RecyclingListView& list, int row, int) override {
        auto& cell = list.GetCellView<RowCell>("row", [this](GameObject& content) -> RowCell& {
            ++made;
            auto& row = ui::CreateUiObject(content, "Row").gameObject();
            row.AddComponent<ui::Graphic>();
            return row.AddComponent<RowCell>();
        });
        cell.row = row;
        ++fills;
        return cell;
    }
};

// A 400 x 860 view (ten rows of 86) in the middle of a 1080 x 1920 screen.
class RecyclingList : public KitTest {
protected:
    RecyclingList() {
        ui = &ui::UiSystem::Install(engine);
        ui->SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        auto& canvas = engine.activeScene().CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        view = &ui::CreateUiObject(canvas, "List");
        view->SetSizeDelta({400, 860});
        view->gameObject().AddComponent<ui::Graphic>();  // takes the drags
        view->gameObject().AddComponent<ui::RectMask2D>();
        scroll = &view->gameObject().AddComponent<ui::ScrollRect>();
        // Goes on the same object as the scroll rect. Without one, ReloadData logs an error, as
        // the last test checks.
        list = &view->gameObject().AddComponent<RecyclingListView>();
        // The data source sits on an object of its own so that a test can destroy it while the
        // list lives on.
        rows = &engine.activeScene().CreateObject("Data").AddComponent<Rows>();
        list->SetDataSource(rows);
    }
    // The count and the loop flag are set first because the reload builds the list from them.
    // Passing false leaves the loop setting as it is and does not turn it off.
    void Load(int count, bool loop = false) {
        rows->count = count;
        if (loop)
            list->SetLoop(true);
        list->ReloadData();
    }
    // Every shown cell shows the row the list says, sits where that row lies, and the view is covered.
    void ExpectCellsMatchRows() {
        // An empty list fails here, so callers use this only when rows are expected. The ASSERT
        // leaves this helper but not the calling test.
        auto cells = list->ActiveCellViews();
        ASSERT_FALSE(cells.empty());
        for (auto* c : cells) {
            auto* cell = static_cast<RowCell*>(c);
            EXPECT_EQ(cell->row, cell->dataIndex());
            EXPECT_TRUE(cell->gameObject().activeInHierarchy());
            // Looked up by cell index, not data index: in a looping list one row can be shown by
            // several cells, each at its own position. Scroll positions grow downwards while
            // anchored y grows upwards, hence the minus sign below.
            double top = list->GetScrollPositionForCellViewIndex(cell->cellIndex());
            EXPECT_NEAR(-cell->rectTransform().anchoredPosition().y, top, 0.5) << cell->cellIndex();
        }
        // Both ends are inclusive. Margin cells outside this range may exist too; only the gaps
        // inside it are failures.
        int first = list->StartCellViewIndex(), last = list->EndCellViewIndex();
        for (int i = first; i <= last; ++i) {
            bool found = false;
            for (auto* c : cells)
                found = found || c->cellIndex() == i;
            EXPECT_TRUE(found) << "no cell for " << i;
        }
    }
    // Where a row's cell sits relative to the view, in screen pixels from the view's top edge.
    double CellTopFromViewTop(RecyclingCell& cell) {
        // Screen y grows upwards, so a cell lower in the view gives a larger result, and one cut
        // off by the top edge gives a negative one.
        return view->ScreenBounds().yMax() - cell.rectTransform().ScreenBounds().yMax();
    }

    // Plain pointers to objects that live in the engine. The fixture doesn't delete them, and one
    // must not be used after a test destroys its object.
    ui::UiSystem* ui = nullptr;
    ui::RectTransform* view = nullptr;
    ui::ScrollRect* scroll = nullptr;
    RecyclingListView* list = nullptr;
    Rows* rows = nullptr;
};

TEST_F(RecyclingList, OnlyVisibleRowsAndAMarginExistWhileScrollingEveryElement) {
    Load(kAllElements);
    EXPECT_DOUBLE_EQ(list->ScrollSize(), kAllElements * 86.0 - 860);
    EXPECT_EQ(list->StartDataIndex(), 0);
    ExpectCellsMatchRows();
    // 860 / 86 = 10 rows fit exactly; at a position inside a row, 11 are touched. The margin is
    // added once above and once below.
    const int bound = 10 + 1 + 2 * list->extraCells;  // a partly shown row at each end
    int most = 0;
    // One screen per frame from the top down to the end.
    for (double p = 0; p < list->ScrollSize(); p += 860 * 37) {
        // Each step is 860 * 37 = 31,820 units, or 370 rows, so no row stays in view between two
        // stops and the cells have to be refilled. The whole range takes 448 frames.
        list->SetScrollPosition(p);
        Frames(1);
        // Tracks the total as well as the active count, so a pool that kept growing behind a
        // steady number of active cells would show up.
        most = std::max(most, list->TotalCellCount());
        ASSERT_LE(list->ActiveCellCount(), bound);
    }
    EXPECT_LE(most, bound);
    list->SetScrollPosition(list->ScrollSize());
    Frames(1);
    EXPECT_EQ(list->EndDataIndex(), kAllElements - 1);
    ExpectCellsMatchRows();
    // Hundreds of stops may create no more objects than one stop needs, which shows that cells are
    // reused.
    EXPECT_LE(rows->made, bound);
}

// The view offset is a fraction of the view's height and the cell offset a fraction of the row's,
// so the row's top lands at 860 * viewOffset - 86 * cellOffset. Row 500 with 1 and 1 gives 860 -
// 86 = 774.
TEST_F(RecyclingList, JumpsPutTheRowWhereAsked) {
    Load(kAllElements);
    struct Case {
        int row;
        float viewOffset, cellOffset;
        double expectedTop;  // the row's top edge below the view's top, in pixels
    };
    const Case cases[] = {
        {100000, 0, 0, 0},
        {123456, 0.5f, 0.5f, 430 - 43},  // centred
        {500, 1, 1, 860 - 86},           // its bottom on the view's bottom
        {165000, 0.25f, 0, 215},
    };
    for (const auto& c : cases) {
        list->JumpToDataIndex(c.row, c.viewOffset, c.cellOffset);
        // No frame runs between the jump and this lookup: a jump without a tween has to place its
        // cells before it returns.
        RecyclingCell* cell = list->GetCellViewAtDataIndex(c.row);
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(static_cast<RowCell*>(cell)->row, c.row);
        EXPECT_NEAR(CellTopFromViewTop(*cell), c.expectedTop, 1.0) << c.row;
        ExpectCellsMatchRows();
    }
    // Rows near the ends cannot be centred: the position is clamped.
    list->JumpToDataIndex(kAllElements - 1, 0.5f, 0.5f);
    // Centring the last row would need 165740 * 86 - 387 = 14,253,253, past the end at 14,252,866.
    // Centring row 0 would need -387.
    EXPECT_DOUBLE_EQ(list->ScrollPosition(), list->ScrollSize());
    list->JumpToDataIndex(0, 0.5f, 0.5f);
    EXPECT_DOUBLE_EQ(list->ScrollPosition(), 0);
    // A row that has no cell at the moment gives null, even though its index is valid.
    EXPECT_EQ(list->GetCellViewAtDataIndex(5000), nullptr);
}

TEST_F(RecyclingList, VariableRowHeightsAndSpacing) {
    rows->size = [](int row) { return 50.0f + (row % 3) * 25.0f; };
    list->spacing = 10;
    list->paddingBefore = 20;
    Load(1000);
    // Rows 0..2 take 50 + 75 + 100 plus three spacings: 255 per three rows.
    EXPECT_DOUBLE_EQ(list->GetScrollPositionForDataIndex(3), 20 + 255);
    // After means the row's bottom edge, without the spacing that follows: row 3 is 50 high again
    // because 3 % 3 is 0.
    EXPECT_DOUBLE_EQ(list->GetScrollPositionForDataIndex(3, CellPosition::After), 20 + 255 + 50);
    // Row 300 starts at 20 + 100 * 255 = 25,520, and the jump goes to 25,510. That is exactly
    // where row 299 ends, and the start index already counts as 300 there.
    list->JumpToDataIndex(300);
    EXPECT_EQ(list->StartDataIndex(), 300);
    // With spacing counted a jump leaves one spacing above the row.
    EXPECT_NEAR(CellTopFromViewTop(*list->GetCellViewAtDataIndex(300)), 10, 1.0);
    list->JumpToDataIndex(301, 0, 0, false);
    EXPECT_NEAR(CellTopFromViewTop(*list->GetCellViewAtDataIndex(301)), 0, 1.0);
    ExpectCellsMatchRows();
}

TEST_F(RecyclingList, AnimatedJumpEasesOntoTheRowAndCallsBackOnce) {
    Load(kAllElements);
    int calls = 0;
    list->JumpToDataIndex(50000, 0, 0, true, Ease::OutBack, 0.5, [&] { ++calls; });
    // Asks for the position with the same offsets and spacing as the jump above; different
    // arguments would give a different end to compare the peak with.
    double target = list->JumpTarget(50000, 0, 0, true, LoopJumpDirection::Closest);
    double peak = 0;
    // 0.5 s is 30 frames, so the tween must still run after 29 and end, with its callback, on the
    // next one.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        peak = std::max(peak, list->ScrollPosition());
        EXPECT_TRUE(list->IsTweening());
    }
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(list->IsTweening());
    EXPECT_GT(peak, target);  // the back ease went past the row before settling
    EXPECT_EQ(list->StartDataIndex(), 50000);
    ExpectCellsMatchRows();
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(RecyclingList, ALaterJumpReplacesARunningOne) {
    Load(1000);
    int first = 0, second = 0;
    list->JumpToDataIndex(500, 0, 0, true, Ease::Linear, 0.5, [&] { ++first; });
    Frames(10);
    list->JumpToDataIndex(20, 0, 0, true, Ease::Linear, 0.25, [&] { ++second; });
    // Enough for the 15 frames of the second jump and also for the 20 the first had left, so a
    // first jump still running would have called back by now.
    Frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(list->StartDataIndex(), 20);
}

TEST_F(RecyclingList, RecycledCellsDropTheTweensOfTheirOldRow) {
    Load(1000);
    auto* cell = static_cast<RowCell*>(list->GetCellViewAtDataIndex(0));
    ASSERT_NE(cell, nullptr);
    auto& label = *cell->GetComponent<ui::Graphic>();
    // The fade needs 30 frames and is cut off after 5. Left running, it would go on fading the
    // cell while it shows another row.
    DOFade(label, 0, 0.5);  // a dark-mode fade on row 0
    Frames(5);
    list->JumpToDataIndex(500);
    EXPECT_FALSE(IsTweening(label));
    float alpha = label.color().a;
    Frames(30);
    // The reference to the label stays usable because the cell object is kept for reuse. Its alpha
    // must stay where the jump left it.
    EXPECT_FLOAT_EQ(label.color().a, alpha);
}

TEST_F(RecyclingList, ReloadGoesBackToTheTopAndFollowsTheNewCount) {
    Load(1000);
    list->JumpToDataIndex(600);
    rows->count = 3;
    list->ReloadData();
    EXPECT_DOUBLE_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(list->ActiveCellCount(), 3);
    // Three rows take 258 units, less than the 860 of the view, so the range stops at 0 and
    // doesn't go negative.
    EXPECT_DOUBLE_EQ(list->ScrollSize(), 0);
    ExpectCellsMatchRows();
    rows->count = 0;
    list->ReloadData();
    EXPECT_EQ(list->ActiveCellCount(), 0);
    EXPECT_EQ(list->StartDataIndex(), -1);
}

TEST_F(RecyclingList, ReloadFactorAndRefresh) {
    Load(1000);
    // The argument is the fraction of the scroll range to start from: 1 opens the list at its end,
    // while the plain reload starts at the top.
    list->ReloadData(1);
    EXPECT_EQ(list->EndDataIndex(), 999);
    int before = 0;
    for (auto* c : list->ActiveCellViews())
        before += static_cast<RowCell*>(c)->refreshed;
    list->RefreshActiveCellViews();
    int after = 0;
    for (auto* c : list->ActiveCellViews())
        after += static_cast<RowCell*>(c)->refreshed;
    // Compared as a difference, since cells may already carry counts from earlier refreshes.
    EXPECT_EQ(after - before, list->ActiveCellCount());
}

TEST_F(RecyclingList, ScrollPositionIsClampedAndRoundTrips) {
    Load(1000);
    list->SetScrollPosition(1234.5);
    EXPECT_DOUBLE_EQ(list->ScrollPosition(), 1234.5);
    EXPECT_EQ(list->StartDataIndex(), 14);  // 1234.5 / 86
    list->SetScrollPosition(-50);
    EXPECT_DOUBLE_EQ(list->ScrollPosition(), 0);
    list->SetScrollPosition(1e9);
    EXPECT_DOUBLE_EQ(list->ScrollPosition(), list->ScrollSize());
    EXPECT_NEAR(list->NormalizedScrollPosition(), 1, 1e-12);
}

TEST_F(RecyclingList, RevealScrollsOnlyAsFarAsNeeded) {
    Load(1000);
    list->SetScrollPosition(860);  // rows 10..19 in view
    EXPECT_DOUBLE_EQ(list->ScrollPositionToReveal(15), 860);
    EXPECT_DOUBLE_EQ(list->ScrollPositionToReveal(5), 5 * 86);
    // A row above the view is brought to its top edge, a row below to its bottom edge: row 25 ends
    // at 26 * 86 = 2236, which gives 1376. Row 15 is already in view, so the position stays at
    // 860.
    EXPECT_DOUBLE_EQ(list->ScrollPositionToReveal(25), 26 * 86 - 860);
}

TEST_F(RecyclingList, DraggingTheViewScrollsTheRows) {
    Load(1000);
    ui::Vector2 at{540, 960};
    ui->InjectPointerDown(at, 0);
    // Each injected event gets a frame of its own, so the drag arrives as ten separate moves of 40
    // pixels.
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        at.y += 40;  // finger up: the list moves on to later rows
        ui->InjectPointerMove(at, 0);
        Frames(1);
    }
    ui->InjectPointerUp(at, 0);
    Frames(1);
    EXPECT_GT(list->ScrollPosition(), 300);
    ExpectCellsMatchRows();
    Frames(420);  // inertia carries it on and stops
    ExpectCellsMatchRows();
    EXPECT_FLOAT_EQ(list->Velocity().y, 0);
}

// One copy of the data is shorter than the view, so the same row is on screen more than once. The
// base constructor has already connected the data source, so only the size and the load are left.
class LoopingList : public RecyclingList {
protected:
    LoopingList() {
        rows->size = [](int) { return 100.0f; };
        Load(5, true);  // one copy is 500 units; the view shows 8.6 rows
    }
};

TEST_F(LoopingList, RowsRepeatEndlesslyInBothDirections) {
    EXPECT_TRUE(list->loop());
    EXPECT_EQ(list->StartDataIndex(), 0);
    std::vector<int> seen;
    for (int step = 0; step < 40; ++step) {
        list->SetScrollPosition(list->ScrollPosition() + 100);
        Frames(1);
        // Recorded after each step, so the first entry is row 1, not row 0. Forty steps cross
        // eight copies of the data.
        seen.push_back(list->StartDataIndex());
        ExpectCellsMatchRows();
    }
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(seen[i], (i + 1) % 5);
    for (int step = 0; step < 12; ++step)
        list->SetScrollPosition(list->ScrollPosition() - 100);
    // 28 steps on from the start, and 28 % 5 = 3. These steps back run without a frame between
    // them.
    EXPECT_EQ(list->StartDataIndex(), (40 - 12) % 5);
    ExpectCellsMatchRows();
    // Far-off positions come back to the same view.
    list->SetScrollPosition(list->GetScrollPositionForDataIndex(3) + 500.0 * 1000);
    EXPECT_EQ(list->StartDataIndex(), 3);
    ExpectCellsMatchRows();
}

TEST_F(LoopingList, JumpDirectionPicksTheCopy) {
    list->JumpToDataIndex(2);
    double now = list->ScrollPosition();
    list->SetScrollPosition(now + 250);  // between row 4 and the next row 0
    // Read again, because a looping list may move a position by whole copies when it is set.
    now = list->ScrollPosition();
    double up = list->JumpTarget(1, 0, 0, false, LoopJumpDirection::Up);
    double down = list->JumpTarget(1, 0, 0, false, LoopJumpDirection::Down);
    // Measured from the top of row 2, the view is at 250 and the nearest copies of row 1 at -100
    // and 400. Up goes back 350, Down goes on 150, so Closest picks Down here.
    double closest = list->JumpTarget(1, 0, 0, false, LoopJumpDirection::Closest);
    EXPECT_LE(up, now);
    EXPECT_GT(up, now - 500);
    EXPECT_GE(down, now);
    EXPECT_LT(down, now + 500);
    EXPECT_DOUBLE_EQ(std::fmod(down - up, 500.0), 0);
    EXPECT_DOUBLE_EQ(closest, std::fabs(up - now) < std::fabs(down - now) ? up : down);
}

TEST_F(LoopingList, SpinThenLandOnTheDrawnRowCentred) {
    // The reward strip: spin well past the row, jump back onto it with a back ease, settle at once.
    list->SetScrollPosition(0);
    double distance = list->GetScrollPositionForDataIndex(3, CellPosition::After) - list->ScrollPosition() +
                      list->ScrollSize() * 2;
    // Distance is added up separately because the scroll position of a looping list wraps and
    // can't tell how far the strip has gone.
    double travelled = 0;
    while (travelled < distance) {
        double step = kFrame * 4000;
        list->SetScrollPosition(list->ScrollPosition() + step);
        travelled += step;
        Frames(1);
    }
    int landed = 0;
    double before = list->ScrollPosition();
    list->JumpToDataIndex(
        3, 0.5f, 0.5f, true, Ease::OutBack, 0.5, [&] { ++landed; }, LoopJumpDirection::Up);
    // One frame more than the 30 of the jump.
    Frames(31);
    EXPECT_EQ(landed, 1);
    EXPECT_LE(list->JumpTarget(3, 0.5f, 0.5f, true, LoopJumpDirection::Closest), before + 500);
    RecyclingCell* cell = nullptr;
    // Two copies of row 3 can be on screen, so the centred one is picked by position. A 100-unit
    // row is centred with its top at 430 - 50 = 380.
    for (auto* c : list->ActiveCellViews())
        if (c->dataIndex() == 3 && std::fabs(CellTopFromViewTop(*c) - (430 - 50)) < 1.0)
            cell = c;
    ASSERT_NE(cell, nullptr) << "row 3 is not centred";
    // With a duration of 0 the jump ends inside the call: the callback has run before the next
    // line, without a frame.
    list->JumpToDataIndex(3, 0.5f, 0.5f, true, Ease::Linear, 0, [&] { ++landed; });
    EXPECT_EQ(landed, 2);
    ExpectCellsMatchRows();
}

TEST_F(RecyclingList, SnapsToTheRowUnderTheWatchPointWhenAFlingSlows) {
    Load(1000);
    list->snapping = true;
    list->snapDuration = 0.1;
    std::vector<int> snapped;
    list->scrollerSnapped.Add(
        [&](RecyclingListView&, int, int row, RecyclingCell*) { snapped.push_back(row); });
    list->SetScrollPosition(1000);
    list->SetVelocity({0, 3000});
    Frames(240);
    // Exactly one event: the movement of the snap itself must not set off another. The row comes
    // from the event, as the test doesn't fix in advance where the fling slows down.
    ASSERT_EQ(snapped.size(), 1u);
    RecyclingCell* cell = list->GetCellViewAtDataIndex(snapped[0]);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(CellTopFromViewTop(*cell), 430 - 43, 1.0);
}

TEST_F(RecyclingList, DestroyedDataSourceLeavesAnEmptyList) {
    Load(100);
    // From here on rows points to a destroyed object and must not be used. The list has to notice
    // by itself and reload as if it had no rows.
    engine.Destroy(rows->gameObject());
    Frames(1);
    list->ReloadData();
    EXPECT_EQ(list->ActiveCellCount(), 0);
    EXPECT_EQ(list->NumberOfCells(), 0);
}

// Uses an engine of its own, because the fixture adds a scroll rect. The log capture is made
// before the component so that it catches an error from either step.
TEST(RecyclingListSetup, WithoutAScrollViewItLogsAnError) {
    Engine engine{EngineOptions{1, 60}};
    LogCapture log;
    auto& object = engine.activeScene().CreateObject("Bare");
    auto& list = object.AddComponent<RecyclingListView>();
    list.ReloadData();
    EXPECT_TRUE(log.Contains("Recycling list without a scroll view", LogLevel::Error));
}

}  // namespace
}  // namespace el::test
