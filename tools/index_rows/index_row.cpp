/*
 * Appends one index entry to a growing JSON object, with the texts going through the JSON writer
 * and the cost written bare.
 */
#include "tools/index_rows/index_row.h"

#include "platform/json/json_writer.h"

namespace el::tools {

void AppendIndexRow(std::string& out, const IndexRow& row) {
    // An empty string gets no comma either, so a row can also start a fresh text.
    if (!out.empty() && out.back() != '{')
        out += ',';
    json::AppendString(out, row.key);
    out += ":[";
    json::AppendString(out, row.emoji);
    out += ',';
    json::AppendString(out, row.name);
    out += ',';
    out += row.cost ? std::to_string(*row.cost) : "null";
    out += ',';
    json::AppendString(out, row.r1);
    out += ',';
    json::AppendString(out, row.r2);
    out += ']';
}

}  // namespace el::tools
