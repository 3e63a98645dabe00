// The save store's stored cells, decoded as every type the game saves. The first byte picks what
// the cell holds (NULL, an integer, a real, a text); the rest is its content.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "platform/store/save_value.h"

namespace {

enum class Mood : std::int8_t { Calm, Busy };

el::StoredCell CellOf(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return std::monostate{};
    const std::uint8_t kind = data[0] % 4;
    ++data;
    --size;
    if (kind == 1 || kind == 2) {
        std::uint8_t bytes[8] = {};
        std::memcpy(bytes, data, std::min<std::size_t>(size, 8));
        if (kind == 1) {
            std::int64_t v;
            std::memcpy(&v, bytes, 8);
            return v;
        }
        double v;
        std::memcpy(&v, bytes, 8);
        return v;
    }
    if (kind == 3)
        return std::string(el::fuzz::Text(data, size));
    return std::monostate{};
}

template <typename T>
void DecodeAndBack(const el::StoredCell& cell) {
    const auto value = el::SaveCodec<T>::Decode(cell);
    if (!value)
        return;
    // What decodes is saved again as the same value.
    const auto again = el::SaveCodec<T>::Decode(el::SaveCodec<T>::Encode(*value));
    el::fuzz::Check(again.has_value());
    if constexpr (!std::is_same_v<T, double>)
        el::fuzz::Check(*again == *value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const el::StoredCell cell = CellOf(data, size);
    DecodeAndBack<bool>(cell);
    DecodeAndBack<std::int32_t>(cell);
    DecodeAndBack<std::int64_t>(cell);
    DecodeAndBack<double>(cell);
    DecodeAndBack<std::string>(cell);
    DecodeAndBack<std::chrono::system_clock::time_point>(cell);
    DecodeAndBack<std::vector<std::string>>(cell);
    DecodeAndBack<Mood>(cell);
    (void)el::IsKnownSaveValueType(static_cast<el::SaveValueType>(size > 0 ? data[0] : 0));
    return 0;
}
