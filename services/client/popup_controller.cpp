/*
 * Runs a dialog's life: the template builds a copy, Start picks the page that matches m_Type, and
 * the button handlers close it, open the store or quit. m_Type has to be set before Start, as
 * nothing here applies a later change.
 */
#include "services/client/popup_controller.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/sdk/device_services.h"
#include "services/client/game_utils.h"

namespace el {

void PopupController::Start() {
    QuorPopup* shown = nullptr;
    // If several pages share the type, all are shown and the last decides about the close button.
    for (auto& page : m_Pops) {
        if (QuorPopup* p = page.get()) {
            bool show = p->type == m_Type;
            p->gameObject().SetActive(show);
            if (show)
                shown = p;
        }
    }
    if (GameObject* close = m_ButtonClose.get())
        close->SetActive(shown != nullptr && shown->isCloseable);
}

QuorPopup* PopupController::ShownPage() const {
    for (auto& page : m_Pops)
        if (QuorPopup* p = page.get(); p != nullptr && p->gameObject().activeSelf() && p->type == m_Type)
            return p;
    return nullptr;
}

// The event is static, so listeners hear of every dialog that is disabled, not only those closed
// through OnClose.
void PopupController::OnDisable() {
    OnClosePopup.Invoke();
}

void PopupController::OnClose() {
    // Climbs to the topmost object, because destroying only this one would leave its parents
    // behind.
    GameObject* top = &gameObject();
    while (top->parent() != nullptr)
        top = top->parent();
    engine().Destroy(*top);
}

void PopupController::UpdateClick() {
    if (device == nullptr) {
        Log::Error("No device services, the store page cannot open: " + std::string("UpdateClick"));
        return;
    }
    GameUtils::OpenAppStoreGame(*device, device->PackageId());
    CloseApplication();
}

void PopupController::CloseApplication() {
    if (device != nullptr)
        device->Quit();
    else
        engine().RequestQuit();
}

void PopupController::ResetScene() {
    engine().LoadScene(engine().activeScene().name());
}

void DialogTemplate::Awake() {
    engine().DontDestroyOnLoad(gameObject());
}

PopupController* DialogTemplate::Instantiate() {
    GameObject& root = engine().activeScene().CreateObject("UICanvas");
    // A dialog opened during the splash stays over the scene that follows it.
    engine().DontDestroyOnLoad(root);
    return &builder_(root);
}

}  // namespace el
