/*
 * Adjusts glibc's malloc: one call trims free memory, the other sets its limits, once however many
 * threads call it.
 */
#include "platform/json/heap.h"

#include <malloc.h>

#include <mutex>

namespace el::json {

void ReturnFreeMemory() {
    malloc_trim(0);
}

void KeepHeapCompact() {
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kBigBuffer = 128 << 10;
        mallopt(M_MMAP_THRESHOLD, kBigBuffer);
        mallopt(M_TRIM_THRESHOLD, kBigBuffer);
        mallopt(M_ARENA_MAX, 4);
    });
}

}  // namespace el::json
