#pragma once
// JSON reading through visitors: the root value is handed to a visitor, members come in file order.
// Fast enough for the 165,741-entry element index; strings stay valid until the next Parse.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/function_ref.h"
#include "platform/json/mapped_text.h"
#include "platform/json/padded_text.h"

namespace el::json {

enum class Type { Null, Bool, Number, String, Array, Object };

class Reader;

// A scalar item of an array read in one go; arrays and objects show only their type.
struct Item {
    Type type = Type::Null;
    std::string_view text;  // a string's content
    double number = 0;      // a number's value
    bool flag = false;      // a boolean's value
};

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
    // Reads up to max items of an array into out and gives the item count (which may exceed max);
    // nothing when this is not an array. The fast path for small fixed-shape arrays.
    std::optional<std::size_t> Items(Item* out, std::size_t max);
    // Visits each member with its unescaped name; false as above.
    bool ForEachMember(FunctionRef<bool(std::string_view, Value&)> visitor);

private:
    friend class Reader;
    Value(void* impl, Reader* reader) : impl_(impl), reader_(reader) {}

    void* impl_;
    Reader* reader_;
};

// A run of whole members of one big object: text [begin, end) between its braces, members in it.
struct ObjectSlice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t members = 0;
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

    // For one big object of many small members (the element index): the members are parsed in
    // slices of about sliceBytes, so the parser's working memory stays small. Each member's
    // strings live until the next slice.
    bool ParseObjectInSlices(const PaddedText& text, FunctionRef<bool(std::string_view, Value&)> visitor,
                             std::size_t sliceBytes = std::size_t{256} << 10);

    // Cuts one big object into runs of whole members of about sliceBytes each without parsing
    // them, so that the runs can be parsed apart, on several threads with a Reader each. An empty
    // object gives one empty run. False when the object's outline is damaged.
    // With a mapped file, the pages scanned are handed back as the scan goes.
    static bool SliceObject(std::string_view text, std::size_t sliceBytes, std::vector<ObjectSlice>& out,
                            std::string& error, const MappedText* mapped = nullptr);
    // Parses one run of SliceObject and visits its members; false as for Parse, and also when the
    // run does not hold the members it was cut with.
    bool ParseMembers(std::string_view text, const ObjectSlice& slice,
                      FunctionRef<bool(std::string_view, Value&)> visitor);

private:
    friend class Value;
    void Fail(std::string_view why);

    bool ParseSlice(std::string_view members, FunctionRef<bool(std::string_view, Value&)> visitor);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace el::json
