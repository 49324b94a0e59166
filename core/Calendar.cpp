/*
 * Calendar helpers over TDateTime: two-digit years, month and hour shifts, month lengths, a
 * Monday-first weekday with weekend tests, the Easter Monday date and tick-counter milliseconds as
 * spans. None of them keeps state, and the tests that take day, month and year answer false for an
 * impossible date instead of raising.
 */
#include "core/Calendar.h"

#include "platform/ConversionTexts.h"
#include "platform/Exceptions.h"
#include "platform/TickClock.h"

namespace zeko {

// Years 0..79 become 2000..2079 and 80..99 become 1980..1999, so 79 gives 2079 and 80 gives 1980.
int ExpandYear(int year2) {
    return year2 < 80 ? 2000 + year2 : 1900 + year2;
}

int ShortYear(int year) {
    return year >= 2000 ? year - 2000 : year - 1900;
}

TDateTime AddHours(TDateTime dateTime, int hours) {
    const TDateTime span = EncodeTime(hours < 0 ? -hours : hours, 0, 0);
    return hours < 0 ? dateTime - span : dateTime + span;
}

TDateTime AddMonths(int n, TDateTime dateTime) {
    if (n == 0)
        return dateTime;
    const DateParts d = DecodeDate(dateTime);
    // Whole years first, so a large n needs no loop.
    long month = d.Month - 1L + n;
    // Division truncates toward zero, so a negative month is corrected below. For March 2023 with
    // n = -5, month = -3 and year = 2023, which becomes month 9 of 2022, i.e. October.
    long year = d.Year + month / 12;
    month %= 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    if (year < MinYear || year > MaxYear)
        throw EConvertError(NotADateText(static_cast<int>(year), static_cast<int>(month) + 1, d.Day));
    const int y = static_cast<int>(year), m = static_cast<int>(month) + 1;
    // The day is clamped to the target month, so 31 January 2023 plus one month gives 28 February
    // 2023, with the time of day kept.
    const int day = d.Day > MonthDays(y, m) ? MonthDays(y, m) : d.Day;
    return EncodeDate(y, m, day) + TimeOf(dateTime);
}

void NextMonth(int month, int year, int& newMonth, int& newYear) {
    if (month >= 12) {
        newMonth = 1;
        newYear = year + 1;
    } else {
        newMonth = month + 1;
        newYear = year;
    }
}

int DaysInMonth(int month, int year) {
    return MonthDays(year, month);
}

int DaysInMonthOf(TDateTime dateTime) {
    const DateParts d = DecodeDate(dateTime);
    return MonthDays(d.Year, d.Month);
}

int WeekdayMondayFirst(TDateTime dateTime) {
    // Adding five shifts the numbering: DayOfWeek 2 becomes 1 and 1 becomes 7, so 6 and 7 are the
    // last two days.
    return (DayOfWeek(dateTime) + 5) % 7 + 1;
}

bool IsWeekend(TDateTime dateTime) {
    return WeekdayMondayFirst(dateTime) >= 6;
}

bool IsWeekendDate(int day, int month, int year) {
    TDateTime date;
    return TryEncodeDate(year, month, day, date) && IsWeekend(date);
}

TDateTime EasterMondayDate(int year) {
    // Gauss with M = 24, N = 5 for the Gregorian centuries 1900..2099.
    const int a = year % 19, b = year % 4, c = year % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    // For 2024: a = 10, b = 0, c = 1, d = 4 and e = 5, which gives 31 March as the Sunday; the + 1
    // below gives Monday 1 April.
    int month = 3, day = 22 + d + e;
    if (day > 31) {
        month = 4;
        day -= 31;
        if (day == 26)
            day = 19;
        else if (day == 25 && d == 28 && e == 6)
            day = 18;
    }
    return EncodeDate(year, month, day) + 1;
}

bool IsEasterMonday(int day, int month, int year) {
    TDateTime date;
    return TryEncodeDate(year, month, day, date) && EasterMondayDate(year) == date;
}

TDateTime TicksToDateTime(uint32_t milliseconds) {
    const uint32_t perDay = 86400000u;
    // The integer division gives exact whole days and the remainder gives the fraction, so
    // 90,000,000 ms is 1 day plus 3,600,000 ms.
    return static_cast<double>(milliseconds / perDay) +
           static_cast<double>(milliseconds % perDay) / MSecsPerDay;
}

TDateTime ElapsedSince(uint32_t ticks, TDateTime base) {
    const uint32_t elapsed = TicksBetween(ticks, GetTickCount());
    // A span of 2^31 ms or more is not counted, and base comes back unchanged.
    if (elapsed >= 0x80000000u)
        return base;
    return base + TicksToDateTime(elapsed);
}

} // namespace zeko
