/*
 * Fills an element tile's texts and recolours its parts for the light or dark look. Create stores
 * the key and name, shows the English name, then lets UpdateLocalization write over it; the
 * language event and OnEnable repeat that last step.
 */
#include "shell/widgets/ui_element.h"

#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "shell/widgets/element_language.h"

namespace el {
namespace {

// A new look replaces a fade still running towards the old one.
void Recolour(ui::Graphic* graphic, ui::Color target, bool fade) {
    if (graphic == nullptr)
        return;
    KillTweens(*graphic);
    if (fade)
        DOColor(*graphic, target, UIElement::kDarkModeFade);
    else
        graphic->SetColor(target);
}

}  // namespace

void UIElement::Create(std::string key, std::string name, std::string icon) {
    key_ = std::move(key);
    name_ = std::move(name);
    if (ui::Text* text = _nameText.get())
        text->SetText(name_);
    if (ui::Text* emoji = _emojiField.get())
        emoji->SetText(std::move(icon));
    UpdateLocalization();
}

void UIElement::UpdateLocalization() {
    ElementLanguage* language = ElementLanguage::Find(engine());
    ElementNameTranslator* translator = language ? language->translator() : nullptr;
    if (translator == nullptr)
        return;
    // Translates from the stored English name, not from the text on show, so changing from one
    // foreign language to another still finds its key.
    if (ui::Text* text = _nameText.get())
        text->SetText(translator->Translate(name_));
}

void UIElement::DarkMode(bool enable) {
    bool fade = gameObject().activeInHierarchy();
    Recolour(_nameText.get(), enable ? lightColor : darkColor, fade);
    Recolour(frame.get(), enable ? darkColor : lightColor, fade);
    Recolour(border.get(), enable ? lightColor : darkColor, fade);
}

void UIElement::Start() {
    // Only OnDestroy disconnects this, so a tile that is merely disabled still follows language
    // changes; the bare this must not outlive the tile.
    languageChanged_ =
        ElementLanguage::Of(engine()).languageChanged.Subscribe([this] { UpdateLocalization(); });
}

void UIElement::OnDestroy() {
    languageChanged_.Disconnect();
}

void UIElement::OnEnable() {
    UpdateLocalization();
}

}  // namespace el
