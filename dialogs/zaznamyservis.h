#pragma once
// TZaznamyServisForm: the service window that lists every record of one month
// file as a line of text, so that the stored records can be inspected: the
// record's index in the regulator's ring, date, time, status word and, for the
// first three inputs, impulse count, constant and the value computed from them.
// "&Otevři soubor" loads a file (with the progress box and its "Přerušit"); the
// radio group "Řazení:" orders the lines by their place in the file or by date.
//
// An MDI child of the main window, which creates it and keeps at most one;
// ServiceViewerOpen is set while it exists.
#include "dialogs/zaznamyservisLines.h"
#include "platform/DateTime.h"

#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

class QPushButton;

namespace zeko {

class THyperGrid;
class TRadioGroup;

// One listed line. Its text (RecordToText of its record) is made as the file is
// read, kept by its row of the grid alone and moved with the line when the lines
// are ordered: a whole ring's 18 MB of text is held once, and no copy of its
// records (7 MB) is kept to make it again.
struct TRadek {
    TDateTime Date = 0;  // the stamp's date and time as far as they are valid
    int Index = 0;       // 0-based place of the record in the file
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
    // Frees the lines and their texts; the grid keeps its rows until it is filled.
    void ClearLines();
    // Shows the lines, whose texts their rows hold: as many rows, the column as
    // wide as the widest line.
    void FillGrid();

    // The grid 30 pixels narrower and 80 lower than the window, the open button 70
    // and the sorting choice 75 above its bottom: at creation, as the main window
    // lays the viewer out, and again at each size the window takes.
    void LayOutInWindow();
    // The two controls side by side over a grid of a few rows.
    QSize minimumSizeHint() const override;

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
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFile();
    // Row r takes the line, and its text, of row order[r].
    void MoveLines(std::vector<size_t> order);

    std::vector<TRadek> lines_;
    std::string lastFolder_;
    std::string fileName_;
    bool loading_ = false;
};

} // namespace zeko
