#pragma once
// Where an evaluation takes its records and schedules from. The program's sources
// read each month file and each history file once per evaluation, and give the
// records and masks that reading the files again for every day and every record
// would give. The evaluation runs in the main thread, where nothing edits the
// schedules meanwhile; a month file that a save extends during the evaluation is
// seen as it was when first read.
#include "core/ChannelSamples.h"
#include "core/Schedules.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zeko {

// Records as the evaluation takes them, in the order read: record i was stamped
// Seconds[i] (whole seconds since 30 Dec 1899, ToSeconds; always a valid date and
// time) and its input k has the value Values[k][i] (QuarterHourPower of its count).
struct TEvaluationRecords {
    std::vector<int64_t> Seconds;
    std::array<std::vector<double>, RecordInputs> Values;

    size_t size() const { return Seconds.size(); }
    void clear();
    void Reserve(size_t records);
    // The records [begin, end) of `from`, and a stored record stamped `seconds`.
    void Append(const TEvaluationRecords& from, size_t begin, size_t end);
    void Append(const TRegulatorRecord& record, int64_t seconds);
};

class TRecordSource {
public:
    virtual ~TRecordSource() = default;
    // Appends the records with From <= time <= To (whole seconds), month file by
    // month file in file order, as ReadRecordRange reads them.
    virtual void ReadRange(TDateTime From, TDateTime To, TEvaluationRecords& Records) = 0;
};

// Reads each month file once and answers later ranges from memory.
class TMonthFileCache : public TRecordSource {
public:
    explicit TMonthFileCache(std::string dir) : dir_(std::move(dir)) {}
    void ReadRange(TDateTime From, TDateTime To, TEvaluationRecords& Records) override;

private:
    // The records of one file with a valid stamp, in file order.
    struct TMonthRecords {
        TEvaluationRecords Records;
        bool InTimeOrder = true;  // as a file of one download is: a range is one run of it
    };
    const TMonthRecords& Month(const TYearMonth& month);

    std::string dir_;
    std::map<int, TMonthRecords> months_;  // by year × 12 + month
};

class TScheduleSource {
public:
    virtual ~TScheduleSource() = default;
    // The shifts (bit s - 1 for shift s) holding Minute in the table valid at Date;
    // true when any.
    virtual bool ShiftMaskAt(int Minute, uint8_t& Mask, TDateTime Date) = 0;
    // The tariffs (bit t - 1) of DayType (0 working day, 1 weekend) holding Minute
    // in the table valid at Date; true when any.
    virtual bool TariffMaskAt(int Minute, uint8_t& Mask, int DayType, TDateTime Date) = 0;
};

// The masks from one lookup that reads each history file once.
class TLookupSchedules : public TScheduleSource {
public:
    explicit TLookupSchedules(TScheduleLookup& lookup) : lookup_(lookup) {}
    bool ShiftMaskAt(int Minute, uint8_t& Mask, TDateTime Date) override;
    bool TariffMaskAt(int Minute, uint8_t& Mask, int DayType, TDateTime Date) override;

private:
    TScheduleLookup& lookup_;
};

} // namespace zeko
