#pragma once
// A keyed UI text: shows its key's text of the UI-text library in the current language, and again
// whenever the language changes. Without a library, or for a key no sheet has, the text view keeps
// what it shows (the builder's English text).
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace el {

class Localization;

class LocalizationText : public Component {
public:
    // --- scene data
    std::string LocalizationKey;
    Localization* library = nullptr;  // must outlive the text

    void Localize();
    // A key chosen at run time: set and shown at once.
    void InstallKey(std::string key);
    void SetColor(ui::Color color);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    ui::Text* TextView();

    Ref<ui::Text> _text;
    Subscription languageChanged_;
};

}  // namespace el
