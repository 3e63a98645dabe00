/*
 * Finds a free name beside the damaged file, renames the file to it, then renames each companion
 * to match. If a companion cannot follow, the renames already made are undone in turn. Contents
 * are not copied, since both names lie in the same folder.
 */
#include "platform/store/file_aside.h"

#include <ctime>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace el {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

// A failed check counts as taken, because a rename would replace whatever already has that name.
// Companion names are checked too, so the file is not paired with the log of another copy.
bool Taken(const std::filesystem::path& base, std::span<const std::string_view> companions) {
    std::error_code ec;
    if (std::filesystem::exists(base, ec) || ec)
        return true;
    for (auto companion : companions) {
        if (std::filesystem::exists(WithSuffix(base, companion), ec) || ec)
            return true;
    }
    return false;
}

}  // namespace

std::string DamagedSuffix(std::chrono::system_clock::time_point now) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return std::string(".damaged-") + text;
}

std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   std::span<const std::string_view> companions) {
    const std::string suffix = DamagedSuffix(std::chrono::system_clock::now());
    std::filesystem::path target = WithSuffix(file, suffix);
    // The plain stamp is tried first, then "-2", "-3" and so on. The last name tried is "-1000",
    // after which the file stays where it is.
    for (int n = 2; Taken(target, companions); ++n) {
        if (n > 1000) {
            Log::Error("No free name to keep a damaged file aside: " + file.string());
            return std::nullopt;
        }
        target = WithSuffix(file, suffix + "-" + std::to_string(n));
    }

    // The main file goes first, so a failure here has moved nothing and needs no undo.
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error("Damaged file could not be kept aside: " + file.string() + " (" + ec.message() + ")");
        return std::nullopt;
    }
    // Companions travel with the file: a log left behind would be replayed into the fresh one.
    std::vector<std::string_view> moved;
    for (auto companion : companions) {
        auto from = WithSuffix(file, companion);
        if (!std::filesystem::exists(from, ec))
            continue;
        std::filesystem::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            // Logged before the undo, which reuses ec and would overwrite the reason.
            Log::Error("Damaged file's companion could not be kept aside: " + from.string() + " (" +
                       ec.message() + ")");
            for (auto back : moved) {
                std::filesystem::rename(WithSuffix(target, back), WithSuffix(file, back), ec);
            }
            std::filesystem::rename(target, file, ec);
            return std::nullopt;
        }
        // Records just the companions that were really moved, as the undo above must not rename
        // the others.
        moved.push_back(companion);
    }
    return target;
}

}  // namespace el
