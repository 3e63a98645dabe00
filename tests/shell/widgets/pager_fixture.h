#pragma once
// A paged view as the scene data would place it: a viewport with a scroll view (one axis, elastic,
// with inertia), a content row (or column) that fits its pages, and pages with a layout element and
// an animator. Drags are injected at screen points through the UI system.
#include <string>
#include <vector>

#include "platform/ui/animator.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"
#include "widget_fixture.h"

namespace el::test {

struct PagerOptions {
    bool horizontal = true;
    int pages = 3;
    ui::Vector2 view{1080, 1200};
    float pageSize = 1080;  // the pages' preferred size along the axis
    bool forceSize = false;
    int startingPage = 0;
};

class PagerTest : public WidgetTest {
public:
    ui::RectTransform* view = nullptr;
    ui::RectTransform* content = nullptr;
    ui::ScrollRect* scroll = nullptr;
    ZkScrollSnapBehaviour* pager = nullptr;
    std::vector<ui::RectTransform*> pages;

    // Builds the view under `parent` and steps until its pages are laid out.
    ZkScrollSnapBehaviour& BuildPager(const PagerOptions& o, GameObject* parent = nullptr,
                                      const std::function<void(ZkScrollSnapBehaviour&)>& configure = {}) {
        GameObject& host = parent ? *parent : root();
        view = &Box(host, "Pager", {0, 0}, o.view);
        view->gameObject().SetActive(false);
        view->gameObject().AddComponent<ui::Image>().SetColor({0, 0, 0, 0});  // takes the pointer
        view->gameObject().AddComponent<ui::RectMask2D>();
        content = &ui::CreateUiObject(view->gameObject(), "Content");
        if (o.horizontal) {
            content->SetAnchors({0, 0}, {0, 1});
            content->SetPivot({0, 0.5f});
            content->SetSizeDelta({0, 0});
        } else {
            content->SetAnchors({0, 1}, {1, 1});
            content->SetPivot({0.5f, 1});
            content->SetSizeDelta({0, 0});
        }
        auto& fitter = content->gameObject().AddComponent<ui::ContentSizeFitter>();
        (o.horizontal ? fitter.horizontalFit : fitter.verticalFit) =
            ui::ContentSizeFitter::FitMode::PreferredSize;
        ui::HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (o.horizontal)
            group = &content->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
        else
            group = &content->gameObject().AddComponent<ui::VerticalLayoutGroup>();
        group->childForceExpandWidth = !o.horizontal;
        group->childForceExpandHeight = o.horizontal;
        pages.clear();
        for (int i = 0; i < o.pages; ++i) {
            ui::RectTransform& page = ui::CreateUiObject(content->gameObject(), "Page" + std::to_string(i));
            page.gameObject().AddComponent<ui::Image>().SetColor(ui::Color::FromRgba8(40 * i, 120, 200));
            auto& element = page.gameObject().AddComponent<ui::LayoutElement>();
            if (o.horizontal)
                element.SetPreferredWidth(o.pageSize);
            else
                element.SetPreferredHeight(o.pageSize);
            page.gameObject().AddComponent<ui::Animator>();
            pages.push_back(&page);
        }
        scroll = &view->gameObject().AddComponent<ui::ScrollRect>();
        scroll->content = content->SelfRef<ui::RectTransform>();
        scroll->horizontal = o.horizontal;
        scroll->vertical = !o.horizontal;
        pager = &view->gameObject().AddComponent<ZkScrollSnapBehaviour>();
        pager->forceSize = o.forceSize;
        pager->startingPage = o.startingPage;
        if (configure)
            configure(*pager);
        view->gameObject().SetActive(true);
        for (int i = 0; i < 10 + o.pages && !pager->DidInit(); ++i)
            Step();
        return *pager;
    }

    float x() const { return content->anchoredPosition().x; }
    float y() const { return content->anchoredPosition().y; }

    // Press at the view's centre, move `steps` times by `perFrame` screen pixels (one move a
    // frame) after a first move that only crosses the drag threshold, and release.
    void Drag(ui::Vector2 perFrame, int steps, ui::Vector2 at = {540, 960}, bool release = true) {
        ui().InjectPointerDown(at, 0);
        Step();
        ui::Vector2 first = perFrame.SqrMagnitude() > 0 ? perFrame / perFrame.Magnitude() * 20 : perFrame;
        at += first;
        ui().InjectPointerMove(at, 0);
        Step();
        for (int i = 0; i < steps; ++i) {
            at += perFrame;
            ui().InjectPointerMove(at, 0);
            Step();
        }
        if (release) {
            ui().InjectPointerUp(at, 0);
            Step();
        }
    }
    // Steps until the view rests (no page animation, no glide) or the limit.
    int Settle(int limit = 600) {
        int frames = 0;
        while ((pager->IsLerping() || pager->IsDecelerating()) && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

}  // namespace el::test
