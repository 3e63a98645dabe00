#pragma once
// The client framework's small utilities. Nothing in the game calls them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/ref.h"

namespace el {

class Component;
class GameObject;
class NetworkReachability;
namespace ui {
class RectTransform;
}

namespace GameUtils {

// "ReachableInternet" when the device reports any network, else "NoInternet".
std::string GetRuntimeInternetStatus(NetworkReachability& reachability);
inline void ScaleIn(GameObject&) {}
// From zero up to the object's scale, 5 units a second on each axis in unscaled time.
Co<> ScaleInAnim(Ref<ui::RectTransform> target);
inline void RequestPermission(Component&) {}

template <class T>
std::vector<T> AddItemToArray(const std::vector<T>& array, T item) {
    std::vector<T> out = array;
    out.push_back(std::move(item));
    return out;
}
template <class T>
std::vector<T> Reverse(const std::vector<T>& array) {
    return {array.rbegin(), array.rend()};
}
// The member named `value`, letter case ignored, from the enumeration's table of names.
template <class T>
std::optional<T> ToEnum(std::string_view value, const std::vector<std::pair<std::string_view, T>>& names) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return out;
    };
    for (auto& [name, member] : names)
        if (lower(name) == lower(value))
            return member;
    return std::nullopt;
}

}  // namespace GameUtils
}  // namespace el
