#pragma once
// The straightforward sources of an evaluation, which the program's own
// (app/evaluation/EvaluationSources.h) must agree with: the month files read again for every
// range, the history files for every record. The tests compare the results of
// both; the benchmark measures what reading each file once saves.
#include "app/evaluation/EvaluationSources.h"
#include "core/Calendar.h"

#include <string>
#include <utility>

namespace zeko::test {

// ReadRecordRange of the four inputs on every call.
class TMonthFileReader : public TRecordSource {
public:
    explicit TMonthFileReader(std::string dir) : dir_(std::move(dir)) {}
    void ReadRange(TDateTime From, TDateTime To, TEvaluationRecords& Records) override {
        TGraphView inputs;
        for (uint16_t k = 0; k < RecordInputs; ++k)
            inputs.InputMap[k] = k;
        TSeriesLists lists;
        ReadRecordRange(inputs, lists, dir_, From, To);
        for (size_t i = 0; i < lists[0].size(); ++i) {
            const TChannelSample& s = lists[0][i];
            Records.Seconds.push_back(ToSeconds(EncodeDate(ExpandYear(s.Year), s.Month, s.Day) +
                                                EncodeTime(s.Hour, s.Minute, s.Second)));
            for (size_t k = 0; k < RecordInputs; ++k)
                Records.Values[k].push_back(lists[k][i].Value);
        }
    }

private:
    std::string dir_;
};

// The masks with the history files read again for every call.
class THistoryFileSchedules : public TScheduleSource {
public:
    THistoryFileSchedules(std::string tariffFile, std::string shiftFile)
        : tariffFile_(std::move(tariffFile)), shiftFile_(std::move(shiftFile)) {}
    bool ShiftMaskAt(int Minute, uint8_t& Mask, TDateTime Date) override {
        return TScheduleLookup(tariffFile_, shiftFile_).ShiftMaskAt(Minute, Mask, Date);
    }
    bool TariffMaskAt(int Minute, uint8_t& Mask, int DayType, TDateTime Date) override {
        return TScheduleLookup(tariffFile_, shiftFile_).TariffMaskAt(Minute, Mask, DayType, Date);
    }

private:
    std::string tariffFile_, shiftFile_;
};

} // namespace zeko::test
