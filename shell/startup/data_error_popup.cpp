/*
 * Shows an error message with a retry button and raises OnRetry when it is tapped.
 */
#include "shell/startup/data_error_popup.h"

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/sound/sound_fx_manager.h"

namespace el {

void DataErrorPopup::Start() {
    if (ui::Button* button = retryButton.get())
        click_ = button->onClick.Subscribe([this] { RetryClicked(); });
}

void DataErrorPopup::Show(const std::string& message) {
    if (ui::Text* text = messageText.get())
        text->SetText(message);
    // A popup that is already open only gets the new text.
    if (!isOpening)
        OpenPopup();
}

void DataErrorPopup::RetryClicked() {
    // A second tap while the popup closes starts nothing more.
    if (!isOpening || isProcessing)
        return;
    if (SoundFXManager* sound = SoundFXManager::Instance())
        sound->PlayBtnClick();
    // Closing starts before OnRetry, so listeners run with the popup already told to close.
    ClosePopup();
    OnRetry.Invoke();
}

}  // namespace el
