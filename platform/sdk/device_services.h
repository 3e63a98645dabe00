#pragma once
// The phone's system services a desktop lacks, kept as state a window and tests can read: the user
// interface culture, the installed version code, the package id, a short toast, opening a system
// settings screen or a link (logged on desktop), and quitting.
//
// Settings: app.package_id, device.culture (overrides the locale environment),
// device.settings_screen_error (text: opening a settings screen fails with it).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/sdk/call_record.h"
#include "platform/sdk/settings.h"

namespace el {

enum class ToastLength { Short, Long };  // about 2 s and 3.5 s on screen

struct Toast {
    std::string text;
    ToastLength length = ToastLength::Short;
    std::chrono::steady_clock::time_point shownAt{};
    double Seconds() const { return length == ToastLength::Short ? 2.0 : 3.5; }
};

class DeviceServices {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit DeviceServices(const Settings& settings, Clock clock = nullptr);

    // "fa-IR", "zh-CN", "en-US"; "" when the locale says nothing (C, POSIX).
    std::string UiCultureName() const;
    // A locale name as the environment writes it ("fa_IR.UTF-8") as a culture name ("fa-IR").
    static std::string CultureFromLocale(std::string_view locale);
    // LC_ALL, then LC_MESSAGES, then LANG, as the C library picks the message language.
    static std::string LocaleFromEnvironment();

    // The build's version code: major × 10000 + minor × 100 + patch of the project version.
    static int VersionCode();
    const std::string& PackageId() const { return packageId_; }

    void ShowToast(std::string text, ToastLength length = ToastLength::Short);
    // The toast on screen now, if any; a new toast replaces the one before.
    std::optional<Toast> ActiveToast() const;
    Event<const Toast&> OnToast;

    // The error text when the screen cannot be opened; nothing on success.
    std::optional<std::string> OpenSettingsScreen(const std::string& action);
    void OpenUrl(const std::string& url);

    // Asks the app to end; the engine's handler does the quitting.
    void SetQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    void SetCultureOverride(std::optional<std::string> culture) { cultureOverride_ = std::move(culture); }
    void SetSettingsScreenError(std::string error) { settingsScreenError_ = std::move(error); }
    const CallRecord& Calls() const { return calls_; }

private:
    Clock clock_;
    std::string packageId_;
    std::optional<std::string> cultureOverride_;
    std::string settingsScreenError_;
    std::optional<Toast> toast_;
    std::function<void()> quitHandler_;
    bool quitRequested_ = false;
    CallRecord calls_;
};

}  // namespace el
