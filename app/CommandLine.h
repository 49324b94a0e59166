#pragma once
// The command line, looked at before anything else is made (no display, no port, no
// file), as a Debian command does: --help (a short usage) and --version answered at
// once, any argument the program does not take refused. The texts are Czech when the
// locale for messages is Czech, else English, as the manual page is. The options
// every Qt program takes (-platform, -style, -session...) are left to Qt.
#include <cstdio>
#include <optional>
#include <string>

namespace zeko {

// "zeko 0.90beta14 (package 0.90~beta14+r1234)": the program's version and the
// package version of the build.
std::string VersionText(const std::string& packageVersion, bool czech);
// The usage, Czech or English.
std::string UsageText(bool czech);
// Whether the locale for messages (LC_ALL, else LC_MESSAGES, else LANG) is Czech.
bool CzechMessages();

// With --help or --version among the arguments: writes the text to `out` and
// answers the exit status (0, or 1 when the text could not be written, which is
// said on `err`). With an argument the program does not take before them: its
// reason in one line and the usage on `err`, exit status 2. Otherwise nothing:
// the program starts.
std::optional<int> AnswerCommandLine(int argc, char** argv, const std::string& packageVersion, std::FILE* out,
                                     std::FILE* err);

} // namespace zeko
