/*
 * Checks the text form of a clock time in both directions: written texts must parse back to the
 * same instant, and malformed or unrepresentable ones must give no value.
 */
#include "platform/sdk/sdk_files.h"

#include <gtest/gtest.h>

namespace el {
namespace {

using SysClock = std::chrono::system_clock;

TEST(UtcText, ReadsBackWhatItWrites) {
    // The three times cover a fraction of a second, the epoch itself, and a time before it: minus
    // 365 days is 1969-01-01.
    for (const auto time : {SysClock::from_time_t(1777000000) + std::chrono::milliseconds(250),
                            SysClock::from_time_t(0), SysClock::from_time_t(-86400 * 365)}) {
        EXPECT_EQ(ParseUtcText(UtcText(time)), time) << UtcText(time);
    }
}

TEST(UtcText, RefusesTextsThatAreNoTimeOrPastTheClock) {
    for (const char* text :
         {"", "2026-04-24T03:06:40Z", "2026-04-24T03:06:40.000Z ", "2026-00-24T03:06:40.000Z",
          "2026-13-24T03:06:40.000Z", "2026-04-32T03:06:40.000Z", "2026-04-24T24:06:40.000Z",
          "2026-04-24T03:60:40.000Z", "2026-04-24T03:06:61.000Z", "2026-04-24T03:06:40.-01Z",
          // The clock holds about 292 years either side of 1970.
          "9999-12-31T23:59:59.999Z", "2263-01-01T00:00:00.000Z", "1677-01-01T00:00:00.000Z",
          "-999-01-01T00:00:00.000Z"}) {
        EXPECT_FALSE(ParseUtcText(text).has_value()) << text;
    }
    // These two are the nearest accepted neighbours of the refused 2263 and 1677 texts.
    EXPECT_TRUE(ParseUtcText("2262-01-01T00:00:00.000Z").has_value());
    EXPECT_TRUE(ParseUtcText("1678-01-01T00:00:00.000Z").has_value());
}

}  // namespace
}  // namespace el
