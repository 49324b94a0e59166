/*
 * Locates and reads month record files under per-year folders, whose names are found without
 * regard to letter case. Every reading path goes through TRecordFileReader, so the size bound and
 * the partial-record rule are the same for all. The helpers fill, append to, copy and free record
 * lists, or scan the days a file covers.
 */
#include "core/RecordStore.h"

#include "core/Calendar.h"
#include "core/FileIO.h"
#include "core/RecordFileReader.h"
#include "platform/Exceptions.h"
#include "platform/ProgramDir.h"

#include <cerrno>
#include <cstdio>

namespace zeko {

// Null until some code assigns a list.
TRecordList* DownloadedRecords = nullptr;

namespace {

// Calls `each` with every whole record of the file.
template <typename Each>
void ForEachStoredRecord(const std::string& fileName, Each each) {
    TRecordFileReader file(fileName);
    while (const uint8_t* bytes = file.Next())
        each(TRegulatorRecord::FromBytes(bytes));
}

} // namespace

// Has the TTooLargeFile signature, so the file readers pass it as their bound callback.
void RaiseMonthFileTooLarge(const std::string& path, uint64_t size) {
    throw EInOutError("Soubor záznamů " + path + " má " + std::to_string(size) +
                          " bajtů, víc než může mít soubor jednoho měsíce (nejvýše " +
                          std::to_string(MaxMonthFileRecords) + " záznamů, " + std::to_string(MaxMonthFileBytes) +
                          " bajtů). Soubor je poškozený nebo cizí a nebyl načten.",
                      EFBIG);
}

void RaiseMonthFileFull(const std::string& path) {
    throw EInOutError("Soubor záznamů " + path + " je plný (" + std::to_string(MaxMonthFileRecords) +
                          " záznamů), další záznamy do něj nelze uložit.",
                      EFBIG);
}

std::string YearFolderName(int year) {
    char text[16];
    // Zero-padded to four digits, so 987 gives ROK0987; months likewise give Mesic03.zek for 3.
    std::snprintf(text, sizeof text, "ROK%.4d", year);
    return text;
}

std::string MonthFileName(int month) {
    char text[24];
    std::snprintf(text, sizeof text, "Mesic%.2d.zek", month);
    return text;
}

std::string MonthFilePath(const std::string& dir, int year, int month) {
    return ResolvePathNoCase(JoinPath(JoinPath(dir, YearFolderName(year)), MonthFileName(month)));
}

void ReadRecordFile(TRecordList& List, const std::string& FileName) {
    TRecordFileReader file(FileName);
    // The list made as large as it gets at once: growing it record by record held
    // its former sizes beside it too, three times the file on a whole ring.
    List.reserve(List.size() + file.Count());
    // The records are appended; the list is not cleared first.
    while (const uint8_t* bytes = file.Next())
        List.push_back(TRegulatorRecord::FromBytes(bytes));
}

void ForEachRecordOf(const std::string& FileName, const std::function<void(const TRegulatorRecord&)>& each) {
    ForEachStoredRecord(FileName, each);
}

void FreeRecordList(TRecordList& List) {
    List.clear();
    // clear keeps the capacity, so shrink_to_fit is called to request that the memory be given
    // back.
    List.shrink_to_fit();
}

void CopyRecordList(const TRecordList& Source, TRecordList& Dest, bool ClearFirst) {
    if (ClearFirst)
        FreeRecordList(Dest);
    // Without ClearFirst the source is appended after what Dest already holds.
    Dest.insert(Dest.end(), Source.begin(), Source.end());
}

TDaySet ScanRecordDays(const std::string& FileName) {
    TDaySet days;
    // Each day number found is marked; repeated days mark the same entry once.
    ForEachStoredRecord(FileName, [&](const TRegulatorRecord& r) { days.set(r.Day); });
    return days;
}

} // namespace zeko
