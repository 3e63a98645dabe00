#pragma once
// Room to grow for a list just filled from storage, so the first entries added in play land in
// memory already held: with a long collection, growing at the next addition would move every entry
// inside that one frame.
#include <cstddef>

namespace el {

inline std::size_t WithHeadroom(std::size_t count) {
    return count + count / 4 + 64;
}

}  // namespace el
