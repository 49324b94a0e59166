/*
 * Behaviour shared by the month and year tables. It builds the grid with one fixed label column, a
 * main heading, and headings over the quarter-hour and hourly maximum column ranges. It lays out
 * period rows, followed by summary rows whose positions are stored as offsets from the last period
 * row. A derived form calls LayOut once. On each setup it calls SetSummaryRows before LayOutRows,
 * which uses the offsets, then SetCaptions, and last FitPeriodTable, which measures the labels
 * LayOutRows wrote. A click on a period label selects that row for highlighting, and a thick line
 * is drawn above the total row.
 */
#include "tables/PeriodTableForm.h"

#include <algorithm>

#include "platform/FormatPatterns.h"
#include "platform/StringRestrictWarning.h"
#include "tables/TableTexts.h"

namespace zeko {

namespace {

constexpr TColor SelectedLabelColor = 0x00FF00;
constexpr int NarrowRowHeight = 13;
constexpr int NarrowSummaryHeight = 15;

} // namespace

TPeriodTableForm::TPeriodTableForm(const char* objectName, const char* caption, const TRect& mdiClientRect,
                                   QWidget* parent, const TPeriodGridDesign& design)
    : TTableForm(objectName, caption, mdiClientRect, parent) {
    PrepareTableGrid(*Tabulka, design.Columns);
    Tabulka->SetFixedCols(1);
    SetColumnFonts(*Tabulka, TableFont("Small Fonts", 9, true), TableFont("Small Fonts", 9));
    Tabulka->Columns().Items(TotalColumn)->SetColumnColor(clAqua);
    AddMainHeading(*Tabulka, design.Heading, CosPhiColumn)->SetTitleVAlignment(hgvaBottom);
    AddTableHeading(*Tabulka, design.QuarterMaxHeading, design.QuarterMaxFirst, design.QuarterMaxLast,
                    TableFont("Arial", 11, true));
    AddTableHeading(*Tabulka, design.HourMaxHeading, design.HourMaxFirst, design.HourMaxLast,
                    TableFont("Arial", 11, true));
    Tabulka->SetRowHeights(0, design.TitleHeight);
}

void TPeriodTableForm::LayOut(const char* widthsKey, int wideHour, int wideSummary) {
    ApplyLayout(*Tabulka, NarrowRowHeight, NarrowSummaryHeight, wideHour, wideSummary);
    Tabulka->LoadColumnWidths(ColumnWidthsKey(widthsKey));
    AvailableHeight = AreaHeight();
    PlacePanel();
}

void TPeriodTableForm::SetSummaryRows(bool withTrf) {
    // Without TRF, the offsets are total 1, working days 2, weekends 3 and maximum 4. With TRF
    // they are total 1, TRF 2, working days 3, weekends 4 and maximum 5. An own measurement adds
    // cos phi as row 5 or 6.
    TotalRowOffset = 1;
    TrfRowOffset = withTrf ? 2 : 0;
    WorkdayRowOffset = withTrf ? 3 : 2;
    WeekendRowOffset = WorkdayRowOffset + 1;
    MaxRowOffset = WeekendRowOffset + 1;
    // SummaryRowCount equals the last offset, so it is also the number of summary rows.
    SummaryRowCount = MaxRowOffset;
    if (OwnMeasurement())
        CosPhiRowOffset = ++SummaryRowCount;
}

void TPeriodTableForm::LayOutRows(const std::string& total) {
    const int p = PeriodRows();
    // A shorter period keeps a row selected: the day table must not open a day
    // beyond the period.
    SelectedRow = std::clamp(SelectedRow, 1, std::max(1, p));
    // One heading row, p period rows, then the summary rows. For example, 12 months with TRF and
    // no cos phi give 12 + 1 + 5 = 18 rows.
    Tabulka->SetRowCount(p + 1 + SummaryRowCount);
    SetRowHeights(*Tabulka, 1, p, HourRowHeight);
    SetRowHeights(*Tabulka, p + 1, p + SummaryRowCount, SummaryRowHeight);
    Tabulka->SetCells(LabelColumn, p + TotalRowOffset, total);
    if (TrfRowOffset > 0)
        Tabulka->SetCells(LabelColumn, p + TrfRowOffset, "Celk. TRF:");
    Tabulka->SetCells(LabelColumn, p + WorkdayRowOffset, "Po÷Pá");
    Tabulka->SetCells(LabelColumn, p + WeekendRowOffset, "So+Ne");
    Tabulka->SetCells(LabelColumn, p + MaxRowOffset, "1/4h.max:");
    if (OwnMeasurement())
        Tabulka->SetCells(LabelColumn, p + CosPhiRowOffset, "cos. fí:");
    ClearValueCells(*Tabulka);
}

ZEKO_STRING_RESTRICT_WARNING_OFF
void TPeriodTableForm::SetCaptions(const std::string& totalCaption) {
    ThgColumns& columns = Tabulka->Columns();
    // Short captions replace the two-line ones from the column list: S1–S3 over shift columns 1–3,
    // and T1–T3 over tariff columns 4–6.
    for (int k = 1; k <= 3; ++k) {
        columns.Items(k)->SetCaption("S" + std::to_string(k));
        columns.Items(k + 3)->SetCaption("T" + std::to_string(k));
    }
    columns.Items(TotalColumn)->SetCaption(totalCaption + " " + EnergyUnitText);
    columns.Items(TrfColumn)->SetCaption("TRF " + EnergyUnitText);
    columns.Items(MaximumColumn)->SetCaption("Hodnota " + PowerUnitText);
}
ZEKO_STRING_RESTRICT_WARNING_ON

void TPeriodTableForm::FitPeriodTable(std::vector<std::string> periodLabels, TDateTime someDate) {
    // The vector is a copy, so adding the summary labels leaves the caller's list alone. The label
    // column is then wide enough for the summary labels as well as the period labels.
    for (int r = PeriodRows() + 1; r < Tabulka->RowCount(); ++r)
        periodLabels.push_back(Tabulka->Cells(LabelColumn, r));
    FitColumnToTexts(*Tabulka, LabelColumn, true, periodLabels);
    // The maximum row shows the date of the maximum in column 5.
    FitColumnToTexts(*Tabulka, 5, false, {DateToStr(someDate)});
    FitToRoom();
}

std::string TPeriodTableForm::TotalLabel() const {
    // For an averaged quantity, the total row holds a mean, so it is labelled as one.
    return Quantity.Kind == AggregatePresentMean ? "Průměr:" : "Celkem:";
}

void TPeriodTableForm::SetMaximumRow(std::span<const uint8_t> rowHasData, TDateTime date, const std::string& time,
                                     double value) {
    const int row = PeriodRows() + MaxRowOffset;
    // Only the first PeriodRows() flags are read, so rowHasData must hold at least that many. If
    // none of them equals 1, the row shows NoDataText.
    const bool anyRecords = std::any_of(rowHasData.begin(), rowHasData.begin() + PeriodRows(),
                                        [](uint8_t has) { return has == 1; });
    SetCellByColumn(5, row, anyRecords ? DateToStr(date) : NoDataText);
    SetCellByColumn(6, row, anyRecords ? time : NoDataText);
    SetCellByColumn(TotalColumn, row, anyRecords ? TableValueText(value, 1, 10) : NoDataText);
}

void TPeriodTableForm::TabulkaFixedCellClick(int col, int row) {
    // Only period labels can be selected. Clicks on the heading row, summary labels or other
    // columns leave SelectedRow unchanged.
    if (col != LabelColumn || row < 1 || row > PeriodRows())
        return;
    SelectedRow = row;
    Tabulka->InvalidateGrid();
}

void TPeriodTableForm::TabulkaChangeCellAttributes(int col, int row, ThgCellStates, TColor& color, TFont&) {
    // Every label cell below the heading gets a colour: the selected row gets SelectedLabelColor,
    // and all other rows the button face colour.
    if (col == LabelColumn && row >= 1)
        color = row == SelectedRow ? SelectedLabelColor : clBtnFace;
}

void TPeriodTableForm::TabulkaChangeCellBorders(int row, ThgBorder& top) {
    // The thick top border separates the last period row from the first summary row.
    if (row == PeriodRows() + TotalRowOffset)
        SetThickLine(top);
}

} // namespace zeko
