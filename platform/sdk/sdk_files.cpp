/*
 * Reads and writes the JSON files and time stamps that services keep on disk. Failures come back
 * as an empty result or false together with a log line, which names the file without its folder.
 * UtcText and ParseUtcText are a pair: the text one writes is the form the other accepts, to the
 * millisecond.
 */
#include "platform/sdk/sdk_files.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/store/file_aside.h"

namespace el {

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    // The false argument turns off exceptions, so bad JSON comes back as a discarded value. An
    // empty file counts as damaged too, and so does one that exists but cannot be opened, which
    // !in catches. A file holding just null is valid and returns a JSON null.
    auto value = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || value.is_discarded()) {
        auto aside = MoveFileAside(file);
        Log::Error("Service state file is damaged, starting afresh: " + file.filename().string());
        if (!aside)
            Log::Error("Damaged service state file could not be moved aside: " + file.filename().string());
        return std::nullopt;
    }
    return value;
}

bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& value) {
    std::error_code error;
    // An error here is not checked by itself; without the folder, opening the temporary file fails
    // and is reported below.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    auto temporary = file;
    // Kept in the target's folder, because a rename replaces a file in one step only within a file
    // system.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << value.dump(2);
        // Buffered bytes may fail only when they are written out, so the flush must come before
        // the check. The enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) {
            Log::Error("Service state file cannot be written: " + file.filename().string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Log::Error("Service state file cannot be replaced: " + file.filename().string());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& value) {
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    // dump without an indent escapes line breaks inside strings, so each value takes exactly one
    // line.
    out << value.dump() << '\n';
    out.flush();
    if (!out) {
        Log::Error("Service log file cannot be appended to: " + file.filename().string());
        return false;
    }
    return true;
}

std::string UtcText(std::chrono::system_clock::time_point time) {
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    auto seconds = static_cast<std::time_t>(millis / 1000);
    int fraction = static_cast<int>(millis % 1000);
    // Division rounds towards zero, so times before 1970 need a borrow: -250 ms gives 0 s and
    // -250, which becomes -1 s and 750, written as 1969-12-31T23:59:59.750Z.
    if (fraction < 0) {
        fraction += 1000;
        --seconds;
    }
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[96];  // room for any int the format could see
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, fraction);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseUtcText(std::string_view text) {
    std::tm parts{};
    int millis = 0;
    std::string owned(text);
    int read = 0;
    // The count of 7 does not show whether the final Z matched. %n does: it sets read only after
    // the Z, so a missing Z leaves 0 and trailing text leaves read short of the size.
    if (std::sscanf(owned.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ%n", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &millis, &read) != 7 ||
        read != static_cast<int>(owned.size()))
        return std::nullopt;
    // Fields out of their range would be carried over by timegm into another, wrong, time.
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // 60 is allowed for a leap second, which timegm carries into the next minute. The %3d width
    // already keeps millis at 999 or less.
    if (!within(parts.tm_mon, 1, 12) || !within(parts.tm_mday, 1, 31) || !within(parts.tm_hour, 0, 23) ||
        !within(parts.tm_min, 0, 59) || !within(parts.tm_sec, 0, 60) || millis < 0)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2026-05 becomes 126 and 4.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t seconds = timegm(&parts);
    // The clock counts nanoseconds: about 292 years either side of 1970.
    using Clock = std::chrono::system_clock;
    // The second taken off leaves room for the milliseconds added at the end.
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count() - 1;
    if (seconds > limit || seconds < -limit)
        return std::nullopt;
    return Clock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

}  // namespace el
