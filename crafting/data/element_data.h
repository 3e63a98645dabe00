#pragma once
// One element of the index, as the rest of the game reads it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crafting/data/element_key.h"
#include "platform/json/json_reader.h"

namespace el {

struct ElementData {
    std::string emoji;
    std::string name;  // English; translations are looked up under it
    std::optional<std::int32_t> cost;
    std::string r1;  // parents of the element's stored recipe
    std::string r2;

    // Absent or 1: the recipe-path walk stops here.
    bool IsBase() const { return !cost || *cost == 1; }
    friend bool operator==(const ElementData&, const ElementData&) = default;
};

// Reads one index value, a five-item array [emoji, name, cost or null, r1, r2]. Texts may be
// null (read as ""); the cost must be null or a number. Writing is not supported.
class ElementDataConverter {
public:
    struct Fields {
        std::string_view emoji;
        std::string_view name;
        std::optional<std::int32_t> cost;
        std::string_view r1;
        std::string_view r2;
    };
    // The views point into the reader's buffers and live until its next Parse.
    static std::optional<Fields> Read(json::Value& value, std::string* error = nullptr);
    static ElementData ToData(const Fields& fields);
    // Always fails: no code writes the index.
    static bool Write(const ElementData& data, std::string* error);
};

}  // namespace el
