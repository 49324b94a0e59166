/*
 * Maps times to the regulator's shifted quarter-hour windows. QuarterHourSlot is the core that the
 * start, end and minute forms build on. Ends are counted in seconds of day, so they can pass
 * midnight and are folded back only where a minute of day is wanted. It also gives the hourly
 * power from impulse counts and the row of an hour in a shifted day.
 */
#include "core/QuarterHours.h"

#include <cmath>

namespace zeko {

int QuarterHourSlot(int minute, int second) {
    const int s = minute * 60 + second;
    // Slots 3 down to 1 are tested as ranges; everything else, s < 451 or s ≥ 3151, is slot 4. For
    // 10:30:00, s = 1800 falls in slot 2.
    for (int slot = 3; slot >= 1; --slot)
        if (s >= QuarterSlotStartSecond[slot - 1] && s < QuarterSlotStartSecond[slot])
            return slot;
    return 4;
}

int QuarterHourSlotOfTime(TDateTime dateTime) {
    const TimeParts t = DecodeTime(dateTime);
    return QuarterHourSlot(t.Minute, t.Second);
}

int QuarterWindowStartMinute(int hour, int minute, int second) {
    if (minute * 60 + second < QuarterSlotStartSecond[0])
        return hour == 0 ? 23 * 60 + QuarterSlotStartMinute[3]
                         : (hour - 1) * 60 + QuarterSlotStartMinute[3];
    // For 10:30:00 this is 600 + 22 = 622; for 10:05:00 it is 592 above, i.e. 9:52.
    return hour * 60 + QuarterSlotStartMinute[QuarterHourSlot(minute, second) - 1];
}

namespace {

// Second of day of the window end; may reach the next day (86400 + 451).
int64_t WindowEndSecond(int hour, int minute, int second) {
    const int slot = QuarterHourSlot(minute, second);
    int endHour = hour;
    int endStart;  // second of the hour at which the next window begins
    if (slot < 4) {
        endStart = QuarterSlotStartSecond[slot];
    } else {
        endStart = QuarterSlotStartSecond[0];
        // Slot 4 covers both ends of the hour: from :52:31 it ends in the next hour, and up to
        // :07:30 it ends in this one.
        if (minute > 7)
            ++endHour;
    }
    return endHour * 3600 + endStart;
}

} // namespace

TDateTime QuarterWindowEnd(TDateTime dateTime) {
    const TimeParts t = DecodeTime(dateTime);
    const int64_t day = static_cast<int64_t>(DateOf(dateTime));
    return FromSeconds(day * 86400 + WindowEndSecond(t.Hour, t.Minute, t.Second));
}

TDateTime QuarterWindowStart(TDateTime dateTime) {
    return FromSeconds(ToSeconds(QuarterWindowEnd(dateTime)) - 15 * 60);
}

int64_t QuarterWindowStartSeconds(int64_t seconds) {
    int64_t day = seconds / 86400;
    // This gives floor division, so -1 s lands on day -1 at second 86399, i.e. 23:59:59.
    if (seconds % 86400 < 0)
        --day;
    const int of = static_cast<int>(seconds - day * 86400);
    return day * 86400 + WindowEndSecond(of / 3600, of / 60 % 60, of % 60) - 15 * 60;
}

int QuarterWindowEndMinute(int hour, int minute, int second) {
    const int m = static_cast<int>(WindowEndSecond(hour, minute, second) / 60);
    // For 23:55:00 the end second 86851 gives minute 1447, which folds to 7.
    return m >= 24 * 60 ? m - 24 * 60 : m;
}

double QuarterHourPower(uint32_t count, double constant) {
    if (constant == 0)
        return 0;
    const double power = count * 4.0 / constant;
    // For example, 250 impulses with constant 1000 give 1.0; a NaN or infinite result gives 0.
    return std::isfinite(power) ? power : 0;
}

uint8_t ShiftHour(int hour, int offset) {
    if (offset == 0)
        return static_cast<uint8_t>(hour);
    if (offset < 0)
        offset += 24;
    // A negative offset counts from the previous day's end. With offset 6, hour 7 gives row 1,
    // hour 6 gives 24 and hour 3 gives 21.
    return static_cast<uint8_t>(offset < hour ? hour - offset : hour + 24 - offset);
}

} // namespace zeko
