/*
 * Converts between the settings dialog's texts and the regulator's fields, and checks what the
 * user types into them. Band edges go through CosPhiToByte and CosPhiFromByte, so a checked edge
 * always shows the value of a code. Plain numbers are clamped and formatted by a TNumberCheck, and
 * band times are read as hh:mm and counted in minutes of the day. The functions ending in "Of"
 * turn a text the edits have already normalised into a field value, held within the field's range.
 * BandTimeOf alone throws EConvertError, for a time outside the day.
 */
#include "dialogs/nastaveniChecks.h"

#include "core/PowerFactor.h"
#include "core/TextHelpers.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <cmath>

namespace zeko {

namespace {

// A positive value below this is raised to it, and it is then not compared with the neighbouring
// edge.
constexpr double LowestInductive = 0.872;
constexpr int MostHours = 99;  // the mask holds two digits of hours

// The code next to `code` in code order, held at the ends of the range.
uint8_t NextCode(uint8_t code, int step) { return static_cast<uint8_t>(std::clamp(code + step, 0, 255)); }

// The clamp is done in double before the cast, so a huge value such as 1e20 gives `high` instead
// of an overflowing cast.
int64_t HeldWithin(double value, int64_t low, int64_t high) {
    if (std::isnan(value))
        return low;
    return static_cast<int64_t>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

} // namespace

double NumberOf(const std::string& text) { return StrToFloat(text); }

const char* const BandTimeError = "Čas 2. pásma musí ležet mezi 00:00 a 23:59!";
const char* const BandTimeIncomplete = "Čas 2. pásma není úplný: zadejte hodiny i minuty (hh:mm)!";

std::string BandText(uint8_t code) { return FormatFixed(CosPhiFromByte(code), 3); }

// A lower edge must code below its neighbour and an upper edge above it; otherwise it moves one
// code past the neighbour. For example, a lower edge coding 100 beside a neighbour coding 100
// becomes CosPhiFromByte(99). NextCode holds the step within 0 to 255.
double CheckBandValue(TBandEdge edge, double v, double neighbour) {
    if (v > 0 && v < LowestInductive) {
        v = LowestInductive;
    } else {
        const uint8_t own = CosPhiToByte(v);
        const uint8_t other = CosPhiToByte(neighbour);
        const bool below = edge == TBandEdge::Lower;
        if (below ? own >= other : own <= other)
            v = CosPhiFromByte(NextCode(other, below ? -1 : 1));
    }
    // The code of a value between -0.873 and 0 is that of -0.873.
    return CosPhiFromByte(CosPhiToByte(v));
}

// The value is clamped to check.Min through check.Max, with check.Fallback as the fallback. With
// Truncate set and Decimals 0, "12.7" gives 12 and then "12".
std::string CheckNumber(const std::string& text, const TNumberCheck& check) {
    double value = StrToFloatClamped(text, check.Min, check.Max, check.Fallback);
    if (check.Truncate)
        value = std::trunc(value);
    return FormatFixed(value, check.Decimals);
}

// The mask's blanks ('_' and space) are dropped first, so "_7:05" reads as "7:05" and gives 425. A
// missing colon, a colon with nothing before or after it, or 24:00 gives nullopt.
std::optional<uint16_t> BandTimeMinutes(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != '_' && c != ' ')
            digits += c;
    const size_t colon = digits.find(':');
    int64_t hours = 0, minutes = 0;
    if (colon == std::string::npos || colon == 0 || colon + 1 == digits.size() ||
        !TryStrToInt(digits.substr(0, colon), hours) || !TryStrToInt(digits.substr(colon + 1), minutes))
        return std::nullopt;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return static_cast<uint16_t>(hours * 60 + minutes);
}

// For example, 1500 minutes shows as "25:00", and 65535 shows as "99:15".
std::string BandTimeText(uint16_t minutes) {
    // A value from outside the day still shows as hours and minutes, so that the
    // edit refuses it when it is left.
    return TwoDigits(std::min(minutes / 60, MostHours)) + ":" + TwoDigits(minutes % 60);
}

uint8_t BandCode(const std::string& text) { return CosPhiToByte(NumberOf(text)); }

// The constant is kept in hundred-thousandths, so "1.23456" gives 123456; it is rounded before the
// cast.
uint32_t MeterConstantOf(const std::string& text) {
    return static_cast<uint32_t>(HeldWithin(std::round(NumberOf(text) * 100000.0), 0, UINT32_MAX));
}

// Tenths: "12.5" gives 125.
uint16_t OutputValueOf(const std::string& text) {
    return static_cast<uint16_t>(HeldWithin(std::round(NumberOf(text) * 10.0), 0, UINT16_MAX));
}

// The text is in units ten times the byte's, so "1234" gives 123. The clamp at 2559 keeps the
// quotient within 255.
uint8_t DischargeTimeOf(const std::string& text) {
    return static_cast<uint8_t>(std::clamp<int64_t>(StrToInt(text), 0, 2559) / 10);
}

uint16_t BandTimeOf(const std::string& text) {
    const std::optional<uint16_t> minutes = BandTimeMinutes(text);
    if (!minutes)
        throw EConvertError(BandTimeError);
    return *minutes;
}

int64_t WholeNumberOf(const std::string& text, int64_t low, int64_t high) {
    return std::clamp(StrToInt(text), low, high);
}

} // namespace zeko
