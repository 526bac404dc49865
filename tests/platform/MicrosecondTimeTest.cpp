/*
 * Checks how GetMidnight, strftime and the comparison behave where plain arithmetic on
 * microseconds goes astray.
 */
#include <coreutils/MicrosecondTime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace OstrimCoreUtils {
namespace {

class MicrosecondTimeInBerlin : public testing::Test {
    void SetUp() override { setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1); }
    void TearDown() override { setenv("TZ", "UTC", 1); }
};

TEST_F(MicrosecondTimeInBerlin, MidnightIsRightOnTheDayTheClocksChange) {
    constexpr std::int64_t kNoonUtc = 1'711'886'400'000'000;
    const MicrosecondTime time(kNoonUtc, true);

    EXPECT_EQ(time.strftime("%d %B %Y %I:%M%p", true), "31 March 2024 02:00PM");
    // At 14:00 only 13 hours have passed since midnight, because 02:00 jumped to 03:00; taking off
    // the clock time would land on 23:00 the day before.
    EXPECT_EQ(time.GetMidnight().strftime("%d %T", true), "31 00:00:00");
    EXPECT_EQ(MicrosecondTime(kNoonUtc, false).GetMidnight().strftime("%d %T", false), "31 00:00:00");
    EXPECT_TRUE(time.GetMidnight() < time);
}

TEST_F(MicrosecondTimeInBerlin, TimesBefore1970RoundDownWithoutOverflow) {
    // Division that rounds toward zero would put -1 into 1 January 1970.
    EXPECT_EQ(MicrosecondTime(-1, false).GetMidnight().strftime("%F %T", false), "1969-12-31 00:00:00");

    const MicrosecondTime earliest(std::numeric_limits<std::int64_t>::min(), true);
    EXPECT_FALSE(earliest < earliest.GetMidnight());
}

}  // namespace
}  // namespace OstrimCoreUtils
