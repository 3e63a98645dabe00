/*
 * Ties two components to a paged view: one focuses or unfocuses a level as the view scrolls, the
 * other tracks the current page and moves the view on request. Both register through Listen, from
 * Start the first time and from OnEnable afterwards, and unregister in OnDisable. The listening_
 * flag keeps these paths from registering twice.
 */
#include "shell/unreferenced/zk_demo_controllers.h"

#include "platform/core/engine.h"

namespace el {

// --- level picker --------------------------------------------------------------------------------

void LevelSelectController::Start() {
    Listen();
}

void LevelSelectController::OnEnable() {
    // Before Start has run, registration is left to Start.
    if (started())
        Listen();
}

void LevelSelectController::Listen() {
    ZkScrollSnapBehaviour* view = scrollSnapBehaviour.get();
    // A second registration would overwrite the stored ids, and the first listeners could no
    // longer be removed. With no view the flag stays false, so a later enable tries again.
    if (view == nullptr || listening_)
        return;
    // The handlers hold a reference that reads as null once this component is destroyed, so a late
    // event does nothing.
    auto self = SelfRef<LevelSelectController>();
    toPage_ = view->onScrollToPage.AddListener([self](int index) {
        if (auto* c = self.get())
            c->FocusLevel(index);
    });
    started_ = view->onScrollStarted.AddListener([self] {
        if (auto* c = self.get())
            c->UnfocusLevel();
    });
    listening_ = true;
}

void LevelSelectController::OnDisable() {
    if (ZkScrollSnapBehaviour* view = scrollSnapBehaviour.get(); view && listening_) {
        view->onScrollToPage.RemoveListener(toPage_);
        view->onScrollStarted.RemoveListener(started_);
    }
    // Cleared even when the view is gone, so that the next enable can register afresh.
    listening_ = false;
}

void LevelSelectController::FocusLevel(int index) {
    if (ui::Text* text = lvlName.get())
        text->SetText("Level " + std::to_string(index + 1));
    if (ui::Animator* a = animator.get())
        a->SetBool(animatorBoolParameter, true);
}

// Only the flag drops here; the label keeps the last level's name until the next page is reached.
void LevelSelectController::UnfocusLevel() {
    if (ui::Animator* a = animator.get())
        a->SetBool(animatorBoolParameter, false);
}

// --- menu ----------------------------------------------------------------------------------------

void MainMenuController::Start() {
    engine().SetTargetFrameRate(60);
    // Taking the view's starting page makes ChangePage to that page a no-op from the outset.
    if (ZkScrollSnapBehaviour* view = scrollSnapBehaviour.get())
        currentTabState = view->startingPage;
    Listen();
}

void MainMenuController::OnEnable() {
    if (started())
        Listen();
}

void MainMenuController::Listen() {
    ZkScrollSnapBehaviour* view = scrollSnapBehaviour.get();
    if (view == nullptr || listening_)
        return;
    auto self = SelfRef<MainMenuController>();
    toPage_ = view->onScrollToPage.AddListener([self](int page) {
        if (auto* c = self.get())
            c->OnScrollToPage(page);
    });
    listening_ = true;
}

void MainMenuController::OnDisable() {
    if (ZkScrollSnapBehaviour* view = scrollSnapBehaviour.get(); view && listening_)
        view->onScrollToPage.RemoveListener(toPage_);
    listening_ = false;
}

void MainMenuController::ChangePage(int to) {
    if (to == currentTabState)
        return;
    // Recorded before the motion starts, so repeated calls for the same page do not restart it. A
    // swipe updates the same field through OnScrollToPage.
    currentTabState = to;
    if (ZkScrollSnapBehaviour* view = scrollSnapBehaviour.get())
        view->LerpToPage(to);
}

}  // namespace el
