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

} // namespace zeko
