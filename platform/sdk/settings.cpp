/*
 * Parses a JSON object into a tree and answers typed lookups in it by dotted path. Load and
 * FromText both parse without exceptions and turn a failure into empty settings, and the
 * constructor replaces a root that is not an object. The typed getters go through Find, give the
 * fallback for an absent or null value alike, and log only when a value is there with another
 * type.
 */
#include "platform/sdk/settings.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace el {
namespace {

void WrongType(std::string_view path, std::string_view wanted) {
    Log::Error("Setting has the wrong type, expected " + std::string(wanted) + ": " + std::string(path));
}

}  // namespace

Settings::Settings(nlohmann::json root) : root_(std::move(root)) {
    // The constructor is public, so the check is repeated here: Set indexes the root by text key,
    // which throws on an array or a number.
    if (!root_.is_object()) {
        Log::Error("Settings are not a JSON object: ignored");
        root_ = nlohmann::json::object();
    }
}

Settings Settings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Settings file cannot be read: " + file.string());
        return Settings();
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so broken text comes back as a discarded
    // value, tested below.
    auto root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Settings file is not a JSON object: " + file.string());
        return Settings();
    }
    return Settings(std::move(root));
}

Settings Settings::FromText(std::string_view json) {
    auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Settings text is not a JSON object: ignored");
        return Settings();
    }
    return Settings(std::move(root));
}

// Takes one path part per turn: "consent.test_device_ids" looks up "consent", then
// "test_device_ids" inside it. An empty path gives the root, and a key that itself contains a dot
// cannot be reached. The result points into root_, so do not hold it across a Set.
const nlohmann::json* Settings::Find(std::string_view path) const {
    const nlohmann::json* node = &root_;
    while (!path.empty()) {
        auto dot = path.find('.');
        std::string part(path.substr(0, dot));
        if (!node->is_object())
            return nullptr;
        auto it = node->find(part);
        if (it == node->end())
            return nullptr;
        node = &*it;
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return node;
}

bool Settings::Has(std::string_view path) const {
    auto* node = Find(path);
    return node && !node->is_null();
}

std::string Settings::GetString(std::string_view path, std::string_view fallback) const {
    auto* node = Find(path);
    if (!node || node->is_null())
        return std::string(fallback);
    if (!node->is_string()) {
        WrongType(path, "text");
        return std::string(fallback);
    }
    return node->get<std::string>();
}

bool Settings::GetBool(std::string_view path, bool fallback) const {
    auto* node = Find(path);
    if (!node || node->is_null())
        return fallback;
    if (!node->is_boolean()) {
        WrongType(path, "boolean");
        return fallback;
    }
    return node->get<bool>();
}

std::int64_t Settings::GetInt(std::string_view path, std::int64_t fallback) const {
    auto* node = Find(path);
    if (!node || node->is_null())
        return fallback;
    // A JSON 3.0 is a floating number and gives the fallback here, while GetDouble accepts both 3
    // and 3.0.
    if (!node->is_number_integer()) {
        WrongType(path, "integer");
        return fallback;
    }
    return node->get<std::int64_t>();
}

double Settings::GetDouble(std::string_view path, double fallback) const {
    auto* node = Find(path);
    if (!node || node->is_null())
        return fallback;
    if (!node->is_number()) {
        WrongType(path, "number");
        return fallback;
    }
    return node->get<double>();
}

std::vector<std::string> Settings::GetStrings(std::string_view path) const {
    std::vector<std::string> out;
    auto* node = Find(path);
    if (!node || node->is_null())
        return out;
    if (!node->is_array()) {
        WrongType(path, "list of texts");
        return out;
    }
    for (auto& item : *node) {
        // One entry that is not text drops the whole list, so ["a", 1] gives an empty list and not
        // ["a"].
        if (!item.is_string()) {
            WrongType(path, "list of texts");
            return {};
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Set("a.b", 5) on {"a": 1} replaces the 1 by an object and ends as {"a": {"b": 5}}.
void Settings::Set(std::string_view path, nlohmann::json value) {
    nlohmann::json* node = &root_;
    while (true) {
        auto dot = path.find('.');
        std::string part(path.substr(0, dot));
        if (dot == std::string_view::npos) {
            (*node)[part] = std::move(value);
            return;
        }
        // Indexing a missing key inserts null, so the check below covers both a new key and one
        // holding another kind of value.
        auto& child = (*node)[part];
        if (!child.is_object())
            child = nlohmann::json::object();
        node = &child;
        path = path.substr(dot + 1);
    }
}

}  // namespace el
