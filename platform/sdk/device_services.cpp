/*
 * Answers for the phone's system services with in-memory state: a request such as a toast, a link
 * or quitting is recorded first, then applied, logged or passed to a handler. Time comes from
 * clock_, so tests can move a toast past its end without waiting.
 */
#include "platform/sdk/device_services.h"

#include <cstdlib>

#include "platform/core/log.h"

#ifndef EL_VERSION_CODE
#error "EL_VERSION_CODE comes from the build"
#endif

namespace el {

DeviceServices::DeviceServices(const Settings& settings, Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      packageId_(settings.GetString("app.package_id")),
      settingsScreenError_(settings.GetString("device.settings_screen_error")) {
    // Has separates an absent setting, which falls back to the environment, from one that is
    // present.
    if (settings.Has("device.culture"))
        cultureOverride_ = settings.GetString("device.culture");
    if (packageId_.empty())
        Log::Error("Setting is missing: app.package_id");
}

// Cuts encoding and modifier, then swaps underscores: "de_DE.UTF-8@euro" becomes "de-DE". With
// neither mark, the whole name is kept.
std::string DeviceServices::CultureFromLocale(std::string_view locale) {
    auto cut = locale.find_first_of(".@");
    std::string_view base = locale.substr(0, cut);
    if (base.empty() || base == "C" || base == "POSIX")
        return "";
    std::string culture(base);
    for (char& c : culture)
        if (c == '_')
            c = '-';
    return culture;
}

std::string DeviceServices::LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value && *value)
            return value;
    }
    return "";
}

std::string DeviceServices::UiCultureName() const {
    if (cultureOverride_)
        return *cultureOverride_;
    return CultureFromLocale(LocaleFromEnvironment());
}

int DeviceServices::VersionCode() {
    return EL_VERSION_CODE;
}

void DeviceServices::ShowToast(std::string text, ToastLength length) {
    // Recorded before the text is moved into the toast.
    calls_.Add("ShowToast", {{"text", text}, {"length", length == ToastLength::Short ? "short" : "long"}});
    toast_ = Toast{std::move(text), length, clock_()};
    OnToast.Invoke(*toast_);
}

std::optional<Toast> DeviceServices::ActiveToast() const {
    if (!toast_)
        return std::nullopt;
    // A short toast is gone at exactly 2.0 seconds. The expired value stays stored until the next
    // ShowToast.
    if (std::chrono::duration<double>(clock_() - toast_->shownAt).count() >= toast_->Seconds())
        return std::nullopt;
    return toast_;
}

std::optional<std::string> DeviceServices::OpenSettingsScreen(const std::string& action) {
    calls_.Add("OpenSettingsScreen", {{"action", action}});
    // The configured error stands in for a failed launch; the attempt is recorded either way.
    if (!settingsScreenError_.empty())
        return settingsScreenError_;
    Log::Info("Opening system settings screen: " + action);
    return std::nullopt;
}

void DeviceServices::OpenUrl(const std::string& url) {
    calls_.Add("OpenUrl", {{"url", url}});
    // Links carry ids of the build; the log names only their kind.
    auto colon = url.find(':');
    Log::Info("Opening link on this desktop: " +
              (colon == std::string::npos ? std::string("unknown") : url.substr(0, colon)));
}

void DeviceServices::Quit() {
    calls_.Add("Quit");
    // Set before the handler runs, so the handler already sees QuitRequested as true.
    quitRequested_ = true;
    Log::Info("Quit requested: by the game");
    if (quitHandler_)
        quitHandler_();
}

}  // namespace el
