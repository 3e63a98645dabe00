#pragma once
// A tab bar over a paged view: one button per page, the selected one wider, raised and titled, and
// a selector that slides under it. Both follow the view's scroll continuously, so between two pages
// the looks are blended by how far the view has moved.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/widgets/scene_event.h"

namespace el {

class ZkScrollSnapBehaviour;

struct ZkTabBarEffect {
    float FlexibleWidth = 1;
    int PaddingTop = 0;
    float TitlePreferedHeight = 0;
    float TitleFlexibleHeight = 0;
    float TitleAlpha = 0;
};

class ZkTabBarItem : public Component {
public:
    // --- scene data
    Ref<ui::Image> icon;
    Ref<ui::Text> title;
    // Taken when the button wakes.
    Ref<ui::Image> frame;
    Ref<ui::VerticalLayoutGroup> layoutGroup;
    Ref<ui::LayoutElement> layoutElement;
    Ref<ui::LayoutElement> textLayoutElement;

    void ApplyEffect(const ZkTabBarEffect& effect);

protected:
    void Awake() override;
};

class ZkTabBar : public Component {
public:
    // --- scene data
    Ref<ui::RectTransform> selector;
    std::vector<Ref<ui::RectTransform>> buttons;  // one per page, in page order
    Ref<ZkScrollSnapBehaviour> scrollSnapRect;
    int startingPage = 2;  // the view's own starting page replaces it
    float selectedBtnFlexibleWidth = 1.5f;
    int selectedBtnPaddingTop = -30;
    float titlePreferedHeight = 15;
    // Carried by the bar's template; nothing reads them.
    Ref<ui::HorizontalLayoutGroup> horizontalLayoutGroup;
    ui::Vector2 bigCellSize;
    ui::Vector2 smallCellSize;

    ZkTabBarEffect effectIn() const { return effectIn_; }
    ZkTabBarEffect effectOut() const { return effectOut_; }
    ui::Vector2 selectorStartPos() const { return selectorStartPos_; }
    int lastPageA() const { return lastPageA_; }
    int lastPageB() const { return lastPageB_; }

    Co<> Setup();
    void OnScrolled(float percentageScrolled);
    void OnScrollEnded(int page);
    void ResetTabItems(int selectedPage);
    void ResetTabItem(int tabToReset);
    // The selector's x with its left edge on the button's left edge.
    float SelectorPos(int page) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ZkTabBarItem* Item(int index) const;
    void SelectOnly(int page);

    Ref<ui::RectTransform> rect_;
    ui::Vector2 selectorStartPos_;
    std::vector<Ref<ZkTabBarItem>> buttonsTabItem;
    ZkTabBarEffect effectOut_;
    ZkTabBarEffect effectIn_;
    int lastPageA_ = 0;
    int lastPageB_ = 0;
    bool hasSetLastPageOnce_ = false;
    SceneEvent<float>::Id scrolledListener_ = 0;
    SceneEvent<int>::Id endedListener_ = 0;
};

}  // namespace el
