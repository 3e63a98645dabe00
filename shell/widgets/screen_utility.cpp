/*
 * Scales pixels to units and back by the ratio of the screen's density to the baseline, and
 * derives the banner size and the device type from the same screen record. Conversions and the
 * diagonal take their density from Dpi, so one fallback covers them.
 */
#include "shell/widgets/screen_utility.h"

#include <algorithm>
#include <cmath>

namespace el::Game::Utilities {

namespace ScreenUtility {

float Dpi(const ui::ScreenInfo& screen) {
    // Zero and negative densities fail the first test, as does NaN; infinity fails the second.
    return screen.dpi > 0 && std::isfinite(screen.dpi) ? screen.dpi : kBaselineDpi;
}

float ScreenToDPI(float pixels, const ui::ScreenInfo& screen) {
    return pixels / (Dpi(screen) / kBaselineDpi);
}

ui::Vector2 ScreenToDPI(ui::Vector2 pixels, const ui::ScreenInfo& screen) {
    return {ScreenToDPI(pixels.x, screen), ScreenToDPI(pixels.y, screen)};
}

float DPIToScreen(float units, const ui::ScreenInfo& screen) {
    return units * (Dpi(screen) / kBaselineDpi);
}

ui::Vector2 DPIToScreen(ui::Vector2 units, const ui::ScreenInfo& screen) {
    return {DPIToScreen(units.x, screen), DPIToScreen(units.y, screen)};
}

ui::Vector2 GetBannerSize(const ui::ScreenInfo& screen) {
    float width = ScreenToDPI(static_cast<float>(screen.width), screen);
    bool phone = DeviceTypeChecker::GetDeviceType(screen) == ENUM_Device_Type::Phone;
    // A phone 1080 pixels wide at 480 dpi is 360 units wide, so its banner is 360 / 320 * 50 =
    // 56.25 units high.
    float height = phone ? width / 320 * 50 : width / 728 * 90;
    return {width, height};
}

}  // namespace ScreenUtility

namespace DeviceTypeChecker {

float DeviceDiagonalSizeInInches(const ui::ScreenInfo& screen) {
    float dpi = ScreenUtility::Dpi(screen);
    float w = static_cast<float>(screen.width) / dpi;
    float h = static_cast<float>(screen.height) / dpi;
    return std::sqrt(w * w + h * h);
}

ENUM_Device_Type GetDeviceType(const ui::ScreenInfo& screen) {
    int longer = std::max(screen.width, screen.height);
    int shorter = std::min(screen.width, screen.height);
    // 2400 by 1080 gives 2, a phone whatever its diagonal; 1920 by 1080 gives 1 and leaves the
    // choice to the diagonal. A zero short side gives 0 instead of dividing by zero.
    int ratio = shorter > 0 ? longer / shorter : 0;
    if (ratio > 1 || DeviceDiagonalSizeInInches(screen) <= kPhoneMaxDiagonalInches)
        return ENUM_Device_Type::Phone;
    return ENUM_Device_Type::Tablet;
}

}  // namespace DeviceTypeChecker

}  // namespace el::Game::Utilities
