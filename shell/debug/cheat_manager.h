#pragma once
// A tester's popup with its own copies of six remote variables, changed from controls placed on
// it. Nothing opens it, reads it or asks it for a value; placed in a scene it opens itself on its
// first frame and stops the game clock until it is closed. Only debug builds ship it: in any other
// build it takes itself out of the scene when it wakes, so a release never freezes.
#include <cstdint>

#include "platform/core/ref.h"
#include "shell/popups/popup_base.h"
#include "shell/remote/remote_variable.h"

namespace el {

class CheatManager : public PopupBase {
public:
#ifdef NDEBUG
    static constexpr bool kShippedInThisBuild = false;
#else
    static constexpr bool kShippedInThisBuild = true;
#endif

    explicit CheatManager(bool shipped = kShippedInThisBuild) : shipped_(shipped) {}

    static CheatManager* Instance() {
        return instance_.get();
    }

    // --- scene data
    bool isTesting = false;
    bool ads_break_on = true;
    std::int32_t capping_ad_break_home = 30;
    std::int32_t capping_ad_break_explore = 30;
    std::int32_t audio_ads_after_inter = 1;
    bool ad_native_bigsize_on = true;
    bool explore_mode_v3 = true;

    // Its own value of one of the six variables (a boolean or a 64-bit integer); empty for any
    // other variable.
    RemoteBox GetValue(EnumRemoteVarible member) const;

    void ChangeAdsBreak(bool value) {
        ads_break_on = value;
    }
    void ChangeNativeOn(bool value) {
        ad_native_bigsize_on = value;
    }
    void ChangeExploreV3(bool value) {
        explore_mode_v3 = value;
    }
    void ChangeCappingHome(int value) {
        capping_ad_break_home = value;
    }
    void ChangeCappingExplore(int value) {
        capping_ad_break_explore = value;
    }
    void ChangeAuioAdsInter(int value) {
        audio_ads_after_inter = value;
    }

    // Shows the canvas, takes input and stops the game clock; no popup registry, pause flag or
    // sound is involved.
    void OpenPopup() override;
    // Gives the clock back the scale it had when the popup opened, and hides the canvas.
    void ClosePopup() override;

    bool isOpen() const {
        return open_;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Ref<CheatManager> instance_;
    bool shipped_;
    bool open_ = false;
    double timeScaleBefore_ = 1;
};

}  // namespace el
