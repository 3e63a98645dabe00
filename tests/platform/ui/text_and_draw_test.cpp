/*
 * Checks text sizing and the order, position and clipping of what the UI draws, by reading a
 * recorded list of painter calls. The shared fixture installs a recording painter and a text
 * service whose characters are half the font size wide, so sizes can be worked out by counting
 * letters. Stepping the fixture lays out and draws a frame, adding to the list, so tests that
 * compare several frames clear it in between. Expected bounds are in painter space, where y runs
 * down.
 */
#include <gtest/gtest.h>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/masks.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/recording_painter.h"
#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

struct Drawn : UiFixture {
    // Shared with the UI system, so a test can read the calls and the measure count while the UI
    // keeps using the same objects.
    std::shared_ptr<RecordingPainter> painter = std::make_shared<RecordingPainter>(1080, 1920);
    std::shared_ptr<FixedWidthText> text = std::make_shared<FixedWidthText>();
    Drawn() {
        ui.SetPainter(painter);
        ui.SetTextService(text);
    }
    Text& Label(GameObject& parent, Vector2 size, std::string s, int fontSize) {
        auto& r = Box(parent, "Label", {0, 0}, size, false);
        auto& t = r.gameObject().AddComponent<Text>();
        t.SetText(std::move(s));
        t.SetFontSize(fontSize);
        return t;
    }
};

TEST(Text, PreferredSizeWrapsAndFeedsTheLayout) {
    Drawn f;
    auto& t = f.Label(f.root(), {100, 10}, "one two three four", 20);  // 10 px a character
    // The unwrapped width, 18 characters of 10 px, whatever the width of the box.
    EXPECT_FLOAT_EQ(t.preferredWidth(), 180);
    EXPECT_FLOAT_EQ(t.preferredHeight(), 40) << "wrapped at 100: 'one two' and 'three four'";
    t.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(t.preferredHeight(), 20);
    t.SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    auto& fit = t.gameObject().AddComponent<ContentSizeFitter>();
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    f.Step();
    EXPECT_FLOAT_EQ(t.rectTransform().rect().height, 40);
    // Goes from two lines to one, and a single step must be enough for the fitter to shrink the
    // height from 40 to 20.
    t.SetText("one");
    f.Step();
    EXPECT_FLOAT_EQ(t.rectTransform().rect().height, 20) << "a text change is laid out the same frame";
}

TEST(Text, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        std::string text;
        Vector2 box;
        int min, max, expected;
    };
    // The search has to wrap at each size it tries. "ab cd" at 50 would be 125 wide on one line,
    // so it wraps into two lines of 50, which exactly fill the height of 100.
    const Case cases[] = {
        {"abcdefghij", {300, 100}, 10, 90, 60},  // 10 chars at half-size width: 5 x size <= 300
        {"abcdefghij", {300, 40}, 10, 90, 40},   // the height limits it
        {"abcdefghij", {300, 100}, 10, 30, 30},  // never above the maximum
        {"abcdefghij", {20, 20}, 10, 90, 10},    // never below the minimum, even when it overflows
        {"ab cd", {100, 100}, 10, 90, 50},       // two lines of two: 'ab', 'cd' at 50
    };
    for (const Case& c : cases) {
        Drawn f;
        // The font size of 14 matches none of the expected results, so a best fit that was ignored
        // would fail every row.
        auto& t = f.Label(f.root(), c.box, c.text, 14);
        t.SetResizeTextForBestFit(true);
        t.resizeTextMinSize = c.min;
        t.resizeTextMaxSize = c.max;
        EXPECT_EQ(t.appliedFontSize(), c.expected) << c.text << " in " << c.box.x << "x" << c.box.y;
    }
    Drawn f;
    auto& t = f.Label(f.root(), {300, 100}, "abcdefghij", 14);
    t.SetResizeTextForBestFit(true);
    // Called for its side effect: the first query does the measuring, so the count taken next is
    // the baseline that further queries and frames must not raise.
    t.appliedFontSize();
    int measures = f.text->measures;
    t.appliedFontSize();
    f.Step(3);
    EXPECT_EQ(f.text->measures, measures) << "an unchanged text is not measured again";
}

TEST(Text, AlignmentPlacesTheBlockAndTruncateDropsLines) {
    Drawn f;
    auto& t = f.Label(f.root(), {400, 100}, "abcd", 40);  // the block is 80 x 40
    // The block is centred on (540, 960), so its top-left corner is at 540 - 40 and 960 - 20.
    t.alignment = TextAnchor::MiddleCenter;
    f.Step();
    ASSERT_EQ(f.painter->calls.size(), 1u);
    // The canvas centre is (540, 960) on the screen; y runs down in the painter.
    EXPECT_EQ(f.painter->calls[0].bounds, (el::backend::RectF{500, 940, 80, 40}));
    // The box reaches right to 740 and down to 1010, so an 80 x 40 block in that corner starts at
    // (660, 970).
    t.alignment = TextAnchor::LowerRight;
    f.painter->calls.clear();
    f.Step();
    EXPECT_EQ(f.painter->calls[0].bounds, (el::backend::RectF{660, 970, 80, 40}));

    t.SetText("aa bb cc dd");  // 220 wide at 40: wrapped at 130 into 'aa bb' and 'cc dd'
    t.rectTransform().SetSizeDelta({130, 50});
    // Each line is 40 high; the second would end at 80, past the 50 of the box.
    t.verticalOverflow = Text::VerticalWrapMode::Truncate;
    t.alignment = TextAnchor::UpperLeft;
    f.painter->calls.clear();
    f.Step();
    EXPECT_EQ(f.painter->calls.size(), 1u) << "only the first of two lines fits 50 units";
    t.verticalOverflow = Text::VerticalWrapMode::Overflow;
    f.painter->calls.clear();
    f.Step();
    EXPECT_EQ(f.painter->calls.size(), 2u);
}

TEST(Draw, CanvasesInOrderChildrenInSiblingOrder) {
    Drawn f;
    // Created before the other objects but sorted highest, so creation order cannot explain its
    // being drawn last.
    Canvas& top = UiFixture::MakeCanvas(f.engine, "Top", 2);
    auto& a = UiFixture::Box(f.root(), "A", {0, 0}, {10, 10}, false);
    // The red value serves as an id: each image carries the place it should have in the drawing
    // order, and the loop below reads them back.
    a.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(1, 0, 0));
    auto& child = UiFixture::Box(a.gameObject(), "AChild", {0, 0}, {10, 10}, false);
    child.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(2, 0, 0));
    auto& b = UiFixture::Box(f.root(), "B", {0, 0}, {10, 10}, false);
    b.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(3, 0, 0));
    auto& t = UiFixture::Box(top.gameObject(), "T", {0, 0}, {10, 10}, false);
    t.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(5, 0, 0));
    // A nested canvas that sorts itself between the two roots.
    auto& nested = UiFixture::Box(b.gameObject(), "Nested", {0, 0}, {10, 10}, false);
    auto& nc = nested.gameObject().AddComponent<Canvas>();
    nc.overrideSorting = true;
    nc.sortingOrder = 1;
    nested.gameObject().AddComponent<Image>().SetColor(Color::FromRgba8(4, 0, 0));
    f.Step();
    std::vector<int> order;
    for (auto& c : f.painter->calls)
        order.push_back(c.color.r);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    auto hits = f.ui.RaycastAll({540, 960});
    // The images all overlap at the centre, and hits come in the reverse of the drawing order,
    // topmost first.
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].object()->name(), "T");
    EXPECT_EQ(hits[1].object()->name(), "Nested");
}

TEST(Draw, ScrolledOutRowsAreNotDrawnAtAll) {
    Drawn f;
    auto& view = UiFixture::Box(f.root(), "View", {0, 0}, {400, 300}, false);
    view.gameObject().AddComponent<RectMask2D>();
    for (int i = 0; i < 20; ++i) {
        // Rows are 100 apart and the view spans -150 to 150. The row at -175 reaches up to -125
        // and still shows; the next, at -275, ends at -225 and is dropped.
        auto& row = UiFixture::Box(view.gameObject(), "Row", {0, 125.0f - 100 * i}, {400, 100}, false);
        row.gameObject().AddComponent<Image>();
    }
    f.Step();
    int quads = 0;
    for (auto& c : f.painter->calls)
        quads += c.kind == "quad";
    EXPECT_EQ(quads, 4) << "rows at 125, 25, -75 and -175 touch the 300-high view";
    EXPECT_EQ(f.painter->calls.front().kind, "clip");
    // In painter space the view's top-left corner is 540 - 200 = 340 and 960 - 150 = 810.
    EXPECT_EQ(f.painter->calls.front().bounds, (el::backend::RectF{340, 810, 400, 300}));
    EXPECT_EQ(f.painter->calls.back().kind, "unclip");
}

TEST(Draw, MasksMakeLayersAndKeepDrawOrder) {
    Drawn f;
    auto& hole = UiFixture::Box(f.root(), "Hole", {0, 0}, {100, 100}, false);
    hole.gameObject().AddComponent<Image>();
    // The hole's own image is not drawn as a picture; it appears only as the shape that closes
    // each layer.
    hole.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    auto& inside1 = UiFixture::Box(hole.gameObject(), "In1", {0, 0}, {300, 300}, false);
    inside1.gameObject().AddComponent<Image>();
    auto& outside = UiFixture::Box(hole.gameObject(), "Out", {0, 0}, {300, 300}, false);
    // Sits between two siblings that show inside the mask. Joining those two into one layer would
    // change what covers what, so three layers are expected.
    outside.gameObject().AddComponent<Image>().maskInteraction = MaskInteraction::VisibleOutsideMask;
    auto& inside2 = UiFixture::Box(hole.gameObject(), "In2", {0, 0}, {300, 300}, false);
    inside2.gameObject().AddComponent<Image>();
    f.Step();
    // Each run of one kind is its own layer; the shape is drawn (as a quad) before each composite.
    EXPECT_EQ(f.painter->Kinds(),
              (std::vector<std::string>{"layer", "quad", "quad", "mask", "layer", "quad", "quad", "cutout",
                                        "layer", "quad", "quad", "mask"}));
    for (auto& c : f.painter->calls) {
        // Width tells the shape from the contents: the hole is 100 wide and its children are 300.
        if (c.kind == "quad" && c.bounds.w == 100) {
            EXPECT_EQ(c.color, (el::backend::Rgba8{255, 255, 255, 255})) << "the shape draws as coverage";
        }
    }
}

}  // namespace
}  // namespace el::ui::test
