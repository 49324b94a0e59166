/*
 * Builds the Czech conversion-error messages. Each wraps the refused text in Czech quotation marks
 * and appends what the text is not. The numeric overloads first write their parts as
 * day.month.year or hour:minute:second.
 */
#include "platform/ConversionTexts.h"

#include "platform/DateTime.h"

#include <cstdio>

namespace zeko {
namespace {

std::string Quoted(const std::string& text, const char* isNot) { return "„" + text + "“ " + isNot; }

std::string Parts(const char* format, int a, int b, int c) {
    // The 48 bytes fit three ints with their separators. snprintf cuts off anything longer at the
    // buffer's end instead of writing past it.
    char text[48];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

std::string NotANumberText(const std::string& text) { return Quoted(text, "není číslo!"); }
std::string NotAWholeNumberText(const std::string& text) { return Quoted(text, "není celé číslo!"); }
std::string NotADateText(const std::string& text) { return Quoted(text, "není platné datum!"); }
std::string NotATimeText(const std::string& text) { return Quoted(text, "není platný čas!"); }
std::string NotADateTimeText(const std::string& text) { return Quoted(text, "není platné datum a čas!"); }
std::string IncompleteText(const std::string& text) { return Quoted(text, "není úplná hodnota!"); }

// The day comes first and the year gets four digits: (2026, 2, 31) reads „31.02.2026“.
std::string NotADateText(int year, int month, int day) { return NotADateText(Parts("%02d.%02d.%04d", day, month, year)); }

std::string NotATimeText(int hour, int minute, int second) {
    return NotATimeText(Parts("%02d:%02d:%02d", hour, minute, second));
}

std::string OutsideCalendarText() {
    return "Datum leží mimo roky " + std::to_string(MinYear) + " až " + std::to_string(MaxYear) + "!";
}

} // namespace zeko
