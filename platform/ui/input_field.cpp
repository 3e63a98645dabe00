/*
 * Keeps a one-line string and mirrors it, together with the focus state, into the text,
 * placeholder and caret objects. Typed text, deletions and calls from code meet in Change, which
 * drops edits that leave the string as it was, refreshes the visuals and then raises the event if
 * asked to. Focus goes through the UI system's selection: activation selects the object and
 * finishes when OnSelect calls back, while deactivation clears focused_ before it drops the
 * selection, so a callback from there finds nothing left to do.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/backend/text_clusters.h"
#include "platform/ui/ui_system.h"

namespace el::ui {
namespace {

std::string Limit(std::string text, int limit) {
    // Line breaks have no place in a one-line field.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (limit <= 0)
        return text;
    auto clusters = el::backend::SplitClusters(text);
    if (static_cast<int>(clusters.size()) <= limit)
        return text;
    // The cut falls where the first cluster over the limit begins, so no cluster is split: with a
    // limit of 3, clusters[3].offset is the byte length of the first three.
    return text.substr(0, clusters[limit].offset);
}

}  // namespace

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    // Ends a running edit first, so onEndEdit is still raised when the object is switched off in
    // mid-edit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetText(std::string text) {
    Change(Limit(std::move(text), characterLimit), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Change(Limit(std::move(text), characterLimit), false);
}

void InputField::Change(std::string text, bool notify) {
    if (text == text_)
        return;
    text_ = std::move(text);
    Refresh();
    if (notify)
        onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get())
        t->SetText(text_);
    if (Graphic* p = placeholder.get())
        p->SetEnabled(text_.empty());
    if (Graphic* c = caret.get())
        c->SetEnabled(focused_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !isActiveAndEnabled())
        return;
    if (auto* ui = UiSystem::Find(engine())) {
        if (ui->currentSelectedGameObject() != &gameObject()) {
            ui->SetSelectedGameObject(&gameObject());  // comes back through OnSelect
            return;
        }
    }
    if (focused_)
        return;
    focused_ = true;
    blinkStart_ = time().unscaledTime;
    if (auto* ui = UiSystem::Find(engine()))
        ui->SetTextInputActive(true, RectOf(gameObject()).ScreenBounds());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    focused_ = false;
    if (auto* ui = UiSystem::Find(engine())) {
        ui->SetTextInputActive(false, {});
        if (ui->currentSelectedGameObject() == &gameObject())
            ui->SetSelectedGameObject(nullptr);
    }
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left)
        return;
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || !IsInteractable())
        return;
    SetText(text_ + typed);
}

void InputField::OnKeyInput(KeyCode key) {
    if (!focused_)
        return;
    switch (key) {
        case KeyCode::Backspace: {
            auto clusters = el::backend::SplitClusters(text_);
            if (!clusters.empty())
                SetText(text_.substr(0, clusters.back().offset));
            break;
        }
        case KeyCode::Return:
        case KeyCode::Escape:
            DeactivateInputField();
            break;
        default:
            break;
    }
    // Restarts the blink, so that the caret is lit right after a key press.
    blinkStart_ = time().unscaledTime;
}

void InputField::Update() {
    Selectable::Update();
    Graphic* c = caret.get();
    if (!c || !focused_)
        return;
    double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    // The caret shows in the first half of each period: at 0.85 blinks a second a period lasts
    // about 1.18 s, so it is on for 0.59 s. A rate of zero or less keeps it on.
    bool on = period <= 0 || std::fmod(time().unscaledTime - blinkStart_, period) < period / 2;
    c->SetEnabled(on);
}

}  // namespace el::ui
