/*
 * Fills, translates and colours the labels that list entries and board tiles have in common. Each
 * label or graphic is passed as a pointer that may be null, and a null one is skipped, so a partly
 * wired entry still works. RelabelElement translates from the English name passed in, not from the
 * text on the label.
 */
#include "crafting/list/element_label.h"

#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "shell/widgets/element_language.h"

namespace el {
namespace {

constexpr double kDarkModeTween = 0.5;

void Paint(ui::Graphic* graphic, ui::Color color, bool tween) {
    if (!graphic)
        return;
    // An older colour tween would go on writing over the new colour, also when that is set at
    // once.
    KillTweens(*graphic);
    if (tween)
        DOColor(*graphic, color, kDarkModeTween);
    else
        graphic->SetColor(color);
}

}  // namespace

void ShowElementLabels(const ElementLanguage* language, ui::Text* name, ui::Text* emoji,
                       const std::string& englishName, std::string icon) {
    if (name)
        name->SetText(englishName);
    if (emoji)
        emoji->SetText(std::move(icon));
    RelabelElement(language, name, englishName);
}

void RelabelElement(const ElementLanguage* language, ui::Text* name, const std::string& englishName) {
    if (!language || !language->translator())
        return;
    if (name)
        name->SetText(language->Translate(englishName));
}

const std::string& LabelText(const ui::Text* label) {
    // Static because a reference is returned and must outlive the call.
    static const std::string none;
    return label ? label->text() : none;
}

void PaintElementColours(ui::Graphic* name, ui::Graphic* frame, ui::Graphic* border, bool dark,
                         ui::Color darkColor, ui::Color lightColor, bool tween) {
    Paint(name, dark ? lightColor : darkColor, tween);
    Paint(frame, dark ? darkColor : lightColor, tween);
    Paint(border, dark ? lightColor : darkColor, tween);
}

}  // namespace el
