/*
 * Drives three demo controllers against real widgets: two work on the pager that PagerTest builds,
 * the third on a recycling list. Each test hands its controller references to the widgets, steps
 * the UI and reads back what the controller shows. The references have to be in place before the
 * controller starts, so they are set in the Spawn callback or while the object is inactive.
 */
#include <gtest/gtest.h>

#include "platform/kit/recycling_list_view.h"
#include "shell/unreferenced/scroll_view_controller.h"
#include "shell/unreferenced/zk_demo_controllers.h"
#include "tests/shell/widgets/pager_fixture.h"

namespace el {
namespace {

class DemoControllerTest : public test::PagerTest {};

TEST_F(DemoControllerTest, LevelPickerFocusesTheLevelASwipeLandsOn) {
    BuildPager({true, 3});
    auto& name = ui::CreateUiObject(root(), "Name").gameObject().AddComponent<ui::Text>();
    name.raycastTarget = false;  // the drags are for the pager under it
    auto& animator = ui::CreateUiObject(root(), "Door").gameObject().AddComponent<ui::Animator>();
    auto& picker = Spawn<LevelSelectController>(root(), "Picker", [&](LevelSelectController& c) {
        c.scrollSnapBehaviour = pager->SelfRef<ZkScrollSnapBehaviour>();
        c.lvlName = name.SelfRef<ui::Text>();
        c.animator = animator.SelfRef<ui::Animator>();
    });
    Step();
    Drag({-5, 0}, 12);
    EXPECT_EQ(name.text(), "Level 2");
    EXPECT_TRUE(animator.GetBool("Focused"));
    ui().InjectPointerDown({540, 960}, 0);
    Step();
    // Twenty units of movement with the pointer still down count as a drag, and focus drops then,
    // before the release.
    ui().InjectPointerMove({520, 960}, 0);  // a new drag begins
    Step();
    EXPECT_FALSE(animator.GetBool("Focused"));
    ui().InjectPointerUp({520, 960}, 0);
    Settle();
    // Switching the picker off must take its listener off the pager, which lives on without it.
    picker.gameObject().SetActive(false);
    EXPECT_EQ(pager->onScrollToPage.RuntimeListenerCount(), 0u);
}

TEST_F(DemoControllerTest, MenuPagesByCode) {
    BuildPager({true, 3, {1080, 1200}, 1080, false, 1});
    auto& menu = Spawn<MainMenuController>(root(), "Menu", [&](MainMenuController& c) {
        c.scrollSnapBehaviour = pager->SelfRef<ZkScrollSnapBehaviour>();
    });
    Step();
    EXPECT_EQ(menu.currentTabState, 1);
    EXPECT_EQ(engine().targetFrameRate(), 60);
    // Page 1 is already the current one, so asking for it starts no movement.
    menu.ChangePage(1);
    EXPECT_FALSE(pager->IsLerping());
    menu.ChangePage(2);
    Settle();
    // Pages are 1080 wide, so page 2 sits at -2 * 1080 = -2160.
    EXPECT_FLOAT_EQ(x(), -2160);
    // Page 2 is the last of 0 to 2, so NextScreen has nowhere to go and the pair nets one step
    // back, to 1.
    pager->NextScreen();
    pager->PreviousScreen();
    EXPECT_EQ(menu.currentTabState, 1);  // it follows the view's page choices
}

class ListBenchTest : public test::WidgetTest {};

TEST_F(ListBenchTest, TwelveAnimalsOneRowEach) {
    ui::RectTransform& view = Box(root(), "List", {0, 0}, {600, 450});
    view.gameObject().SetActive(false);
    ui::RectTransform& content = ui::CreateUiObject(view.gameObject(), "Content");
    auto& scroll = view.gameObject().AddComponent<ui::ScrollRect>();
    scroll.content = content.SelfRef<ui::RectTransform>();
    scroll.horizontal = false;
    auto& list = view.gameObject().AddComponent<RecyclingListView>();
    auto& text = ui::CreateUiObject(root(), "Reward").gameObject().AddComponent<ui::Text>();
    auto& bench = view.gameObject().AddComponent<ScrollViewController>();
    bench.myScroller = list.SelfRef<RecyclingListView>();
    bench.rewardText = text.SelfRef<ui::Text>();
    view.gameObject().SetActive(true);
    Step(2);
    ASSERT_EQ(bench.data().size(), 12u);
    EXPECT_EQ(bench.data()[0].animalName, "Lion");
    EXPECT_EQ(bench.data()[11].animalName, "Mouse");
    EXPECT_EQ(list.NumberOfCells(), 12);
    auto* first = dynamic_cast<AnimalCellView*>(list.GetCellViewAtDataIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->animalNameText->text(), "Lion");
    // Twelve rows of 100 make 1200; the view shows 450 of that at once, which leaves 750 to
    // scroll.
    EXPECT_DOUBLE_EQ(list.ScrollSize(), 1200 - 450);

    bench.ScrollerSnapped(list, 0, 3, nullptr);
    EXPECT_EQ(text.text(), "Dolphin");

    bench.ScrollTest();
    EXPECT_TRUE(bench.isScrolling());
    // The scroll is still running after 120 steps and over after 120 + 62 = 182.
    Step(120);
    EXPECT_TRUE(bench.isScrolling());
    Step(62);
    EXPECT_FALSE(bench.isScrolling());
}

}  // namespace
}  // namespace el
