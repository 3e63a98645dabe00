#include "crafting/data/element_data.h"

#include <cmath>
#include <limits>

namespace el {
namespace {

bool ReadText(json::Value& item, std::string_view& out) {
    if (item.IsNull()) {
        out = {};
        return true;
    }
    const auto text = item.String();
    if (!text)
        return false;
    out = *text;
    return true;
}

}  // namespace

std::optional<ElementDataConverter::Fields> ElementDataConverter::Read(json::Value& value,
                                                                       std::string* error) {
    Fields fields;
    int position = 0;
    const char* why = nullptr;
    const bool ok = value.ForEachItem([&](json::Value& item) {
        switch (position++) {
            case 0:
                return ReadText(item, fields.emoji) || (why = "emoji is not a text", false);
            case 1:
                return ReadText(item, fields.name) || (why = "name is not a text", false);
            case 2: {
                if (item.IsNull())
                    return true;
                const auto number = item.Number();
                if (!number || !std::isfinite(*number) ||
                    *number < std::numeric_limits<std::int32_t>::min() ||
                    *number > std::numeric_limits<std::int32_t>::max()) {
                    why = "cost is neither null nor a 32-bit number";
                    return false;
                }
                fields.cost = static_cast<std::int32_t>(*number);
                return true;
            }
            case 3:
                return ReadText(item, fields.r1) || (why = "first parent is not a text", false);
            case 4:
                return ReadText(item, fields.r2) || (why = "second parent is not a text", false);
            default:
                return true;  // later items carry nothing we read
        }
    });
    if (!ok || position < 5) {
        if (error)
            *error = why ? why : (ok ? "fewer than five items" : "not an array");
        return std::nullopt;
    }
    return fields;
}

ElementData ElementDataConverter::ToData(const Fields& f) {
    return ElementData{std::string(f.emoji), std::string(f.name), f.cost, std::string(f.r1),
                       std::string(f.r2)};
}

bool ElementDataConverter::Write(const ElementData&, std::string* error) {
    if (error)
        *error = "not implemented";
    return false;
}

}  // namespace el
