#include "crafting/list/element_gui.h"

#include "crafting/list/element_names.h"
#include "platform/kit/ui_tweens.h"
#include "platform/sdk/localization.h"
#include "platform/ui/ui_system.h"

namespace el {
namespace {

constexpr double kDarkModeTween = 0.5;

void Paint(ui::Graphic* graphic, ui::Color color, bool tween) {
    if (!graphic)
        return;
    KillTweens(*graphic);
    if (tween)
        DOColor(*graphic, color, kDarkModeTween);
    else
        graphic->SetColor(color);
}

}  // namespace

void ElementGUI::Create(std::string key, std::string name, std::string icon) {
    Key = std::move(key);
    Name = std::move(name);
    if (ui::Text* text = nameText.get())
        text->SetText(Name);
    if (ui::Text* text = emojiField.get())
        text->SetText(std::move(icon));
    UpdateLocalization();
}

void ElementGUI::UpdateLocalization() {
    if (!ElementNames::Translator())
        return;
    if (ui::Text* text = nameText.get())
        text->SetText(ElementNames::Translate(Name));
}

const std::string& ElementGUI::emoji() const {
    static const std::string none;
    ui::Text* text = emojiField.get();
    return text ? text->text() : none;
}

void ElementGUI::DarkMode(bool enable, bool useTween) {
    bool tween = useTween && gameObject().activeInHierarchy();
    Paint(nameText.get(), enable ? lightColor : darkColor, tween);
    Paint(frame.get(), enable ? darkColor : lightColor, tween);
    Paint(border.get(), enable ? lightColor : darkColor, tween);
}

void ElementGUI::Start() {
    if (localization)
        languageChanged_ = localization->OnLanguageChanged.Subscribe([this] { UpdateLocalization(); });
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
