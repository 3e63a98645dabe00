/*
 * Appends one quoted, escaped JSON string to the end of the caller's buffer, byte by byte, leaving
 * what the buffer already holds untouched.
 */
#include "platform/json/json_writer.h"

namespace el::json {

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        // A plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and land in the control-character branch instead of being copied as they are.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

}  // namespace el::json
