/*
 * Tests the quarter-hour arithmetic. A time of day falls into slot 1..4 and into a 15-minute
 * window that starts and ends at second 31 of minute 7, 22, 37 or 52. The window is checked as a
 * date-time, as seconds and as a minute of the day, and one test walks every second of a day
 * against all these forms together. Further tests cover the power derived from a count and
 * ShiftHour, which moves an hour into rows 1..24 for a day that starts at another hour.
 */
#include "core/QuarterHours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace zeko;

// A slot begins one second after minute 7, 22, 37 or 52, so 7:30 is still slot 4 and 7:31 is slot
// 1; slot 4 runs across the full hour, which is why 0:00 and 59:59 both give 4.
TEST(QuarterHours, SlotBoundaries) {
    struct Case { int minute, second, slot; };
    const Case cases[] = {
        {7, 30, 4}, {7, 31, 1}, {22, 30, 1}, {22, 31, 2}, {37, 30, 2}, {37, 31, 3},
        {52, 30, 3}, {52, 31, 4}, {0, 0, 4}, {59, 59, 4}, {15, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuarterHourSlot(c.minute, c.second), c.slot) << c.minute << ":" << c.second;
    EXPECT_EQ(QuarterHourSlotOfTime(EncodeDate(2024, 3, 1) + EncodeTime(10, 22, 31)), 2);
}

// The window start minute can lie on the day before: 0:05:00 is in the window opened at 23:52:31,
// so 23×60+52 = 1432; 10:07:31 opens its own window, 607 = 10:07; one second earlier, 10:07:30
// still belongs to 9:52, giving 592.
TEST(QuarterHours, WindowStartMinute) {
    EXPECT_EQ(QuarterWindowStartMinute(0, 5, 0), 1432);
    EXPECT_EQ(QuarterWindowStartMinute(10, 7, 31), 607);
    EXPECT_EQ(QuarterWindowStartMinute(10, 59, 0), 652);
    EXPECT_EQ(QuarterWindowStartMinute(10, 7, 30), 592);
}

// Every second of a day lies in the window [start, end) that is 15 minutes long,
// begins at a :07:31, :22:31, :37:31 or :52:31 and agrees with the start minute and
// the slot.
TEST(QuarterHours, EverySecondOfADayLiesInItsWindow) {
    const TDateTime day = EncodeDate(2024, 3, 10);
    for (int s = 0; s < 86400; ++s) {
        const int h = s / 3600, m = s / 60 % 60, sec = s % 60;
        const TDateTime t = day + FromSeconds(s);
        const int64_t now = ToSeconds(t);
        const int64_t end = ToSeconds(QuarterWindowEnd(t));
        const int64_t start = ToSeconds(QuarterWindowStart(t));
        ASSERT_EQ(end - start, 900) << s;
        ASSERT_EQ(QuarterWindowStartSeconds(now), start) << s;
        ASSERT_LE(start, now) << s;
        ASSERT_LT(now, end) << s;
        // Every window ends at second 31 of its minute.
        ASSERT_EQ(end % 60, 31) << s;
        ASSERT_EQ(QuarterWindowEndMinute(h, m, sec), (end / 60) % 1440) << s;
        const int startMinute = QuarterWindowStartMinute(h, m, sec);
        ASSERT_EQ(startMinute, (start / 60) % 1440) << s;
        const int slot = QuarterHourSlot(m, sec);
        // The slot array is indexed from 0, so slot 1 maps to the first entry.
        ASSERT_EQ(startMinute % 60, QuarterSlotStartMinute[slot - 1]) << s;
    }
}

// The end of the window is carried into the next day and year instead of wrapping, while 0:03 on 1
// January finds its start on 31 December.
TEST(QuarterHours, WindowEndCrossesMidnightAndTheYear) {
    const TDateTime t = EncodeDate(2024, 12, 31) + EncodeTime(23, 55, 0);
    EXPECT_EQ(QuarterWindowEnd(t), EncodeDate(2025, 1, 1) + EncodeTime(0, 7, 31));
    EXPECT_EQ(QuarterWindowStart(t), EncodeDate(2024, 12, 31) + EncodeTime(23, 52, 31));
    const TDateTime early = EncodeDate(2025, 1, 1) + EncodeTime(0, 3, 0);
    EXPECT_EQ(QuarterWindowStart(early), EncodeDate(2024, 12, 31) + EncodeTime(23, 52, 31));
    EXPECT_EQ(QuarterWindowStartSeconds(ToSeconds(early)), ToSeconds(QuarterWindowStart(early)));
}

// The end minute wraps modulo 1440: 23:55 ends at 0:07, minute 7, while 6:00:00 ends at 6:07:31,
// giving 6×60+7 = 367.
TEST(QuarterHours, WindowEndMinuteRoundsScheduleEdges) {
    EXPECT_EQ(QuarterWindowEndMinute(6, 0, 0), 367);
    EXPECT_EQ(QuarterWindowEndMinute(14, 0, 0), 847);
    EXPECT_EQ(QuarterWindowEndMinute(23, 55, 0), 7);
    EXPECT_EQ(QuarterWindowEndMinute(22, 0, 0), 1327);
}

// The results fit count × 4 ÷ second argument (100×4/400 = 1, 250×4/1 = 1000); a zero, NaN or tiny
// divisor gives 0 instead of an infinite or undefined power.
TEST(QuarterHours, PowerOfACount) {
    EXPECT_DOUBLE_EQ(QuarterHourPower(100, 400), 1.0);
    EXPECT_DOUBLE_EQ(QuarterHourPower(250, 1), 1000.0);
    EXPECT_EQ(QuarterHourPower(250, 0), 0.0);
    EXPECT_EQ(QuarterHourPower(250, std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(QuarterHourPower(65535, std::numeric_limits<double>::denorm_min()), 0.0);
}

// The results fit (hour − offset) modulo 24 with 0 shown as 24: 22−22 = 0 gives row 24, and 0−22 =
// −22 gives row 2. An offset of 0 leaves hour 0 as 0.
TEST(QuarterHours, ShiftHour) {
    EXPECT_EQ(ShiftHour(22, 22), 24);
    EXPECT_EQ(ShiftHour(23, 22), 1);
    EXPECT_EQ(ShiftHour(0, 22), 2);
    EXPECT_EQ(ShiftHour(5, -2), 7);
    EXPECT_EQ(ShiftHour(5, 0), 5);
    EXPECT_EQ(ShiftHour(0, 0), 0);
    // With any day start the 24 hours fill the rows 1..24 once each.
    for (int offset = -23; offset <= 23; ++offset) {
        // Offset 0 is left out, since it keeps hour 0 as row 0, outside 1..24.
        if (offset == 0)
            continue;
        std::set<int> rows;
        for (int h = 0; h < 24; ++h)
            rows.insert(ShiftHour(h, offset));
        EXPECT_EQ(rows.size(), 24u) << offset;
        EXPECT_EQ(*rows.begin(), 1) << offset;
        EXPECT_EQ(*rows.rbegin(), 24) << offset;
    }
}
