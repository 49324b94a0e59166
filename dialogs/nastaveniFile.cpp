/*
 * Loads the section "Regulace" of a settings INI file into a TZEKO in three stages: whether the
 * file can be read, whether the section and all its keys are present, and whether each value fits
 * its field's rule. At each stage every failure is collected, not only the first one. Values go
 * into a copy that replaces the settings only when no value was refused. SettingsFileRefusal turns
 * the resulting TSettingsFileCheck into the message shown to the user.
 */
#include "dialogs/nastaveniFile.h"

#include "core/TextHelpers.h"
#include "core/Zeko.h"
#include "dialogs/nastaveniChecks.h"
#include "platform/FileErrorText.h"
#include "platform/IniFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace zeko {

namespace {

// These are the same two bits as UnderBit and OverBit in the dialog.
constexpr uint8_t SpeedTypeBits = 0x11;  // the two lists: bit 0 under-, bit 4 over-compensated

// What a key may hold: what the regulator's field holds and the dialog saves.
struct TValueRule {
    bool (*Passes)(int64_t value);
    const char* Allowed;  // for the message
};

bool IsByte(int64_t v) { return v >= 0 && v <= UINT8_MAX; }
bool IsWord(int64_t v) { return v >= 0 && v <= UINT16_MAX; }
bool IsBandChoice(int64_t v) { return v == 0 || v == 1; }
// A value passes only if the text it would show reads back as the same value: 1439 gives "23:59"
// and passes, while 1440 gives "24:00", reads as nullopt and fails.
bool IsBandTime(int64_t v) {
    return IsWord(v) && BandTimeMinutes(BandTimeText(static_cast<uint16_t>(v))) == v;
}

TValueRule RuleOf(const TRegulationKey& key) {
    // The band times are tested before the general word rule, because they are word fields too.
    if (key.WordField == &TZEKO::Band2Start || key.WordField == &TZEKO::Band2End)
        return {IsBandTime, "0 až 1439 (00:00 až 23:59)"};
    if (key.WordField != nullptr)
        return {IsWord, "0 až 65535"};
    if (key.ByteField == &TZEKO::UseBand2)
        return {IsBandChoice, "0 (ANO) nebo 1 (NE)"};
    // A band edge (every code stands for a cos phi), or the speed type, of which the
    // lists take their bits.
    return {IsByte, "0 až 255"};
}

// A file that is there and could be read; else the errno.
int ReadErrorOf(const TIniFile& ini) {
    // stat separates a missing file (its errno) and a folder (EISDIR) from the INI reader's own
    // error. errno is read straight after stat fails, before any other call can change it.
    struct stat info {};
    if (stat(ini.FileName().c_str(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    return ini.ReadError();
}

} // namespace

TSettingsFileCheck LoadSettingsFile(const std::string& fileName, TZEKO& settings) {
    TSettingsFileCheck check;
    const TIniFile ini(fileName);
    if ((check.ReadError = ReadErrorOf(ini)) != 0) {
        check.Fault = TSettingsFileFault::Unreadable;
        return check;
    }
    if (!ini.SectionExists(RegulationSection)) {
        check.Fault = TSettingsFileFault::NotSettingsFile;
        return check;
    }
    // Every missing key is listed, so the message names all of them at once.
    for (const TRegulationKey& key : RegulationKeys)
        if (!ini.ValueExists(RegulationSection, key.Key))
            check.Details.push_back(key.Key);
    if (!check.Details.empty()) {
        check.Fault = TSettingsFileFault::NotSettingsFile;
        return check;
    }

    TZEKO loaded = settings;
    for (const TRegulationKey& key : RegulationKeys) {
        // This marks a text that is no integer. Every rule refuses negative values, so a file that
        // really holds INT64_MIN is refused all the same.
        constexpr int64_t NoInteger = INT64_MIN;
        const int64_t value = ini.ReadInteger(RegulationSection, key.Key, NoInteger);
        const TValueRule rule = RuleOf(key);
        if (value == NoInteger || !rule.Passes(value)) {
            // The raw text is read again so the message can quote it.
            const std::string text = ini.ReadString(RegulationSection, key.Key, "");
            check.Details.push_back(std::string(key.Key) + " = " + (text.empty() ? "(bez hodnoty)" : text) +
                                    ": povoleno je " + rule.Allowed);
        } else if (key.ByteField == &TZEKO::SpeedType) {
            // Only bits 0 and 4 come from the file: settings with 0xE0 and a file value of 0x11
            // give 0xF1.
            loaded.SpeedType = static_cast<uint8_t>((loaded.SpeedType & ~SpeedTypeBits) | (value & SpeedTypeBits));
        } else if (key.ByteField != nullptr) {
            loaded.*key.ByteField = static_cast<uint8_t>(value);
        } else {
            loaded.*key.WordField = static_cast<uint16_t>(value);
        }
    }
    if (!check.Details.empty()) {
        check.Fault = TSettingsFileFault::InvalidValues;
        return check;
    }
    // All or nothing: settings change only when every key passed.
    settings = loaded;
    return check;
}

std::string SettingsFileRefusal(const std::string& fileName, const TSettingsFileCheck& check) {
    std::string head, body;
    switch (check.Fault) {
    case TSettingsFileFault::None: return "";
    case TSettingsFileFault::Unreadable:
        head = "Soubor nastavení nelze přečíst:";
        body = ReadFailureText(check.ReadError);
        break;
    case TSettingsFileFault::NotSettingsFile:
        head = "Soubor není souborem nastavení regulátoru:";
        // Details is empty only when the section itself is missing, because the keys are checked
        // only after the section is found.
        body = check.Details.empty() ? "Chybí v něm oddíl [Regulace]."
                                     : "V oddílu [Regulace] chybí: " + Joined(check.Details, ", ") + ".";
        break;
    case TSettingsFileFault::InvalidValues:
        head = "Soubor nastavení obsahuje neplatné hodnoty:";
        body = Joined(check.Details, "\n");
        break;
    }
    // The message has four lines: the heading, the file name, the reason, and a closing line
    // saying nothing was loaded.
    return head + "\n" + fileName + "\n" + body + "\n" + "Nastavení nebylo načteno.";
}

} // namespace zeko
