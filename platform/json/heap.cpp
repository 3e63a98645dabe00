#include "platform/json/heap.h"

#include <malloc.h>

namespace el::json {

void ReturnFreeMemory() {
    malloc_trim(0);
}

}  // namespace el::json
