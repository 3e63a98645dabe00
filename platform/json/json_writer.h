#pragma once
// Compact JSON text building for the data tools: no whitespace, members in the order given.
#include <string>
#include <string_view>

namespace el::json {

// Appends text as a JSON string literal, quotes included.
void AppendString(std::string& out, std::string_view text);

}  // namespace el::json
