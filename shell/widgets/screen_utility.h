#pragma once
// Pixel and density-independent unit conversion, the banner's size in units and the phone-or-tablet
// decision, from what the UI knows about the screen. A display that reports no density counts as
// the 160 dpi baseline, so no conversion divides by zero.
#include "platform/ui/screen.h"
#include "platform/ui/ui_types.h"

namespace el::Game::Utilities {

enum class ENUM_Device_Type { Tablet = 0, Phone = 1 };

namespace ScreenUtility {

inline constexpr float kBaselineDpi = 160;

// The screen's dpi, or the baseline when it reports none.
float Dpi(const ui::ScreenInfo& screen);
float ScreenToDPI(float pixels, const ui::ScreenInfo& screen);
ui::Vector2 ScreenToDPI(ui::Vector2 pixels, const ui::ScreenInfo& screen);
float DPIToScreen(float units, const ui::ScreenInfo& screen);
ui::Vector2 DPIToScreen(ui::Vector2 units, const ui::ScreenInfo& screen);
// As wide as the screen, as high as a 320x50 (phone) or 728x90 (tablet) banner scaled to that width.
ui::Vector2 GetBannerSize(const ui::ScreenInfo& screen);

}  // namespace ScreenUtility

namespace DeviceTypeChecker {

inline constexpr float kPhoneMaxDiagonalInches = 6.5f;

// Phone when the long side is at least twice the short one (integer division) or the diagonal is
// at most 6.5 inches; tablet otherwise.
ENUM_Device_Type GetDeviceType(const ui::ScreenInfo& screen);
float DeviceDiagonalSizeInInches(const ui::ScreenInfo& screen);

}  // namespace DeviceTypeChecker

}  // namespace el::Game::Utilities
