#pragma once
// GameTool list helpers. Each returns a new list and leaves its input alone; a request that does
// not fit the list (a wrong size, an index outside it) is logged and answered with an empty list
// or an unchanged copy.
#include <cstddef>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"

namespace el::GameTool {

template <class T>
std::vector<T> AddItemToArray(const std::vector<T>& original, T itemToAdd) {
    std::vector<T> out;
    out.reserve(original.size() + 1);
    out.insert(out.end(), original.begin(), original.end());
    out.push_back(std::move(itemToAdd));
    return out;
}

// A grid as rows of equal length.
template <class T>
using Grid = std::vector<std::vector<T>>;

// Row by row: index = row x columns + column.
template <class T>
std::vector<T> ConvertArrayTo1D(const Grid<T>& grid) {
    std::vector<T> out;
    for (const auto& row : grid)
        out.insert(out.end(), row.begin(), row.end());
    return out;
}

template <class T>
Grid<T> ConvertArrayTo2D(const std::vector<T>& items, int rows, int columns) {
    if (rows < 0 || columns < 0 ||
        static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) != items.size()) {
        Log::Error("Invalid array size: " + std::to_string(items.size()) + " items for " +
                   std::to_string(rows) + " x " + std::to_string(columns));
        return {};
    }
    Grid<T> out(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        out[r].assign(items.begin() + static_cast<std::ptrdiff_t>(r) * columns,
                      items.begin() + static_cast<std::ptrdiff_t>(r + 1) * columns);
    return out;
}

// `count` distinct items in the order drawn; all of them, in their own order, when `count` is at
// least the length; none when the list is empty or `count` is 0 or less.
template <class T, class Rng>
std::vector<T> GetRandomElements(const std::vector<T>& items, int count, Rng& rng) {
    if (items.empty() || count <= 0)
        return {};
    if (static_cast<std::size_t>(count) >= items.size())
        return items;
    std::vector<std::size_t> left(items.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        std::uniform_int_distribution<std::size_t> pick(0, left.size() - 1);
        std::size_t at = pick(rng);
        out.push_back(items[left[at]]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

// How many values an enumeration has (values 0..count-1); specialise it for an enumeration that
// GetRandomEnumValue draws from.
template <class E>
struct EnumCount;

template <class E, class Rng>
E GetRandomEnumValue(Rng& rng) {
    static_assert(std::is_enum_v<E>, "T must be an enumerated type");
    constexpr int count = EnumCount<E>::value;
    static_assert(count > 0, "an enumeration to draw from has values");
    std::uniform_int_distribution<int> pick(0, count - 1);
    return static_cast<E>(pick(rng));
}

template <class T>
std::vector<T> RemoveArrayElement(const std::vector<T>& original, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= original.size()) {
        Log::Error("Index outside the list, nothing removed: " + std::to_string(index));
        return original;
    }
    std::vector<T> out = original;
    out.erase(out.begin() + index);
    return out;
}

template <class T>
std::vector<T> RemoveFirstArrayElement(const std::vector<T>& original) {
    if (original.empty())
        return {};
    return std::vector<T>(original.begin() + 1, original.end());
}

}  // namespace el::GameTool
