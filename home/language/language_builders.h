#pragma once
// Builders of the language popup (one row per language with its flag, toggle, download button and
// loading mark) and of the download indicator over it, on a canvas of "Main". Without textures
// (headless tests) in plain colours.
#include <string>

namespace el {

class DownloadHandle;
class GameObject;
class Localization;
class PopupSelectLanguage;
class SaveStore;
class SettingPopup;
class UiArt;

struct LanguageScreen {
    PopupSelectLanguage* popup = nullptr;
    DownloadHandle* indicator = nullptr;
};

// Texts follow `texts` (sheet assets/i18n/language.json) when there is one.
LanguageScreen BuildLanguageScreen(GameObject& canvas, UiArt& art, SaveStore* store, Localization* texts);

}  // namespace el
