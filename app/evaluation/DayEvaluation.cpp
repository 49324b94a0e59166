/*
 * Evaluates one channel's records over a day window into a TDayResult.
 * TDayEvaluator::EvaluatePeriod reads the window from its record source and places each record in
 * a row and quarter slot. Each quarter keeps its largest value, and the rest go to the hour's
 * extra sum. Unless schedules are skipped, each value is also added to the day's shift and tariff
 * sums and to the period's working-day or weekend sums. After the loop the minimum, the hour
 * values and the cos phi are derived from the quarters. ComputeDayTable builds a fresh
 * TEvaluationSession for a single day and evaluates into the program-wide results.
 */
#include "app/evaluation/DayEvaluation.h"

#include "app/evaluation/DayTimeGrid.h"
#include "core/Calendar.h"
#include "core/FileIO.h"
#include "core/Holidays.h"
#include "core/MojeDB.h"
#include "core/PowerFactor.h"
#include "core/QuarterHours.h"
#include "platform/Notifier.h"
#include "platform/ProgramDir.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace zeko {

namespace {

constexpr const char* NoMonthFileText = "Soubor pro daný měsíc není k dispozici!";
constexpr const char* NoDayRecordsText = "Pro daný den nejsou k dispozici žádné záznamy!";

// True when a month file that the window [from, to] reads exists.
bool AnyMonthFile(TDateTime from, TDateTime to) {
    // A day window can cross a month end, e.g. 31st 6:07:31 to 1st 6:07:31 touches two months, and
    // either file existing makes this true.
    const std::vector<TYearMonth> months = MonthsOfRange(from, to);
    return std::any_of(months.begin(), months.end(), [](const TYearMonth& m) {
        return std::filesystem::exists(MonthFilePath(ProgramDir(), m.Year, m.Month));
    });
}

// Sums, counts and maxima of the shifts (or the tariffs) of one day, and the
// working-day or weekend sums of the period they go on into.
struct TScheduleTargets {
    // Plain references: EvaluatePeriod builds one per call, pointing into the Day and the Period
    // it was handed, so AddToSchedules writes straight into them.
    TScheduleValues& Totals;
    TScheduleCounts& Counts;
    TScheduleMaxima& Maxima;
    TScheduleValues& PeriodSums;
    TScheduleCounts& PeriodCounts;
};

// Each set bit k below ScheduleCount selects schedule k; a mask of 0b101 touches schedules 0 and
// 2. The maximum moves only on a strictly larger value, so of equal maxima the record read first
// keeps its minute.
void AddToSchedules(uint8_t mask, double value, uint16_t minute, const TScheduleTargets& to) {
    for (int k = 0; k < ScheduleCount; ++k) {
        if ((mask & (1u << k)) == 0)
            continue;
        to.Totals[k] += value;
        to.Counts[k] += 1;
        to.PeriodSums[k] += value;
        to.PeriodCounts[k] += 1;
        if (value > to.Maxima.Values[k]) {
            to.Maxima.Values[k] = value;
            to.Maxima.Minutes[k] = minute;
        }
    }
}

// Each schedule uses its own count; with kind 0 the count plays no part, e.g. a sum of 10 becomes
// 2.5.
void AggregateSchedules(TScheduleValues& totals, const TScheduleCounts& counts, uint8_t kind) {
    for (int k = 0; k < ScheduleCount; ++k)
        totals[k] = AggregateValue(totals[k], counts[k], kind);
}

// True when v becomes the quarter's value.
bool KeepQuarterValue(TDayResult& day, int row, int slot, double v) {
    // Rows and slots arrive 1-based, hence the -1.
    double& kept = day.DayQuarterValues[row - 1][slot - 1];
    auto& counts = day.DayQuarterCounts[row - 1];
    bool taken = true;
    // The first record of a quarter is kept as it is; a later larger one replaces it and the old
    // value moves to the hour's extra, a later smaller or equal one goes to the extra itself.
    // Records 3, 5, 4 leave 5 kept and 7 extra: the hour sum in CloseRows still sees 12.
    if (counts[slot - 1] == 0) {
        kept = v;
    } else if (v > kept) {
        day.DayHourExtra[row - 1] += kept;
        kept = v;
    } else {
        day.DayHourExtra[row - 1] += v;
        taken = false;
    }
    // The row total at RowCountIndex grows with every record, kept or not.
    counts[slot - 1] += 1;
    counts[RowCountIndex] += 1;
    return taken;
}

// The record that gave each quarter its value: its second of the day and its place
// among the records read.
struct TQuarterRecord {
    // Order is the record's index in the window read, used only to break ties in FindMinimum.
    int32_t Second = 0;
    size_t Order = 0;
};
using TQuarterRecords = std::array<std::array<TQuarterRecord, QuarterSlotCount>, DayRowCount>;

// The smallest quarter value and the time of its record; of equal values the one
// read first. The smaller further records of a quarter are no quarter's value.
void FindMinimum(TDayResult& day, const TQuarterRecords& records) {
    size_t order = 0;
    for (int r = 0; r < DayRowCount; ++r)
        for (int q = 0; q < QuarterSlotCount; ++q) {
            const double v = day.DayQuarterValues[r][q];
            const TQuarterRecord& record = records[r][q];
            // Empty slots never compete; a smaller value always wins, an equal one only when read
            // earlier. Two quarters at 2.0 kept from records 7 and 3 leave the second of record 3,
            // whichever slot is visited first.
            if (day.DayQuarterCounts[r][q] == 0 || v > day.DayMin || (v == day.DayMin && record.Order > order))
                continue;
            day.DayMin = v;
            day.DayMinSecond = record.Second;
            order = record.Order;
        }
}

// Hour values, the day total and the hour cos phi from the quarters.
void CloseRows(TDayResult& day, uint8_t kind, bool own) {
    double total = 0;
    for (int r = 1; r <= DayRowCount; ++r) {
        const auto& quarters = day.DayQuarterValues[r - 1];
        // The four kept quarters plus the extra give the sum of every record of the hour.
        const double sum = quarters[0] + quarters[1] + quarters[2] + quarters[3] + day.DayHourExtra[r - 1];
        const int32_t n = day.RowRecords(r);
        // Only the own measurement gets a cos phi, from the powers of all four quarters summed; an
        // hour without records keeps its entry and stays out of the day's mean.
        if (own && n > 0) {
            std::array<double, PowerSeriesCount> p{};
            for (const auto& slot : day.DayQuarterPowers[r - 1])
                for (int j = 0; j < PowerSeriesCount; ++j)
                    p[j] += slot[j];
            const double cosPhi = CosPhi(p[0], p[1], p[2]);
            day.DayHourCosPhi[r - 1] = cosPhi;
            day.DayCosPhiSum += cosPhi;
            day.DayCosPhiCount += 1;
        }
        // An hour of a quantity taken as it is has no hour value.
        if (kind != AggregateAsIs)
            day.DayHourValues[r - 1] = AggregateValue(sum, n, kind);
        total += sum;
        day.DayRecordCount += n;
    }
    // With no hour counted the day's cos phi is 1.
    if (own)
        day.DayCosPhi = day.DayCosPhiCount != 0 ? day.DayCosPhiSum / day.DayCosPhiCount : 1;
    // The total aggregates the whole day's sum with the whole day's record count, e.g. kind 1 with
    // 96 records summing to 480 gives 5. This happens even for a quantity taken as it is.
    day.DayHourValues[DayHourIndex::Total] = AggregateValue(total, day.DayRecordCount, kind);
}

// [row][slot]: one bit for each tariff that any record of the quarter lies in.
using TQuarterTariffs = std::array<std::array<uint8_t, QuarterSlotCount>, DayRowCount>;

// The cos phi of every quarter with records, from its own powers as an hour's is
// from the hour's, goes to each tariff of the quarter: a tariff's cos phi is then
// the mean over its quarters, as the day's is over its hours, and a month's or a
// year's the mean over all their quarters of the tariff.
void AddTariffCosPhi(TDayResult& day, const TQuarterTariffs& tariffs) {
    // DayTariffCosPhiParts holds the sums in its first ScheduleCount entries and the quarter
    // counts in the next ScheduleCount; a quarter in two tariffs adds to both.
    for (int r = 0; r < DayRowCount; ++r)
        for (int q = 0; q < QuarterSlotCount; ++q) {
            if (day.DayQuarterCounts[r][q] == 0 || tariffs[r][q] == 0)
                continue;
            const auto& p = day.DayQuarterPowers[r][q];
            const double cosPhi = CosPhi(p[0], p[1], p[2]);
            for (int k = 0; k < ScheduleCount; ++k)
                if ((tariffs[r][q] & (1u << k)) != 0) {
                    day.DayTariffCosPhiParts[k] += cosPhi;
                    day.DayTariffCosPhiParts[k + ScheduleCount] += 1;
                }
        }
}

} // namespace

const TMojeDB& QuantityTable() { return ProgramEvaluationSettings().QuantityTable(); }

// Kind 1 with a count of 0 falls through and answers the sum unchanged.
double AggregateValue(double sum, int32_t count, uint8_t kind) {
    if (kind == AggregateQuarterMean)
        return sum / 4;
    if (kind == AggregatePresentMean && count != 0)
        return sum / count;
    return sum;
}

uint8_t AggregationKindOf(const TMojeDB& Table, const TVstupyInfo& Channel) {
    TDBPolozka item;
    Table.Find(Channel.UnitCode, item);
    return item.Kind;
}

uint8_t AggregationKindOf(const TVstupyInfo& Channel) { return AggregationKindOf(QuantityTable(), Channel); }

// With no Devices list the default TVstupyInfo is answered.
TVstupyInfo ChannelOfId(uint16_t Id) {
    TVstupyInfo channel;
    if (Devices)
        Devices->FindById(Id, channel);
    return channel;
}

// weekendDay_ starts at -1, so the first call always computes; later calls recompute only when the
// quarter's day number changes, which keeps calendar and holiday tests to once per day.
bool TDayEvaluator::WeekendQuarter(int64_t at) {
    const int64_t day = QuarterWindowStartSeconds(at) / SecondsPerDay;
    if (day != weekendDay_) {
        const auto date = static_cast<TDateTime>(day);
        weekendDay_ = day;
        weekend_ = IsWeekend(date) || (settings_.UseHolidays && IsHolidayDate(date));
    }
    return weekend_;
}

int TDayEvaluator::EvaluatePeriod(const TVstupyInfo& Channel, int DayStartHour, TDateTime Start,
                                  TDateTime End, bool SkipSchedules, TDayResult& Day,
                                  TPeriodAccumulators& Period) {
    // After the swap Start is never later than End.
    if (Start > End)
        std::swap(Start, End);
    const uint16_t ownId = settings_.OwnMeasurementId;
    const bool own = Channel.Id == ownId;
    const int startHour = NormalDayStartHour(DayStartHour);
    // The kind comes from the settings' own quantity table, not the program's.
    const uint8_t kind = AggregationKindOf(settings_.QuantityTable(), Channel);
    // Reset comes first, so nothing of an earlier evaluation stays in Day, even when no record is
    // read.
    Day.Reset();

    // Only inputs 0..3 are recorded: a channel of another id has no records.
    window_.clear();
    const bool recorded = Channel.Id < RecordInputs;
    // ReadRange includes its upper second, so last is End minus one second: a window 6:07:31 ..
    // 6:07:31 next day reads through 6:07:30. When Start and End fall in the same second, nothing
    // is read.
    const int64_t first = ToSeconds(Start), last = ToSeconds(End) - 1;
    if (recorded && last >= first)
        records_.ReadRange(FromSeconds(first), FromSeconds(last), window_);
    const size_t count = window_.size();
    // The active and the two reactive inputs of the regulator's own measurement, as
    // far as they are recorded inputs.
    std::array<const std::vector<double>*, PowerSeriesCount> powers{};
    // Index 0 is the channel's own input; 1 and 2 are the next input ids. With four recorded
    // inputs an own id of 2 gets inputs 2 and 3 only, and a fictive device gets none beside its
    // own.
    if (own && recorded) {
        powers[0] = &window_.Values[Channel.Id];
        if (Channel.DeviceType != FictiveDeviceType)
            for (uint16_t j = 1; j < PowerSeriesCount; ++j)
                if (ownId + j < RecordInputs)
                    powers[j] = &window_.Values[ownId + j];
    }

    TQuarterRecords quarterRecords;
    TQuarterTariffs quarterTariffs{};
    for (size_t i = 0; i < count; ++i) {
        const int64_t at = window_.Seconds[i];
        // The second of the day; row and slot both come from the clock time alone.
        const int32_t second = static_cast<int32_t>(at % SecondsPerDay);
        const int hour = second / 3600, minute = second / 60 % 60, s = second % 60;
        const double v = window_.Values[Channel.Id][i];
        const int slot = QuarterHourSlot(minute, s);
        const int row = DayRowOf(hour, minute, s, startHour);
        // Only the record that holds the quarter's value is remembered for FindMinimum.
        if (KeepQuarterValue(Day, row, slot, v))
            quarterRecords[row - 1][slot - 1] = {second, i};

        if (!SkipSchedules) {
            // The record's own date and time select the schedules valid at that moment.
            const TDateTime t = static_cast<double>(at / SecondsPerDay) + TimeOfSecond(second);
            const bool weekend = WeekendQuarter(at);
            (weekend ? Period.PeriodWeekendTotal : Period.PeriodWorkdayTotal) += v;
            (weekend ? Period.PeriodWeekendCount : Period.PeriodWorkdayCount) += 1;
            const auto minuteOfDay = static_cast<uint16_t>(hour * 60 + minute);
            uint8_t mask = 0;
            // The mask starts at 0 for each query; the answer of the lookup is not used, so a
            // failed lookup adds to no schedule.
            schedules_.ShiftMaskAt(minuteOfDay, mask, t);
            AddToSchedules(mask, v, minuteOfDay,
                           {Day.DayShiftTotals, Day.DayShiftCounts, Day.DayShiftMaxima,
                            weekend ? Period.ShiftWeekendSums : Period.ShiftWorkdaySums,
                            weekend ? Period.ShiftWeekendCounts : Period.ShiftWorkdayCounts});
            mask = 0;
            // Tariffs are looked up with day type 1 for weekend quarters, 0 otherwise.
            schedules_.TariffMaskAt(minuteOfDay, mask, weekend ? 1 : 0, t);
            // A quarter collects the tariffs of all its records, for AddTariffCosPhi.
            quarterTariffs[row - 1][slot - 1] |= mask;
            AddToSchedules(mask, v, minuteOfDay,
                           {Day.DayTariffTotals, Day.DayTariffCounts, Day.DayTariffMaxima,
                            weekend ? Period.TariffWeekendSums : Period.TariffWorkdaySums,
                            weekend ? Period.TariffWeekendCounts : Period.TariffWorkdayCounts});
        }

        for (int j = 0; j < PowerSeriesCount; ++j)
            if (powers[j] != nullptr)
                Day.DayQuarterPowers[row - 1][slot - 1][j] += (*powers[j])[i];

        // Strictly greater, so the first record reaching the maximum gives its second.
        if (v > Day.DayMax) {
            Day.DayMax = v;
            Day.DayMaxSecond = second;
        }
    }

    // With records, the sentinels of maxima and minimum that no record replaced become 0 before
    // they reach the hour values.
    if (count > 0) {
        FindMinimum(Day, quarterRecords);
        if (Day.DayMax == NoMaximum)
            Day.DayMax = 0;
        if (Day.DayMin == NoMinimum)
            Day.DayMin = 0;
        for (TScheduleMaxima* maxima : {&Day.DayShiftMaxima, &Day.DayTariffMaxima})
            for (double& value : maxima->Values)
                if (value == NoMaximum)
                    value = 0;
        Day.DayHourValues[DayHourIndex::Maximum] = Day.DayMax;
        Day.DayHourValues[DayHourIndex::MaximumSecond] = Day.DayMaxSecond;
        Day.DayHourValues[DayHourIndex::Minimum] = Day.DayMin;
        Day.DayHourValues[DayHourIndex::MinimumSecond] = Day.DayMinSecond;
        CloseRows(Day, kind, own);
        if (own)
            AddTariffCosPhi(Day, quarterTariffs);
    }
    // Schedule sums are aggregated even when nothing was read.
    AggregateSchedules(Day.DayShiftTotals, Day.DayShiftCounts, kind);
    AggregateSchedules(Day.DayTariffTotals, Day.DayTariffCounts, kind);
    return static_cast<int>(count);
}

// The members are built in declaration order: records and lookup before the schedules that wrap
// the lookup, and both before the evaluator that refers to them.
TEvaluationSession::TEvaluationSession(const std::string& dir, const TEvaluationSettings& settings)
    : records_(dir),
      lookup_(JoinPath(dir, TariffHistoryFile), JoinPath(dir, ShiftHistoryFile)),
      schedules_(lookup_),
      evaluator_(records_, schedules_, settings) {}

std::optional<TDayTableFields> ComputeDayTable(int Day, int Month, int Year, uint16_t Id,
                                              const TEvaluationSettings& settings) {
    TDayTableFields fields;
    fields.Channel = ChannelOfId(Id);
    fields.DayStartHour = NormalDayStartHour(fields.Channel.DayStartHour);
    TDateTime date;
    // An impossible date gives nothing and shows no message.
    if (!TryEncodeDate(Year, Month, Day, date))
        return std::nullopt;
    const TDateTime start = DayWindowStart(date, fields.DayStartHour);
    // A new session per call, so every month file is read anew for each day asked.
    TEvaluationSession session(ProgramDir(), settings);
    const int n = session.Evaluator().EvaluatePeriod(fields.Channel, fields.DayStartHour, start, start + 1,
                                                     false, DayResult, PeriodAccumulators);
    if (n == 0) {
        MessageDlg(AnyMonthFile(start, start + 1) ? NoDayRecordsText : NoMonthFileText, TMsgDlgType::mtError);
        return std::nullopt;
    }
    fields.Day = date;
    fields.DayType = IsWeekendDate(Day, Month, Year) || IsHoliday(Day, Month, Year) ? 1 : 0;
    // Tariffs and shifts are those valid at the window's start, as TTableFields requires.
    fields.Tariffs = session.Schedules().TariffTableAt(start);
    fields.Shifts = session.Schedules().ShiftTableAt(start);
    return fields;
}

} // namespace zeko
