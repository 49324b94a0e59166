#pragma once
// What the conversion errors (EConvertError) say to the user, in the program's own
// Czech form: the text between Czech quotation marks and what it is not, as in
// „1,2,3“ není číslo!
#include <string>

namespace zeko {

std::string NotANumberText(const std::string& text);       // „…“ není číslo!
std::string NotAWholeNumberText(const std::string& text);  // „…“ není celé číslo!
std::string NotADateText(const std::string& text);         // „…“ není platné datum!
std::string NotATimeText(const std::string& text);         // „…“ není platný čas!
std::string NotADateTimeText(const std::string& text);     // „…“ není platné datum a čas!
// A masked text with a place it needs left blank.
std::string IncompleteText(const std::string& text);       // „…“ není úplná hodnota!
// Parts that make no date or no time, written as the user reads them.
std::string NotADateText(int year, int month, int day);            // „31.02.2026“ není platné datum!
std::string NotATimeText(int hour, int minute, int second);        // „25:61:00“ není platný čas!
// A date value beyond the calendar the program keeps.
std::string OutsideCalendarText();                         // Datum leží mimo roky 1 až 9999!

} // namespace zeko
