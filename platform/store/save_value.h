#pragma once
// How each storable type maps to a stored cell: a type tag plus an integer, a real or a text.
// Records opt in by providing nlohmann to_json/from_json (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT
// keeps defaults for fields an older save does not have).
#include <chrono>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace el {

// Stored next to every value; the numbers are part of the file format, never reorder them.
enum class SaveValueType : int {
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Double = 4,
    Text = 5,
    DateTime = 6,
    TextList = 7,
    Enum = 8,
    Record = 9,
};

std::string_view SaveValueTypeName(SaveValueType type);
bool IsKnownSaveValueType(SaveValueType type);

// What a cell holds: NULL, an integer, a real or a text.
using StoredCell = std::variant<std::monostate, std::int64_t, double, std::string>;

template <typename T>
struct SaveCodec;

template <>
struct SaveCodec<bool> {
    static constexpr SaveValueType kType = SaveValueType::Bool;
    static StoredCell Encode(bool value) { return std::int64_t{value ? 1 : 0}; }
    static std::optional<bool> Decode(const StoredCell& cell) {
        const auto* v = std::get_if<std::int64_t>(&cell);
        if (v == nullptr || (*v != 0 && *v != 1))
            return std::nullopt;
        return *v == 1;
    }
};

template <typename T>
requires(std::signed_integral<T> && !std::same_as<T, bool> &&
         (sizeof(T) == 4 || sizeof(T) == 8)) struct SaveCodec<T> {
    static constexpr SaveValueType kType = sizeof(T) == 4 ? SaveValueType::Int32 : SaveValueType::Int64;
    static StoredCell Encode(T value) { return static_cast<std::int64_t>(value); }
    static std::optional<T> Decode(const StoredCell& cell) {
        const auto* v = std::get_if<std::int64_t>(&cell);
        if (v == nullptr || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*v);
    }
};

template <>
struct SaveCodec<double> {
    static constexpr SaveValueType kType = SaveValueType::Double;
    static StoredCell Encode(double value) { return value; }
    static std::optional<double> Decode(const StoredCell& cell) {
        if (const auto* v = std::get_if<double>(&cell))
            return *v;
        // SQLite keeps a NaN as NULL.
        if (std::holds_alternative<std::monostate>(cell))
            return std::numeric_limits<double>::quiet_NaN();
        return std::nullopt;
    }
};

template <>
struct SaveCodec<std::string> {
    static constexpr SaveValueType kType = SaveValueType::Text;
    static StoredCell Encode(const std::string& value) { return value; }
    static std::optional<std::string> Decode(const StoredCell& cell) {
        if (const auto* v = std::get_if<std::string>(&cell))
            return *v;
        return std::nullopt;
    }
};

// Nanoseconds since the epoch: exact for the system clock on this platform.
template <>
struct SaveCodec<std::chrono::system_clock::time_point> {
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr SaveValueType kType = SaveValueType::DateTime;
    static StoredCell Encode(TimePoint value) {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(value.time_since_epoch()).count());
    }
    static std::optional<TimePoint> Decode(const StoredCell& cell) {
        const auto* v = std::get_if<std::int64_t>(&cell);
        if (v == nullptr)
            return std::nullopt;
        return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(*v)));
    }
};

// A JSON array of texts, in order.
template <>
struct SaveCodec<std::vector<std::string>> {
    static constexpr SaveValueType kType = SaveValueType::TextList;
    static StoredCell Encode(const std::vector<std::string>& value) {
        return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    static std::optional<std::vector<std::string>> Decode(const StoredCell& cell) {
        const auto* text = std::get_if<std::string>(&cell);
        if (text == nullptr)
            return std::nullopt;
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_array())
            return std::nullopt;
        std::vector<std::string> out;
        out.reserve(json.size());
        for (const auto& item : json) {
            if (!item.is_string())
                return std::nullopt;
            out.push_back(item.get<std::string>());
        }
        return out;
    }
};

// A record's JSON text as its owner wrote it, stored and read as a record.
struct RecordText {
    std::string text;
};

template <>
struct SaveCodec<RecordText> {
    static constexpr SaveValueType kType = SaveValueType::Record;
    static StoredCell Encode(const RecordText& value) { return value.text; }
    static std::optional<RecordText> Decode(const StoredCell& cell) {
        if (const auto* v = std::get_if<std::string>(&cell))
            return RecordText{*v};
        return std::nullopt;
    }
};

// Enums keep their integer, so renaming a member does not break old saves.
template <typename T>
requires std::is_enum_v<T>
struct SaveCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static constexpr SaveValueType kType = SaveValueType::Enum;
    static StoredCell Encode(T value) { return static_cast<std::int64_t>(static_cast<Underlying>(value)); }
    static std::optional<T> Decode(const StoredCell& cell) {
        const auto* v = std::get_if<std::int64_t>(&cell);
        if (v == nullptr || !std::in_range<Underlying>(*v))
            return std::nullopt;
        return static_cast<T>(static_cast<Underlying>(*v));
    }
};

template <typename T>
concept JsonRecord = std::is_class_v<T> && std::default_initializable<T> &&
    requires(nlohmann::json& out, const nlohmann::json& in, const T& value, T& target) {
    to_json(out, value);
    from_json(in, target);
};

// A record may write its JSON text itself (found by argument lookup) when building the JSON tree
// first costs too much; the text must be the same as the tree's.
template <typename T>
concept DirectJsonRecord = requires(const T& value) {
    { SaveRecordText(value) } -> std::same_as<std::string>;
};
// And may read its usual text itself: false hands the text to the JSON reader (anything unusual,
// and every damaged text, goes that way, so both readings agree).
template <typename T>
concept DirectJsonRead = requires(std::string_view text, T& value) {
    { ReadRecordText(text, value) } -> std::same_as<bool>;
};

// Whole records by their public fields, as JSON text.
template <typename T>
requires(JsonRecord<T> && !std::same_as<T, std::string> &&
         !std::same_as<T, std::vector<std::string>>) struct SaveCodec<T> {
    static constexpr SaveValueType kType = SaveValueType::Record;
    static StoredCell Encode(const T& value) {
        if constexpr (DirectJsonRecord<T>) {
            return SaveRecordText(value);
        } else {
            nlohmann::json json;
            to_json(json, value);
            return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    static std::optional<T> Decode(const StoredCell& cell) {
        const auto* text = std::get_if<std::string>(&cell);
        if (text == nullptr)
            return std::nullopt;
        if constexpr (DirectJsonRead<T>) {
            T value{};
            if (ReadRecordText(*text, value))
                return value;
        }
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            return std::nullopt;
        try {
            T value{};
            from_json(json, value);
            return value;
        } catch (const std::exception&) {
            // A field of the wrong kind: the record is damaged, not absent.
            return std::nullopt;
        }
    }
};

template <typename T>
concept SaveStorable = requires(const T& value, const StoredCell& cell) {
    { SaveCodec<T>::kType } -> std::convertible_to<SaveValueType>;
    { SaveCodec<T>::Encode(value) } -> std::same_as<StoredCell>;
    { SaveCodec<T>::Decode(cell) } -> std::same_as<std::optional<T>>;
};

enum class LoadStatus {
    Loaded,     // value holds what was saved
    Absent,     // nothing saved under the key
    WrongType,  // saved as another type; the stored value is left alone
    Damaged,    // the stored value (or the whole database) could not be read
};

std::string_view LoadStatusName(LoadStatus status);

template <typename T>
struct LoadResult {
    LoadStatus status = LoadStatus::Absent;
    std::optional<T> value;  // set only when status is Loaded

    bool Loaded() const { return status == LoadStatus::Loaded; }
};

}  // namespace el
