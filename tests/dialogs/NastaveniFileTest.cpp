// A settings file loaded by the settings dialog: what counts as a settings file,
// which values are refused (those no save of the dialog writes), what is taken, and
// what the user is told.
#include "dialogs/nastaveniFile.h"

#include "core/Zeko.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <map>

using namespace zeko;

namespace {

using Values = std::map<std::string, std::string>;

// The regulation keys as the program writes them, with `changed` put in their place
// (an empty text: the key left out).
std::string RegulationFile(const Values& changed = {}) {
    // The values of every regulation key. Keys are visited in RegulationKeys order and looked up
    // here with at, so a key missing from this table throws; a changed value replaces the written
    // one, and an empty changed value drops the line.
    const Values written = {{"Dolni pasmo necitlivosti", "78"},     {"Horni pasmo necitlivosti", "118"},
                            {"Stred pasma necitlivosti", "98"},     {"Dolni pasmo necitlivosti P2", "88"},
                            {"Horni pasmo necitlivosti P2", "128"}, {"Stred pasma necitlivosti P2", "108"},
                            {"Pouzij P2", "1"},                     {"Zacatek P2", "360"},
                            {"Konec P2", "1320"},                   {"Rychlost nedokompenzovani", "60"},
                            {"Rychlost prekompenzovani", "30"},     {"Rychlost typ", "16"}};
    // Lines end in CR LF, and a [Vstupy] section follows the regulation keys, so the file has
    // another section after them.
    std::string text = "[Regulace]\r\n";
    for (const TRegulationKey& key : RegulationKeys) {
        const auto replaced = changed.find(key.Key);
        const std::string value = replaced != changed.end() ? replaced->second : written.at(key.Key);
        if (replaced == changed.end() || !value.empty())
            text += std::string(key.Key) + "=" + value + "\r\n";
    }
    return text + "[Vstupy]\r\nKonstanty1=100000\r\n";
}

// Removes every carriage return, turning CR LF line ends into LF.
std::string LineFeedsOnly(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Settings as the dialog holds them before a file is loaded.
TZEKO Shown() {
    // Every value differs from what RegulationFile writes, so a taken value shows in its field;
    // FaultDelay is not a regulation key and must stay 7.
    TZEKO s;
    s.BandLow = 10;
    s.BandCentre = 20;
    s.BandHigh = 30;
    s.SpeedUnder = 5;
    s.SpeedType = 0x42;  // bits no list shows
    s.Band2End = 100;
    s.FaultDelay = 7;
    return s;
}

// Each key names either a byte or a word member through a member pointer; the byte one is used
// when set, and the first differing field ends the comparison.
bool SameRegulation(const TZEKO& a, const TZEKO& b) {
    for (const TRegulationKey& key : RegulationKeys)
        if ((key.ByteField ? a.*key.ByteField : a.*key.WordField) != (key.ByteField ? b.*key.ByteField : b.*key.WordField))
            return false;
    return true;
}

} // namespace

// A file in the program's own format sets every regulation field and leaves the rest of the
// settings alone.
TEST(NastaveniFile, AFileAsTheProgramWritesItIsTakenWhole) {
    test::TempDir dir;
    dir.Write("a.set", RegulationFile());
    TZEKO s = Shown();
    const TSettingsFileCheck check = LoadSettingsFile(dir / "a.set", s);
    ASSERT_EQ(check.Fault, TSettingsFileFault::None);
    EXPECT_EQ(s.BandLow, 78);
    EXPECT_EQ(s.BandHigh, 118);
    EXPECT_EQ(s.Band2Centre, 108);
    EXPECT_EQ(s.UseBand2, 1);
    EXPECT_EQ(s.Band2End, 1320);
    EXPECT_EQ(s.SpeedUnder, 60);
    EXPECT_EQ(s.SpeedType, 0x52);  // the lists' bits of the file, the others as they were
    EXPECT_EQ(s.FaultDelay, 7);    // not a regulation field
    // No fault gives an empty refusal message.
    EXPECT_EQ(SettingsFileRefusal(dir / "a.set", check), "");

    // Of the speed type, the two lists' bits come from the file.
    for (const auto& [inFile, taken] : {std::pair{"0", 0x42}, std::pair{"1", 0x43}, std::pair{"17", 0x53},
                                        std::pair{"255", 0x53}, std::pair{"238", 0x42}}) {
        // By these pairs, only bits 0x01 and 0x10 come from the file: 255 masked to 0x11 turns
        // 0x42 into 0x53, while 238 has neither bit and 0x42 stays.
        dir.Write("typ.set", RegulationFile({{"Rychlost typ", inFile}}));
        TZEKO t = Shown();
        ASSERT_EQ(LoadSettingsFile(dir / "typ.set", t).Fault, TSettingsFileFault::None) << inFile;
        EXPECT_EQ(t.SpeedType, taken) << inFile;
    }

    // And what it saves loads back the same.
    s.SaveToIni(dir / "b.set");
    // Loading into fresh Shown settings must reproduce every regulation field of s, so what
    // SaveToIni writes passes LoadSettingsFile.
    TZEKO again = Shown();
    ASSERT_EQ(LoadSettingsFile(dir / "b.set", again).Fault, TSettingsFileFault::None);
    EXPECT_TRUE(SameRegulation(again, s));
}

TEST(NastaveniFile, TheFormatsOwnVariationsAreTaken) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
    };
    // Lowercases everything, section name and keys included, byte by byte; the cast keeps
    // tolower's argument in unsigned char range.
    std::string lowerCase = RegulationFile();
    for (char& c : lowerCase)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Each case must load without fault; "$168" is hex for 360, the written start of P2, and
    // "\xEF\xBB\xBF" is the UTF-8 byte order mark.
    const Case cases[] = {
        {"letters in another case", lowerCase},
        {"a UTF-8 mark, LF line ends", "\xEF\xBB\xBF" + LineFeedsOnly(RegulationFile({{"Rychlost typ", "1"}}))},
        {"quoted and padded values, hex", RegulationFile({{"Rychlost nedokompenzovani", "\"60\""},
                                                          {"Rychlost prekompenzovani", " 30 "},
                                                          {"Zacatek P2", "$168"}})},
        {"the ends of every range", RegulationFile({{"Rychlost nedokompenzovani", "1"},
                                                    {"Rychlost prekompenzovani", "65535"},
                                                    {"Zacatek P2", "0"},
                                                    {"Konec P2", "1439"},
                                                    {"Pouzij P2", "0"},
                                                    {"Rychlost typ", "255"}})},
        // Code order: 0.872 .. 1.000, then -0.999 .. -0.873.
        {"a capacitive upper edge", RegulationFile({{"Horni pasmo necitlivosti P2", "200"}})},
        {"the first and last codes", RegulationFile({{"Dolni pasmo necitlivosti", "0"},
                                                     {"Horni pasmo necitlivosti", "255"}})},
        {"a centre and an upper edge of the last code", RegulationFile({{"Stred pasma necitlivosti", "255"},
                                                                        {"Horni pasmo necitlivosti", "255"}})},
        // What a regulator may hold, and so the dialog shows and saves: edges in any
        // order, all at one code, regulation times of 0.
        {"both bands at 0,872, regulation times 0",
         RegulationFile({{"Dolni pasmo necitlivosti", "0"}, {"Stred pasma necitlivosti", "0"},
                         {"Horni pasmo necitlivosti", "0"}, {"Dolni pasmo necitlivosti P2", "0"},
                         {"Stred pasma necitlivosti P2", "0"}, {"Horni pasmo necitlivosti P2", "0"},
                         {"Rychlost nedokompenzovani", "0"}, {"Rychlost prekompenzovani", "0"}})},
        {"a lower edge above its centre", RegulationFile({{"Dolni pasmo necitlivosti", "120"}})},
        {"an upper edge below its centre", RegulationFile({{"Horni pasmo necitlivosti P2", "100"}})},
    };
    for (const Case& c : cases) {
        dir.Write("v.set", c.text);
        TZEKO s = Shown();
        const TSettingsFileCheck check = LoadSettingsFile(dir / "v.set", s);
        // The refusal text is printed only when a case fails, to show which value was refused.
        EXPECT_EQ(check.Fault, TSettingsFileFault::None) << c.what << ": " << SettingsFileRefusal("v.set", check);
    }
}

// Three kinds of refusal are checked: files that cannot be read, files without the regulation
// section or with keys missing, and files with values out of range or not numbers.
TEST(NastaveniFile, WhatIsNoSettingsFileOrHoldsValuesNoSaveWritesIsNotTaken) {
    test::TempDir dir;
    // Writing a file inside it makes "folder" a directory for the first case.
    dir.Write("folder/inside", "");
    dir.WriteUnreadable("unreadable.set");
    struct Case {
        const char* name;
        std::string text;  // written unless the name is made above
        TSettingsFileFault fault;
        std::vector<std::string> details;
        std::string says;  // in the message
    };
    // Message headings expected for files without the section and for refused values.
    const std::string missing = "Soubor není souborem nastavení regulátoru:";
    const std::string invalid = "Soubor nastavení obsahuje neplatné hodnoty:";
    // A binary file holding "[Regulace" without its closing bracket and a file missing two keys
    // both count as not a settings file; a blank value counts as an invalid one.
    const Case cases[] = {
        {"folder", "", TSettingsFileFault::Unreadable, {}, "Je to složka, ne soubor."},
        {"unreadable.set", "", TSettingsFileFault::Unreadable, {}, "Soubor nastavení nelze přečíst:"},
        {"gone.set", "", TSettingsFileFault::Unreadable, {}, "Soubor neexistuje."},
        {"empty.set", "", TSettingsFileFault::NotSettingsFile, {}, "Chybí v něm oddíl [Regulace]."},
        {"text.txt", "Dobrý den,\r\nposílám nastavení.\r\n", TSettingsFileFault::NotSettingsFile, {}, missing},
        {"Zeko.ini", "[ComPort]\r\nCom=1\r\nBaudRate=4800\r\n", TSettingsFileFault::NotSettingsFile, {}, missing},
        {"binary.zek", std::string("\x00\xFF\x5B\x10\x00\x01", 6) + "[Regulace", TSettingsFileFault::NotSettingsFile,
         {}, missing},
        {"other.set", "[Vstupy]\r\nKonstanty1=5\r\n[Vystupy]\r\nPocet vystupu=3\r\n",
         TSettingsFileFault::NotSettingsFile, {}, missing},
        {"partial.set", RegulationFile({{"Pouzij P2", ""}, {"Konec P2", ""}}), TSettingsFileFault::NotSettingsFile,
         {"Pouzij P2", "Konec P2"}, "V oddílu [Regulace] chybí: Pouzij P2, Konec P2."},
        {"values.set",
         RegulationFile({{"Rychlost nedokompenzovani", "-1"},
                         {"Rychlost prekompenzovani", "70000"},
                         {"Zacatek P2", "1440"},
                         {"Konec P2", "-1"},
                         {"Pouzij P2", "2"},
                         {"Rychlost typ", "abc"},
                         {"Dolni pasmo necitlivosti", "256"}}),
         TSettingsFileFault::InvalidValues,
         {"Dolni pasmo necitlivosti = 256: povoleno je 0 až 255", "Pouzij P2 = 2: povoleno je 0 (ANO) nebo 1 (NE)",
          "Zacatek P2 = 1440: povoleno je 0 až 1439 (00:00 až 23:59)",
          "Konec P2 = -1: povoleno je 0 až 1439 (00:00 až 23:59)",
          "Rychlost nedokompenzovani = -1: povoleno je 0 až 65535",
          "Rychlost prekompenzovani = 70000: povoleno je 0 až 65535", "Rychlost typ = abc: povoleno je 0 až 255"},
         invalid},
        {"blank.set", RegulationFile({{"Rychlost prekompenzovani", " "}}), TSettingsFileFault::InvalidValues,
         {"Rychlost prekompenzovani = (bez hodnoty): povoleno je 0 až 65535"}, invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        // folder and unreadable.set already exist and are left as made; gone.set is never written,
        // so it stays absent.
        if (!dir.Exists(c.name) && std::string(c.name) != "gone.set")
            dir.Write(c.name, c.text);
        TZEKO s = Shown();
        const TSettingsFileCheck check = LoadSettingsFile(path, s);
        // Details carry one line per refused value, naming the key, the value as written and the
        // allowed range.
        EXPECT_EQ(check.Fault, c.fault);
        EXPECT_EQ(check.Details, c.details);
        // Whatever the fault, no regulation field is changed and the speed type keeps all its
        // bits.
        EXPECT_TRUE(SameRegulation(s, Shown()));
        EXPECT_EQ(s.SpeedType, 0x42);
        const std::string message = SettingsFileRefusal(path, check);
        // The path stands on a line of its own between the heading and the reason.
        EXPECT_NE(message.find("\n" + path + "\n"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with("\nNastavení nebylo načteno.")) << message;
    }
    // The refusal text comes from the check alone: Unreadable with EISDIR yields the folder
    // sentence, and the whole message is matched for a path that need not exist.
    TSettingsFileCheck folder;
    folder.Fault = TSettingsFileFault::Unreadable;
    folder.ReadError = EISDIR;
    EXPECT_EQ(SettingsFileRefusal("/x/nastaveni", folder),
              "Soubor nastavení nelze přečíst:\n/x/nastaveni\nJe to složka, ne soubor.\nNastavení nebylo načteno.");
}
