/*
 * Looks up the text view on first need and writes the library's text for the key into it;
 * starting, a language change and a new key all end in the same Localize step.
 */
#include "shell/widgets/localization_text.h"

#include "platform/sdk/localization.h"

namespace el {

ui::Text* LocalizationText::TextView() {
    if (!_text)
        if (auto* own = GetComponent<ui::Text>())
            _text = own->SelfRef<ui::Text>();
    return _text.get();
}

void LocalizationText::Start() {
    TextView();
    // The handler holds a bare this, so OnDestroy has to disconnect it before the component goes
    // away.
    if (library != nullptr)
        languageChanged_ = library->OnLanguageChanged.Subscribe([this] { Localize(); });
    Localize();
}

void LocalizationText::OnDestroy() {
    languageChanged_.Disconnect();
}

void LocalizationText::Localize() {
    ui::Text* text = TextView();
    if (text == nullptr || library == nullptr || LocalizationKey.empty())
        return;
    if (auto shown = library->TryGet(LocalizationKey))
        text->SetText(*shown);
}

void LocalizationText::InstallKey(std::string key) {
    LocalizationKey = std::move(key);
    Localize();
}

void LocalizationText::SetColor(ui::Color color) {
    if (ui::Text* text = TextView())
        text->SetColor(color);
}

}  // namespace el
