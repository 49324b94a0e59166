/*
 * Converts a regulator data record between its fixed little-endian byte layout and
 * TRegulatorRecord, and derives from a record its time-stamp key, its identity, its time in
 * seconds and the power of an input. FromBytes and ToBytes visit the same RecordLayout offsets in
 * the same order, so each field is read from and written to the same place.
 */
#include "core/RegulatorRecord.h"

#include "core/BinaryData.h"
#include "core/Calendar.h"
#include "core/QuarterHours.h"

#include <algorithm>

namespace zeko {

namespace L = RecordLayout;

std::array<uint8_t, L::FillerSize> TRegulatorRecord::FilledFiller() {
    std::array<uint8_t, L::FillerSize> filler{};
    filler.fill(RecordFillerByte);
    return filler;
}

// b must hold a whole record, since the last copy ends at L::Filler + FillerSize. Input k takes a
// 16-bit count at Counts + 2k and a 32-bit float constant at Constants + 4k.
TRegulatorRecord TRegulatorRecord::FromBytes(const uint8_t* b) {
    TRegulatorRecord r;
    r.Second = b[L::Second];
    r.Minute = b[L::Minute];
    r.Hour = b[L::Hour];
    r.Day = b[L::Day];
    r.Month = b[L::Month];
    r.Year = b[L::Year];
    r.Index = ReadDWordLE(b + L::Index);
    r.Status = ReadWordLE(b + L::Status);
    for (size_t k = 0; k < RecordInputs; ++k) {
        r.Counts[k] = ReadWordLE(b + L::Counts + 2 * k);
        r.Constants[k] = ReadSingleLE(b + L::Constants + 4 * k);
    }
    for (size_t v = 0; v < r.Values24.size(); ++v)
        r.Values24[v] = ReadDWordLE(b + L::Values24 + 4 * v);
    r.Value16 = ReadWordLE(b + L::Value16);
    // The filler is kept as read, so ToBytes writes the same filler bytes back.
    std::copy_n(b + L::Filler, L::FillerSize, r.Filler.begin());
    return r;
}

void TRegulatorRecord::ToBytes(uint8_t* b) const {
    b[L::Second] = Second;
    b[L::Minute] = Minute;
    b[L::Hour] = Hour;
    b[L::Day] = Day;
    b[L::Month] = Month;
    b[L::Year] = Year;
    WriteDWordLE(b + L::Index, Index);
    WriteWordLE(b + L::Status, Status);
    for (size_t k = 0; k < RecordInputs; ++k) {
        WriteWordLE(b + L::Counts + 2 * k, Counts[k]);
        WriteSingleLE(b + L::Constants + 4 * k, Constants[k]);
    }
    for (size_t v = 0; v < Values24.size(); ++v)
        WriteDWordLE(b + L::Values24 + 4 * v, Values24[v]);
    WriteWordLE(b + L::Value16, Value16);
    std::copy(Filler.begin(), Filler.end(), b + L::Filler);
}

std::array<uint8_t, RecordBytes> TRegulatorRecord::Bytes() const {
    std::array<uint8_t, RecordBytes> bytes{};
    ToBytes(bytes.data());
    return bytes;
}

// Packs year, month, day, hour, minute and second one byte each into the low 48 bits, so comparing
// two keys compares the stamps field by field in that order; e.g. year 24, month 3, day 5,
// 00:00:00 gives 0x180305000000.
uint64_t TimeStampKey(const TRegulatorRecord& r) {
    uint64_t key = r.Year;
    for (uint8_t part : {r.Month, r.Day, r.Hour, r.Minute, r.Second})
        key = key << 8 | part;
    return key;
}

TRecordIdentity IdentityOf(const TRegulatorRecord& r) { return {TimeStampKey(r), r.Index}; }

// Answers false and leaves seconds unchanged when a time part is out of range or TryEncodeDate
// refuses the date; otherwise the whole days of the date times 86400 plus the time of day.
bool RecordSeconds(const TRegulatorRecord& r, int64_t& seconds) {
    TDateTime date = 0;
    if (r.Year > 99 || r.Hour > 23 || r.Minute > 59 || r.Second > 59 ||
        !TryEncodeDate(ExpandYear(r.Year), r.Month, r.Day, date))
        return false;
    seconds = static_cast<int64_t>(date) * 86400 + r.Hour * 3600 + r.Minute * 60 + r.Second;
    return true;
}

// input must be below RecordInputs; the count and the constant of that input go to
// QuarterHourPower.
double RecordInputValue(const TRegulatorRecord& r, size_t input) {
    return QuarterHourPower(r.Counts[input], r.Constants[input]);
}

double RecordInput1Value(const TRegulatorRecord& r) { return RecordInputValue(r, 0); }

} // namespace zeko
