/*
 * Keeps one stored flag and repaints what depends on it. Start and SwapMode both go through
 * ChangeMode, which records the mode, colours the listed graphics with Paint, then raises the
 * signal and calls the list and the board directly.
 */
#include "home/dark_mode_controller.h"

#include "crafting/board/game_controller.h"
#include "crafting/list/dark_mode_signal.h"
#include "crafting/list/main_gui.h"
#include "platform/kit/ui_tweens.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

void Paint(ui::Graphic* graphic, ui::Color color, bool withAnim, float duration) {
    if (graphic == nullptr)
        return;
    // A fade still running from the last switch would go on writing over the new colour.
    KillTweens(*graphic);
    if (withAnim && graphic->gameObject().activeInHierarchy())
        DOColor(*graphic, color, duration);
    else
        graphic->SetColor(color);
}

}  // namespace

Event<bool>& DarkModeController::OnEnableDarkMode() {
    return DarkModeSignal::OnEnableDarkMode;
}

void DarkModeController::SetIsDark(bool dark) {
    if (GameManager* manager = GameManager::Instance()) {
        manager->userData.isDarkMode = dark;
        manager->QuickSave();
    }
    _isDark = dark;
}

void DarkModeController::Start() {
    GameManager* manager = GameManager::Instance();
    _isDark = manager && manager->userData.isDarkMode;
    // A light start paints nothing, so the scene's own colours stay.
    if (_isDark)
        ChangeMode(true, false);
}

void DarkModeController::SwapMode() {
    ChangeMode(!IsDark(), true);
}

void DarkModeController::ChangeMode(bool isDarkMode, bool withAnim) {
    // Stored before anyone is told, so a listener that asks IsDark() gets the new mode.
    SetIsDark(isDarkMode);
    for (const UIFrame& entry : frames)
        Paint(entry.frame.get(), isDarkMode ? entry.darkColor : entry.lightColor, withAnim, duration);
    for (const UIText& entry : texts)
        Paint(entry.text.get(), isDarkMode ? entry.darkColor : entry.lightColor, withAnim, duration);
    OnEnableDarkMode().Invoke(isDarkMode);
    if (MainGUI* gui = gameGUI.get())
        gui->EnableDarkMode(isDarkMode);
    if (GameController* board = gameController.get())
        board->EnableElementDarkMode(isDarkMode);
}

}  // namespace el
