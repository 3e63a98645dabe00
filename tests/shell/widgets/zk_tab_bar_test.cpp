/*
 * Checks that a tab bar mirrors the scroll of a pager. The bar turns the scrolled percentage into
 * a place c = 1 + p x (tabs - 1), blends the looks of the two tabs around it and slides a selector
 * between them. Some cases feed percentages straight to the bar; others move a real pager, so the
 * event link between the two is covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pager_fixture.h"
#include "tab_bar_fixture.h"

namespace el {
namespace {

class ZkTabBarTest : public test::PagerTest {
protected:
    // The pager comes first because the bar is handed it; the extra frames let the bar finish its
    // setup before anything is read.
    test::TabBarParts BuildBoth(int pages, int startingPage = 0) {
        BuildPager({true, pages, {1080, 1200}, 1080, false, startingPage});
        auto parts = test::BuildTabBar(*this, root(), pager, pages);
        Step(4);
        return parts;
    }
    // `alpha` is how far a tab is selected, from 0 to 1, and the rest follows from it: width share
    // 1 + 0.5 x alpha, top padding -30 x alpha cut to an integer, title height 15 x alpha. The
    // frame fades out as the title fades in.
    static void ExpectLook(ZkTabBarItem& item, float flex, int paddingTop, float titleHeight, float alpha,
                           const char* what) {
        EXPECT_NEAR(item.layoutElement->flexibleWidth(), flex, 1e-5) << what;
        EXPECT_EQ(item.layoutGroup->padding.top, paddingTop) << what;
        EXPECT_NEAR(item.textLayoutElement->preferredHeight(), titleHeight, 1e-5) << what;
        EXPECT_NEAR(item.textLayoutElement->flexibleHeight(), alpha, 1e-5) << what;
        EXPECT_NEAR(item.title->color().a, alpha, 1e-5) << what;
        EXPECT_NEAR(item.frame->color().a, 1 - alpha, 1e-5) << what;
    }
};

TEST_F(ZkTabBarTest, SetupSelectsTheViewsStartingPageAndPlacesTheSelector) {
    auto parts = BuildBoth(4, 2);
    // The 2 was given only to the pager, so the bar has to take its own starting page from there.
    EXPECT_EQ(parts.bar->startingPage, 2);
    ExpectLook(*parts.items[2], 1.5f, -30, 15, 1, "selected");
    ExpectLook(*parts.items[0], 1, 0, 0, 0, "plain");
    ui::RectTransform& button = *parts.buttons[2];
    // The selector shares the button's anchors and pivot, so positions worked out for a button
    // also fit the selector.
    EXPECT_EQ(parts.selector->anchorMin(), button.anchorMin());
    EXPECT_EQ(parts.selector->pivot(), button.pivot());
    EXPECT_FLOAT_EQ(parts.selector->sizeDelta().y, 200);
    EXPECT_FLOAT_EQ(parts.selector->anchoredPosition().y, parts.bar->selectorStartPos().y);
    // The selected button takes 1.5 shares of the width, the others one each.
    Step();
    // 1.5 + 1 + 1 + 1 = 4.5 shares, so the selected button gets 1080 x 1.5 / 4.5 = 360.
    EXPECT_NEAR(button.rect().width, 1080 * 1.5f / 4.5f, 0.5f);
}

TEST_F(ZkTabBarTest, ScrollBlendsTheTwoNeighbouringTabs) {
    auto parts = BuildBoth(4);
    ZkTabBar& bar = *parts.bar;

    bar.OnScrolled(0.5f);  // c = 2.5: tabs 1 and 2, half way
    EXPECT_EQ(bar.lastPageA(), 1);
    EXPECT_EQ(bar.lastPageB(), 2);
    ExpectLook(*parts.items[1], 1.25f, -15, 7.5f, 0.5f, "A at 0.5");
    ExpectLook(*parts.items[2], 1.25f, -15, 7.5f, 0.5f, "B at 0.5");
    float mid = (bar.SelectorPos(1) + bar.SelectorPos(2)) / 2;
    EXPECT_NEAR(parts.selector->anchoredPosition().x, mid, 1e-3);

    bar.OnScrolled(0.1f);  // c = 1.3: tabs 0 and 1; tab 2 is left behind and reset
    EXPECT_EQ(bar.lastPageA(), 0);
    ExpectLook(*parts.items[2], 1, 0, 0, 0, "left behind");
    // c is 0.3 past tab 0, so that tab keeps 0.7 of the selected look: a width share of 1.35 and a
    // title height of 10.5.
    ExpectLook(*parts.items[0], 1.5f - 0.5f * 0.3f, static_cast<int>(-30 * 0.7f), 15 * 0.7f, 0.7f,
               "A at 0.1");

    // c = 4 would pair the last tab with one that does not exist, so the pair stays 2 and 3, with
    // all the weight on 3.
    bar.OnScrolled(1);  // the last tab fully selected
    EXPECT_EQ(bar.lastPageA(), 2);
    EXPECT_EQ(bar.lastPageB(), 3);
    ExpectLook(*parts.items[3], 1.5f, -30, 15, 1, "last");
    ExpectLook(*parts.items[2], 1, 0, 0, 0, "before last");
    EXPECT_NEAR(parts.selector->anchoredPosition().x, bar.SelectorPos(3), 1e-3);

    bar.OnScrolled(0);
    ExpectLook(*parts.items[0], 1.5f, -30, 15, 1, "first");
    ExpectLook(*parts.items[1], 1, 0, 0, 0, "second");

    // A third of the way over four pages is c = 2 in single precision: tab 1 fully selected.
    bar.OnScrolled(1.0f / 3.0f);
    ExpectLook(*parts.items[1], 1.5f, -30, 15, 1, "a whole page");
}

TEST_F(ZkTabBarTest, TheBarFollowsASwipe) {
    auto parts = BuildBoth(4);
    // The swipe ends on page 1 of four, at 1080 / 3240 = 1/3, which makes c = 2: tab 1 alone is
    // selected.
    Drag({-5, 0}, 12);
    Settle();
    Step(2);
    EXPECT_EQ(pager->currentPage(), 1);
    ExpectLook(*parts.items[1], 1.5f, -30, 15, 1, "after the swipe");
    ExpectLook(*parts.items[0], 1, 0, 0, 0, "the old tab");
    EXPECT_NEAR(parts.selector->anchoredPosition().x, parts.bar->SelectorPos(1), 2);
}

// A single tab has no neighbour to blend with, so no percentage may take away its selected look or
// move the selector.
TEST_F(ZkTabBarTest, OneTabStaysSelectedWhateverTheScroll) {
    auto parts = BuildBoth(1);
    for (float p : {0.0f, 0.4f, 1.0f}) {
        parts.bar->OnScrolled(p);
        ExpectLook(*parts.items[0], 1.5f, -30, 15, 1, "single");
        EXPECT_NEAR(parts.selector->anchoredPosition().x, parts.bar->SelectorPos(0), 1e-3);
    }
}

// With no tabs there is nothing to index; both handlers must return quietly, and a selector
// position reads 0.
TEST_F(ZkTabBarTest, ABarWithoutButtonsDoesNothing) {
    BuildPager({true, 2});
    auto parts = test::BuildTabBar(*this, root(), pager, 0);
    Step(4);
    parts.bar->OnScrolled(0.5f);
    parts.bar->OnScrollEnded(1);
    EXPECT_FLOAT_EQ(parts.bar->SelectorPos(0), 0);
}

TEST_F(ZkTabBarTest, ADestroyedBarStopsListening) {
    auto parts = BuildBoth(3);
    EXPECT_EQ(pager->onScrolledPercentage.RuntimeListenerCount(), 1u);
    EXPECT_EQ(pager->onScrollEnded.RuntimeListenerCount(), 1u);
    engine().Destroy(parts.bar->gameObject());
    Step();
    EXPECT_EQ(pager->onScrolledPercentage.RuntimeListenerCount(), 0u);
    EXPECT_EQ(pager->onScrollEnded.RuntimeListenerCount(), 0u);
    // Moving the pager fires the same events again, which would reach a destroyed bar if a
    // listener had been left behind.
    pager->LerpToPage(2);
    Settle();
}

}  // namespace
}  // namespace el
