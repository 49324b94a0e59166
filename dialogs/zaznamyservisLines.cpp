#include "dialogs/zaznamyservisLines.h"

#include "core/Calendar.h"
#include "core/QuarterHours.h"
#include "core/TextHelpers.h"
#include "platform/FormatPatterns.h"

#include <bit>
#include <charconv>

namespace zeko {

namespace {

constexpr const char* Separator = "  ";
constexpr size_t TimeTextLength = 8;  // "hh:mm:ss"
constexpr const char* CountLabels[TRecordLines::ShownInputs] = {"Cinny :Imp-", "Jalovy:Imp-", "JalDod:Imp-"};
constexpr const char* ConstantLabels[TRecordLines::ShownInputs] = {"KonstCinna :", "KonstJalova:", "KonstJalDod:"};

const TFloatPattern& ConstantPattern() {
    static const TFloatPattern pattern("000.00000");
    return pattern;
}

const TFloatPattern& ValuePattern() {
    static const TFloatPattern pattern("00000.00");
    return pattern;
}

// The number with five digits at least.
std::string& AppendZeroPadded(std::string& text, uint32_t value) {
    constexpr size_t Digits = 5;
    char digits[16];
    const size_t count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    if (count < Digits)
        text.append(Digits - count, '0');
    return text.append(digits, count);
}

// The stamp's time of day, when it is one.
bool StampTime(const TRegulatorRecord& r, TDateTime& time) {
    time = 0;
    return r.Second <= 59 && r.Minute <= 59 && r.Hour <= 23 && TryEncodeTime(r.Hour, r.Minute, r.Second, 0, time);
}

bool ValidDate(const TRegulatorRecord& r) {
    return r.Day >= 1 && r.Day <= 31 && r.Month >= 1 && r.Month <= 12 && r.Year <= 99;
}

std::string TimeText(const TRegulatorRecord& r) {
    TDateTime time;
    if (!StampTime(r, time))
        return "Neplatný čas";
    std::string text = TimeToStr(time);
    if (text.size() < TimeTextLength)
        text = "0" + text;
    return text;
}

std::string DateText(const TRegulatorRecord& r) {
    return ValidDate(r) ? DateToText(r.Day, r.Month, r.Year) : "Neplatné datum";
}

} // namespace

TDateTime RecordDate(const TRegulatorRecord& record) {
    TDateTime time, day = 0;
    StampTime(record, time);
    // A day the month does not have is shown as it stands and adds nothing.
    if (ValidDate(record) && !TryEncodeDate(ExpandYear(record.Year), record.Month, record.Day, day))
        day = 0;
    return time + day;
}

std::string RecordToText(const TRegulatorRecord& record, TDateTime& date) {
    date = RecordDate(record);
    return TRecordLines(1).Line(record);
}

// A file's days, the quarter hours of a day, the constants of a few inputs and the
// counts of a quarter hour are few; two records that share a slot only cost their
// text being made again.
TRecordLines::TRecordLines(size_t records)
    : days_(std::min<size_t>(records, 16)), times_(std::min<size_t>(records, 1024)),
      constants_(std::min<size_t>(records, 64)), values_(std::min<size_t>(records, 4096)) {}

TRecordLines::TKeptTexts::TSlot& TRecordLines::TKeptTexts::SlotOf(uint64_t key) {
    // Every bit of the key stirred into every bit of the slot's number, so that
    // keys that differ in any of their parts fall apart.
    for (const uint64_t stir : {0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull}) {
        key ^= key >> 33;
        key *= stir;
    }
    key ^= key >> 33;
    return slots_[key % slots_.size()];
}

std::string TRecordLines::Line(const TRegulatorRecord& record) {
    line_.clear();
    AppendZeroPadded(line_, record.Index);
    const uint64_t day = uint64_t(record.Day) | uint64_t(record.Month) << 8 | uint64_t(record.Year) << 16;
    const uint64_t time = uint64_t(record.Second) | uint64_t(record.Minute) << 8 | uint64_t(record.Hour) << 16;
    line_.append(Separator).append(days_.Of(day, [&] { return DateText(record); }));
    line_.append(Separator).append(times_.Of(time, [&] { return TimeText(record); }));
    line_.append(Separator).append(SecondsToText(record.Status, false, true, true));
    for (size_t k = 0; k < ShownInputs; ++k) {
        const float constant = record.Constants[k];
        const uint16_t count = record.Counts[k];
        const uint64_t input = uint64_t(k) << 48 | uint64_t(std::bit_cast<uint32_t>(constant)) << 16;
        AppendZeroPadded(line_.append(Separator).append(CountLabels[k]), count);
        line_.append(Separator).append(ConstantLabels[k]);
        line_.append(constants_.Of(input, [&] { return ConstantPattern().Format(constant); }));
        line_.append(Separator);
        line_.append(values_.Of(input | count, [&] { return ValuePattern().Format(QuarterHourPower(count, constant)); }));
        line_.append("kWh");
    }
    // A copy as long as the line: the viewer keeps a line per record.
    return line_;
}

} // namespace zeko
