#pragma once
// GameTool device helpers: network reachability, pixel-to-dp conversion, pointer-over-UI tests and
// the offline time preference.
#include <chrono>
#include <vector>

#include "platform/sdk/network_reachability.h"
#include "platform/ui/event_data.h"

namespace el {
class PreferenceStore;
namespace ui {
class UiSystem;
}
}  // namespace el

namespace el::GameTool {

inline constexpr const char* kLastOfflineKey = "LastOffline";

// True unless the device reports no reachability at all: mobile data and a local network both
// count; no request is made.
bool InternetAvailable(Reachability reachability);
bool InternetAvailable(NetworkReachability& reachability);

// Pixels to density-independent units; a display that reports no density counts as 160 dpi.
float ConvertPixelsToDp(float px, float dpi);

// The UI raycast at the current pointer position, top-most first.
std::vector<ui::RaycastResult> GetEventSystemRaycastResults(const ui::UiSystem& ui);
bool IsPointerOverUIObject(const ui::UiSystem& ui);
// Every raycast hit of the canvas is a UI element (there are no other layers to hit).
bool IsPointerOverUIElement(const ui::UiSystem& ui);

// Stores the date as text under "LastOffline" (UTC, "2024-05-01T10:30:00Z"). Nothing reads it.
bool ResetOfflineTime(PreferenceStore& preferences, std::chrono::system_clock::time_point date);

}  // namespace el::GameTool
