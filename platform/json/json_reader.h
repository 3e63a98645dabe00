#pragma once
// JSON reading through visitors: the root value is handed to a visitor, members come in file order.
// Fast enough for the 165,741-entry element index; strings stay valid until the next Parse.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/function_ref.h"
#include "platform/json/padded_text.h"

namespace el::json {

enum class Type { Null, Bool, Number, String, Array, Object };

class Reader;

// One value inside a document being read. Only valid inside the visitor it was handed to.
class Value {
public:
    std::optional<Type> GetType();
    bool IsNull();
    std::optional<std::string_view> String();
    std::optional<double> Number();
    std::optional<bool> Bool();
    // Number of items of an array or members of an object.
    std::optional<std::size_t> Size();
    // Visits each item; false when this is not an array, the text is damaged or the visitor said stop.
    bool ForEachItem(FunctionRef<bool(Value&)> visitor);
    // Visits each member with its unescaped name; false as above.
    bool ForEachMember(FunctionRef<bool(std::string_view, Value&)> visitor);

private:
    friend class Reader;
    Value(void* impl, Reader* reader) : impl_(impl), reader_(reader) {}

    void* impl_;
    Reader* reader_;
};

// Reuses its buffers across documents; one per thread.
class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Parses the whole text and hands its root to the visitor. False when the text is not valid
    // JSON or the visitor returned false; Error() then says why.
    bool Parse(const PaddedText& text, FunctionRef<bool(Value&)> visitor);
    const std::string& Error() const { return error_; }

private:
    friend class Value;
    void Fail(std::string_view why);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace el::json
