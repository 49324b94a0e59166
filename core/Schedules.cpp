/*
 * Keeps the dated histories of tariff and shift tables: files of records, each with a valid-from
 * date and a table body, are read, appended, saved and described when damaged. For a given date
 * the record in force is the one with the latest start not after it, or failing that the earliest
 * one; its body is read over a default table. TScheduleLookup loads both histories once, decodes
 * every table up front and fills, per table, a cache of the tariff or shift mask for each day type
 * and minute on first use. Integers, strings, floats and booleans are also written to INI files,
 * whose folder is created first.
 */
#include "core/Schedules.h"

#include "core/FileIO.h"
#include "core/QuarterHours.h"
#include "core/TextHelpers.h"
#include "platform/Exceptions.h"
#include "platform/FileErrorText.h"
#include "platform/IniFile.h"
#include "platform/Notifier.h"
#include "platform/ProgramDir.h"
#include "platform/StringRestrictWarning.h"
#include "platform/TextFiles.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <unistd.h>

namespace zeko {

// Built at static start-up; InitDefaultSchedules resets both to the same start tables.
TShiftTable DefaultShiftTable = StartShiftTable();
TTariffTable DefaultTariffTable = StartTariffTable();

namespace {

// An empty name means the named file of the program folder.
std::string OrProgramFile(const std::string& fileName, const char* name) {
    return fileName.empty() ? ProgramFile(name) : fileName;
}

void ReportLoadError(const std::vector<THistoryLoad>& loads) {
    MessageDlg(HistoryLoadMessage(loads), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}

// The intact records of the file, none when it cannot be read.
THistoryList LoadOrEmpty(const std::string& fileName, size_t bodySize, THistoryLoad& load) {
    THistoryList list;
    load = ReadHistoryFile(list, fileName, bodySize);
    return list;
}

std::string FaultText(const THistoryDamage& d, size_t bodySize) {
    switch (d.Fault) {
    case THistoryFault::BodyLength:
        return "délka dat " + std::to_string(d.Found) + " místo " + std::to_string(bodySize);
    case THistoryFault::Marker: return "značka " + std::to_string(d.Found) + " místo " + std::to_string(HistoryMarker);
    case THistoryFault::ValidFrom: return "datum platnosti není platné datum";
    case THistoryFault::CutShort: break;
    }
    return "soubor končí uprostřed záznamu";
}

// Damaged places named one by one; a file of nothing but damage says how many more.
constexpr size_t DamageLinesShown = 3;

template <typename Table>
Table TableAt(const THistoryList& list, TDateTime date, const Table& fallback) {
    // The fallback is copied first, so with no record in force the fallback itself comes back;
    // otherwise the record's body is read over the copy.
    Table table = fallback;
    if (const THistoryRecord* r = ValidHistoryRecord(list, date))
        table.ReadBody(r->Body.data(), r->Body.size());
    return table;
}

template <typename Table>
Table SelectTable(TDateTime date, const std::string& fileName, const Table& fallback) {
    THistoryLoad load;
    const THistoryList list = LoadOrEmpty(fileName, Table::BodySize, load);
    // A damaged or unreadable file is reported, but the intact records read from it are still
    // used.
    if (!load.Whole())
        ReportLoadError({load});
    return TableAt(list, date, fallback);
}

int EdgeMinute(uint16_t minute) { return QuarterWindowEndMinute(minute / 60, minute % 60, 0); }

// The INI file of `fileName`, its folder created first.
TIniFile OpenIniForWriting(const std::string& fileName) {
    if (!ForceFileDirectory(fileName))
        throw EIniFileException("Nelze vytvořit složku " + ExtractFileDir(fileName));
    return TIniFile(fileName);
}

} // namespace

std::string BandText(uint16_t start, uint16_t end) { return MinutesToHHMM(start) + "-" + MinutesToHHMM(end); }

TShiftTable StartShiftTable() {
    TShiftTable table;
    // Minutes of the day: 6:00-14:00, 14:00-22:00 and 22:00-6:00, the last one across midnight.
    table.Shifts = {TShiftBand{360, 840}, TShiftBand{840, 1320}, TShiftBand{1320, 360}};
    return table;
}

TTariffTable StartTariffTable() { return TTariffTable{}; }  // every zone not in use

void InitDefaultSchedules() {
    DefaultShiftTable = StartShiftTable();
    DefaultTariffTable = StartTariffTable();
}

THistoryLoad ReadHistoryFile(THistoryList& List, const std::string& FileName, size_t BodySize) {
    THistoryLoad load;
    // The path is resolved first so the name reported in messages is the one actually read.
    load.FileName = ResolvePathNoCase(FileName);
    load.BodySize = BodySize;
    std::vector<uint8_t> bytes;
    try {
        // A false result leaves no read error and no damage in the load.
        if (!ReadWholeFile(load.FileName, bytes))
            return load;
    } catch (const EInOutError& e) {
        // An error code of 0 is replaced by EIO so that ReadError != 0 always marks a failed read.
        load.ReadError = e.ErrorCode != 0 ? e.ErrorCode : EIO;
        return load;
    }
    load.Damage = ReadHistoryRecords(bytes.data(), bytes.size(), BodySize, List);
    return load;
}

bool LoadHistory(THistoryList& List, const std::string& FileName, size_t BodySize) {
    const THistoryLoad load = ReadHistoryFile(List, FileName, BodySize);
    if (load.ReadError != 0)
        RaiseInOutError("Nelze číst soubor", load.FileName, load.ReadError);
    // Read failures raise; damage only turns the result false.
    return load.Damage.empty();
}

std::string HistoryFaultText(const THistoryLoad& Load) {
    std::string text = Load.FileName;
    if (Load.ReadError != 0)
        return text + "\nSoubor nelze přečíst. " + ReadFailureText(Load.ReadError);
    // Only the first DamageLinesShown places are named; with five damaged places three lines are
    // named and "Další poškozená místa: 2." follows.
    for (size_t i = 0; i < Load.Damage.size() && i < DamageLinesShown; ++i) {
        const THistoryDamage& d = Load.Damage[i];
        // the no-break space keeps the count beside its words when the message box wraps
        text += "\nPoškozený záznam na pozici " + std::to_string(d.Offset) +
                " (vynecháno bajtů:\u00a0" + std::to_string(d.Length) + "): " + FaultText(d, Load.BodySize) + ".";
    }
    if (Load.Damage.size() > DamageLinesShown)
        text += "\nDalší poškozená místa: " + std::to_string(Load.Damage.size() - DamageLinesShown) + ".";
    return text + "\nPoškozená místa nebyla použita.";
}

ZEKO_STRING_RESTRICT_WARNING_OFF
std::string HistoryLoadMessage(const std::vector<THistoryLoad>& Loads) {
    // Only loads that are not whole add their text, one block per file.
    std::string text = HistoryLoadErrorText;
    for (const THistoryLoad& load : Loads)
        if (!load.Whole())
            text += "\n" + HistoryFaultText(load);
    return text;
}
ZEKO_STRING_RESTRICT_WARNING_ON

void FreeHistory(THistoryList& List) { List.clear(); }

bool AppendHistoryRecord(const std::string& FileName, const THistoryRecord& Record, bool Rewrite) {
    const std::string path = ResolvePathNoCase(FileName);
    if (!ForceFileDirectory(path))
        return false;
    std::vector<uint8_t> bytes;
    Record.AppendBytes(bytes);
    // Rewrite truncates the file so it keeps just this record; otherwise the record is appended at
    // the end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (Rewrite ? O_TRUNC : O_APPEND), 0666);
    if (fd < 0)
        return false;
    const bool written = WriteAllBytes(fd, bytes.data(), bytes.size()) == 0;
    // close is called even after a failed write so the descriptor is released; true needs both to
    // succeed.
    return ::close(fd) == 0 && written;
}

void SaveHistory(const THistoryList& List, const std::string& FileName) {
    // An empty list returns at once and the file is left as it is.
    if (List.empty())
        return;
    const std::string path = ResolvePathNoCase(FileName);
    if (!ForceFileDirectory(path))
        RaiseInOutError("Nelze vytvořit složku", ExtractFileDir(path), errno);
    std::vector<uint8_t> bytes;
    for (const THistoryRecord& r : List)
        r.AppendBytes(bytes);
    if (const int error = ReplaceFileContent(path, bytes.data(), bytes.size(), true); error != 0)
        RaiseInOutError("Nelze zapsat do souboru", path, error);
}

const THistoryRecord* ValidHistoryRecord(const THistoryList& List, TDateTime Date) {
    const THistoryRecord* before = nullptr;
    const THistoryRecord* after = nullptr;
    // The bounds stand for none found: a record counts as earlier only when it starts after
    // 1800-01-01 and as later only when it starts before 3000-01-01.
    static const TDateTime noRecordBefore = EncodeDate(1800, 1, 1), noRecordAfter = EncodeDate(3000, 1, 1);
    TDateTime best = noRecordBefore, earliest = noRecordAfter;
    for (const THistoryRecord& r : List) {
        // Strict comparisons keep the first of records with the same start.
        if (r.ValidFrom <= Date && r.ValidFrom > best) {
            before = &r;
            best = r.ValidFrom;
        }
        if (r.ValidFrom > Date && r.ValidFrom < earliest) {
            after = &r;
            earliest = r.ValidFrom;
        }
    }
    // The latest record starting on or before Date, else the earliest one starting after it, else
    // nullptr.
    return before ? before : after;
}

bool SelectHistoryRecord(std::vector<uint8_t>& Body, const std::vector<uint8_t>& Default, TDateTime Date,
                         const std::string& FileName) {
    // The default goes in first so it stays when no record is in force; the default's size is the
    // body size the file is read with.
    Body = Default;
    THistoryLoad load;
    const THistoryList list = LoadOrEmpty(FileName, Default.size(), load);
    if (!load.Whole())
        ReportLoadError({load});
    if (const THistoryRecord* r = ValidHistoryRecord(list, Date))
        Body = r->Body;
    // The result tells whether the file was whole, even though a body from its intact records may
    // already be in Body.
    return load.Whole();
}

TTariffTable SelectTariffTable(TDateTime Date, const std::string& FileName) {
    return SelectTable(Date, OrProgramFile(FileName, TariffHistoryFile), DefaultTariffTable);
}

TShiftTable SelectShiftTable(TDateTime Date, const std::string& FileName) {
    return SelectTable(Date, OrProgramFile(FileName, ShiftHistoryFile), DefaultShiftTable);
}

// The two edges pass through EdgeMinute first. With s < e the band is [s, e); with s > e it wraps
// midnight, e.g. edges 1320 and 360 hold minutes 1400 and 100 but not 700; equal edges cover the
// whole day.
bool MinuteInBand(uint16_t Start, uint16_t End, int Minute) {
    const int s = EdgeMinute(Start), e = EdgeMinute(End);
    if (s < e)
        return s <= Minute && Minute < e;
    if (s > e)
        return Minute >= s || Minute < e;
    return true;
}

uint8_t ShiftMask(const TShiftTable& Table, int Minute) {
    uint8_t mask = 0;
    for (size_t s = 0; s < Table.Shifts.size(); ++s) {
        const TShiftBand& band = Table.Shifts[s];
        // Bit s stands for shift s, so overlapping shifts set several bits.
        if (band.InUse() && MinuteInBand(band.Start, band.End, Minute))
            mask |= static_cast<uint8_t>(1u << s);
    }
    return mask;
}

uint8_t TariffMask(const TTariffTable& Table, int DayType, int Minute) {
    uint8_t mask = 0;
    const auto& zones = Table.Zones.at(static_cast<size_t>(DayType));
    for (size_t z = 0; z < zones.size(); ++z) {
        if (zones[z].InUse() && MinuteInBand(zones[z].Start, zones[z].End, Minute))
            mask |= static_cast<uint8_t>(1u << (z / TariffLayout::BandsPerTariff));
    }
    return mask;
}

TScheduleLookup::TScheduleLookup(std::string tariffFile, std::string shiftFile)
    : tariffFile_(OrProgramFile(tariffFile, TariffHistoryFile)),
      shiftFile_(OrProgramFile(shiftFile, ShiftHistoryFile)) {}

template <typename Table, size_t DayTypes>
void TScheduleLookup::TDecodedHistory<Table, DayTypes>::Load(THistoryList list, const Table& fallback) {
    list_ = std::move(list);
    // One table more than records: index list_.size() holds the fallback, the table chosen when no
    // record is in force.
    tables_.assign(list_.size() + 1, fallback);
    for (size_t i = 0; i < list_.size(); ++i)
        tables_[i].ReadBody(list_[i].Body.data(), list_[i].Body.size());
    // One mask cache per table, each left empty until MaskAt first needs it.
    masks_.resize(tables_.size());
}

template <typename Table, size_t DayTypes>
size_t TScheduleLookup::TDecodedHistory<Table, DayTypes>::Choose(TDateTime Date) {
    // The last choice is reused while Date stays inside the span it holds for.
    if (chosenFrom_ <= Date && Date < chosenUntil_)
        return chosen_;
    const THistoryRecord* r = ValidHistoryRecord(list_, Date);
    // A pointer into list_ becomes its index, matching the order of tables_.
    chosen_ = r ? static_cast<size_t>(r - list_.data()) : list_.size();
    // The choice changes only where a record starts: it holds from the latest start
    // not after Date to the earliest one after it.
    chosenFrom_ = -std::numeric_limits<TDateTime>::infinity();
    chosenUntil_ = std::numeric_limits<TDateTime>::infinity();
    for (const THistoryRecord& record : list_) {
        if (record.ValidFrom <= Date)
            chosenFrom_ = std::max(chosenFrom_, record.ValidFrom);
        else if (record.ValidFrom > Date)
            chosenUntil_ = std::min(chosenUntil_, record.ValidFrom);
    }
    return chosen_;
}

template <typename Table, size_t DayTypes>
const Table& TScheduleLookup::TDecodedHistory<Table, DayTypes>::At(TDateTime Date) {
    return tables_[Choose(Date)];
}

template <typename Table, size_t DayTypes>
template <typename MaskOf>
uint8_t TScheduleLookup::TDecodedHistory<Table, DayTypes>::MaskAt(TDateTime Date, int DayType, int Minute,
                                                                    MaskOf mask) {
    const size_t chosen = Choose(Date);
    // Day types or minutes outside the cache are worked out on every call and never stored.
    if (DayType < 0 || static_cast<size_t>(DayType) >= DayTypes || Minute < 0 || Minute >= MinutesPerDay)
        return mask(tables_[chosen], DayType, Minute);
    std::unique_ptr<TMinuteMasks>& masks = masks_[chosen];
    if (!masks) {
        masks = std::make_unique<TMinuteMasks>();
        // Every entry starts as NotYetKnown, so each mask is computed on first use and then read
        // from the cache.
        for (auto& dayType : *masks)
            dayType.fill(NotYetKnown);
    }
    uint8_t& known = (*masks)[static_cast<size_t>(DayType)][static_cast<size_t>(Minute)];
    if (known == NotYetKnown)
        known = mask(tables_[chosen], DayType, Minute);
    return known;
}

void TScheduleLookup::LoadBoth() {
    if (loaded_)
        return;
    // Set before loading, so later calls never load or report again.
    loaded_ = true;
    std::vector<THistoryLoad> loads(2);
    tariffs_.Load(LoadOrEmpty(tariffFile_, TTariffTable::BodySize, loads[0]), DefaultTariffTable);
    shifts_.Load(LoadOrEmpty(shiftFile_, TShiftTable::BodySize, loads[1]), DefaultShiftTable);
    // Damage in either file is reported in a single message naming both loads.
    if (!loads[0].Whole() || !loads[1].Whole()) {
        reported_ = true;
        ReportLoadError(loads);
    }
}

TTariffTable TScheduleLookup::TariffTableAt(TDateTime Date) {
    LoadBoth();
    return tariffs_.At(Date);
}

TShiftTable TScheduleLookup::ShiftTableAt(TDateTime Date) {
    LoadBoth();
    return shifts_.At(Date);
}

bool TScheduleLookup::ShiftMaskAt(int Minute, uint8_t& Mask, TDateTime Date) {
    LoadBoth();
    // Shift masks do not depend on the day type, so all of them are cached under day type 0.
    Mask = shifts_.MaskAt(Date, 0, Minute,
                          [](const TShiftTable& table, int, int minute) { return ShiftMask(table, minute); });
    // Mask is always set; the result tells whether any bit is on.
    return Mask != 0;
}

bool TScheduleLookup::TariffMaskAt(int Minute, uint8_t& Mask, int DayType, TDateTime Date) {
    LoadBoth();
    Mask = tariffs_.MaskAt(Date, DayType, Minute, [](const TTariffTable& table, int dayType, int minute) {
        return TariffMask(table, dayType, minute);
    });
    return Mask != 0;
}

void WriteIniValue(const std::string& FileName, const std::string& Section, const std::string& Key, int Value) {
    // Forwarded as long long so integers share a single writer.
    WriteIniValue(FileName, Section, Key, static_cast<long long>(Value));
}

void WriteIniValue(const std::string& FileName, const std::string& Section, const std::string& Key,
                   long long Value) {
    OpenIniForWriting(FileName).WriteInteger(Section, Key, Value);
}

void WriteIniValue(const std::string& FileName, const std::string& Section, const std::string& Key,
                   const std::string& Value) {
    OpenIniForWriting(FileName).WriteString(Section, Key, Value);
}

// Without this overload a string literal would convert to bool rather than std::string and be
// written as a boolean.
void WriteIniValue(const std::string& FileName, const std::string& Section, const std::string& Key,
                   const char* Value) {
    WriteIniValue(FileName, Section, Key, std::string(Value));
}

void WriteIniValue(const std::string& FileName, const std::string& Section, const std::string& Key,
                   double Value) {
    OpenIniForWriting(FileName).WriteFloat(Section, Key, Value);
}

void WriteIniValue(const std::string& FileName, const std::string& Section, const std::string& Key, bool Value) {
    OpenIniForWriting(FileName).WriteBool(Section, Key, Value);
}

void WriteIniValues(const std::string& FileName, const std::function<void(TIniFile&)>& write) {
    // One INI file serves every value the callback writes, between BeginUpdate and EndUpdate.
    TIniFile ini = OpenIniForWriting(FileName);
    ini.BeginUpdate();
    write(ini);
    ini.EndUpdate();
}

std::string ShiftIntervalText(int N, const TShiftTable& Table) {
    // N counts shifts from 1; an unused shift is shown as "-".
    const TShiftBand& band = Table.Shifts.at(static_cast<size_t>(N - 1));
    return band.InUse() ? BandText(band.Start, band.End) : "-";
}

std::string TariffIntervalText(int Tariff, int Band, int DayType, const TTariffTable& Table) {
    const TTariffZone& zone = Table.Zone(DayType, Tariff, Band);
    return zone.InUse() ? BandText(zone.Start, zone.End) : "-";
}

} // namespace zeko
