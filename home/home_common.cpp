/*
 * Small stateless helpers that look up a manager singleton on each call and give a neutral answer
 * when it is missing, so callers need no null checks of their own. Nothing is cached between
 * calls, so a manager created later is found by the next one. The flag helpers share one store
 * look-up, and the tile helper builds on the index look-up.
 */
#include "home/home_common.h"

#include <string>

#include "crafting/data/data_loader.h"
#include "platform/store/save_store.h"
#include "shell/interfaces/ad_service.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"
#include "shell/widgets/ui_element.h"

namespace el::home {

std::optional<ElementData> IndexEntry(std::string_view key) {
    DataLoader* loader = DataLoader::Instance();
    if (!loader || !loader->IsLoadFinished() || key.empty())
        return std::nullopt;
    return loader->IndexTable().Get(key);
}

bool PopupShowing() {
    // Where a registry exists its answer is final: the pause flag is not consulted, even when the
    // registry reports no open popup.
    if (PopupManager* popups = PopupManager::Instance())
        return popups->HasPopupOpening();
    GameManager* game = GameManager::Instance();
    return game && game->isPaused;
}

SaveStore* Saves() {
    GameManager* game = GameManager::Instance();
    return game ? &game->saveStore() : nullptr;
}

bool LoadFlag(std::string_view key, bool fallback) {
    SaveStore* store = Saves();
    return store ? store->Load<bool>(key, fallback) : fallback;
}

void SaveFlag(std::string_view key, bool value) {
    if (SaveStore* store = Saves())
        store->Save<bool>(key, value);
}

bool RemoteSwitch(EnumRemoteVarible member, bool fallback) {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    return remote ? remote->GetBool(member) : fallback;
}

void PlayBtnClick() {
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayBtnClick();
}

void InterstitialUnlessAdsBreak() {
    // The fallback counts as switched on, so without remote configuration no interstitial is
    // requested.
    if (RemoteSwitch(EnumRemoteVarible::ads_break_on, true))
        return;
    if (GameManager* game = GameManager::Instance())
        game->ShowInterAds("");
}

bool AdsBreakInProgress() {
    AdService* ads = AdService::Installed();
    return ads != nullptr && ads->IsAdsBreakInProgress();
}

bool ShowElement(UIElement* tile, std::string_view key) {
    std::optional<ElementData> data = IndexEntry(key);
    // The index alone decides the result: a known key with a null tile still returns true, and an
    // unknown key leaves the tile as it was.
    if (!data)
        return false;
    if (tile)
        tile->Create(std::string(key), data->name, data->emoji);
    return true;
}

}  // namespace el::home
