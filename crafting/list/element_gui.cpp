#include "crafting/list/element_gui.h"

#include "crafting/list/element_label.h"
#include "platform/kit/ui_tweens.h"
#include "platform/ui/ui_system.h"
#include "shell/widgets/element_language.h"

namespace el {
void ElementGUI::Create(std::string key, std::string name, std::string icon) {
    Key = std::move(key);
    Name = std::move(name);
    ShowElementLabels(ElementLanguage::Find(engine()), nameText.get(), emojiField.get(), Name,
                      std::move(icon));
}

void ElementGUI::UpdateLocalization() {
    RelabelElement(ElementLanguage::Find(engine()), nameText.get(), Name);
}

const std::string& ElementGUI::emoji() const {
    return LabelText(emojiField.get());
}

void ElementGUI::DarkMode(bool enable, bool useTween) {
    bool tween = useTween && gameObject().activeInHierarchy();
    PaintElementColours(nameText.get(), frame.get(), border.get(), enable, darkColor, lightColor, tween);
}

void ElementGUI::Start() {
    languageChanged_ =
        ElementLanguage::Of(engine()).languageChanged.Subscribe([this] { UpdateLocalization(); });
}

void ElementGUI::OnPointerDown(ui::PointerEventData& data) {
    if (_isDown)
        return;
    _isDown = true;
    _isDragging = false;
    _downPos = data.position;
    pointerId_ = data.pointerId;
}

void ElementGUI::OnPointerClick(ui::PointerEventData&) {
    if (!_isDown || _isDragging)
        return;
    onTap.Invoke(*this);
    _isDown = false;
    _isDragging = false;
}

// The press is followed here rather than through move events, so a press that has been handed to the
// scroll view still counts its distance.
void ElementGUI::Update() {
    if (!_isDown)
        return;
    ui::UiSystem* ui = ui::UiSystem::Find(engine());
    const ui::PointerEventData* pointer = ui ? ui->pointerData(pointerId_) : nullptr;
    if (pointer && (pointer->position - _downPos).Magnitude() > kDragOutDistance) {
        _isDragging = true;
        onDrag.Invoke(*this);
        _isDown = false;
        return;
    }
    // A press let go without a tap or a drag-out is over: left set, the entry's next press would be
    // ignored and a later stray move would pull a tile out of it.
    if (!pointer || !ui->pointerHeld())
        _isDown = false;
}

void ElementGUI::OnDisable() {
    _isDown = false;
}

}  // namespace el
