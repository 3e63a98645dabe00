#pragma once
// What every harness shares: quiet logs and the input as text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"

namespace el::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Damaged input is logged on every run; the console would slow the fuzzer down to the terminal.
inline void QuietLogs() {
    Log::SetConsoleEnabled(false);
}

// A broken promise of the parser (not a sanitizer finding) still stops the run as a crash.
inline void Check(bool holds) {
    if (!holds)
        std::abort();
}

}  // namespace el::fuzz
