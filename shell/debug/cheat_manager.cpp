/*
 * A debug popup lives as a single instance across scene loads and holds the game clock at zero
 * while it is open. Awake decides whether this copy may stay, Start opens it, and OpenPopup,
 * ClosePopup and OnDestroy share open_ and timeScaleBefore_ so that the clock's earlier scale is
 * put back once. The values themselves are plain fields that GetValue boxes on request.
 */
#include "shell/debug/cheat_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"

namespace el {

void CheatManager::Awake() {
    if (!shipped_) {
        Log::Warning("Debug popup is left out of this build: " + gameObject().Path());
        engine().Destroy(gameObject());
        return;
    }
    // The first copy to wake keeps the place; a later one destroys its own object and leaves
    // instance_ untouched.
    CheatManager* current = instance_.get();
    if (current != nullptr && current != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance_ = SelfRef<CheatManager>();
    engine().DontDestroyOnLoad(gameObject());
}

void CheatManager::OnDestroy() {
    // Gone while open (a scene teardown): the game clock must not stay stopped.
    if (open_)
        engine().SetTimeScale(timeScaleBefore_);
    open_ = false;
    PopupBase::OnDestroy();
}

void CheatManager::Start() {
    // A copy that Awake turned away is not instance_, so it never stops the clock.
    if (shipped_ && instance_.get() == this)
        OpenPopup();
}

RemoteBox CheatManager::GetValue(EnumRemoteVarible member) const {
    switch (member) {
        case EnumRemoteVarible::ads_break_on:
            return ads_break_on;
        case EnumRemoteVarible::ad_native_bigsize_on:
            return ad_native_bigsize_on;
        case EnumRemoteVarible::explore_mode_v3:
            return explore_mode_v3;
        case EnumRemoteVarible::capping_ad_break_home:
            // The cast makes the box hold a 64-bit integer, the number type the header promises.
            return static_cast<std::int64_t>(capping_ad_break_home);
        case EnumRemoteVarible::capping_ad_break_explore:
            return static_cast<std::int64_t>(capping_ad_break_explore);
        case EnumRemoteVarible::audio_ads_after_inter:
            return static_cast<std::int64_t>(audio_ads_after_inter);
        default:
            return {};
    }
}

void CheatManager::OpenPopup() {
    if (!shipped_)
        return;
    if (ui::CanvasGroup* group = canvas.get()) {
        group->gameObject().SetActive(true);
        group->alpha = 1;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    // Saved on the first open only: a second call would read the stopped clock and store 0, and
    // closing would then leave the game frozen.
    if (!open_)
        timeScaleBefore_ = engine().time().timeScale;
    open_ = true;
    isOpening = true;
    engine().SetTimeScale(0);
}

void CheatManager::ClosePopup() {
    if (open_)
        engine().SetTimeScale(timeScaleBefore_);
    open_ = false;
    isOpening = false;
    if (ui::CanvasGroup* group = canvas.get())
        group->gameObject().SetActive(false);
}

}  // namespace el
