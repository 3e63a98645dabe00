#include "platform/json/json_reader.h"

#include <simdjson.h>

namespace el::json {

// The DOM parser picks the fastest kernel for the CPU at run time; the on-demand API would be
// fixed to the generic one by our portable compile flags.
namespace dom = simdjson::dom;

struct Reader::Impl {
    dom::parser parser;
};

namespace {
dom::element& Element(void* impl) {
    return *static_cast<dom::element*>(impl);
}
}  // namespace

Reader::Reader() : impl_(std::make_unique<Impl>()) {}
Reader::~Reader() = default;

void Reader::Fail(std::string_view why) {
    if (error_.empty()) {
        error_ = why;
    }
}

bool Reader::Parse(const PaddedText& text, FunctionRef<bool(Value&)> visitor) {
    error_.clear();
    const auto view = text.View();
    dom::element root;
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

std::optional<Type> Value::GetType() {
    switch (Element(impl_).type()) {
        case dom::element_type::ARRAY:
            return Type::Array;
        case dom::element_type::OBJECT:
            return Type::Object;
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

std::optional<std::string_view> Value::String() {
    std::string_view text;
    if (auto err = Element(impl_).get_string().get(text)) {
        reader_->Fail(simdjson::error_message(err));
        return std::nullopt;
    }
    return text;
}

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
        Value value(&item, reader_);
        if (!visitor(value)) {
            return false;
        }
    }
    return true;
}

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
