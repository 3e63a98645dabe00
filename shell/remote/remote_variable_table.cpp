/*
 * Turns the JSON defaults table into records and gathers whatever is wrong with it. Load reads the
 * file's text, FromText parses it and keeps or drops records one at a time, and NameRecords then
 * fills in the names. A bad record does not stop the reading: its problem goes into readProblems_
 * and the rest still load. Validate judges the resulting list as a whole, and Problems joins both
 * results, so a caller learns of an incomplete table only by asking for them.
 */
#include "shell/remote/remote_variable_table.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace el {
namespace {

using Kind = RemoteVariableInfo::EnumVariable;
using nlohmann::json;

// Reads the default of the record's kind; false when the value is of another kind.
bool ReadDefault(const json& value, RemoteVariableInfo& record) {
    // The kind picks the one default field that is written, so TypeVariable must be set before the
    // call. Doubles also take a JSON integer (5 is read as 5.0), but a boolean does not take 1.
    switch (record.TypeVariable) {
        case Kind::BooleanValue:
            if (!value.is_boolean())
                return false;
            record.DefaultValueBoolean = value.get<bool>();
            return true;
        case Kind::DoubleValue:
            if (!value.is_number())
                return false;
            record.DefaultValueDouble = value.get<double>();
            return true;
        case Kind::LongValue:
            // The parser holds non-negative integers as unsigned 64-bit, so 9223372036854775808,
            // one past INT64_MAX, would not fit the signed field and is refused. A number written
            // as 3.0 is floating point and is refused too.
            if (!value.is_number_integer() ||
                (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
                return false;
            record.DefaultValueLong = value.get<std::int64_t>();
            return true;
        case Kind::StringValue:
            if (!value.is_string())
                return false;
            record.DefaultValueString = value.get<std::string>();
            return true;
    }
    return false;
}

}  // namespace

// A Name that the caller put in a record is overwritten from its Type.
RemoteVariableInfoSO::RemoteVariableInfoSO(std::vector<RemoteVariableInfo> records)
    : _remoteVariableInfos(std::move(records)) {
    NameRecords();
}

RemoteVariableInfoSO RemoteVariableInfoSO::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        RemoteVariableInfoSO table;
        table.readProblems_.push_back("Remote defaults table is missing: " + file.string());
        return table;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text);
}

RemoteVariableInfoSO RemoteVariableInfoSO::FromText(std::string_view text) {
    RemoteVariableInfoSO table;
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so it ends in the same problem as a missing list.
    auto root = json::parse(text, nullptr, false);
    const json* list = nullptr;
    if (root.is_object())
        if (auto it = root.find("_remoteVariableInfos"); it != root.end() && it->is_array())
            list = &*it;
    if (list == nullptr) {
        table.readProblems_.push_back("Remote defaults table has no list of variables: _remoteVariableInfos");
        return table;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        std::string where = "record " + std::to_string(i);
        if (!item.is_object()) {
            table.readProblems_.push_back("Remote defaults record is not an object: " + where);
            continue;
        }
        auto type = item.find("Type");
        auto kind = item.find("TypeVariable");
        auto fallback = item.find("Default");
        if (type == item.end() || !type->is_string()) {
            table.readProblems_.push_back("Remote defaults record has no variable name: " + where);
            continue;
        }
        std::string name = type->get<std::string>();
        auto member = RemoteVariableFromName(name);
        if (!member) {
            table.readProblems_.push_back("Remote defaults record names no known variable: " + name);
            continue;
        }
        std::optional<Kind> recordKind;
        if (kind != item.end() && kind->is_string())
            recordKind = RemoteKindFromName(kind->get<std::string>());
        if (!recordKind) {
            table.readProblems_.push_back("Remote defaults record has no valid kind: " + name);
            continue;
        }
        RemoteVariableInfo record;
        record.Type = *member;
        record.TypeVariable = *recordKind;
        // A dropped record leaves its variable out of the table, so unless another record names
        // it, Validate reports it as missing as well.
        if (fallback == item.end() || !ReadDefault(*fallback, record)) {
            table.readProblems_.push_back("Remote defaults record has a default of another kind: " + name);
            continue;
        }
        table._remoteVariableInfos.push_back(std::move(record));
    }
    table.NameRecords();
    return table;
}

void RemoteVariableInfoSO::NameRecords() {
    for (auto& record : _remoteVariableInfos)
        record.Name = std::string(RemoteVariableName(record.Type));
}

std::vector<std::string> RemoteVariableInfoSO::Problems() const {
    // One cause can give many entries: a missing file adds one reading problem and then 30 missing
    // variables, 31 in all.
    auto problems = readProblems_;
    auto found = Validate();
    problems.insert(problems.end(), found.begin(), found.end());
    return problems;
}

std::vector<std::string> RemoteVariableInfoSO::Validate() const {
    std::vector<std::string> problems;
    std::array<int, kRemoteVariableCount> seen{};
    for (const auto& record : _remoteVariableInfos) {
        auto index = static_cast<std::size_t>(record.Type);
        // Checked before seen is indexed. A negative Type becomes a huge size_t and is caught here
        // too.
        if (index >= kRemoteVariableCount) {
            problems.push_back("Remote defaults record names no known variable: " + std::to_string(index));
            continue;
        }
        std::string name(RemoteVariableName(record.Type));
        // Compared with 2 exactly, so three copies of a variable still give one message.
        if (++seen[index] == 2)
            problems.push_back("Remote variable appears more than once in the defaults table: " + name);
        // A variable without an expected kind passes with any of the four.
        auto expected = ExpectedRemoteKind(record.Type);
        if (RemoteKindName(record.TypeVariable) == "None")
            problems.push_back("Remote variable has no valid kind: " + name);
        else if (expected && *expected != record.TypeVariable)
            problems.push_back("Remote variable has another kind than its readers expect: " + name + " is " +
                               std::string(RemoteKindName(record.TypeVariable)) + ", readers expect " +
                               std::string(RemoteKindName(*expected)));
    }
    for (auto member : AllRemoteVariables())
        if (seen[static_cast<std::size_t>(member)] == 0)
            problems.push_back("Remote variable is missing from the defaults table: " +
                               std::string(RemoteVariableName(member)));
    return problems;
}

}  // namespace el
