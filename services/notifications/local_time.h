#pragma once
// Local calendar arithmetic for the reminder times: a day and hour relative to a moment, with the
// C library normalising hours past the day's ends into the next or previous day.
#include <chrono>
#include <ctime>

namespace el::local_time {

inline std::tm Local(std::chrono::system_clock::time_point at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// The local moment `days` after `base`'s date, at `hour`:`minute`:`second` (any hour; it carries).
inline std::chrono::system_clock::time_point At(const std::tm& base, int days, int hour, int minute,
                                                int second) {
    std::tm t = base;
    t.tm_mday += days;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace el::local_time
