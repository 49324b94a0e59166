/*
 * Builds one channel's month and year results out of day-by-day evaluations. ComputeMonth walks
 * the period one day window at a time, each window starting at the channel's day-start hour. It
 * hands every window to the day evaluator together with the period accumulators, copies that day's
 * totals, maxima, shift and tariff sums and cos φ parts into the month result, and at the end
 * turns the accumulated sums into energies or means by the quantity's aggregation kind.
 * ComputeYear runs ComputeMonth for each month in turn, copies each month into a row and adds the
 * month's converted accumulators into year sums, which it converts once at the end. The free
 * ComputeMonth and ComputeYear open their own session on the program folder and write into the
 * program's global results.
 */
#include "app/evaluation/PeriodEvaluation.h"

#include "app/evaluation/DayTimeGrid.h"
#include "core/Calendar.h"
#include "core/MojeDB.h"
#include "core/TextHelpers.h"
#include "platform/ProgramDir.h"

#include <algorithm>

namespace zeko {

namespace {

// What the second maximum's text holds until a day gives it one: hours 0 to 1.
constexpr const char* SecondMaximumStartText = "00 - 01";

// Adds element by element. N comes from the array type, so both arrays must have the same length
// at compile time.
template <size_t N>
void AddTo(std::array<double, N>& sums, const std::array<double, N>& values) {
    for (size_t k = 0; k < N; ++k)
        sums[k] += values[k];
}

// Counts this day once for each shift or tariff that had at least one record in it. Example: shift
// 2 has records on 20 of 31 days, so its count is 20, and that is the divisor of its mean.
void CountDaysWithRecords(TScheduleCounts& days, const TScheduleCounts& records) {
    for (int k = 0; k < ScheduleCount; ++k)
        if (records[k] > 0)
            ++days[k];
}

// A period without any cos φ record reports 1 instead of dividing by zero.
double MeanOr1(double sum, int32_t count) {
    return count != 0 ? sum / count : 1;
}

// The working-day and weekend sums of the month as energies or means.
void ConvertPeriodSums(TPeriodAccumulators& p, uint8_t kind) {
    // Converts in place. Each sum becomes its converted value while its own count is left as it
    // was, and AddMonthSums relies on that.
    p.PeriodWorkdayTotal = AggregateValue(p.PeriodWorkdayTotal, p.PeriodWorkdayCount, kind);
    p.PeriodWeekendTotal = AggregateValue(p.PeriodWeekendTotal, p.PeriodWeekendCount, kind);
    for (int k = 0; k < ScheduleCount; ++k) {
        p.ShiftWorkdaySums[k] = AggregateValue(p.ShiftWorkdaySums[k], p.ShiftWorkdayCounts[k], kind);
        p.ShiftWeekendSums[k] = AggregateValue(p.ShiftWeekendSums[k], p.ShiftWeekendCounts[k], kind);
        p.TariffWorkdaySums[k] = AggregateValue(p.TariffWorkdaySums[k], p.TariffWorkdayCounts[k], kind);
        p.TariffWeekendSums[k] = AggregateValue(p.TariffWeekendSums[k], p.TariffWeekendCounts[k], kind);
    }
}

// Adds a month's converted working-day and weekend figures to the year's. The
// means of an averaged quantity go back to sums of their records, so that the year
// converts them into means over all its records.
void AddMonthSums(TPeriodAccumulators& year, const TPeriodAccumulators& month, uint8_t kind) {
    // For AggregatePresentMean the month value is already a mean, so multiplying by its record
    // count restores the sum. Example: a mean of 5 over 100 records adds 500 to the sum and 100 to
    // the count. Any other kind adds the value as it is.
    const auto add = [kind](double& sum, int32_t& count, double value, int32_t monthCount) {
        sum += kind == AggregatePresentMean ? value * monthCount : value;
        count += monthCount;
    };
    add(year.PeriodWorkdayTotal, year.PeriodWorkdayCount, month.PeriodWorkdayTotal, month.PeriodWorkdayCount);
    add(year.PeriodWeekendTotal, year.PeriodWeekendCount, month.PeriodWeekendTotal, month.PeriodWeekendCount);
    for (int k = 0; k < ScheduleCount; ++k) {
        add(year.ShiftWorkdaySums[k], year.ShiftWorkdayCounts[k], month.ShiftWorkdaySums[k],
            month.ShiftWorkdayCounts[k]);
        add(year.ShiftWeekendSums[k], year.ShiftWeekendCounts[k], month.ShiftWeekendSums[k],
            month.ShiftWeekendCounts[k]);
        add(year.TariffWorkdaySums[k], year.TariffWorkdayCounts[k], month.TariffWorkdaySums[k],
            month.TariffWorkdayCounts[k]);
        add(year.TariffWeekendSums[k], year.TariffWeekendCounts[k], month.TariffWeekendSums[k],
            month.TariffWeekendCounts[k]);
    }
}

// Working days and weekends together: their sum, for an averaged quantity the mean
// over the records of both (the sums must not be converted yet).
double WholeOf(double workdays, int32_t workdayCount, double weekends, int32_t weekendCount, uint8_t kind) {
    // Example: working days 600 over 120 records and weekends 200 over 40 records give
    // AggregateValue(800, 160) for a present mean. Every other kind gives the plain 800.
    if (kind == AggregatePresentMean)
        return AggregateValue(workdays + weekends, workdayCount + weekendCount, kind);
    return workdays + weekends;
}

} // namespace

// Points the evaluator at the program's global result objects, which the table windows read
// afterwards.
TPeriodTargets ProgramResults() {
    return {DayResult, PeriodAccumulators, MonthPeriodInfo, MonthResult, YearResult};
}

void TPeriodEvaluator::ComputeMonth(int Day, int Month, int Year, const TVstupyInfo& Channel) {
    // Takes the period from the session's settings, so a month window's custom period set for the
    // request is the one used here.
    ComputeMonth(Day, Month, Year, Channel, days_.Settings().MonthPeriod);
}

void TPeriodEvaluator::ComputeMonth(int Day, int Month, int Year, const TVstupyInfo& Channel,
                                    const TMonthPeriod& Period) {
    TDayResult& day = results_.Day;
    TPeriodAccumulators& period = results_.Period;
    TMonthPeriodInfo& info = results_.MonthInfo;
    TMonthResult& m = results_.Month;
    const int startHour = NormalDayStartHour(Channel.DayStartHour);
    const uint8_t kind = AggregationKindOf(days_.Settings().QuantityTable(), Channel);
    // The first day of the period. `start` is its day window's start in whole seconds, and every
    // day's window is counted from it.
    const TDateTime date = EncodeDate(Year, Month, Day);
    const int64_t start = ToSeconds(DayWindowStart(date, startHour));

    info.CustomPeriod = Period.CustomPeriod;
    info.FirstMonthDays = static_cast<uint8_t>(DaysInMonth(Month, Year));
    // A period that is not custom covers the whole first month. The clamp to 1..MaxPeriodDays
    // keeps at least one row and no more rows than the per-day arrays hold. Example: a custom
    // period of 0 days gives 1 row.
    info.DayRows = Period.CustomPeriod == 0 ? info.FirstMonthDays : Period.DayRows;
    info.DayRows = static_cast<uint8_t>(std::clamp<int>(info.DayRows, 1, MaxPeriodDays));
    int nextMonth, nextYear;
    NextMonth(Month, Year, nextMonth, nextYear);
    // The following month's length is kept for a period that runs past the first month.
    info.NextMonthDays = static_cast<uint8_t>(DaysInMonth(nextMonth, nextYear));

    // NoMaximum lets the first day with records win the comparison. The maximum dates default to
    // the period's first day.
    m = TMonthResult{};
    m.PeriodMaximum = NoMaximum;
    m.PeriodMaximum2 = NoMaximum;
    m.PeriodMaximumTime = "00:00";
    m.PeriodMaximum2Text = SecondMaximumStartText;
    m.PeriodMaximumDate = date;
    m.PeriodMaximum2Date = date;
    period.Clear();
    const int rows = info.DayRows;
    // Only the rows the period uses get the sentinel.
    std::fill_n(m.DayMaximum2.begin(), rows, NoMaximum);
    int daysWithData = 0;
    // Days with records in each shift and tariff: the divisors of their means.
    TScheduleCounts shiftDays{}, tariffDays{};

    for (int d = 1; d <= rows; ++d) {
        const int i = d - 1;
        // Day d covers [start + (d−1) days, start + d days). Example: with a start hour of 6, row
        // 3 runs from 6:00 on the third day to 6:00 on the fourth.
        const TDateTime from = FromSeconds(start + i * SecondsPerDay);
        const TDateTime to = FromSeconds(start + d * SecondsPerDay);
        const int n = days_.EvaluatePeriod(Channel, startHour, from, to, false, day, period);
        if (n > 0) {
            m.DayHasData[i] = 1;
            ++daysWithData;
            CountDaysWithRecords(shiftDays, day.DayShiftCounts);
            CountDaysWithRecords(tariffDays, day.DayTariffCounts);
        }
        // Totals and times are copied even for a day without records, using whatever the day
        // result holds for it.
        m.DayTotal[i] = day.DayTotal();
        m.DayMaximum[i] = day.DayMaximum();
        m.PeriodTotal += m.DayTotal[i];
        // The maximum's second is divided into whole minutes before formatting. Example: 45000 s
        // gives 750 min.
        m.DayMaximumTime[i] =
            MinutesToHHMM(static_cast<int>(day.DayHourValues[DayHourIndex::MaximumSecond]) / 60);
        // A day without records has no maximum; its 0 would beat values below it.
        if (n > 0 && m.DayMaximum[i] > m.PeriodMaximum) {
            // A strict comparison is used, so of equal maxima the earliest day is kept.
            m.PeriodMaximum = m.DayMaximum[i];
            m.PeriodMaximumTime = m.DayMaximumTime[i];
            m.PeriodMaximumDate = from;
        }
        if (Channel.UnitCode == 0 || Channel.UnitCode == 1) {
            m.DayMaximum2[i] = 0;
            m.DayMaximum2Time[i].clear();
            if (m.DayMaximum2[i] > m.PeriodMaximum2) {
                m.PeriodMaximum2 = m.DayMaximum2[i];
                m.PeriodMaximum2Text = m.DayMaximum2Time[i];
                m.PeriodMaximum2Date = from;
            }
        }
        m.DayShiftSums[i] = day.DayShiftTotals;
        m.DayTariffSums[i] = day.DayTariffTotals;
        AddTo(m.PeriodShiftSums, day.DayShiftTotals);
        AddTo(m.PeriodTariffSums, day.DayTariffTotals);
        AddTo(m.PeriodTariffCosPhiParts, day.DayTariffCosPhiParts);
        m.DayCosPhiValue[i] = day.DayCosPhi;
        m.PeriodCosPhiSum += day.DayCosPhiSum;
        m.PeriodCosPhiCount += day.DayCosPhiCount;
        // One step per row. In a table request this also lets pending messages run.
        if (progress_)
            progress_->DayDone();
    }

    // No day had records, so the sentinel gives way to 0.
    if (m.PeriodMaximum == NoMaximum)
        m.PeriodMaximum = 0;
    if (m.PeriodMaximum2 == NoMaximum)
        m.PeriodMaximum2 = 0;
    // The mean of cos φ is taken over every record of every day, not as a mean of the day means.
    m.PeriodCosPhi = MeanOr1(m.PeriodCosPhiSum, m.PeriodCosPhiCount);

    // Only the two mean kinds convert the accumulators; other kinds keep their sums as energies.
    if (kind == AggregateQuarterMean || kind == AggregatePresentMean)
        ConvertPeriodSums(period, kind);
    // The mean of the day means, each over the days that have records in it, so
    // that a tariff of working days only is not diluted by the weekends.
    if (kind == AggregatePresentMean) {
        // Divided through AggregateValue by the number of days that had records, not by the number
        // of rows.
        m.PeriodTotal = AggregateValue(m.PeriodTotal, daysWithData, kind);
        for (int k = 0; k < ScheduleCount; ++k) {
            m.PeriodShiftSums[k] = AggregateValue(m.PeriodShiftSums[k], shiftDays[k], kind);
            m.PeriodTariffSums[k] = AggregateValue(m.PeriodTariffSums[k], tariffDays[k], kind);
        }
    }
}

// Each ComputeMonth call overwrites results_.Month and results_.Period, so every row is copied out
// of `m` and `p` before the next month is evaluated.
void TPeriodEvaluator::ComputeYear(int Day, int Month, int Year, const TVstupyInfo& Channel, int MonthCount) {
    TYearResult& y = results_.Year;
    const TMonthResult& m = results_.Month;
    const TPeriodAccumulators& p = results_.Period;
    y = TYearResult{};
    y.YearMaximum = NoMaximum;
    const uint8_t kind = AggregationKindOf(days_.Settings().QuantityTable(), Channel);
    TPeriodAccumulators yearSums;
    // Every month of a year is evaluated whole.
    const TMonthPeriod wholeMonth;
    // At least one month and no more than the row arrays hold.
    const int months = std::clamp(MonthCount, 1, MaxYearMonths);
    int month = Month, year = Year;
    for (int r = 1; r <= months; ++r) {
        const int i = r - 1;
        // The start day is clamped to the month's length. Example: day 31 in a February of 28 days
        // evaluates from the 28th.
        ComputeMonth(std::min(Day, DaysInMonth(month, year)), month, year, Channel, wholeMonth);
        y.MonthTotal[i] = m.PeriodTotal;
        y.MonthMaximum[i] = m.PeriodMaximum;
        y.MonthMaximum2[i] = m.PeriodMaximum2;
        y.MonthMaximumTime[i] = m.PeriodMaximumTime;
        y.MonthMaximum2Text[i] = m.PeriodMaximum2Text;
        y.MonthMaximumDate[i] = m.PeriodMaximumDate;
        y.MonthMaximum2Date[i] = m.PeriodMaximum2Date;
        y.MonthShiftSums[i] = m.PeriodShiftSums;
        y.MonthTariffSums[i] = m.PeriodTariffSums;
        y.MonthCosPhi[i] = m.PeriodCosPhi;
        y.MonthExtraValues[i] = m.DayExtraValues[0];
        // The first pair value comes from the month's first row, the second from its last row,
        // which is DayRows − 1 of this month.
        y.MonthPairValues[0][i] = m.DayPairValues[0][0];
        y.MonthPairValues[1][i] = m.DayPairValues[1][results_.MonthInfo.DayRows - 1];
        // A month has data when any of its rows had records. `m` was reset, so rows left over from
        // a longer earlier month do not count.
        const bool hasData = std::find(m.DayHasData.begin(), m.DayHasData.end(), 1) != m.DayHasData.end();
        y.MonthHasData[i] = hasData ? 1 : 0;
        if (hasData && y.MonthMaximum[i] > y.YearMaximum) {
            y.YearMaximum = y.MonthMaximum[i];
            y.YearMaximumTime = y.MonthMaximumTime[i];
            y.YearMaximumDate = y.MonthMaximumDate[i];
        }
        // `p` holds this month's accumulators after ComputeMonth has converted them.
        AddMonthSums(yearSums, p, kind);
        y.YearCosPhiSum += m.PeriodCosPhiSum;
        y.YearCosPhiCount += m.PeriodCosPhiCount;
        AddTo(y.YearTariffCosPhiParts, m.PeriodTariffCosPhiParts);
        // Steps in place and rolls December over into January of the next year.
        NextMonth(month, year, month, year);
    }
    if (y.YearMaximum == NoMaximum) {
        // No month had records: the first month's row, as the month keeps its first day.
        y.YearMaximum = 0;
        y.YearMaximumTime = y.MonthMaximumTime[0];
        y.YearMaximumDate = y.MonthMaximumDate[0];
    }
    const TPeriodAccumulators& s = yearSums;
    // The whole-year figures must be taken from the unconverted sums. ConvertPeriodSums below
    // replaces the split sums in place, so this has to come first.
    y.YearTotal = WholeOf(s.PeriodWorkdayTotal, s.PeriodWorkdayCount, s.PeriodWeekendTotal, s.PeriodWeekendCount, kind);
    for (int k = 0; k < ScheduleCount; ++k) {
        y.YearShiftTotals[k] = WholeOf(s.ShiftWorkdaySums[k], s.ShiftWorkdayCounts[k], s.ShiftWeekendSums[k],
                                       s.ShiftWeekendCounts[k], kind);
        y.YearTariffTotals[k] = WholeOf(s.TariffWorkdaySums[k], s.TariffWorkdayCounts[k], s.TariffWeekendSums[k],
                                        s.TariffWeekendCounts[k], kind);
    }
    if (kind == AggregatePresentMean)
        ConvertPeriodSums(yearSums, kind);
    y.YearShiftWorkdaySums = yearSums.ShiftWorkdaySums;
    y.YearShiftWeekendSums = yearSums.ShiftWeekendSums;
    y.YearTariffWorkdaySums = yearSums.TariffWorkdaySums;
    y.YearTariffWeekendSums = yearSums.TariffWeekendSums;
    y.YearWorkdayTotal = yearSums.PeriodWorkdayTotal;
    y.YearWeekendTotal = yearSums.PeriodWeekendTotal;
    // The mean of cos φ over every record of every month.
    y.YearCosPhi = MeanOr1(y.YearCosPhiSum, y.YearCosPhiCount);
}

void ComputeMonth(int Day, int Month, int Year, uint16_t Id, const TEvaluationSettings& settings,
                  TEvaluationProgress* progress) {
    // Each call builds its own session from the program folder and the given settings and writes
    // into the global results.
    TEvaluationSession session(ProgramDir(), settings);
    TPeriodEvaluator(session.Evaluator(), ProgramResults(), progress).ComputeMonth(Day, Month, Year, ChannelOfId(Id));
}

void ComputeYear(int Day, int Month, int Year, const TVstupyInfo& Channel, int MonthCount,
                 const TEvaluationSettings& settings, TEvaluationProgress* progress) {
    TEvaluationSession session(ProgramDir(), settings);
    TPeriodEvaluator(session.Evaluator(), ProgramResults(), progress)
        .ComputeYear(Day, Month, Year, Channel, MonthCount);
}

} // namespace zeko
