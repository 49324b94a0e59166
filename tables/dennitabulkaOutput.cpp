// The day window's printing and its text and spreadsheet exports: every figure is
// taken from the two grids as they show it.
#include "tables/dennitabulka.h"

#include "core/Schedules.h"
#include "platform/StringRestrictWarning.h"
#include "tables/Excels.h"
#include "platform/FormatPatterns.h"
#include "tables/SheetExport.h"
#include "tables/TextExport.h"
#include "tables/report.h"

namespace zeko {

namespace {

// Grid columns a line of the text export holds.
constexpr int TextColumns = 10;
// One row per hour of the day; the hour rows on the sheet start at FirstHourRow.
constexpr int HourRows = 24;
// Spreadsheet rows of the hours, the summary and the shift and tariff grid.
constexpr int FirstHourRow = 5;
constexpr int LastHourRow = FirstHourRow + HourRows - 1;
// Directly under the last hour row (5 + 24 = 29), followed by the MIN/MAX row.
constexpr int TotalSheetRow = 29;
constexpr int MinMaxSheetRow = 30;
constexpr int ScheduleCaptionRow = 33;
// ClosingRow is what the export callback returns to RunSheetExport.
constexpr int ClosingRow = 41;

} // namespace

// Printing goes through PrintDayReport in report.cpp, which reads both grids of this window.
void TDenniTabulkaForm::Btn_TiskClick() { PrintDayReport(*this); }

ZEKO_STRING_RESTRICT_WARNING_OFF
void TDenniTabulkaForm::Btn_ExportTXTClick() {
    SaveDialog1 = TextExportDialog(false);
    RunTextExport(*this, Day, [this](TReportExport& file) {
        // Writes Tabulka up to and including MinMaxRow with the first caption given here,
        // TextColumns − 1 and the column captions passed through unchanged.
        WriteGridLines(file, *Tabulka, "Čtvrthodina/Hodina", TextColumns - 1, MinMaxRow,
                       [](int, const std::string& caption) { return caption; });
        file.WriteLine("");
        file.WriteLine("");
        // The captions stand over their columns: the label column is the first field.
        std::string captions;
        // Each caption is preceded by a tab, so the shift and tariff names start in the second
        // field, above the value columns of the following rows.
        for (int k = 1; k <= 2 * ScheduleCount; ++k)
            captions += "\t" + Tabulka1->Columns().Items(k)->Caption();
        file.WriteLine(captions);
        for (int r = SumRow; r <= TimeRow; ++r)
            file.WriteLine(RowLine(*Tabulka1, r, 2 * ScheduleCount));
        // The interval line holds the three shift intervals and then band 1 of each tariff, chosen
        // by DayType.
        std::string bands;
        for (int k = 1; k <= ScheduleCount; ++k)
            bands += "\t" + ShiftIntervalText(k, Shifts);
        for (int k = 1; k <= ScheduleCount; ++k)
            bands += "\t" + TariffIntervalText(k, 1, DayType, Tariffs);
        file.WriteLine(bands);
        // Bands 2 and 3 exist only for tariffs: the three leading tabs plus the tab before each
        // entry leave the label and the three shift fields empty, so the texts fall under the
        // tariff columns.
        for (int band = 2; band <= 3; ++band) {
            std::string line = "\t\t\t";
            for (int k = 1; k <= ScheduleCount; ++k)
                line += "\t" + TariffIntervalText(k, band, DayType, Tariffs);
            file.WriteLine(line);
        }
        file.WriteLine("");
    });
}
ZEKO_STRING_RESTRICT_WARNING_ON

void TDenniTabulkaForm::Btn_ExportXLSClick() {
    // The workbook title carries the window name, the channel id and the day as yyyy-mm-dd.
    RunSheetExport(*this, Day, WorkbookTitle("Denní tabulka", Channel.Id, FormatDateTime("yyyy-mm-dd", Day)),
                   [this](TExcel& excel) {
        const THyperGrid& t = *Tabulka;
        const int n = t.ColCount();
        excel.PutStr(4, 2, "Čtvrthodina/Hodina");
        // Grid index g goes to sheet column g + 2, with the hour label in column 2; the same
        // offset is used for the hour rows and the summary rows below.
        for (int g = 1; g < n; ++g)
            excel.PutStr(4, g + 2, OneLineCaption(t.ColumnFromGridIndex(g)->Caption()));
        SelectRange(excel, 4, 2, 4, n + 1);
        excel.Exec("[FORMAT.FONT(,10,TRUE,FALSE,FALSE,FALSE,0)]");
        excel.Exec("[ALIGNMENT(3,FALSE,3,0)]");
        excel.Exec("[BORDER(5, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0)]");
        excel.Select(4, 2);
        excel.Exec("[ALIGNMENT(2,FALSE,3,0)]");
        // Each range is formatted before its values are put in: first one decimal for every hour
        // value, then two decimals over the cos phi column and text format over the label column.
        SelectRange(excel, FirstHourRow, 3, LastHourRow, n + 1);
        FormatOneDecimal(excel);
        // cosPhi is the grid index of CosPhiColumn; when it cannot be found, withCosPhi is false
        // and every cos phi step is skipped.
        int cosPhi = -1;
        const bool withCosPhi = GridColumnIndex(t, CosPhiColumn, cosPhi);
        if (withCosPhi) {
            SelectRange(excel, FirstHourRow, cosPhi + 2, LastHourRow, cosPhi + 2);
            FormatTwoDecimals(excel);
        }
        SelectRange(excel, FirstHourRow, 2, LastHourRow, 2);
        FormatText(excel);
        // Hour r of the grid goes to sheet row r + 4, that is rows 5 to 28.
        for (int r = 1; r <= HourRows; ++r) {
            for (int g = 1; g < n; ++g)
                excel.PutStr(r + 4, g + 2, t.Cells(g, r));
            // Spaces round the label keep it a text.
            excel.PutStr(r + 4, 2, " " + t.Cells(HourColumn, r) + " ");
        }
        SelectRange(excel, FirstHourRow, 2, LastHourRow, n + 1);
        excel.Exec("[ALIGNMENT(3,FALSE,3,0)]");
        excel.Exec("[FORMAT.FONT(,10,FALSE,FALSE,FALSE,FALSE,0)]");
        excel.Exec("[BORDER(5, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0)]");
        // The summary rows get their own borders, bold font and number formats, separate from the
        // hour rows.
        SelectRange(excel, TotalSheetRow, 6, MinMaxSheetRow, n + 1);
        excel.Exec("[ALIGNMENT(3,FALSE,3,0)]");
        SelectRange(excel, TotalSheetRow, 2, MinMaxSheetRow, n + 1);
        excel.Exec("[BORDER(5, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0)]");
        excel.Exec("[FORMAT.FONT(,10,TRUE,FALSE,FALSE,FALSE,0)]");
        // The day's total and maximum have one decimal as the hours above them.
        SelectRange(excel, TotalSheetRow, 3, MinMaxSheetRow, n + 1);
        FormatOneDecimal(excel);
        if (withCosPhi) {
            SelectRange(excel, TotalSheetRow, cosPhi + 2, TotalSheetRow, cosPhi + 2);
            FormatTwoDecimals(excel);
        }
        excel.PutStr(TotalSheetRow, 2, t.Cells(HourColumn, TotalRow));
        // Column 7 is grid column HourTotalColumn (5) + 2; on the MIN/MAX row below, columns 6 and
        // 7 take the time and value of the maximum from grid columns 4 and 5.
        excel.PutStr(TotalSheetRow, 7, t.Cells(HourTotalColumn, TotalRow));
        if (withCosPhi)
            excel.PutStr(TotalSheetRow, cosPhi + 2, t.Cells(cosPhi, TotalRow));
        excel.PutStr(MinMaxSheetRow, 2, t.Cells(HourColumn, MinMaxRow));
        excel.PutStr(MinMaxSheetRow, 6, t.Cells(4, MinMaxRow));
        excel.PutStr(MinMaxSheetRow, 7, t.Cells(5, MinMaxRow));

        // The shift and tariff block starts at row 33: captions on that row, then the sum, maximum
        // and time rows at 33 + SumRow to 33 + TimeRow.
        const int sc = ScheduleCaptionRow;
        SelectRange(excel, sc, 2, sc + 3, 2);
        excel.Exec("[BORDER(5, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0)]");
        excel.Exec("[FORMAT.FONT(,10,TRUE,FALSE,FALSE,FALSE,0)]");
        excel.Exec("[ALIGNMENT(2,FALSE,3,0)]");
        SelectRange(excel, sc, 2, sc, 8);
        excel.Exec("[BORDER(5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0)]");
        SelectRange(excel, sc + 1, 3, sc + 3, 8);
        excel.Exec("[BORDER(5, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0)]");
        // One decimal is applied only to the sum and maximum rows; the time row keeps its text.
        SelectRange(excel, sc + 1, 3, sc + 2, 9);
        FormatOneDecimal(excel);
        SelectRange(excel, sc, 3, sc + 6, 9);
        excel.Exec("[ALIGNMENT(3,FALSE,3,0)]");
        for (int k = 1; k <= 2 * ScheduleCount; ++k)
            excel.PutStr(sc, k + 2, Tabulka1->Columns().Items(k)->Caption());
        // Rows 30 to 33 are set bold and then row 31 back to plain, so the MIN/MAX row and the
        // schedule captions stay bold.
        SelectRange(excel, MinMaxSheetRow, 2, sc, 8);
        excel.Exec("[FORMAT.FONT(,10,TRUE,FALSE,FALSE,FALSE,0)]");
        SelectRange(excel, MinMaxSheetRow + 1, 2, MinMaxSheetRow + 1, 8);
        excel.Exec("[FORMAT.FONT(,10,FALSE,FALSE,FALSE,FALSE,0)]");
        // Column c of Tabulka1 goes to sheet column c + 2, so the row labels from column 0 land in
        // column 2.
        for (int r = SumRow; r <= TimeRow; ++r)
            for (int c = 0; c <= 2 * ScheduleCount; ++c)
                excel.PutStr(sc + r, c + 2, Tabulka1->Cells(c, r));
        return ClosingRow;
    });
}

} // namespace zeko
