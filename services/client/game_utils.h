#pragma once
// The client framework's shared operations: its settings, the page dialog and the store page.
#include <filesystem>
#include <optional>
#include <string>

#include "services/client/popup_controller.h"
#include "services/client/quor_game_config.h"

namespace el {

class Engine;
class DeviceServices;

namespace GameUtils {

// The settings of "/settings.quorvan" in the data folder when it holds them; nothing when it holds
// another kind of record. Without the file (or with one that cannot be read, which counts as none
// and is logged) the defaults, overwritten by the package resource "QuorGameConfig" when present.
std::optional<QuorGameConfig> LoadSDKSettings(const std::filesystem::path& dataDir,
                                              const std::filesystem::path& packageDir);

// Writes a copy of `data` to "/settings.quorvan" in the same format, replacing the file (written
// aside and renamed, so a failure leaves the old one). Nothing in the game calls it.
bool SaveSDKSettings(const std::filesystem::path& dataDir, const QuorGameConfig& data);

// A new dialog showing `type` from its next frame; nothing (logged) when the template is missing.
PopupController* ShowDialog(Engine& engine, PopupController::PopupType type);

// "market://details?id=" and the app's own package id; the argument is not used.
void OpenAppStoreGame(DeviceServices& device, const std::string& gameId);
std::string StoreLink(const DeviceServices& device);

}  // namespace GameUtils

// An address the game may send player data or trust answers from: https, or plain http to this
// machine only (the local test servers).
bool IsTrustedEndpoint(const std::string& url);

}  // namespace el
