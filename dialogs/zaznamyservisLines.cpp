// The record-file viewer's lines: the text of a stored record and the date it
// sorts by.
#include "dialogs/zaznamyservis.h"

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
    return TRecordLines().Line(record);
}

const std::string& TRecordLines::TKeptText::Of(uint32_t key, const std::function<std::string()>& make) {
    if (!known || key != this->key) {
        text = make();
        this->key = key;
        known = true;
    }
    return text;
}

std::string TRecordLines::Line(const TRegulatorRecord& record) {
    line_.clear();
    AppendZeroPadded(line_, record.Index);
    const uint32_t day = uint32_t(record.Day) | uint32_t(record.Month) << 8 | uint32_t(record.Year) << 16;
    line_.append(Separator).append(day_.Of(day, [&] { return DateText(record); }));
    line_.append(Separator).append(TimeText(record));
    line_.append(Separator).append(SecondsToText(record.Status, false, true, true));
    for (size_t k = 0; k < ShownInputs; ++k) {
        const float constant = record.Constants[k];
        AppendZeroPadded(line_.append(Separator).append(CountLabels[k]), record.Counts[k]);
        line_.append(Separator).append(ConstantLabels[k]);
        line_.append(constants_[k].Of(std::bit_cast<uint32_t>(constant), [&] { return ConstantPattern().Format(constant); }));
        line_.append(Separator).append(ValuePattern().Format(QuarterHourPower(record.Counts[k], constant))).append("kWh");
    }
    // A copy as long as the line: the viewer keeps a line per record.
    return line_;
}

} // namespace zeko
