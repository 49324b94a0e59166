/*
 * Builds the table windows' text exports. TextExportDialog fills the save-dialog request;
 * OneLineCaption, ShownColumnHeadings, TabJoined and RowLine turn the grid's captions and cells
 * into tab-separated lines; WriteGridLines and WritePeriodTable put those lines into a
 * TReportExport. RunTextExport drives the whole export: the dialog, the file, the caller's table
 * writer, the two closing lines, then Finish, with any std::exception shown to the user.
 */
#include "tables/TextExport.h"

#include <exception>

#include "app/evaluation/DayTimeGrid.h"
#include "core/Calendar.h"
#include "core/ProgramGlobals.h"
#include "platform/FileErrorText.h"
#include "platform/FormatPatterns.h"
#include "platform/Notifier.h"
#include "platform/ProgramDir.h"
#include "tables/RocniTabulka.h"
#include "tables/TableForm.h"

namespace zeko {

TFileDialogRequest TextExportDialog(bool defaultExtension) {
    TFileDialogRequest request;
    request.Title = "Uložit jako";
    request.Filter = "Textové soubory (*.txt)|*.TXT|Všechny soubory (*.*)|*.*";
    request.FileName = "Export.txt";
    request.InitialDir = ProgramDir();
    request.DefaultExt = defaultExtension ? "txt" : "";
    request.OverwritePrompt = true;
    return request;
}

TDateTime PeriodStart(TDateTime firstDay, int dayStartHour) {
    // The time of day is dropped before the hour is added: day-start hour 6 gives the first day at
    // 06:00.
    return AddHours(DateOf(firstDay), NormalDayStartHour(dayStartHour));
}

std::string OneLineCaption(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A CR LF pair becomes one space, because its CR is skipped and its LF replaced: "a\r\nb"
        // gives "a b".
        if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n')
            continue;
        out += caption[i] == '\n' || caption[i] == '\r' ? ' ' : caption[i];
    }
    return out;
}

std::vector<std::string> ShownColumnHeadings(const THyperGrid& grid, int first, int last,
                                             const std::function<std::string(int model, const std::string& caption)>&
                                                 headingOf) {
    std::vector<std::string> fields;
    for (int g = first; g <= last; ++g) {
        // Positions past the grid's last column give empty fields, so the heading line keeps one
        // field per position.
        const ThgColumn* column = g < grid.ColCount() ? grid.ColumnFromGridIndex(g) : nullptr;
        fields.push_back(column ? OneLineCaption(headingOf(column->Index(), column->Caption())) : std::string());
    }
    return fields;
}

std::string TabJoined(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line;
}

std::string RowLine(const THyperGrid& grid, int row, int last) {
    std::string line;
    for (int g = 0; g <= last; ++g)
        line += grid.Cells(g, row) + "\t";
    return line;
}

void WriteGridLines(TReportExport& file, const THyperGrid& grid, const std::string& label, int last, int lastRow,
                    const std::function<std::string(int model, const std::string& caption)>& headingOf) {
    // Three tabs put the table's title into the fourth field.
    file.WriteLine("\t\t\t" + grid.Headings().Items(0)->Caption());
    // `label` stands over column 0, the rows' labels; the headings start at grid column 1.
    file.WriteLine(label + "\t" + TabJoined(ShownColumnHeadings(grid, 1, last, headingOf)));
    for (int r = 1; r <= lastRow; ++r)
        file.WriteLine(RowLine(grid, r, last));
}

void WritePeriodTable(TReportExport& file, const TPeriodTableForm& form, const std::string& label, int last) {
    // Every value row is written, 1 to RowCount - 1. The maximum's columns get fixed headings, for
    // example "1/4h.max. [kW]"; every other column keeps its caption.
    WriteGridLines(file, *form.Tabulka, label, last, form.Tabulka->RowCount() - 1,
                   [&form](int model, const std::string& caption) {
                       switch (model) {
                       case TPeriodTableForm::MaximumColumn: return "1/4h.max. " + form.PowerUnitText;
                       case TPeriodTableForm::MaximumTimeColumn: return std::string("Čas 1/4h.max.");
                       case TRocniTabulkaForm::MaximumDateColumn: return std::string("Datum 1/4h.max.");
                       default: return caption;
                       }
                   });
    file.WriteLine("");
    file.WriteLine("");
}

void RunTextExport(TTableForm& form, TDateTime firstDay, const std::function<void(TReportExport&)>& writeTable) {
    std::string fileName;
    // A cancelled dialog returns before any file is made.
    if (!CurrentDialogs().SaveFileDialog(form.SaveDialog1, fileName))
        return;
    try {
        TReportExport file(fileName, true);
        writeTable(file);
        const TDateTime now = Now();
        file.WriteLine("Exportováno:\t" + DateToStr(now) + "\t" + TimeToStr(now));
        file.WriteLine("Den začíná:\t" + DateTimeToStr(PeriodStart(firstDay, form.DayStartHour)) +
                       "\t\t\t\tVerze softwaru PC: " + ProgramVersion);
        // Finish is inside the try, so a failure while finishing the file is reported like one
        // while writing.
        file.Finish();
    } catch (const std::exception& e) {
        MessageDlg(ExportWriteFailure(e.what()), TMsgDlgType::mtError);
    }
}

} // namespace zeko
