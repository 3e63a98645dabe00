/*
 * Polls F12 and chooses by the CheatManager instance: with none, the popup is built in the active
 * scene, otherwise its open state is flipped; without a UiSystem the key does nothing.
 */
#include "app/debug_popup_key.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "shell/debug/cheat_manager.h"
#include "shell/debug/cheat_popup_builder.h"

namespace el {

void DebugPopupKey::Update() {
    ui::UiSystem* ui = engine().GetSystem<ui::UiSystem>();
    if (ui == nullptr || !ui->GetKeyDown(ui::KeyCode::F12))
        return;
    CheatManager* cheats = CheatManager::Instance();
    if (cheats == nullptr)
        BuildCheatPopup(engine().activeScene(), art_, CheatManager::kShippedInThisBuild);
    else if (cheats->isOpen())
        cheats->ClosePopup();
    else
        cheats->OpenPopup();
}

}  // namespace el
