/*
 * Small text helpers: two-digit clock parts, day and clock texts built from minutes, seconds and
 * dates, parsing "hh:mm" and clamped numbers, time-stamped lines, cutting UTF-8 text to a number
 * of characters, and replacing, removing or joining characters and texts.
 */
#include "core/TextHelpers.h"

#include "core/Calendar.h"
#include "platform/FormatPatterns.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <cstdio>

namespace zeko {
// Values 0..99 are built directly; any other value goes through "%.2d", which pads to at least two
// digits, so -5 gives "-05" and 123 gives "123".
std::string TwoDigits(int value) {
    if (value >= 0 && value <= 99)
        return {char('0' + value / 10), char('0' + value % 10)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", value);
    return buf;
}

std::string MinutesToHHMM(int minutes) {
    // Only one day is taken off, and only above 1440: 1440 stays "24:00", 1500 gives "01:00".
    if (minutes > 1440)
        minutes -= 1440;
    return TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60);
}

void SplitSeconds(int seconds, int& hours, int& minutes, int& secs) {
    hours = seconds / 3600;
    minutes = seconds % 3600 / 60;
    secs = seconds % 60;
    // Hours wrap once: 90000 s gives 25 h, shown as 1; 172800 s gives 48 h, shown as 24.
    if (hours > 23)
        hours -= 24;
}

std::string SecondsToText(int seconds, bool showHours, bool showMinutes, bool showSeconds) {
    int h, m, s;
    SplitSeconds(seconds, h, m, s);
    std::string text;
    auto add = [&text](int part) {
        if (!text.empty())
            text += ':';
        text += TwoDigits(part);
    };
    // The chosen parts are joined by ':' in the order hours, minutes, seconds; with none chosen
    // the text is empty.
    if (showHours)
        add(h);
    if (showMinutes)
        add(m);
    if (showSeconds)
        add(s);
    return text;
}

std::string DateToText(int day, int month, int year2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2d.%.2d.%.4d", day, month, ExpandYear(year2));
    return buf;
}

uint16_t ParseHHMM(const std::string& text, bool& error) {
    error = false;
    const size_t colon = text.find(':');
    // Without a colon the answer is 0 and error stays false.
    if (colon == std::string::npos)
        return 0;
    int64_t hours, minutes;
    if (!TryStrToInt(text.substr(0, colon), hours) || !TryStrToInt(text.substr(colon + 1), minutes)) {
        error = true;
        return 0;
    }
    // The parts are not range-checked: "12:30" gives 750.
    return static_cast<uint16_t>(hours * 60 + minutes);
}

double StrToFloatClamped(const std::string& text, double minimum, double maximum, double fallback) {
    double value;
    if (!TryStrToFloat(text, value))
        return fallback;
    // An unparsable text gives the fallback as it is, without clamping.
    return std::min(std::max(value, minimum), maximum);
}

std::string StampedLine(const std::string& text) {
    return DateTimeToStr(Now()) + "> " + text;
}

std::string LimitLength(const std::string& text, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is no UTF-8 continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut falls just before the first byte of character number characters + 1, so a
            // multi-byte character is never split; a limit of 0 gives an empty text.
            if (count == characters)
                return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

std::string ReplaceChar(const std::string& text, char oldChar, char newChar) {
    std::string out = text;
    std::replace(out.begin(), out.end(), oldChar, newChar);
    return out;
}

std::string RemoveChar(const std::string& text, char ch) {
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), ch), out.end());
    return out;
}

std::string Joined(const std::vector<std::string>& texts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i > 0 ? separator : "") + texts[i];
    return out;
}

} // namespace zeko
