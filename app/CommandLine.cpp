/*
 * Answers the command line before the program builds anything. AnswerCommandLine walks the
 * arguments from the first and stops at the first --help or --version, writing its text to `out`.
 * Any other argument must be a Qt option together with its value, which QtOptionLength measures so
 * that it can be skipped and left to Qt; anything else is refused on `err` with the usage.
 * CzechMessages chooses the language of every text once per call.
 */
#include "app/CommandLine.h"

#include "core/ProgramGlobals.h"
#include "platform/FileErrorText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zeko {

namespace {

// How a Qt option takes its value: none, as the next argument, that or after "="
// (-style fusion, -style=fusion), or only after "=".
enum class QtValue { None, Next, NextOrEquals, Equals };

struct QtOption {
    std::string_view Name;
    QtValue Value;
};

// The standard options of a Qt program (QGuiApplication's, with those of X11, and
// QApplication's). Qt reads them from the arguments itself; a session manager
// restarts the program with -session.
constexpr QtOption QtOptions[] = {
    {"platform", QtValue::Next},         {"platformpluginpath", QtValue::Next}, {"platformtheme", QtValue::Next},
    {"plugin", QtValue::Next},           {"qmljsdebugger", QtValue::Equals},    {"qwindowgeometry", QtValue::Next},
    {"qwindowicon", QtValue::Next},      {"qwindowtitle", QtValue::Next},       {"reverse", QtValue::None},
    {"session", QtValue::Next},          {"display", QtValue::Next},            {"geometry", QtValue::Next},
    {"style", QtValue::NextOrEquals},    {"stylesheet", QtValue::NextOrEquals}, {"widgetcount", QtValue::None},
};

// How many arguments a Qt option at `arg` takes (1, or 2 with its value); 0 when
// `arg` is none. Qt takes its options after one dash or two.
int QtOptionLength(std::string_view arg) {
    // A lone "-" or an argument without a leading dash is no Qt option; the caller then refuses it
    // as an operand.
    if (arg.size() < 2 || arg[0] != '-')
        return 0;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    // The name runs to the first "=", or to the end when there is none; for "--style=fusion" it is
    // "style", `equals` is true, and NextOrEquals gives 1.
    const std::string_view name = arg.substr(0, arg.find('='));
    const bool equals = name.size() < arg.size();
    const auto option = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                     [name](const QtOption& o) { return o.Name == name; });
    if (option == std::end(QtOptions))
        return 0;
    // An "=" where the option takes none, or its lack where one is required, gives 0, so
    // "-reverse=x" and a bare "-qmljsdebugger" are refused as unknown options.
    switch (option->Value) {
    case QtValue::None:
        return equals ? 0 : 1;
    case QtValue::Next:
        return equals ? 0 : 2;
    case QtValue::NextOrEquals:
        return equals ? 1 : 2;
    case QtValue::Equals:
        return equals ? 1 : 0;
    }
    // Reached only when Value holds none of the listed enumerators.
    return 0;
}

enum class Refusal { UnknownOption, MissingValue, Operand };

// The line that says why `arg` is refused.
std::string RefusalText(const std::string& arg, Refusal why, bool czech) {
    const std::string quoted = "\"" + arg + "\"";
    switch (why) {
    case Refusal::UnknownOption:
        return czech ? "neznámá volba " + quoted : "unknown option " + quoted;
    case Refusal::MissingValue:
        return czech ? "volba " + quoted + " potřebuje hodnotu" : "option " + quoted + " needs a value";
    case Refusal::Operand:
        break;
    }
    return czech ? "nečekaný argument " + quoted : "unexpected argument " + quoted;
}

} // namespace

std::string VersionText(const std::string& packageVersion, bool czech) {
    return std::string("zeko ") + BuildVersion + (czech ? " (balík " : " (package ") + packageVersion + ")\n";
}

std::string UsageText(bool czech) {
    if (czech)
        return "Použití: zeko [VOLBA]\n"
               "Program k regulátoru kompenzace jalového výkonu: aktuální hodnoty, načítání\n"
               "záznamů, denní, měsíční a roční tabulky, graf dne a nastavení regulátoru.\n"
               "\n"
               "  --help       vypíše tuto nápovědu a skončí\n"
               "  --version    vypíše verzi programu a jeho balíku a skončí\n"
               "\n"
               "Sériový port \"Com n\" je zařízení z proměnné ZEKO_COMn, jinak /dev/ttyS<n-1>.\n"
               "Data programu jsou ve složce $ZEKO_PROGRAM_DIR, jinak $XDG_DATA_HOME/zeko\n"
               "(bez XDG_DATA_HOME ~/.local/share/zeko).\n"
               "Podrobnosti: man zeko\n";
    return "Usage: zeko [OPTION]\n"
           "The PC program of a reactive-power compensation regulator: live values, record\n"
           "download, day, month and year tables, the day graph and the regulator's\n"
           "settings. Its windows are in Czech.\n"
           "\n"
           "  --help       show this help and exit\n"
           "  --version    show the versions of the program and its package and exit\n"
           "\n"
           "The port \"Com n\" is the device in ZEKO_COMn, else /dev/ttyS<n-1>.\n"
           "The program keeps its data in $ZEKO_PROGRAM_DIR, else in $XDG_DATA_HOME/zeko\n"
           "(~/.local/share/zeko without XDG_DATA_HOME).\n"
           "More: man zeko\n";
}

// The first of the three variables that is set and not empty decides, so "cs_CZ.UTF-8" is Czech,
// and an empty LC_ALL falls through to LC_MESSAGES.
bool CzechMessages() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0)
            return std::string_view(value).substr(0, 2) == "cs";
    }
    return false;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, const std::string& packageVersion, std::FILE* out,
                                     std::FILE* err) {
    const bool czech = CzechMessages();
    std::string text;
    // The loop ends once a text is set, so the first of --help and --version wins and the
    // arguments after it are never checked; an argument refused before it returns 2 at once.
    for (int i = 1; i < argc && text.empty(); ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            text = UsageText(czech);
        } else if (arg == "--version") {
            text = VersionText(packageVersion, czech);
        } else if (arg == "--" && i + 1 == argc) {
            break;
        } else if (const int length = QtOptionLength(arg); length > 0 && i + length <= argc) {
            i += length - 1;
        } else {
            // The program takes no operand, also none after "--".
            const bool operand = arg == "--" || arg.size() < 2 || arg[0] != '-';
            const Refusal why = operand      ? Refusal::Operand
                                : length > 0 ? Refusal::MissingValue
                                             : Refusal::UnknownOption;
            // argv[i + 1] exists here: a "--" that was last already left the loop, so this "--"
            // has an argument after it, and that argument is named.
            const std::string refused = arg == "--" ? argv[i + 1] : arg;
            std::fprintf(err, "zeko: %s\n%s", RefusalText(refused, why, czech).c_str(), UsageText(czech).c_str());
            return 2;
        }
    }
    if (text.empty())
        return std::nullopt;
    // errno is cleared so that a write failing without setting it is told as EIO.
    errno = 0;
    if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0)
        return 0;
    const int error = errno != 0 ? errno : EIO;
    // The Czech text comes from SystemErrorText, the English from strerror.
    const std::string reason = czech ? SystemErrorText(error) : std::strerror(error);
    std::fprintf(err, "zeko: %s\n", reason.c_str());
    return 1;
}

} // namespace zeko
