#pragma once
// What a list entry and a board tile share: an element's name and emoji labels, the name shown
// through the engine's element language, and the dark-mode colours of name, frame and border.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace el {

class ElementLanguage;

// Shows the English name and the emoji, then the translated name when a translator exists.
void ShowElementLabels(const ElementLanguage* language, ui::Text* name, ui::Text* emoji,
                       const std::string& englishName, std::string icon);
// The translated name, when a translator exists; the English name stays otherwise.
void RelabelElement(const ElementLanguage* language, ui::Text* name, const std::string& englishName);
// A label's text, or an empty one when the label is gone.
const std::string& LabelText(const ui::Text* label);
// Light text and border on a dark frame, or the other way round; tweened over 0.5 s when asked.
void PaintElementColours(ui::Graphic* name, ui::Graphic* frame, ui::Graphic* border, bool dark,
                         ui::Color darkColor, ui::Color lightColor, bool tween);

}  // namespace el
