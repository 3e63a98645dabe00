#pragma once
// The client framework's page dialog: one template of pages (rating, feedback, update, connection
// required...), of which each shown dialog is a fresh copy that shows one page. The template is a
// builder installed on a DialogTemplate object of the first scene (the game's "UIs/UICanvas").
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace el {

class DeviceServices;

class PopupController : public Component {
public:
    enum class PopupType : std::int32_t {
        SIMPLE = 0,
        LACK_OF_RESOURCE = 1,
        PROGRESS = 2,
        BONUS = 4,
        REWARD = 5,
        RATE = 6,
        UPDATE = 7,
        CONNECTION_REQUIRED = 8,
    };

    // --- scene data
    std::vector<Ref<class QuorPopup>> m_Pops;
    Ref<GameObject> m_ButtonClose;
    PopupType m_Type = PopupType::SIMPLE;
    bool isGift = false;
    DeviceServices* device = nullptr;  // store page and quitting; may be null

    static inline Event<> OnClosePopup;

    void OnClose();
    void UpdateClick();
    void CloseApplication();
    void ResetScene();
    void OnRateButtonClick() {}
    void OnUpdateButtonClick() {}

    // The page on show, if any (after the dialog's first frame).
    QuorPopup* ShownPage() const;

protected:
    void Start() override;
    void OnDisable() override;
};

class QuorPopup : public Component {
public:
    PopupController::PopupType type = PopupController::PopupType::SIMPLE;
    bool isCloseable = true;
};

// Holds the dialog template of the app package; kept across scene loads.
class DialogTemplate : public Component {
public:
    using Builder = std::function<PopupController&(GameObject& root)>;
    explicit DialogTemplate(Builder builder) : builder_(std::move(builder)) {}

    // A fresh copy under a new top-level object of the active scene, kept across scene loads.
    PopupController* Instantiate();

protected:
    void Awake() override;

private:
    Builder builder_;
};

}  // namespace el
