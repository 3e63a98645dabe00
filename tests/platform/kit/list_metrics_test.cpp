#include "platform/kit/list_metrics.h"
#include <cmath>

#include <gtest/gtest.h>

namespace el::test {
namespace {

TEST(ListMetrics, UniformRowsOfTheWholeIndexKeepExactPositions) {
    ListMetrics m;
    int asked = 0;
    m.Build(
        165741, [&](int) { return ++asked, 86.0; }, 0, 0, 0);
    EXPECT_EQ(asked, 165741);
    EXPECT_DOUBLE_EQ(m.ContentSize(), 165741.0 * 86);
    EXPECT_DOUBLE_EQ(m.CellStart(165740), 165740.0 * 86);
    // Near the end a float would round this position to a whole unit; the row must still be exact.
    EXPECT_EQ(m.CellAt(165000.0 * 86 + 85.75), 165000);
    EXPECT_EQ(m.CellAt(165000.0 * 86 + 86), 165001);
    auto [first, last] = m.CellsIn(165000.0 * 86 + 43, 1920);
    EXPECT_EQ(first, 165000);
    EXPECT_EQ(last, 165000 + 22);  // 43 + 1920 = 1963 units: rows 0..22 past the first
}

TEST(ListMetrics, VariableRowsWithSpacingAndPadding) {
    ListMetrics m;
    const double sizes[] = {10, 20, 30};
    m.Build(
        3, [&](int i) { return sizes[i]; }, 5, 2, 3);
    EXPECT_DOUBLE_EQ(m.ContentSize(), 2 + 10 + 5 + 20 + 5 + 30 + 3);
    EXPECT_DOUBLE_EQ(m.CellStart(0), 2);
    EXPECT_DOUBLE_EQ(m.CellStart(1), 17);
    EXPECT_DOUBLE_EQ(m.CellStart(2), 42);
    EXPECT_DOUBLE_EQ(m.CellSize(1), 20);
    struct Case {
        double position;
        int cell;
    };
    for (Case c : {Case{-50, 0}, Case{0, 0}, Case{11.9, 0}, Case{16.9, 0}, Case{17, 1}, Case{41.9, 1},
                   Case{42, 2}, Case{500, 2}})
        EXPECT_EQ(m.CellAt(c.position), c.cell) << c.position;
    // A view that starts in the spacing after row 0 does not show row 0.
    EXPECT_EQ(m.CellsIn(13, 10), (std::pair<int, int>{1, 1}));
    // One that ends exactly where row 2 starts does not show row 2.
    EXPECT_EQ(m.CellsIn(17, 25), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(m.CellsIn(0, 1000), (std::pair<int, int>{0, 2}));
}

TEST(ListMetrics, LoopingLaysOutThreeCopies) {
    ListMetrics m;
    m.Build(
        3, [](int) { return 100.0; }, 10, 0, 0, 3);
    EXPECT_EQ(m.cellCount(), 9);
    EXPECT_DOUBLE_EQ(m.LoopPeriod(), 330);
    EXPECT_DOUBLE_EQ(m.ContentSize(), 3 * 330 - 10);
    EXPECT_DOUBLE_EQ(m.CellStart(4), 330 + 110);
    EXPECT_EQ(m.CellAt(330 + 150), 4);
    EXPECT_EQ(m.DataIndex(4), 1);
    EXPECT_EQ(m.DataIndex(8), 2);
    EXPECT_EQ(m.middleCopy(), 1);
    m.Build(
        3, [](int) { return 100.0; }, 10, 0, 0, 2);  // fewer than three copies cannot wrap
    EXPECT_EQ(m.copies(), 3);
    m.Build(
        3, [](int) { return 100.0; }, 10, 0, 0, 5);
    EXPECT_EQ(m.middleCopy(), 2);
    EXPECT_EQ(m.CellAt(4 * 330 + 5), 12);
}

TEST(ListMetrics, EmptyAndDamagedSizes) {
    ListMetrics m;
    m.Build(0, nullptr, 0, 4, 4, 3);
    EXPECT_FALSE(m.looping());
    EXPECT_EQ(m.CellAt(10), -1);
    EXPECT_EQ(m.CellsIn(0, 100), (std::pair<int, int>{-1, -1}));
    m.Build(
        2, [](int i) { return i == 0 ? -5.0 : std::nan(""); }, 0, 0, 0);
    EXPECT_DOUBLE_EQ(m.ContentSize(), 0);
}

}  // namespace
}  // namespace el::test
