/*
 * Folds values into one 64-bit hash, widening each scalar to eight bytes; calls chain, and their
 * order affects the result.
 */
#pragma once
// A small running hash (FNV-1a) of the values a layout result depends on.
#include <bit>
#include <cstdint>

#include "platform/ui/ui_types.h"

namespace el::ui {

class Digest {
public:
    Digest& Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            // Low byte first by shifting, so the machine's byte order does not matter.
            h_ ^= (v >> (i * 8)) & 0xFF;
            h_ *= 1099511628211ull;
        }
        return *this;
    }
    // Hashes the bit pattern, so 0.0f and -0.0f count as different.
    Digest& Add(float v) { return Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    Digest& Add(int v) { return Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    Digest& Add(bool v) { return Add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    Digest& Add(const void* p) {
        return Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
    }
    Digest& Add(Vector2 v) { return Add(v.x).Add(v.y); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace el::ui
