#pragma once
// The table of remote variables with their kinds and defaults, a data file of the app package
// ("config/remote_defaults.json"): {"_remoteVariableInfos": [{"Type": name, "TypeVariable": kind,
// "Default": value}, ...]}, kinds "BooleanValue", "DoubleValue", "LongValue", "StringValue".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/remote/remote_variable.h"

namespace el {

class RemoteVariableInfoSO {
public:
    static constexpr const char* kPackagePath = "config/remote_defaults.json";

    RemoteVariableInfoSO() = default;
    explicit RemoteVariableInfoSO(std::vector<RemoteVariableInfo> records);

    // A file that is missing or unreadable gives an empty table; records that cannot be read are
    // left out. Every such problem is listed in Problems().
    static RemoteVariableInfoSO Load(const std::filesystem::path& file);
    static RemoteVariableInfoSO FromText(std::string_view json);

    std::vector<RemoteVariableInfo>& RemoteVariableInfos() { return _remoteVariableInfos; }
    const std::vector<RemoteVariableInfo>& RemoteVariableInfos() const { return _remoteVariableInfos; }

    // Problems met while reading, then what Validate finds.
    std::vector<std::string> Problems() const;
    // Every variable present exactly once, with the kind its readers convert to.
    std::vector<std::string> Validate() const;

private:
    // Sets each record's Name from its Type.
    void NameRecords();

    std::vector<RemoteVariableInfo> _remoteVariableInfos;
    std::vector<std::string> readProblems_;
};

}  // namespace el
