/*
 * Keeps a row of tabs and a sliding selector in step with a paged view. Start pairs each button
 * with its tab item, then Setup shows the starting tab, waits for the layout, places the selector
 * and only then subscribes to the view. From there OnScrolled turns the scroll fraction into a
 * pair of neighbouring tabs and a blend between them, and OnScrollEnded gives all tabs their exact
 * resting looks. Looks reach the tabs as ZkTabBarEffect values through ApplyEffect.
 */
#include "shell/widgets/zk_tab_bar.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/engine.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"

namespace el {
namespace {

// Equal within a relative tolerance of a millionth (and a few float steps near zero).
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}

}  // namespace

// --- items ---------------------------------------------------------------------------------------

void ZkTabBarItem::Awake() {
    // Layout elements are added where missing, because ApplyEffect sizes the tab and its title
    // through them. The layout group and the frame image stay optional, and ApplyEffect skips
    // whatever is absent.
    GameObject& object = gameObject();
    if (auto* group = object.GetComponent<ui::VerticalLayoutGroup>())
        layoutGroup = group->SelfRef<ui::VerticalLayoutGroup>();
    if (ui::Text* text = title.get()) {
        auto* element = text->gameObject().GetComponent<ui::LayoutElement>();
        if (element == nullptr)
            element = &text->gameObject().AddComponent<ui::LayoutElement>();
        textLayoutElement = element->SelfRef<ui::LayoutElement>();
    }
    auto* element = object.GetComponent<ui::LayoutElement>();
    if (element == nullptr)
        element = &object.AddComponent<ui::LayoutElement>();
    layoutElement = element->SelfRef<ui::LayoutElement>();
    if (auto* image = object.GetComponent<ui::Image>())
        frame = image->SelfRef<ui::Image>();
    if (ui::Image* picture = icon.get())
        if (picture->gameObject().GetComponent<ui::LayoutElement>() == nullptr)
            picture->gameObject().AddComponent<ui::LayoutElement>();
}

void ZkTabBarItem::ApplyEffect(const ZkTabBarEffect& effect) {
    if (ui::LayoutElement* element = layoutElement.get())
        element->SetFlexibleWidth(effect.FlexibleWidth);
    if (ui::VerticalLayoutGroup* group = layoutGroup.get())
        group->padding = {0, 0, effect.PaddingTop, 0};
    if (ui::LayoutElement* text = textLayoutElement.get()) {
        text->SetPreferredHeight(effect.TitlePreferedHeight);
        text->SetFlexibleHeight(effect.TitleFlexibleHeight);
    }
    if (ui::Text* text = title.get())
        text->SetColor(text->color().WithAlpha(effect.TitleAlpha));
    // The frame fades against the title: a selected tab has title alpha 1 and frame alpha 0, an
    // unselected one the reverse.
    if (ui::Image* image = frame.get())
        image->SetColor(image->color().WithAlpha(1 - effect.TitleAlpha));
}

// --- bar -----------------------------------------------------------------------------------------

void ZkTabBar::Awake() {
    if (ZkScrollSnapBehaviour* view = scrollSnapRect.get())
        startingPage = view->startingPage;
    // The two ends of the blend. With the default settings a selected tab has flexible width 1.5,
    // top padding -30 and title height 15.
    effectIn_ = {selectedBtnFlexibleWidth, selectedBtnPaddingTop, titlePreferedHeight, 1, 1};
    effectOut_ = {1, 0, 0, 0, 0};
}

void ZkTabBar::Start() {
    // Stays parallel to buttons: a button without a tab item gets an empty reference, so indices
    // keep matching.
    buttonsTabItem.clear();
    for (auto& button : buttons) {
        ZkTabBarItem* item = button ? button->gameObject().GetComponent<ZkTabBarItem>() : nullptr;
        buttonsTabItem.push_back(item ? item->SelfRef<ZkTabBarItem>() : Ref<ZkTabBarItem>{});
    }
    if (ZkScrollSnapBehaviour* view = scrollSnapRect.get())
        startingPage = view->startingPage;
    rect_ = ui::RectOf(gameObject()).SelfRef<ui::RectTransform>();
    if (auto* group = GetComponent<ui::HorizontalLayoutGroup>())
        horizontalLayoutGroup = group->SelfRef<ui::HorizontalLayoutGroup>();
    StartCoroutine(Setup());
}

Co<> ZkTabBar::Setup() {
    if (buttons.empty())
        co_return;
    const int start = std::clamp(startingPage, 0, static_cast<int>(buttons.size()) - 1);
    // The looks come first because the wider selected tab shifts its neighbours; the button
    // positions read below are valid only after the layout has taken that in.
    ResetTabItems(start);
    co_await NextFrame{};
    if (ui::RectTransform* first = buttons.front().get())
        selectorStartPos_ = first->anchoredPosition();
    co_await NextFrame{};
    ui::RectTransform* button = buttons[static_cast<std::size_t>(start)].get();
    ui::RectTransform* mark = selector.get();
    if (button != nullptr && mark != nullptr) {
        // Anchors, pivot and size are set before the position, as SelectorPos reads the selector's
        // own width and pivot.
        mark->SetAnchors(button->anchorMin(), button->anchorMax());
        mark->SetPivot(button->pivot());
        float barHeight = rect_ ? rect_->rect().height : button->rect().height;
        mark->SetSizeDelta({button->rect().width, barHeight});
        mark->SetAnchoredPosition({SelectorPos(start), selectorStartPos_.y});
    }
    // Subscribed last, so scroll events raised before the selector is in place do not reach the
    // bar.
    if (ZkScrollSnapBehaviour* view = scrollSnapRect.get()) {
        auto self = SelfRef<ZkTabBar>();
        scrolledListener_ = view->onScrolledPercentage.AddListener([self](float p) {
            if (ZkTabBar* bar = self.get())
                bar->OnScrolled(p);
        });
        endedListener_ = view->onScrollEnded.AddListener([self](int page) {
            if (ZkTabBar* bar = self.get())
                bar->OnScrollEnded(page);
        });
    }
}

void ZkTabBar::OnDestroy() {
    if (ZkScrollSnapBehaviour* view = scrollSnapRect.get()) {
        view->onScrolledPercentage.RemoveListener(scrolledListener_);
        view->onScrollEnded.RemoveListener(endedListener_);
    }
}

// Gives null for an index out of range as well as for an empty or dead reference, so callers need
// only one check.
ZkTabBarItem* ZkTabBar::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(buttonsTabItem.size()))
        return nullptr;
    return buttonsTabItem[static_cast<std::size_t>(index)].get();
}

float ZkTabBar::SelectorPos(int page) const {
    if (page < 0 || page >= static_cast<int>(buttons.size()))
        return 0;
    ui::RectTransform* button = buttons[static_cast<std::size_t>(page)].get();
    ui::RectTransform* mark = selector.get();
    if (button == nullptr)
        return 0;
    // Goes from the button's pivot to its left edge, then to the selector's pivot. A button at
    // 300, 200 wide with a centred pivot, has its edge at 200; a selector 100 wide with the same
    // pivot then goes to 250.
    float x = button->anchoredPosition().x - button->rect().width * button->pivot().x;
    if (mark != nullptr)
        x += mark->rect().width * mark->pivot().x;
    return x;
}

void ZkTabBar::ResetTabItems(int selectedPage) {
    for (int i = 0; i < static_cast<int>(buttonsTabItem.size()); ++i)
        if (ZkTabBarItem* item = Item(i))
            item->ApplyEffect(i == selectedPage ? effectIn_ : effectOut_);
}

void ZkTabBar::ResetTabItem(int tabToReset) {
    if (ZkTabBarItem* item = Item(tabToReset))
        item->ApplyEffect(effectOut_);
}

void ZkTabBar::OnScrollEnded(int page) {
    // The view's last scroll event can come just short of the page, which leaves a trace of the
    // blend; this clears it. The selector is not moved here.
    ResetTabItems(page);
}

void ZkTabBar::SelectOnly(int page) {
    ResetTabItems(page);
    if (ui::RectTransform* mark = selector.get())
        mark->SetAnchoredPosition({SelectorPos(page), mark->anchoredPosition().y});
}

void ZkTabBar::OnScrolled(float percentageScrolled) {
    const int n = static_cast<int>(buttons.size());
    const int m = static_cast<int>(buttonsTabItem.size());
    if (m == 0)
        return;
    if (m < 2) {
        // One tab has no neighbour to blend with: it stays selected.
        SelectOnly(0);
        return;
    }
    // The scroll position as a page number counted from 1. With five tabs, 0.3 gives 1 + 0.3 * 4 =
    // 2.2: a fifth of the way from the second tab to the third, so a = 1, b = 2 and t = 0.2.
    const float c = 1 + percentageScrolled * static_cast<float>(n - 1);
    int a = 0, b = 1;
    if (c >= static_cast<float>(m)) {
        a = m - 2;
        b = m - 1;
    } else if (c <= 1) {
        a = 0;
        b = 1;
    } else if (c == std::floor(c)) {
        // On a whole number, floor and ceil of c - 1 would pick the same tab twice. For c = 3 this
        // takes tabs 1 and 2 instead, with t = 1 below selecting tab 2.
        a = static_cast<int>(c) - 2;
        b = static_cast<int>(c) - 1;
    } else {
        a = static_cast<int>(std::floor(c - 1));
        b = static_cast<int>(std::ceil(c - 1));
    }
    a = std::clamp(a, 0, m - 1);
    b = std::clamp(b, 0, m - 1);

    // Clears tabs that have left the pair, also after a jump across several pages. It must come
    // before the blend: going from pair 1, 2 to pair 2, 3 resets tab 2 too, and the blend then
    // gives it its proper look. The flag skips the first call, when no earlier pair exists.
    if (hasSetLastPageOnce_) {
        if (lastPageA_ != a)
            ResetTabItem(lastPageA_);
        if (lastPageB_ != b)
            ResetTabItem(lastPageB_);
    }
    lastPageA_ = a;
    lastPageB_ = b;
    hasSetLastPageOnce_ = true;

    // At a whole page the fraction of c is 0, which would select a, so arriving at b is tested
    // separately. The tolerance also catches a c that rounding left just off the page.
    const float t = Approximately(c - 1, static_cast<float>(b)) ? 1.0f : c - std::floor(c);
    const float flex = selectedBtnFlexibleWidth;
    const float pad = static_cast<float>(selectedBtnPaddingTop);
    // Both tabs move in opposite directions between the same two looks. At t = 0.2 with the
    // default settings, a has width 1.4, padding -24 and title height 12, while b has 1.1, -6 and
    // 3.
    if (ZkTabBarItem* item = Item(a))
        item->ApplyEffect({flex + (1 - flex) * t, static_cast<int>(pad * (1 - t)),
                           titlePreferedHeight * (1 - t), 1 - t, 1 - t});
    if (ZkTabBarItem* item = Item(b))
        item->ApplyEffect({1 + (flex - 1) * t, static_cast<int>(pad * t), titlePreferedHeight * t, t, t});

    // Slides along x with the same t as the looks and keeps the height set by Setup.
    if (ui::RectTransform* mark = selector.get()) {
        float from = SelectorPos(a), to = SelectorPos(b);
        mark->SetAnchoredPosition({from + (to - from) * t, mark->anchoredPosition().y});
    }
}

}  // namespace el
