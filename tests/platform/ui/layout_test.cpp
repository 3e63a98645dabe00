/*
 * Builds small UI trees, lets the layout components arrange them for a frame and compares the
 * resulting rectangles with values worked out by hand. The table tests create a group with Build,
 * attach a layout component, set its fields, call Step and read the children back through Boxes in
 * group coordinates. Later tests use FittedList, a vertical group resized by a fitter, to check
 * when a layout runs: after a change, not on idle frames, and at once on request. Settings must be
 * in place before the Step whose result is checked.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

// A child's rectangle relative to the group's top-left corner, y down: how a layout reads.
struct Box {
    float x, y, w, h;
    // Compares floats exactly, which works because InGroup rounds its values first.
    friend bool operator==(const Box&, const Box&) = default;
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Box;
// otherwise a mismatch prints as raw bytes.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "}";
}

// Screen y grows upwards, so the y offset is taken as group minus child to come out positive
// downwards. Width and height come from the child's own rect and match the screen offsets only
// while the scale is 1.
Box InGroup(const RectTransform& child, const RectTransform& group) {
    // Through the screen (the test canvas has a scale of 1), so grandchildren work too.
    Vector2 g = group.GetScreenCorners()[1];  // upper-left
    Vector2 c = child.GetScreenCorners()[1];
    Rect r = child.rect();
    // Rounding to hundredths keeps float noise from the corner arithmetic out of the exact
    // comparison, while an expected 62.5 passes through unchanged.
    auto round = [](float v) { return std::round(v * 100) / 100; };
    return {round(c.x - g.x), round(g.y - c.y), round(r.width), round(r.height)};
}

struct Child {
    // A value of -1 states no wish for that property: a child with flexW of -1 stays at its
    // preferred 100 while a flexible sibling takes the surplus.
    float minW = -1, prefW = -1, flexW = -1, minH = -1, prefH = -1, flexH = -1;
    Vector2 size{80, 40};  // used when the group does not control sizes
    bool ignore = false;
    bool active = true;
};

struct Built {
    // Borrowed pointers into the fixture's tree, to be used only while that fixture is alive.
    RectTransform* group;
    std::vector<RectTransform*> children;
};

// Creates the group and its children but no layout component; the caller adds that and configures
// it before the first Step. Children get their size and LayoutElement values here, so the first
// layout already sees them.
Built Build(UiFixture& f, Vector2 groupSize, const std::vector<Child>& children) {
    Built b;
    b.group = &UiFixture::Box(f.root(), "Group", {0, 0}, groupSize, false);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        auto& r = UiFixture::Box(b.group->gameObject(), "C" + std::to_string(i), {0, 0}, c.size, false);
        auto& e = r.gameObject().AddComponent<LayoutElement>();
        e.SetMinWidth(c.minW);
        e.SetPreferredWidth(c.prefW);
        e.SetFlexibleWidth(c.flexW);
        e.SetMinHeight(c.minH);
        e.SetPreferredHeight(c.prefH);
        e.SetFlexibleHeight(c.flexH);
        e.SetIgnoreLayout(c.ignore);
        r.gameObject().SetActive(c.active);
        // Ignored and inactive children are recorded too, so that index i in the result matches
        // index i in the case's list.
        b.children.push_back(&r);
    }
    return b;
}

std::vector<Box> Boxes(const Built& b) {
    std::vector<Box> out;
    for (auto* c : b.children)
        out.push_back(InGroup(*c, *b.group));
    return out;
}

// Prefers 100x50 with no minimum and no flexibility. Its rect still starts at 80x40, which tells a
// size set by the group from one left alone.
const Child kFixed{-1, 100, -1, -1, 50, -1};

TEST(Layout, HorizontalAndVerticalGroups) {
    struct Case {
        const char* name;
        bool vertical;
        Vector2 size;
        // The order is left, right, top, bottom: with {10, 20, 5, 5} the first packed child sits
        // at x 10, y 5, and a width of 500 leaves 470 for content.
        RectOffset padding;
        float spacing;
        TextAnchor align;
        // With control off, the group only places children and they keep 80x40. Two of them with
        // spacing 10 need 170, so right alignment in 500 starts them at 330.
        bool expandW, expandH, controlW, controlH, reverse;
        std::vector<Child> children;
        // Listed in child order, not in visual order: the reversed case therefore has x 100 first
        // and x 0 second.
        std::vector<Box> expected;
    };
    // As the only flexible child it gets the whole surplus whatever its weight: 470 minus 320
    // leaves 150, so it grows from 100 to 250.
    Child flex2 = kFixed;
    flex2.flexW = 2;
    // Shrinks between its minimum and its preferred width. A group 200 wide has 150 left after
    // padding and spacing; the minimums take 90, and the other 60 of the 210 still wanted give
    // each child 30 + 70 * 60 / 210 = 50.
    Child squeezable{30, 100, -1, -1, 50, -1};
    Child ignored = kFixed;
    ignored.ignore = true;
    Child inactive = kFixed;
    inactive.active = false;
    // The packed cases share one sum: three children and two gaps take 320 of 470, leaving 150.
    // Centring starts at 10 + 75 = 85, right alignment at 10 + 150 = 160, and forced expansion
    // gives each child 100 + 50 = 150.
    const Case cases[] = {
        {"packed left",
         false,
         {500, 100},
         {10, 20, 5, 5},
         10,
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         false,
         {kFixed, kFixed, kFixed},
         {{10, 5, 100, 50}, {120, 5, 100, 50}, {230, 5, 100, 50}}},
        {"centred",
         false,
         {500, 100},
         {10, 20, 5, 5},
         10,
         TextAnchor::MiddleCenter,
         false,
         false,
         true,
         true,
         false,
         {kFixed, kFixed, kFixed},
         {{85, 25, 100, 50}, {195, 25, 100, 50}, {305, 25, 100, 50}}},
        {"lower right",
         false,
         {500, 100},
         {10, 20, 5, 5},
         10,
         TextAnchor::LowerRight,
         false,
         false,
         true,
         true,
         false,
         {kFixed, kFixed, kFixed},
         {{160, 45, 100, 50}, {270, 45, 100, 50}, {380, 45, 100, 50}}},
        {"force expand shares the surplus",
         false,
         {500, 100},
         {10, 20, 5, 5},
         10,
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         false,
         {kFixed, kFixed, kFixed},
         {{10, 5, 150, 90}, {170, 5, 150, 90}, {330, 5, 150, 90}}},
        {"flexible child takes the surplus",
         false,
         {500, 100},
         {10, 20, 5, 5},
         10,
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         false,
         {kFixed, flex2, kFixed},
         {{10, 5, 100, 50}, {120, 5, 250, 50}, {380, 5, 100, 50}}},
        {"too narrow: between min and preferred",
         false,
         {200, 100},
         {10, 20, 5, 5},
         10,
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         false,
         {squeezable, squeezable, squeezable},
         {{10, 5, 50, 50}, {70, 5, 50, 50}, {130, 5, 50, 50}}},
        {"reversed",
         false,
         {500, 100},
         {0, 0, 0, 0},
         0,
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         true,
         {kFixed, kFixed},
         {{100, 0, 100, 50}, {0, 0, 100, 50}}},
        {"sizes left to the children",
         false,
         {500, 100},
         {0, 0, 0, 0},
         10,
         TextAnchor::MiddleRight,
         false,
         false,
         false,
         false,
         false,
         {kFixed, kFixed},
         {{330, 30, 80, 40}, {420, 30, 80, 40}}},
        {"ignored and inactive children take no room",
         false,
         {500, 100},
         {0, 0, 0, 0},
         10,
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         false,
         {kFixed, ignored, inactive, kFixed},
         {{0, 0, 100, 50}, {210, 30, 80, 40}, {210, 30, 80, 40}, {110, 0, 100, 50}}},
        {"vertical packed top",
         true,
         {300, 400},
         {10, 10, 20, 0},
         5,
         TextAnchor::UpperCenter,
         false,
         false,
         true,
         true,
         false,
         {kFixed, kFixed, kFixed},
         {{100, 20, 100, 50}, {100, 75, 100, 50}, {100, 130, 100, 50}}},
        {"vertical with expansion",
         true,
         {300, 400},
         {0, 0, 0, 0},
         0,
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         false,
         {kFixed, kFixed},
         {{0, 0, 300, 200}, {0, 200, 300, 200}}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one case's objects and dirty state out of the next.
        UiFixture f;
        Built b = Build(f, c.size, c.children);
        // The settings below belong to the common base class, so one block configures either
        // direction.
        HorizontalOrVerticalLayoutGroup* g;
        if (c.vertical)
            g = &b.group->gameObject().AddComponent<VerticalLayoutGroup>();
        else
            g = &b.group->gameObject().AddComponent<HorizontalLayoutGroup>();
        g->padding = c.padding;
        g->spacing = c.spacing;
        g->childAlignment = c.align;
        g->childForceExpandWidth = c.expandW;
        g->childForceExpandHeight = c.expandH;
        g->childControlWidth = c.controlW;
        g->childControlHeight = c.controlH;
        g->reverseArrangement = c.reverse;
        f.Step();
        // Ignored and inactive children keep the place they had (centred in the group).
        auto boxes = Boxes(b);
        EXPECT_EQ(boxes, c.expected) << c.name;
    }
}

// Cells repeat every 110 across and every 55 down, starting at 5, 5. Three columns take 320 of the
// 325 inside the padding, so the flexible grid stops at three and the fourth child wraps to y 60.
TEST(Layout, GridGroups) {
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    struct Case {
        const char* name;
        Vector2 size;
        C constraint;
        // Passed through SetConstraintCount, where 0 ends up as at least 1; the two zero cases
        // expect one column and one row.
        int count;
        // The corner where the first child goes. With two columns and three children from the
        // lower right, the order is (115, 60), (5, 60), (115, 5), and the upper-left cell stays
        // empty.
        K corner;
        A axis;
        // Moves the block of cells as a whole. Two columns by two rows measure 210x105, so
        // centring inside 325x290 adds 57.5 and 92.5 to the padding, giving 62.5 and 97.5.
        TextAnchor align;
        int children;
        std::vector<Box> expected;
    };
    // Cells 100x50, spacing 10x5, padding 5 all round.
    const Case cases[] = {
        {"flexible fits three columns",
         {335, 300},
         C::Flexible,
         0,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         5,
         {{5, 5, 100, 50}, {115, 5, 100, 50}, {225, 5, 100, 50}, {5, 60, 100, 50}, {115, 60, 100, 50}}},
        {"two fixed columns",
         {335, 300},
         C::FixedColumnCount,
         2,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         5,
         {{5, 5, 100, 50}, {115, 5, 100, 50}, {5, 60, 100, 50}, {115, 60, 100, 50}, {5, 115, 100, 50}}},
        {"a zero count is one column",
         {335, 300},
         C::FixedColumnCount,
         0,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         3,
         {{5, 5, 100, 50}, {5, 60, 100, 50}, {5, 115, 100, 50}}},
        {"a zero row count is one row",
         {335, 300},
         C::FixedRowCount,
         0,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         3,
         {{5, 5, 100, 50}, {115, 5, 100, 50}, {225, 5, 100, 50}}},
        {"two fixed rows filled down first",
         {335, 300},
         C::FixedRowCount,
         2,
         K::UpperLeft,
         A::Vertical,
         TextAnchor::UpperLeft,
         3,
         {{5, 5, 100, 50}, {5, 60, 100, 50}, {115, 5, 100, 50}}},
        {"from the lower right",
         {335, 300},
         C::FixedColumnCount,
         2,
         K::LowerRight,
         A::Horizontal,
         TextAnchor::UpperLeft,
         3,
         {{115, 60, 100, 50}, {5, 60, 100, 50}, {115, 5, 100, 50}}},
        {"centred block",
         {335, 300},
         C::FixedColumnCount,
         2,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::MiddleCenter,
         3,
         {{62.5f, 97.5f, 100, 50}, {172.5f, 97.5f, 100, 50}, {62.5f, 152.5f, 100, 50}}},
        {"a single cell",
         {335, 300},
         C::FixedColumnCount,
         3,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         1,
         {{5, 5, 100, 50}}},
    };
    for (const Case& c : cases) {
        UiFixture f;
        // Default children, 80x40 and without layout wishes. They come out at 100x50 because the
        // grid imposes its cell size.
        Built b = Build(f, c.size, std::vector<Child>(c.children));
        auto& g = b.group->gameObject().AddComponent<GridLayoutGroup>();
        g.cellSize = {100, 50};
        g.spacing = {10, 5};
        g.padding = {5, 5, 5, 5};
        g.constraint = c.constraint;
        g.SetConstraintCount(c.count);
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        g.childAlignment = c.align;
        f.Step();
        EXPECT_EQ(Boxes(b), c.expected) << c.name;
        EXPECT_GE(g.constraintCount(), 1) << c.name;
    }
}

// With no children and a requested count of zero, the row and column arithmetic has nothing to
// divide or multiply. The fitter must still reach a finite height, shrinking the box from 300 to
// 0.
TEST(Layout, EmptyGridIsHarmless) {
    UiFixture f;
    auto& r = UiFixture::Box(f.root(), "Grid", {0, 0}, {300, 300}, false);
    auto& g = r.gameObject().AddComponent<GridLayoutGroup>();
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.SetConstraintCount(0);
    auto& fit = r.gameObject().AddComponent<ContentSizeFitter>();
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    f.Step();
    EXPECT_FLOAT_EQ(r.rect().height, 0);
}

// A scroll list's content: a vertical group sized by a fitter.
struct FittedList : UiFixture {
    RectTransform* content;
    std::vector<LayoutElement*> rows;
    // Starts the content at height 10 so that the fitter's work shows. Four rows of 100, three
    // gaps of 10 and 20 of padding at either end make 470.
    FittedList() {
        content = &UiFixture::Box(root(), "Content", {0, 0}, {400, 10}, false);
        auto& g = content->gameObject().AddComponent<VerticalLayoutGroup>();
        g.padding = {0, 0, 20, 20};
        g.spacing = 10;
        g.childForceExpandHeight = false;
        content->gameObject().AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 4; ++i) {
            auto& row =
                UiFixture::Box(content->gameObject(), "Row" + std::to_string(i), {0, 0}, {10, 10}, false);
            auto& e = row.gameObject().AddComponent<LayoutElement>();
            e.SetPreferredHeight(100);
            // Kept so that tests can change a row's wishes later and reach its object through the
            // element.
            rows.push_back(&e);
        }
    }
};

TEST(Layout, FitterSizesContentToItsGroup) {
    FittedList f;
    f.Step();
    EXPECT_FLOAT_EQ(f.content->rect().height, 470);
    // The last row starts at 20 + 3 * 110 = 350. It was created 10 wide and is stretched to the
    // full 400. The parentheses around Box keep the macro from splitting its argument at the
    // commas.
    EXPECT_EQ(InGroup(RectOf(f.rows[3]->gameObject()), *f.content), (Box{0, 350, 400, 100}));
}

TEST(Layout, ChangesShowInTheSameFramesLayoutPhase) {
    FittedList f;
    f.Step();
    // Adds 100 to a single row, so the content goes from 470 to 570.
    f.rows[0]->SetPreferredHeight(200);
    f.Step();  // Update would see the old rectangle; the next frame's code sees the new one
    EXPECT_FLOAT_EQ(f.content->rect().height, 570);
    // Deactivating a row removes its 100 and also one gap of 10, hence 460.
    f.rows[3]->gameObject().SetActive(false);
    f.Step();
    EXPECT_FLOAT_EQ(f.content->rect().height, 460);
    // A new child is picked up too.
    auto& extra = UiFixture::Box(f.content->gameObject(), "Extra", {0, 0}, {10, 10}, false);
    // The new row brings 40 plus another gap of 10, which makes 510.
    extra.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(40);
    f.Step();
    EXPECT_FLOAT_EQ(f.content->rect().height, 510);
}

TEST(Layout, NothingChangesNothingMoves) {
    FittedList f;
    f.Step();
    // A tween moving a laid-out row keeps its effect until the layout has a reason to run again.
    auto& row = RectOf(f.rows[1]->gameObject());
    Vector2 laidOut = row.anchoredPosition();
    // Moving a child by hand must not mark the layout dirty, otherwise the offset would be gone
    // within the three idle frames below.
    row.SetAnchoredPosition(laidOut + Vector2{30, 0});
    f.Step(3);
    EXPECT_EQ(row.anchoredPosition(), (laidOut + Vector2{30, 0}));
    f.rows[0]->SetPreferredHeight(120);
    f.Step();
    // The first row grew by 20, which pushes this one down, and anchored y grows upwards, hence
    // -20. The hand-made offset of 30 is lost because the layout writes x as well.
    EXPECT_EQ(row.anchoredPosition(), (laidOut + Vector2{0, -20}));
}

TEST(Layout, ForceRebuildLaysOutAtOnce) {
    FittedList f;
    // No Step comes before this, so the height can only come from the direct call.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*f.content);
    EXPECT_FLOAT_EQ(f.content->rect().height, 470);
}

// A row's height depends on its cells and the column's on its rows, so sizes have to be gathered
// from the inside out before anything is placed. A single Step must be enough for all levels.
TEST(Layout, NestedGroupsSettleInOneFrame) {
    UiFixture f;
    auto& column = UiFixture::Box(f.root(), "Column", {0, 0}, {600, 10}, false);
    auto& v = column.gameObject().AddComponent<VerticalLayoutGroup>();
    v.childForceExpandHeight = false;
    column.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int r = 0; r < 2; ++r) {
        auto& row = UiFixture::Box(column.gameObject(), "Row", {0, 0}, {10, 10}, false);
        auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
        h.spacing = 20;
        h.childForceExpandWidth = false;
        for (int c = 0; c < 3; ++c) {
            auto& cell = UiFixture::Box(row.gameObject(), "Cell", {0, 0}, {10, 10}, false);
            auto& e = cell.gameObject().AddComponent<LayoutElement>();
            e.SetPreferredWidth(100);
            // Different heights, 60 and 80, show whether each row is measured on its own; together
            // they make 140.
            e.SetPreferredHeight(60 + 20 * r);
            cells.push_back(&cell);
        }
    }
    f.Step();
    EXPECT_FLOAT_EQ(column.rect().height, 140);
    // Index 5 is the third cell of the second row: x is 2 * (100 + 20) = 240 and y is the first
    // row's 60.
    EXPECT_EQ(InGroup(*cells[5], column), (Box{240, 60, 100, 80}));
}

}  // namespace
}  // namespace el::ui::test
