#pragma once
// The popup the splash shows when the recipe data cannot be copied, unpacked or read: what went
// wrong in the player's words and a button that starts the preparation again.
#include <string>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "shell/popups/popup_base.h"

namespace el {

namespace ui {
class Button;
class Text;
}  // namespace ui

class DataErrorPopup : public PopupBase {
public:
    static constexpr const char* kPopupName = "Popup_Data_Error";

    DataErrorPopup() { popupName = kPopupName; }

    // Scene data.
    Ref<ui::Text> messageText;
    Ref<ui::Button> retryButton;

    // Raised by the retry button.
    Event<> OnRetry;

    void Show(const std::string& message);
    void RetryClicked();

protected:
    void Start() override;

private:
    Subscription click_;
};

}  // namespace el
