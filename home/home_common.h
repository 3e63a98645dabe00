#pragma once
// Small reads the home screen's offers share: the index entry of a key, whether a popup is open,
// the save store, remote switches, the button sound, and the no-thanks interstitial.
#include <optional>
#include <string_view>

#include "crafting/data/element_data.h"
#include "shell/remote/remote_variable.h"

namespace el {

class SaveStore;
class UIElement;

namespace home {

// The entry of `key` in the loaded index; nothing before the data is loaded or for an unknown key.
std::optional<ElementData> IndexEntry(std::string_view key);
// A registered popup is open (the game's pause flag where there is no registry).
bool PopupShowing();
// The save store of GameManager; nullptr without one.
SaveStore* Saves();
bool LoadFlag(std::string_view key, bool fallback);
void SaveFlag(std::string_view key, bool value);
// A remote switch; its default when remote configuration is missing.
bool RemoteSwitch(EnumRemoteVarible member, bool fallback);
void PlayBtnClick();
// The interstitial a "no thanks" asks for: only while the ads break is switched off.
void InterstitialUnlessAdsBreak();
// An ads break runs (the offers wait for it).
bool AdsBreakInProgress();
// Shows `key` on a tile with its name and emoji from the index; false when the index lacks it.
bool ShowElement(UIElement* tile, std::string_view key);

}  // namespace home
}  // namespace el
