/*
 * Keeps the stack of open popups and derives the location name from it. Opening pushes a popup and
 * takes its name; closing, returning and changing the screen all go through ReturnStep, which
 * names the new top or, with none left, the screen. A Ref in the stack turns empty when its popup
 * is destroyed, so the stack is pruned before its top or its emptiness is read.
 */
#include "shell/popups/popup_manager.h"

#include <algorithm>

#include "shell/popups/popup_base.h"

namespace el {

void PopupManager::Prune() const {
    std::erase_if(allOpenPopup_, [](const Ref<PopupBase>& p) { return !p; });
}

std::vector<PopupBase*> PopupManager::allOpenPopup() const {
    Prune();
    std::vector<PopupBase*> out;
    for (auto& p : allOpenPopup_)
        out.push_back(p.get());
    return out;
}

PopupBase* PopupManager::TopPopup() const {
    Prune();
    return allOpenPopup_.empty() ? nullptr : allOpenPopup_.back().get();
}

void PopupManager::AssignCurrent(std::string name) {
    // Runs even when the name does not change; both fields then hold the same name.
    lastOpenPopup = currentPopup;
    currentPopup = std::move(name);
}

void PopupManager::OnOpenPopup(PopupBase* popup) {
    if (popup == nullptr)
        return;
    Prune();
    // A popup that is already listed keeps its place, and the location names stay untouched.
    if (std::any_of(allOpenPopup_.begin(), allOpenPopup_.end(),
                    [&](const Ref<PopupBase>& p) { return p.get() == popup; }))
        return;
    allOpenPopup_.push_back(popup->SelfRef<PopupBase>());
    AssignCurrent(popup->popupName);
}

void PopupManager::OnClosePopup(PopupBase* popup) {
    if (popup == nullptr)
        return;
    auto it = std::find_if(allOpenPopup_.begin(), allOpenPopup_.end(),
                           [&](const Ref<PopupBase>& p) { return p.get() == popup; });
    // A second close report for the same popup ends here and raises no OnChangePopup.
    if (it == allOpenPopup_.end())
        return;
    allOpenPopup_.erase(it);
    ReturnStep();
}

void PopupManager::ReturnLastPopup() {
    ReturnStep();
}

void PopupManager::ReturnStep() {
    Prune();
    if (allOpenPopup_.empty()) {
        AssignCurrent(currentScene);
    } else {
        AssignCurrent(allOpenPopup_.back()->popupName);
        // Only an active, living component can run the coroutine; otherwise the new top gets no
        // OnForcus.
        if (isActiveAndEnabled() && !destroyRequested())
            StartCoroutine(FocusTopAtEndOfFrame());
    }
    OnChangePopup.Invoke();
}

Co<> PopupManager::FocusTopAtEndOfFrame() {
    co_await EndOfFrame{};
    // Looked up again after the wait, because popups may have opened or closed during the frame.
    if (PopupBase* top = TopPopup())
        top->OnForcus();
}

void PopupManager::ChangeScene(std::string sceneName) {
    currentScene = std::move(sceneName);
    ReturnStep();
    OnChangeScene.Invoke();
}

void PopupManager::ChangeCurrentPopup(std::string popupName, float delay) {
    AssignCurrent(popupName);
    if (delay > 0)
        Invoke("ChangeCurrentPopup", delay, [this, popupName] { AssignCurrent(popupName); });
}

bool PopupManager::HasPopupOpening() const {
    Prune();
    return !allOpenPopup_.empty();
}

bool PopupManager::IsOpeningGameplayPopup() const {
    PopupBase* top = TopPopup();
    return top == nullptr || top->isGameplay;
}

bool PopupManager::IsInHomeScene() const {
    return currentScene == kHomeScreen || currentScene == kTutorialScreen;
}

}  // namespace el
