/*
 * Splits a count of seconds into minutes and seconds for display; minutes are not carried into
 * hours, so 3725 gives "62:05".
 */
#include "shell/unreferenced/quor_converter.h"

#include <cmath>
#include <cstdio>

namespace el::Quorvan::QuorConverter {

std::string SecondsToMinutes(int timer) {
    long long minutes = static_cast<long long>(std::floor(timer / 60.0));
    long long seconds = timer - minutes * 60;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

}  // namespace el::Quorvan::QuorConverter
