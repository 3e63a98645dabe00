/*
 * Parses JSON into a simdjson DOM and lets visitors walk it through Value, a thin pointer to a DOM
 * element. Parse takes a whole document; ParseObjectInSlices has SliceObject find the cut points,
 * then gives each run to ParseMembers, which parses it as a small object of its own. Both routes
 * share the one parser in Impl, so a new parse invalidates the elements and strings of the one
 * before. Failures are recorded in the reader, where the first since the last clear is kept.
 */
#include "platform/json/json_reader.h"

#include <simdjson.h>

#include <cstring>

namespace el::json {

// The DOM parser picks the fastest kernel for the CPU at run time; the on-demand API would be
// fixed to the generic one by our portable compile flags.
namespace dom = simdjson::dom;

struct Reader::Impl {
    dom::parser parser;
    std::string slice;  // "{" members "}" and the padding
};

namespace {
// Value holds a void* so that its header needs no simdjson types; the pointer must be to a
// dom::element.
dom::element& Element(void* impl) {
    return *static_cast<dom::element*>(impl);
}
}  // namespace

Reader::Reader() : impl_(std::make_unique<Impl>()) {}
Reader::~Reader() = default;

// The first reason is the most precise: when String() has recorded a type mismatch and the visitor
// then gives up, the general "rejected by reader" does not replace it.
void Reader::Fail(std::string_view why) {
    if (error_.empty()) {
        error_ = why;
    }
}

bool Reader::Parse(const PaddedText& text, FunctionRef<bool(Value&)> visitor) {
    error_.clear();
    const auto view = text.View();
    dom::element root;
    // The false tells simdjson not to copy the text for padding, so it reads the buffer in place
    // and relies on the spare bytes PaddedText keeps after the end.
    if (auto err = impl_->parser.parse(view.data(), view.size(), false).get(root)) {
        Fail(simdjson::error_message(err));
        return false;
    }
    Value value(&root, this);
    if (!visitor(value)) {
        Fail("rejected by reader");
        return false;
    }
    return true;
}

// Leaves error_ as it is; clearing it is up to the caller.
bool Reader::ParseSlice(std::string_view members, FunctionRef<bool(std::string_view, Value&)> visitor) {
    std::string& slice = impl_->slice;
    slice.clear();
    slice.push_back('{');
    slice.append(members);
    slice.push_back('}');
    // Taken before the padding is added, so the zero bytes can be read by the parser but do not
    // count as JSON.
    const std::size_t size = slice.size();
    slice.append(PaddedText::kPadding, '\0');
    dom::element root;
    if (auto err = impl_->parser.parse(slice.data(), size, false).get(root)) {
        Fail(simdjson::error_message(err));
        return false;
    }
    Value value(&root, this);
    return value.ForEachMember(visitor);
}

// One pass that tracks only strings and nesting depth; the syntax inside members is left to the
// later parse. With sliceBytes 8, {"a":1,"b":2,"c":3} has commas at 6 and 12: the first is only 5
// bytes in, the second 11, so the runs are [1, 12) with two members and [13, 18) with one. On
// failure `out` may already hold some runs.
bool Reader::SliceObject(std::string_view s, std::size_t sliceBytes, std::vector<ObjectSlice>& out,
                         std::string& error, const MappedText* mapped) {
    constexpr std::size_t kReleaseStep = std::size_t{1} << 20;
    std::size_t released = 0;
    out.clear();
    auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    auto isBlank = [&](std::string_view t) {
        return t.find_first_not_of(" \n\r\t") == std::string_view::npos;
    };
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    if (i == s.size() || s[i] != '{') {
        error = "not a JSON object";
        return false;
    }
    // Cut at commas between members: outside strings, one level deep.
    const std::size_t first = ++i;
    std::size_t sliceStart = first;
    // Counts commas plus one, so it starts at 1; the empty object is corrected at the end.
    std::size_t members = 1;
    int depth = 1;
    const char* const data = s.data();
    const std::size_t size = s.size();
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == '"') {
            // Jump to the closing quote: one not preceded by an odd run of backslashes.
            for (;;) {
                const void* quote = std::memchr(data + i + 1, '"', size - i - 1);
                if (!quote) {
                    // An unterminated string ends the scan here and is reported below as an object
                    // that is not closed.
                    i = size;
                    break;
                }
                i = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
                std::size_t slashes = 0;
                // An even run is made of escaped backslashes, so the quote closes the string;
                // after an odd run the quote itself is escaped and the search goes on from it. The
                // count stops at the opening quote at the latest.
                while (data[i - 1 - slashes] == '\\')
                    ++slashes;
                if (slashes % 2 == 0)
                    break;
            }
            if (i == size)
                break;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // `i` stays on the bracket that closed the object, and the check after the loop wants
            // a brace there. Mismatched brackets deeper inside pass here and fail in the parse.
            if (--depth == 0)
                break;
        } else if (c == ',' && depth == 1) {
            if (i - sliceStart >= sliceBytes) {
                // Blank members are looked for only at a cut; a doubled comma inside a run is left
                // for the parser to refuse.
                if (isBlank(s.substr(sliceStart, i - sliceStart))) {
                    error = "an empty member";
                    return false;
                }
                out.push_back({sliceStart, i, members});
                sliceStart = i + 1;
                members = 1;
                // Releasing only at a cut, and after at least 1 MiB of scanning, keeps the calls
                // few.
                if (mapped && i - released >= kReleaseStep) {
                    mapped->Release(released, i);
                    released = i;
                }
            } else {
                ++members;
            }
        }
    }
    if (depth != 0 || i >= size || s[i] != '}') {
        error = "the object is not closed";
        return false;
    }
    for (std::size_t k = i + 1; k < size; ++k) {
        if (!isSpace(s[k])) {
            error = "trailing content after the object";
            return false;
        }
    }
    // A blank tail after a cut means the last comma had nothing behind it; with no cut made, the
    // braces held only whitespace.
    if (isBlank(s.substr(sliceStart, i - sliceStart))) {
        if (sliceStart != first) {
            error = "a comma before the closing brace";
            return false;
        }
        members = 0;  // the empty object
    }
    out.push_back({sliceStart, i, members});
    if (mapped)
        mapped->Release(released, size);
    return true;
}

bool Reader::ParseMembers(std::string_view text, const ObjectSlice& slice,
                          FunctionRef<bool(std::string_view, Value&)> visitor) {
    error_.clear();
    std::size_t seen = 0;
    // The members seen are counted against the number recorded at the cut, so a slice that does
    // not belong to this text fails instead of quietly losing entries. A visitor that stops early
    // returns before that comparison.
    const bool ok = ParseSlice(text.substr(slice.begin, slice.end - slice.begin),
                               [&](std::string_view key, Value& value) {
                                   ++seen;
                                   return visitor(key, value);
                               });
    if (!ok)
        return false;
    if (seen != slice.members) {
        Fail("the object's members were cut wrongly");
        return false;
    }
    return true;
}

// The whole outline is checked before the first visit, but each run is parsed only when its turn
// comes: on a false return the visitor may already have received members of earlier runs.
bool Reader::ParseObjectInSlices(const PaddedText& text, FunctionRef<bool(std::string_view, Value&)> visitor,
                                 std::size_t sliceBytes) {
    error_.clear();
    std::vector<ObjectSlice> slices;
    std::string why;
    if (!SliceObject(text.View(), sliceBytes, slices, why)) {
        Fail(why);
        return false;
    }
    for (const ObjectSlice& slice : slices) {
        if (!ParseMembers(text.View(), slice, visitor))
            return false;
    }
    return true;
}

std::optional<Type> Value::GetType() {
    switch (Element(impl_).type()) {
        case dom::element_type::ARRAY:
            return Type::Array;
        case dom::element_type::OBJECT:
            return Type::Object;
        // simdjson tells three kinds of number apart; callers see one.
        case dom::element_type::INT64:
        case dom::element_type::UINT64:
        case dom::element_type::DOUBLE:
            return Type::Number;
        case dom::element_type::STRING:
            return Type::String;
        case dom::element_type::BOOL:
            return Type::Bool;
        case dom::element_type::NULL_VALUE:
            return Type::Null;
    }
    return std::nullopt;
}

bool Value::IsNull() {
    return Element(impl_).is_null();
}

// A mismatch is recorded even if the visitor carries on, so Error() can be non-empty after Parse
// returned true. The same holds for the other typed reads.
std::optional<std::string_view> Value::String() {
    std::string_view text;
    if (auto err = Element(impl_).get_string().get(text)) {
        reader_->Fail(simdjson::error_message(err));
        return std::nullopt;
    }
    return text;
}

// Integers are converted too; beyond 2^53 they may be rounded.
std::optional<double> Value::Number() {
    double number = 0;
    if (auto err = Element(impl_).get_double().get(number)) {
        reader_->Fail(simdjson::error_message(err));
        return std::nullopt;
    }
    return number;
}

std::optional<bool> Value::Bool() {
    bool b = false;
    if (auto err = Element(impl_).get_bool().get(b)) {
        reader_->Fail(simdjson::error_message(err));
        return std::nullopt;
    }
    return b;
}

// simdjson keeps this count in 24 bits, so a container with more than 16,777,215 entries reports
// just that figure.
std::optional<std::size_t> Value::Size() {
    dom::element& e = Element(impl_);
    if (e.is_array())
        return dom::array(e).size();
    if (e.is_object())
        return dom::object(e).size();
    reader_->Fail("not an array or object");
    return std::nullopt;
}

bool Value::ForEachItem(FunctionRef<bool(Value&)> visitor) {
    dom::array array;
    if (auto err = Element(impl_).get_array().get(array)) {
        reader_->Fail(simdjson::error_message(err));
        return false;
    }
    for (dom::element item : array) {
        // Value points at this loop's own copy of the element, which is why it must not be kept
        // after the visitor returns.
        Value value(&item, reader_);
        if (!visitor(value)) {
            // A visitor's stop records no reason here; Parse adds a general one if its root
            // visitor then returns false.
            return false;
        }
    }
    return true;
}

// Items past max are counted but not stored: five items with max 3 fill three slots and return 5.
// With fewer items than max, the remaining slots keep their old content.
std::optional<std::size_t> Value::Items(Item* out, std::size_t max) {
    dom::array array;
    if (auto err = Element(impl_).get_array().get(array)) {
        reader_->Fail(simdjson::error_message(err));
        return std::nullopt;
    }
    std::size_t count = 0;
    for (dom::element item : array) {
        if (count < max) {
            Item& o = out[count];
            // Clears what a reused buffer held, so only the field matching the type is set.
            o = Item{};
            switch (item.type()) {
                case dom::element_type::STRING:
                    o.type = Type::String;
                    o.text = std::string_view(item);
                    break;
                case dom::element_type::INT64:
                    o.type = Type::Number;
                    o.number = static_cast<double>(std::int64_t(item));
                    break;
                case dom::element_type::UINT64:
                    o.type = Type::Number;
                    o.number = static_cast<double>(std::uint64_t(item));
                    break;
                case dom::element_type::DOUBLE:
                    o.type = Type::Number;
                    o.number = double(item);
                    break;
                case dom::element_type::BOOL:
                    o.type = Type::Bool;
                    o.flag = bool(item);
                    break;
                case dom::element_type::NULL_VALUE:
                    o.type = Type::Null;
                    break;
                case dom::element_type::ARRAY:
                    o.type = Type::Array;
                    break;
                case dom::element_type::OBJECT:
                    o.type = Type::Object;
                    break;
            }
        }
        ++count;
    }
    return count;
}

// Nothing merges repeated names: a key that occurs twice is visited twice, in text order.
bool Value::ForEachMember(FunctionRef<bool(std::string_view, Value&)> visitor) {
    dom::object object;
    if (auto err = Element(impl_).get_object().get(object)) {
        reader_->Fail(simdjson::error_message(err));
        return false;
    }
    for (dom::key_value_pair field : object) {
        dom::element item = field.value;
        Value value(&item, reader_);
        if (!visitor(field.key, value)) {
            return false;
        }
    }
    return true;
}

}  // namespace el::json
