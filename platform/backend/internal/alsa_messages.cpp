/*
 * Routes ALSA's error lines into the log through a handler that lives as long as an AlsaMessages
 * object. The constructor resets the two shared atomics before it installs Take, and Opened()
 * flips the flag that lets lines through. The state sits at file level because the handler
 * receives no user pointer, so every instance shares it.
 */
#include "platform/backend/internal/alsa_messages.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/log.h"

namespace el::backend::internal {
namespace {

using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(Handler);

constexpr int kForwardedLimit = 3;

// ALSA calls the handler from whichever thread hit the error (SDL's audio thread too).
std::atomic<bool> forward{false};
std::atomic<int> forwarded{0};

void Take(const char*, int, const char* function, int, const char* fmt, ...) {
    // The flag is tested first, so lines dropped before Opened() don't use up the limit. fetch_add
    // returns the old count: 0, 1 and 2 pass, 3 does not.
    if (!forward.load(std::memory_order_relaxed) || forwarded.fetch_add(1) >= kForwardedLimit)
        return;
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Warning(std::string("ALSA: ") + (function ? std::string(function) + ": " : "") + text);
}

SetHandler Setter(void* library) {
    return library ? reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")) : nullptr;
}

}  // namespace

AlsaMessages::AlsaMessages() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    forward.store(false);
    forwarded.store(0);
    if (SetHandler set = Setter(library_))
        set(&Take);
}

AlsaMessages::~AlsaMessages() {
    // The handler is withdrawn before dlclose, as dlsym needs the handle still open.
    if (SetHandler set = Setter(library_))
        set(nullptr);  // ALSA's own default again
    if (library_)
        dlclose(library_);
}

void AlsaMessages::Opened() {
    forward.store(true);
}

}  // namespace el::backend::internal
