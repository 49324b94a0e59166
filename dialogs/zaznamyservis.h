#pragma once
// TZaznamyServisForm: the service window that lists every record of one month
// file as a line of text, so that the stored records can be inspected: the
// record's index in the regulator's ring, date, time, status word and, for the
// first three inputs, impulse count, constant and the value computed from them.
// "&Otevři soubor" loads a file (with the progress box and its "Přerušit"); the
// radio group "Řazení:" orders the lines by their place in the file or by date.
//
// An MDI child of the main window, which creates it, lays it out and keeps at most
// one; ServiceViewerOpen is set while it exists.
#include "core/RegulatorRecord.h"
#include "platform/DateTime.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPushButton;

namespace zeko {

class THyperGrid;
class TRadioGroup;

// One listed line with the record it was made from. Its text (RecordToText of the
// record) is made when the grid is filled and kept by the grid's cell alone: a
// whole ring of records would hold its 15 MB of text twice.
struct TRadek {
    TDateTime Date = 0;  // the stamp's date and time as far as they are valid
    int Index = 0;       // 0-based place of the record in the file
    std::array<uint8_t, RecordBytes> Raw{};  // the record as stored
};

// The line of a record, its pieces joined by two blanks: the ring index (five
// digits at least), the date (or "Neplatné datum"), the time in the long time
// format (or "Neplatný čas"), the status word as minutes and seconds, and for
// inputs 1..3 the impulse count, the constant and the value in kWh. `date` gets
// RecordDate of the record.
std::string RecordToText(const TRegulatorRecord& record, TDateTime& date);
// The stamp's time when it is valid (else 0), plus its date when that is one.
TDateTime RecordDate(const TRegulatorRecord& record);

// Makes the lines of the records of a file one after another. The records of a
// file share their constants and come a day's worth at a time: the texts of each
// input's last constant and of the last day are made once and used again.
class TRecordLines {
public:
    static constexpr size_t ShownInputs = 3;
    // RecordToText of the record.
    std::string Line(const TRegulatorRecord& record);

private:
    // A text made from a key, kept until another key comes.
    struct TKeptText {
        const std::string& Of(uint32_t key, const std::function<std::string()>& make);
        bool known = false;
        uint32_t key = 0;
        std::string text;
    };
    std::string line_;  // the line being made, with its room from the lines before
    TKeptText day_;
    std::array<TKeptText, ShownInputs> constants_;
};

class TZaznamyServisForm : public QWidget {
    Q_OBJECT
public:
    explicit TZaznamyServisForm(QWidget* parent = nullptr);
    ~TZaznamyServisForm() override;

    THyperGrid* HyperGrid1 = nullptr;
    TRadioGroup* Rgp_Razeni = nullptr;  // "Dle souboru" (0), "Dle data" (1)
    QPushButton* Otevri = nullptr;

    // Chooses a file and loads its records; a file that cannot be read is reported.
    void OtevriClick();
    // Orders the lines as the radio group says and shows them again.
    void Rgp_RazeniClick();
    void ClearLines() { std::vector<TRadek>().swap(lines_); }
    // Writes the lines into the grid in their order; the column as wide as the
    // widest line.
    void FillGrid();

    const std::vector<TRadek>& Lines() const { return lines_; }
    const std::string& LastFolder() const { return lastFolder_; }
    const std::string& FileName() const { return fileName_; }

    // The open dialog's filter: the names that begin with "m" and end with "zek".
    static constexpr const char* FileFilter = "Datové soubory ZEKO (*.zek)|m*zek|";
    static constexpr const char* LoadingText = "Načítají se záznamy...";

protected:
    // Closing the window, or the MDI child that holds it, is refused while a file
    // loads: "Přerušit" ends the loading first.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFile();

    std::vector<TRadek> lines_;
    std::string lastFolder_;
    std::string fileName_;
    bool loading_ = false;
};

} // namespace zeko
