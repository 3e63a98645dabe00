/*
 * Adds frame time to the caller's count until a press clears it; without a UiSystem no press is
 * seen.
 */
#include "shell/helpers/idle_count.h"

#include "platform/ui/ui_system.h"

namespace el {

bool CountIdle(Engine& engine, float& seconds, double deltaSeconds, float threshold) {
    ui::UiSystem* ui = ui::UiSystem::Find(engine);
    if (ui && ui->GetPointerDownThisFrame()) {
        seconds = 0;
        return false;
    }
    seconds += static_cast<float>(deltaSeconds);
    return seconds > threshold;
}

}  // namespace el
