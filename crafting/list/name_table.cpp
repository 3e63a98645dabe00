#include "crafting/list/name_table.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace el {

std::shared_ptr<const NameTable> NameTable::Build(const std::vector<std::string>& names,
                                                  const NameCollator& collator, std::stop_token stop) {
    auto table = std::make_shared<NameTable>();
    const std::size_t n = names.size();
    std::string keys;
    std::vector<std::uint32_t> keyStart(n + 1, 0);
    table->lowerStart_.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 4095) == 0 && stop.stop_requested())
            return nullptr;
        keys += collator.SortKey(names[i]);
        keyStart[i + 1] = static_cast<std::uint32_t>(keys.size());
        table->lower_ += collator.Lower(names[i]);
        table->lowerStart_[i + 1] = static_cast<std::uint32_t>(table->lower_.size());
    }
    auto key = [&](std::uint32_t i) {
        return std::string_view(keys).substr(keyStart[i], keyStart[i + 1] - keyStart[i]);
    };
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        int c = key(a).compare(key(b));
        return c != 0 ? c < 0 : a < b;
    });
    if (stop.stop_requested())
        return nullptr;
    table->ranks_.assign(n, 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && key(order[i]) != key(order[i - 1]))
            ++rank;
        table->ranks_[order[i]] = rank;
    }
    table->rankCount_ = n == 0 ? 0 : rank + 1;
    return table;
}

std::size_t NameTable::MemoryBytes() const {
    return sizeof(NameTable) + ranks_.capacity() * sizeof(std::uint32_t) + lower_.capacity() +
           lowerStart_.capacity() * sizeof(std::uint32_t);
}

}  // namespace el
