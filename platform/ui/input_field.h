#pragma once
// A one-line text entry (the list search). A click focuses it and turns on the platform's text
// input; typed text is appended, Backspace removes the last character (a whole emoji sequence
// counts as one), Enter or a click elsewhere ends the edit, Escape ends it too.
#include <string>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace el::ui {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    Ref<Text> textComponent;       // shows the text
    Ref<Graphic> placeholder;      // shown while the text is empty
    Ref<Graphic> caret;            // shown, blinking, while editing
    int characterLimit = 0;        // user-perceived characters; 0: no limit
    float caretBlinkRate = 0.85f;  // blinks a second

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text as code would (raises onValueChanged when it changes).
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& text) override;
    void OnKeyInput(KeyCode key) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();
    void Change(std::string text, bool notify);

    std::string text_;
    bool focused_ = false;
    double blinkStart_ = 0;
};

}  // namespace el::ui
