#include "platform/ConversionTexts.h"

namespace zeko {
namespace {

std::string Quoted(const std::string& text, const char* isNot) { return "„" + text + "“ " + isNot; }

} // namespace

std::string NotANumberText(const std::string& text) { return Quoted(text, "není číslo!"); }
std::string NotAWholeNumberText(const std::string& text) { return Quoted(text, "není celé číslo!"); }
std::string NotADateText(const std::string& text) { return Quoted(text, "není platné datum!"); }
std::string NotATimeText(const std::string& text) { return Quoted(text, "není platný čas!"); }
std::string NotADateTimeText(const std::string& text) { return Quoted(text, "není platné datum a čas!"); }
std::string IncompleteText(const std::string& text) { return Quoted(text, "není úplná hodnota!"); }

} // namespace zeko
