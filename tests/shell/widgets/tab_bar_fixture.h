/*
 * Builds a complete tab bar in code and returns pointers to its parts for tests to inspect. The
 * bar object is kept inactive while the selector, the buttons and their items are created and
 * linked, and is activated at the end, so its components find their references set when they wake.
 * A pager to follow is optional and has to exist before the call.
 */
#pragma once
// A tab bar as scene data places it: a bar with a horizontal layout group, one button per page
// (a frame image, a vertical layout group with an icon and a title) and a selector outside the
// layout, behind the buttons.
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "shell/widgets/zk_tab_bar.h"
#include "widget_fixture.h"

namespace el::test {

// These pointers own nothing and hold only as long as the objects under the parent live. The same
// index in buttons and items refers to the same tab.
struct TabBarParts {
    ZkTabBar* bar = nullptr;
    ui::RectTransform* selector = nullptr;
    std::vector<ui::RectTransform*> buttons;
    std::vector<ZkTabBarItem*> items;
};

inline TabBarParts BuildTabBar(WidgetTest& t, GameObject& parent, ZkScrollSnapBehaviour* pager, int count,
                               ui::Vector2 size = {1080, 200}, ui::Vector2 center = {0, -860},
                               const std::vector<std::string>& titles = {}) {
    TabBarParts parts;
    ui::RectTransform& barRect = WidgetTest::Box(parent, "TabBar", center, size);
    GameObject& barObject = barRect.gameObject();
    barObject.SetActive(false);
    barObject.AddComponent<ui::Image>().SetColor(ui::Color::FromRgba8(30, 36, 60));
    auto& row = barObject.AddComponent<ui::HorizontalLayoutGroup>();
    // With no forced expansion and the zero widths set on each button below, the fixture itself
    // gives the tabs no width.
    row.childForceExpandWidth = false;
    row.childControlWidth = true;
    row.childControlHeight = true;

    ui::RectTransform& selector = ui::CreateUiObject(barObject, "Selector");
    // Keeps the selector out of the row, so that it takes up no slot and can be placed freely.
    selector.gameObject().AddComponent<ui::LayoutElement>().SetIgnoreLayout(true);
    selector.gameObject().AddComponent<ui::Image>().SetColor(ui::Color::FromRgba8(255, 190, 60));
    parts.selector = &selector;

    for (int i = 0; i < count; ++i) {
        ui::RectTransform& button = ui::CreateUiObject(barObject, "Tab" + std::to_string(i));
        GameObject& b = button.gameObject();
        b.AddComponent<ui::Image>().SetColor(ui::Color::FromRgba8(60, 70, 110));
        auto& column = b.AddComponent<ui::VerticalLayoutGroup>();
        column.childAlignment = ui::TextAnchor::MiddleCenter;
        column.childForceExpandHeight = false;
        column.childControlHeight = true;
        auto& element = b.AddComponent<ui::LayoutElement>();
        element.SetPreferredWidth(0);
        element.SetMinWidth(0);
        ui::RectTransform& icon = ui::CreateUiObject(b, "Icon");
        auto& iconImage = icon.gameObject().AddComponent<ui::Image>();
        iconImage.preserveAspect = true;
        auto& iconElement = icon.gameObject().AddComponent<ui::LayoutElement>();
        // Icon and title scale with the bar: a height of 200 gives an icon 90 high and a font size
        // of 32. The cast for the font drops any fraction.
        iconElement.SetPreferredHeight(size.y * 0.45f);
        ui::RectTransform& title = ui::CreateUiObject(b, "Title");
        auto& text = title.gameObject().AddComponent<ui::Text>();
        // Tabs beyond the end of the titles list get a numbered label counted from one, so with
        // two titles the third tab reads "Tab 3".
        text.SetText(i < static_cast<int>(titles.size()) ? titles[i] : "Tab " + std::to_string(i + 1));
        text.alignment = ui::TextAnchor::MiddleCenter;
        text.SetFontSize(static_cast<int>(size.y * 0.16f));
        auto& item = b.AddComponent<ZkTabBarItem>();
        item.icon = iconImage.SelfRef<ui::Image>();
        item.title = text.SelfRef<ui::Text>();
        parts.buttons.push_back(&button);
        parts.items.push_back(&item);
    }
    auto& bar = barObject.AddComponent<ZkTabBar>();
    bar.selector = selector.SelfRef<ui::RectTransform>();
    // Buttons are added in creation order, which makes a button's index its page index.
    for (auto* b : parts.buttons)
        bar.buttons.push_back(b->SelfRef<ui::RectTransform>());
    if (pager != nullptr)
        bar.scrollSnapRect = pager->SelfRef<ZkScrollSnapBehaviour>();
    parts.bar = &bar;
    barObject.SetActive(true);
    (void)t;
    return parts;
}

}  // namespace el::test
