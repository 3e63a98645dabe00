// Pulling an entry out of the list against scrolling it, through injected pointer input.
#include <gtest/gtest.h>

#include "tests/crafting/board/board_fixture.h"

namespace el::test {
namespace {

// Adds one question to the board fixture: whether the tile now held by the pointer is the one for
// a given key. With nothing held the board returns null, which counts as no.
class ListGestures : public BoardTest {
protected:
    bool Lifted(const std::string& key) {
        DragElement* tile = board_->GetCurrentDragElem();
        return tile && tile->Key == key;
    }
};

TEST_F(ListGestures, ADragOutNeedsMoreThanTenPixels) {
    Start();
    const ui::Vector2 p = EntryPoint("C");
    Down(p);
    // The move is exactly 10 pixels long, so the comparison has to be strict for no tile to
    // appear.
    MoveTo(p + ui::Vector2{10, 0});
    Step();
    EXPECT_EQ(board_->GetCurrentDragElem(), nullptr) << "exactly 10 pixels is not yet a drag-out";
    // This move adds only 0.01 pixels to the last one, yet it lifts the tile, because the distance
    // is measured from the press point and not from the previous move.
    MoveTo(p + ui::Vector2{10.01f, 0});
    Step();
    EXPECT_TRUE(Lifted("C"));
    Up(p + ui::Vector2{10.01f, 0});
}

TEST_F(ListGestures, TheFirstStepDecidesBetweenEntryAndScroll) {
    struct Case {
        ui::Vector2 firstStep;
        bool dragOut;
    };
    // Half of the upright part is weighed against the sideways part. For {10, 25} that is 12.5
    // against 10, a scroll; for {-12, 4} it is 2 against 12, a drag-out to the left; for {0, -30}
    // there is no sideways part at all, so it scrolls downwards too.
    const Case cases[] = {
        {{10, 15}, true},   // |7.5| < |10|: the entry's
        {{10, 25}, false},  // upright enough: a scroll
        {{-12, 4}, true},
        {{0, -30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstStep.x) + "," + std::to_string(c.firstStep.y));
        Start();
        const ui::Vector2 p = EntryPoint("B");
        Down(p);
        MoveTo(p + c.firstStep);
        Step();
        // One gesture has one owner: either a tile is lifted or the list scrolls, never both and
        // never neither.
        EXPECT_EQ(Lifted("B"), c.dragOut);
        EXPECT_EQ(gui_->IsScrolling(), !c.dragOut);
        // The long way along y takes a lifted tile off the list, where it stays when released. For
        // a scroll the same path must still leave no tile, since the first step has already
        // decided.
        Glide(p + c.firstStep, p + c.firstStep + ui::Vector2{0, 700});
        Up(p + c.firstStep + ui::Vector2{0, 700});
        Step(40);
        EXPECT_EQ(Tiles().size(), c.dragOut ? 1u : 0u);
        EXPECT_FALSE(gui_->IsScrolling());
    }
}

TEST_F(ListGestures, AnUprightScrollSpawnsNoTileWhateverTheDragThreshold) {
    // The 24 pixels of the glide lie above a threshold of 10 and below one of 30. In the second
    // round the entry thus sees enough movement before the UI system's own threshold is reached.
    for (float threshold : {10.0f, 30.0f}) {
        SCOPED_TRACE(threshold);
        Start();
        ui_->dragThreshold = threshold;
        const ui::Vector2 p = EntryPoint("D");
        Down(p);
        Glide(p, p + ui::Vector2{0, 24});  // past the entry's 10 pixels, maybe not past the threshold
        Step();
        EXPECT_EQ(board_->GetCurrentDragElem(), nullptr);
        Glide(p + ui::Vector2{0, 24}, p + ui::Vector2{0, 200});
        Up(p + ui::Vector2{0, 200});
        Step(40);
        EXPECT_TRUE(Tiles().empty());
        // A sideways pull with the same threshold still takes a tile out.
        Down(p);
        // Sideways, 24 pixels exceed the entry's 10, so the tile comes out even while the UI
        // threshold is 30.
        Glide(p, p + ui::Vector2{24, 0});
        Step();
        EXPECT_TRUE(Lifted("D"));
        Up(p + ui::Vector2{24, 0});
    }
}

TEST_F(ListGestures, APressLetGoWithoutATapOrADragOutIsForgotten) {
    Start();
    const ui::Vector2 p = EntryPoint("C");
    ElementGUI* entry = Entry("C");
    Down(p);
    // The release comes with no move before it, so the entry gets no drag to judge. It has to drop
    // its pressed state on the release alone.
    Up(p + ui::Vector2{200, 0});  // released elsewhere: no tap, no drag-out
    EXPECT_FALSE(entry->isDown());
    // The next press counts from where it begins, not from the old press point.
    Down(p + ui::Vector2{8, 0});
    EXPECT_TRUE(entry->isDown());
    // The pointer is now 4 pixels from the new press but 12 from the old one. A press point left
    // over from before would exceed 10 and lift a tile here.
    MoveTo(p + ui::Vector2{12, 0});
    Step();
    EXPECT_EQ(board_->GetCurrentDragElem(), nullptr);
    Up(p + ui::Vector2{12, 0});
    Step();
    EXPECT_EQ(Tiles().size(), 1u) << "it was a tap: a tile near the board's centre";
}

TEST_F(ListGestures, AFingerLiftedInTheFrameOfTheDragOutDropsTheTile) {
    Start();
    const ui::Vector2 p = EntryPoint("E");
    Down(p);
    // Move and release are injected back to back with no step between them, so one frame has to
    // handle both the start of the drag-out and its end. Otherwise a tile could stay held with no
    // finger on it, and the board would stay busy.
    ui_->InjectPointerMove(p + ui::Vector2{30, 0}, 0);
    ui_->InjectPointerUp(p + ui::Vector2{30, 0}, 0);
    Step(3);
    EXPECT_EQ(board_->GetCurrentDragElem(), nullptr);
    EXPECT_FALSE(board_->isBusy());
    // The release point is only 30 pixels from the entry and so still over the list. The extra
    // frames give the tile time to go before the count.
    Step(40);
    EXPECT_TRUE(Tiles().empty()) << "dropped on the list, so it is gone";
}

}  // namespace
}  // namespace el::test
