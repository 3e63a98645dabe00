/*
 * Turns one parsed JSON array into typed fields and, on request, into an ElementData that owns its
 * texts. Read checks the items in order and stops at the first bad one, giving its reason through
 * the optional error pointer. Its result only borrows text from the reader, so a caller that needs
 * it beyond the next Parse must go through ToData.
 */
#include "crafting/data/element_data.h"

#include <cmath>
#include <limits>

namespace el {
namespace {

bool Text(const json::Item& item, std::string_view& out) {
    if (item.type == json::Type::Null) {
        out = {};
        return true;
    }
    if (item.type != json::Type::String)
        return false;
    out = item.text;
    return true;
}

}  // namespace

std::optional<ElementDataConverter::Fields> ElementDataConverter::Read(json::Value& value,
                                                                       std::string* error) {
    json::Item items[5];
    const auto count = value.Items(items, 5);
    auto fail = [&](const char* why) -> std::optional<Fields> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!count)
        return fail("not an array");
    if (*count < 5)
        return fail("fewer than five items");
    Fields fields;
    if (!Text(items[0], fields.emoji))
        return fail("emoji is not a text");
    if (!Text(items[1], fields.name))
        return fail("name is not a text");
    if (items[2].type == json::Type::Number) {
        const double number = items[2].number;
        // The range is tested on the double because converting NaN or an out-of-range value to an
        // integer is undefined. A fraction passes and is cut off: 2.9 becomes 2.
        if (!std::isfinite(number) || number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            return fail("cost is neither null nor a 32-bit number");
        }
        // With a null cost this line is not reached and the field stays empty, which
        // ElementData::IsBase treats like a cost of 1.
        fields.cost = static_cast<std::int32_t>(number);
    } else if (items[2].type != json::Type::Null) {
        return fail("cost is neither null nor a 32-bit number");
    }
    if (!Text(items[3], fields.r1))
        return fail("first parent is not a text");
    if (!Text(items[4], fields.r2))
        return fail("second parent is not a text");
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
