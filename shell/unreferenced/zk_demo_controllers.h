#pragma once
// Two small controllers that show how a paged view is driven from outside: a level picker that
// focuses the level a swipe lands on, and a menu that pages by code. The game's own screens do the
// same in their own components.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/animator.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"

namespace el {

class LevelSelectController : public Component {
public:
    Ref<ZkScrollSnapBehaviour> scrollSnapBehaviour;
    Ref<ui::Text> lvlName;
    Ref<ui::Button> enterBtn;
    Ref<ui::Animator> animator;
    std::string animatorBoolParameter = "Focused";

    // Shows "Level " and the one-based number, and sets the focus flag.
    void FocusLevel(int index);
    void UnfocusLevel();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    ZkScrollSnapBehaviour::ScrollToPageEvent::Id toPage_ = 0;
    ZkScrollSnapBehaviour::ScrollStartedEvent::Id started_ = 0;
    bool listening_ = false;
};

class MainMenuController : public Component {
public:
    Ref<ZkScrollSnapBehaviour> scrollSnapBehaviour;
    int currentTabState = 0;

    void OnScrollToPage(int page) { currentTabState = page; }
    // Pages there when it is not the page shown.
    void ChangePage(int to);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    ZkScrollSnapBehaviour::ScrollToPageEvent::Id toPage_ = 0;
    bool listening_ = false;
};

}  // namespace el
