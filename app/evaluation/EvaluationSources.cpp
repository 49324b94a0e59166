/*
 * TMonthFileCache reads each month file at most once into a column of seconds and one column per
 * recorded input, and notes whether the seconds never fall. ReadRange copies the records of a
 * closed second range from every month the range touches: by binary search when the month is in
 * time order, by a full scan in file order otherwise. TLookupSchedules only forwards mask queries
 * to its lookup.
 */
#include "app/evaluation/EvaluationSources.h"

#include "core/RecordFileReader.h"

#include <algorithm>

namespace zeko {

void TEvaluationRecords::clear() {
    Seconds.clear();
    for (std::vector<double>& values : Values)
        values.clear();
}

void TEvaluationRecords::Reserve(size_t records) {
    Seconds.reserve(records);
    for (std::vector<double>& values : Values)
        values.reserve(records);
}

void TEvaluationRecords::Append(const TEvaluationRecords& from, size_t begin, size_t end) {
    // Every input column gets the same [begin, end) slice as the seconds, so all columns keep one
    // length.
    Seconds.insert(Seconds.end(), from.Seconds.begin() + begin, from.Seconds.begin() + end);
    for (size_t k = 0; k < RecordInputs; ++k)
        Values[k].insert(Values[k].end(), from.Values[k].begin() + begin, from.Values[k].begin() + end);
}

void TEvaluationRecords::Append(const TRegulatorRecord& record, int64_t seconds) {
    Seconds.push_back(seconds);
    for (size_t k = 0; k < RecordInputs; ++k)
        Values[k].push_back(RecordInputValue(record, k));
}

const TMonthFileCache::TMonthRecords& TMonthFileCache::Month(const TYearMonth& month) {
    // Months run 1..12, so Year*12 + 12 and (Year + 1)*12 + 1 differ and no two months share a
    // key.
    const int key = month.Year * 12 + month.Month;
    auto found = months_.find(key);
    if (found != months_.end())
        return found->second;
    TMonthRecords m;
    TRecordFileReader file(MonthFilePath(dir_, month.Year, month.Month));
    m.Records.Reserve(file.Count());
    while (const uint8_t* bytes = file.Next()) {
        const TRegulatorRecord r = TRegulatorRecord::FromBytes(bytes);
        int64_t at = 0;
        // A record without a valid time is left out of the month.
        if (!RecordSeconds(r, at))
            continue;
        // Only a strictly earlier second breaks the order; equal seconds keep the binary search
        // usable.
        if (m.Records.size() > 0 && at < m.Records.Seconds.back())
            m.InTimeOrder = false;
        m.Records.Append(r, at);
    }
    return months_.emplace(key, std::move(m)).first->second;
}

void TMonthFileCache::ReadRange(TDateTime From, TDateTime To, TEvaluationRecords& Records) {
    const int64_t from = ToSeconds(From), to = ToSeconds(To);
    for (const TYearMonth& ym : MonthsOfRange(From, To)) {
        const TMonthRecords& month = Month(ym);
        const std::vector<int64_t>& seconds = month.Records.Seconds;
        if (month.InTimeOrder) {
            // lower_bound and upper_bound together take every record with from <= second <= to.
            const auto first = std::lower_bound(seconds.begin(), seconds.end(), from);
            const auto last = std::upper_bound(first, seconds.end(), to);
            Records.Append(month.Records, static_cast<size_t>(first - seconds.begin()),
                           static_cast<size_t>(last - seconds.begin()));
            continue;
        }
        for (size_t i = 0; i < seconds.size(); ++i)
            if (seconds[i] >= from && seconds[i] <= to)
                Records.Append(month.Records, i, i + 1);
    }
}

bool TLookupSchedules::ShiftMaskAt(int Minute, uint8_t& Mask, TDateTime Date) {
    return lookup_.ShiftMaskAt(Minute, Mask, Date);
}

bool TLookupSchedules::TariffMaskAt(int Minute, uint8_t& Mask, int DayType, TDateTime Date) {
    return lookup_.TariffMaskAt(Minute, Mask, DayType, Date);
}

} // namespace zeko
