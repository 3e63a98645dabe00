#pragma once
// The dark-mode switch's signal to the views that follow it while they are shown (list rows). The
// switch itself belongs to the home screen; it raises this event with the new mode.
#include "platform/core/event.h"

namespace el {

struct DarkModeSignal {
    static inline Event<bool> OnEnableDarkMode;
};

}  // namespace el
