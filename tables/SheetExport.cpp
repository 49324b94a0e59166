/*
 * Exports a table form's grid to a spreadsheet through TExcel, mostly by sending macro command
 * strings. RunSheetExport connects and inserts a workbook. It writes the grid headings in rows
 * 3–4, lets the caller's writeTable fill the body and return the row below it, then adds the
 * export and day-start lines and activates the result under the given title. ExportPeriodTable is
 * such a body writer for the period tables. Grid row r lands in spreadsheet row r+4, and grid
 * index g in column g+2. A static flag and the disabled form window keep exports from overlapping.
 */
#include "tables/SheetExport.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <vector>

#include "core/PripojenaZarizeniUnit.h"
#include "core/ProgramGlobals.h"
#include "platform/FormatPatterns.h"
#include "platform/FormatSettings.h"
#include "platform/Notifier.h"
#include "platform/StringRestrictWarning.h"
#include "platform/qt/KeptFocus.h"
#include "tables/Excels.h"
#include "tables/PeriodTableForm.h"
#include "tables/TextExport.h"

namespace zeko {

namespace {

constexpr int FirstColumn = 2;
constexpr int HeadingRow = 3;
// Spreadsheet rows above grid row 1.
constexpr int RowOffset = 4;

ZEKO_STRING_RESTRICT_WARNING_OFF
std::string Cell(int row, int col) { return "R" + std::to_string(row) + "C" + std::to_string(col); }
ZEKO_STRING_RESTRICT_WARNING_ON

std::string WithoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

std::string NumberFormat(const std::string& decimals) {
    // The number pattern uses the locale's decimal separator. With a comma and "00" it reads ##
    // ##0,00.
    return std::string("[FORMAT.NUMBER(\"## ##0") + FormatSettings().DecimalSeparator + decimals + "\")]";
}

// Two rows: the export date and time on row, then the day start and the program version on the row
// below.
void ExportClosingRows(TExcel& excel, int row, TDateTime start) {
    const TDateTime now = Now();
    excel.PutStr(row, 2, "Exportováno:");
    excel.PutStr(row, 3, DateToStr(now));
    excel.PutStr(row, 4, TimeToStr(now));
    excel.PutStr(row + 1, 2, "Den začíná:");
    excel.PutStr(row + 1, 3, DateToStr(start));
    excel.PutStr(row + 1, 4, TimeToStr(start));
    excel.PutStr(row + 1, 6, "Verze softwaru PC:");
    excel.PutStr(row + 1, 8, ProgramVersion);
}

} // namespace

bool GridColumnShown(const THyperGrid& grid, int index) {
    int gridIndex;
    // A column counts as shown when the grid gives it a display index of 0 or more.
    return GridColumnIndex(grid, index, gridIndex);
}

bool GridColumnIndex(const THyperGrid& grid, int index, int& gridIndex) {
    gridIndex = grid.GridIndexOfColumn(grid.Columns().Items(index));
    return gridIndex >= 0;
}

void SelectRange(TExcel& excel, int top, int left, int bottom, int right) {
    excel.Exec("[Select(\"" + Cell(top, left) + ":" + Cell(bottom, right) + "\")]");
}

void FormatOneDecimal(TExcel& excel) { excel.Exec(NumberFormat("0")); }
void FormatTwoDecimals(TExcel& excel) { excel.Exec(NumberFormat("00")); }
void FormatText(TExcel& excel) { excel.Exec("[FORMAT.NUMBER(\"@\")]"); }

// Heading cells are placed in heading order. Each heading's shown columns are treated as adjacent,
// and the columns without a heading come after them.
void ExportGridHeadings(const THyperGrid& grid, TExcel& excel, int firstCol, int row) {
    const int headings = grid.Headings().Count();
    if (headings == 0)
        return;
    const int shown = grid.ColCount();
    std::vector<int> counts(static_cast<size_t>(headings), 0);
    int withoutHeading = 0;
    for (int g = 0; g < shown; ++g) {
        const int h = grid.ColumnFromGridIndex(g)->HeadingIndex();
        // A heading index outside the range, such as -1, counts as a column without a heading.
        if (h >= 0 && h < headings)
            ++counts[static_cast<size_t>(h)];
        else
            ++withoutHeading;
    }
    // Captions are texts whatever they look like: "1." is a number where the decimal
    // separator is a point.
    SelectRange(excel, row, firstCol, row + 1, firstCol + shown - 1);
    FormatText(excel);
    int c = firstCol;
    for (int h = 0; h < headings; ++h) {
        const int k = counts[static_cast<size_t>(h)];
        // A heading with no shown column gets no cell and takes no width.
        if (k == 0)
            continue;
        excel.PutStr(row, c, WithoutQuotes(grid.Headings().Items(h)->Caption()));
        excel.Select(row, c);
        excel.Exec("[FORMAT.FONT(,11,TRUE,FALSE,FALSE,FALSE,0)]");
        excel.Exec("[ALIGNMENT(2,FALSE,3,0)]");
        SelectRange(excel, row, c, row, c + k - 1);
        excel.Exec("[BORDER(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)]");
        // For example, counts of 2 and 3 starting at column 2 put the headings at columns 2 and 4,
        // and the columns without a heading start at column 7.
        c += k;
    }
    if (withoutHeading > 0) {
        SelectRange(excel, row, c, row, c + withoutHeading - 1);
        excel.Exec("[BORDER(5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0)]");
    }
    SelectRange(excel, row + 1, firstCol, row + 1, firstCol + shown - 1);
    excel.Exec("[BORDER(5, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0)]");
    // Grid index g goes to column firstCol + g, the same shift the body rows use.
    for (int g = 0; g < shown; ++g)
        excel.PutStr(row + 1, firstCol + g, OneLineCaption(grid.ColumnFromGridIndex(g)->Caption()));
}

std::string WorkbookTitle(const std::string& kind, int channelId, const std::string& date) {
    return kind + " " + DeviceValueCaption(channelId) + " " + date;
}

void RunSheetExport(TTableForm& form, TDateTime firstDay, const std::string& title,
                    const std::function<int(TExcel&)>& writeTable) {
    // The link lets the window system's events through while it works. A click on
    // an "XL&S" button meanwhile would start another export in the middle of this
    // one, whose sheet would take the rest of this table, and a day chosen meanwhile
    // would refill the grid half way through: the program takes no input until the
    // export ends, as during an evaluation.
    static bool running = false;
    // A second call made while an export runs returns at once, without exporting.
    if (running)
        return;
    running = true;
    // Disabled, the window drops its focus control; the user gets it back with the
    // window he exported from in front.
    struct Ended {
        QPointer<QWidget> window;
        bool wasEnabled;
        TKeptFocus focus;
        // Runs on every way out: the early return on a failed connection, a caught exception, or a
        // normal end.
        ~Ended() {
            running = false;
            // QPointer turns null if the window is destroyed while events run during the export.
            if (window)
                window->setEnabled(wasEnabled);
            focus.Restore();
        }
    } ended{form.window(), form.window()->isEnabled(), TKeptFocus(form.window())};
    // The enabled state is captured before this call, so the destructor restores it rather than
    // simply enabling the window.
    ended.window->setEnabled(false);
    TExcel& excel = *form.Excel;
    try {
        excel.Connect();
        if (!excel.Connected()) {
            MessageDlg(ExcelFailureText, TMsgDlgType::mtError);
            return;
        }
        excel.Exec("[WorkBook.Insert(1)]");
        ExportGridHeadings(*form.Tabulka, excel, FirstColumn, HeadingRow);
        // writeTable returns the first row for the closing lines.
        const int closingRow = writeTable(excel);
        // The day start is the start of firstDay's period, using the form's day start hour.
        ExportClosingRows(excel, closingRow, PeriodStart(firstDay, form.DayStartHour));
        excel.Select(1, 1);
        excel.Activate(title);
    } catch (const EExcelNotSaved& e) {
        MessageDlg(e.what(), TMsgDlgType::mtError);
    } catch (const std::exception&) {
        MessageDlg(ExcelFailureText, TMsgDlgType::mtError);
    }
}

int ExportPeriodTable(TPeriodTableForm& form, TExcel& excel, int periodRows, const std::string& label, int lastCol,
                      int formatRight, int textColumns) {
    const THyperGrid& grid = *form.Tabulka;
    const int n = grid.ColCount();
    // Grid row r becomes spreadsheet row r+4. For a 30-day month without TRF, the total lands at
    // 35, weekends at 37, the maximum at 38, and the closing rows start at 40.
    const int firstSummary = RowOffset + periodRows + form.TotalRowOffset;
    const int lastBeforeMax = RowOffset + periodRows + form.WeekendRowOffset;
    const int maxRow = RowOffset + periodRows + form.MaxRowOffset;
    // n shown grid columns, starting at spreadsheet column 2, end at column n+1.
    const int right = n + 1;
    // With a label, row 4 (the caption row that ExportGridHeadings wrote) is rewritten: the label
    // goes in column 2 and the captions from grid index 1 onward.
    if (!label.empty()) {
        excel.PutStr(4, 2, label);
        for (int g = 1; g < n; ++g)
            excel.PutStr(4, g + 2, OneLineCaption(grid.ColumnFromGridIndex(g)->Caption()));
    }
    // The period's maximum has one decimal as the values above it.
    SelectRange(excel, 5, 3, maxRow, formatRight);
    FormatOneDecimal(excel);
    // Cos phi with two decimals, as the grid shows it.
    if (int cosPhi; GridColumnIndex(grid, TPeriodTableForm::CosPhiColumn, cosPhi)) {
        SelectRange(excel, 5, cosPhi + 2, firstSummary, cosPhi + 2);
        FormatTwoDecimals(excel);
    }
    if (int time; GridColumnIndex(grid, TPeriodTableForm::MaximumTimeColumn, time)) {
        // textColumns consecutive columns, starting at the maximum time column, are formatted as
        // text.
        SelectRange(excel, 5, time + 2, firstSummary, time + 2 + textColumns - 1);
        FormatText(excel);
    }
    // Every summary row down to the maximum, also the one with transformer losses.
    for (int r = 1; r <= periodRows + form.MaxRowOffset; ++r)
        for (int g = 0; g <= lastCol; ++g)
            excel.PutStr(r + RowOffset, g + 2, grid.Cells(g, r));
    SelectRange(excel, 5, 2, lastBeforeMax, right);
    excel.Exec("[ALIGNMENT(3,FALSE,3,0)]");
    excel.Exec("[FORMAT.FONT(,10,FALSE,FALSE,FALSE,FALSE,0)]");
    excel.Exec("[BORDER(1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0)]");
    SelectRange(excel, 5, 2, RowOffset + periodRows, 2);
    excel.Exec("[FORMAT.FONT(,10,TRUE,FALSE,FALSE,FALSE,0)]");
    // The summary block and the maximum row are styled after the body rows, so their commands are
    // applied last to those cells.
    SelectRange(excel, firstSummary, 2, maxRow, right);
    excel.Exec("[BORDER(5, 1, 1, 5, 5, 0, 0, 0, 0, 0, 0)]");
    excel.Exec("[FORMAT.FONT(,10,TRUE,FALSE,FALSE,FALSE,0)]");
    SelectRange(excel, firstSummary, 2, maxRow, 2);
    excel.Exec("[ALIGNMENT(2,FALSE,3,0)]");
    SelectRange(excel, maxRow, 2, maxRow, right);
    excel.Exec("[BORDER(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)]");
    // Leaves one empty row between the table and the closing rows.
    return maxRow + 2;
}

} // namespace zeko
