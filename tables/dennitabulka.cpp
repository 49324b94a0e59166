/*
 * Builds and fills the day window's two grids: Tabulka, with the hours by quarter hour, and
 * Tabulka1 beneath it, with the shift and tariff figures. The constructor lays out the columns,
 * fonts and buttons, and FormCreate then sets the rows, labels and sizes once. SetupTable and
 * FillTable run again for each evaluated day, directly or through ShowResult. FillTable also
 * records the cells of the day's minimum and maximum and, per hour, the quarters that held several
 * records; TabulkaChangeCellAttributes reads these while the grid paints. The navigation buttons
 * load nothing themselves: they post requests carrying Day and Channel.Id.
 */
#include "tables/dennitabulka.h"

#include <QPushButton>

#include <algorithm>

#include "app/evaluation/DayTimeGrid.h"
#include "core/ProgramGlobals.h"
#include "core/QuarterHours.h"
#include "core/TextHelpers.h"
#include "core/ZekoMessages.h"
#include "platform/FormatPatterns.h"
#include "tables/TableTexts.h"

namespace zeko {

namespace {

// Model columns of Tabulka with their widths, in the order the header's constants index them: 0
// hour label, 1 to 4 the quarters, 5 hour total, 6 running total, 7 to 10 the agreed figures and
// differences, 11 cos phi, 12 the counter reading and three untitled columns, sixteen in all to
// match ColumnCount.
const std::vector<TTableColumn> DayColumns = {
    {"Čtvrthodina:\nHodina:", 75},
    {"1.", 55}, {"2.", 55}, {"3.", 55}, {"4.", 55},
    {"Celkem: [kWh]", 58},
    {"Celkem kum.[kWh]", 58},
    {"Sjednáno: [kWh]", 58},
    {"Sjednáno kum.[kWh]", 58},
    {"Rozdíl: [%]", 58},
    {"Rozdíl kum. [%]", 58},
    {"cos. fí", 33},
    {"Stav poč. [kWh]", 68},
    {"", 68}, {"", 68}, {"", 68},
};

// Column 0 holds the row labels, columns 1 to 3 the shifts and 4 to 6 the tariffs, so tariff k
// sits at column k + 3 throughout this window; the tariff captions are replaced by TariffNames in
// FormCreate and FillTable.
const std::vector<TTableColumn> ScheduleColumns = {
    {"", 77},
    {"Směna 1", 77}, {"Směna 2", 77}, {"Směna 3", 77},
    {"Tarif 1", 77}, {"Tarif 2", 77}, {"Tarif 3", 77},
};

constexpr int HeadingLastColumn = 12;
// One title row followed by SumRow, MaxRow and TimeRow.
constexpr int ScheduleRowCount = 4;
// The title rows: Tabulka in the 800 layout, Tabulka1 in the 1024 layout and at last
// in both.
constexpr int TitleHeight = 47;
constexpr int ScheduleWideTitleHeight = 54;
constexpr int ScheduleTitleHeight = 16;
// Room kept under Tabulka1 in the main window's client area.
constexpr int ScheduleRoom = 50;
// Between Tabulka and Tabulka1.
constexpr int BelowGap = 2;

// Backgrounds of the cells holding the day's largest and smallest quarter value;
// TabulkaChangeCellAttributes turns their text white.
constexpr TColor MaximumColor = 0x0000FF;
constexpr TColor MinimumColor = 0xFF0000;

} // namespace

TDenniTabulkaForm::TDenniTabulkaForm(const TRect& mdiClientRect, QWidget* parent)
    : TTableForm("DenniTabulkaForm", "Denní tabulka", mdiClientRect, parent) {
    PrepareTableGrid(*Tabulka, DayColumns);
    SetColumnFonts(*Tabulka, TableFont("Small Fonts", 9, true), TableFont("Small Fonts", 9));
    Tabulka->Columns().Items(HourColumn)->SetColumnFont(TableFont("MS Serif", 9));
    Tabulka->Columns().Items(HourColumn)->SetTitleVAlignment(hgvaBottom);
    // The hour total column is tinted so it stands apart from the four quarter columns before it.
    Tabulka->Columns().Items(HourTotalColumn)->SetColumnColor(clAqua);
    AddMainHeading(*Tabulka, "Denní tabulka", HeadingLastColumn);
    Tabulka->SetRowHeights(0, TitleHeight);

    Tabulka1 = new THyperGrid(this);
    Tabulka1->setObjectName("Tabulka1");
    PrepareTableGrid(*Tabulka1, ScheduleColumns);
    SetColumnFonts(*Tabulka1, TableFont("Small Fonts", 9, true), TableFont("Small Fonts", 9));
    Tabulka1->SetFixedCols(1);
    Tabulka1->Columns().Items(0)->SetTitleHAlignment(taLeftJustify);
    // Tabulka1's attribute hook only centres the row header cells; colour, font and the other
    // attributes stay as passed in.
    Tabulka1->OnChangeCellAttributes = [](THyperGrid* grid, int col, int row, ThgHeading*, ThgCellStates, TColor&,
                                          TFont&, TAlignment&, ThgVAlignment& vAlign, TBevelCut&, TBevelCut&) {
        CentreRowHeader(*grid, col, row, vAlign);
    };

    AddDateButtons(true);
    AddOutputButtons(true);
    // Like the date buttons, each of these forwards Day and Channel.Id to the main window through
    // its click handler.
    Btn_MesTab = AddButton("Btn_MesTab", "Měs.tab.", [this] { Btn_MesTabClick(); });
    Btn_RokTab = AddButton("Btn_RokTab", "Roční tab.", [this] { Btn_RokTabClick(); });
    Btn_Graf = AddButton("Btn_Graf", "Gra&f", [this] { Btn_GrafClick(); });
    AddBevel();
    AddAnalysisButtons(false);

    // FormCreate sizes and places Tabulka1 and calls PlacePanel, so it must run after Tabulka1 and
    // the buttons exist.
    FormCreate();
}

// Clearing the flag here, after FormCreate set it, keeps DayTableOpen true exactly while a day
// window exists.
TDenniTabulkaForm::~TDenniTabulkaForm() { DayTableOpen = false; }

void TDenniTabulkaForm::FormCreate() {
    // Height the base layout keeps free under the main grid for Tabulka1.
    BottomRoom = ScheduleRoom;
    DayTableOpen = true;
    Day = Today();
    // Without Devices, Channel keeps whatever it already held; otherwise it is looked up by id 0.
    if (Devices != nullptr)
        Devices->FindById(0, Channel);
    MeasurementIndex = RegulatorMeasurementId;
    Tabulka->LoadColumnWidths(ColumnWidthsKey("Denni"));
    Tabulka1->LoadColumnWidths(ColumnWidthsKey("Denni1"));

    // When ApplyLayout returns true, Tabulka1 switches to WideLayoutFont for both its title and
    // its cells.
    if (ApplyLayout(*Tabulka, 13, 16, 16, 19)) {
        SetColumnFonts(*Tabulka1, WideLayoutFont(), WideLayoutFont());
        Tabulka1->SetRowHeights(0, ScheduleWideTitleHeight);
    }

    Tabulka->SetRowCount(RowCount);
    // Placeholder labels counted from midnight, from "00 - 01" for row 1 to "23 - 24" for row 24;
    // FillTable relabels them from DayStartHour.
    for (int r = 1; r <= DayRowCount; ++r) {
        Tabulka->SetCells(HourColumn, r, TwoDigits(r - 1) + " - " + TwoDigits(r));
        Tabulka->SetRowHeights(r, HourRowHeight);
    }
    Tabulka->SetCells(HourColumn, TotalRow, "Celkem:");
    Tabulka->SetCells(HourColumn, MinMaxRow, "MIN/MAX");
    SetRowHeights(*Tabulka, TotalRow, MinMaxRow, SummaryRowHeight);

    Tabulka1->SetRowCount(ScheduleRowCount);
    // First placement two pixels below Tabulka; FitToRoom later moves it again after the main grid
    // has been fitted.
    Tabulka1->move(Tabulka1->x(), Tabulka->y() + Tabulka->height() + BelowGap);
    Tabulka1->SetRowHeights(0, ScheduleTitleHeight);
    // Tariff k gets its name in column k + 3, after the three shift columns.
    for (int k = 1; k <= ScheduleCount; ++k)
        Tabulka1->Columns().Items(k + 3)->SetCaption(TariffNames[k]);
    Tabulka1->resize(ScheduleGridWidth(), Tabulka1->height());

    PlacePanel();
    SetupTable();
}

void TDenniTabulkaForm::SetupTable() {
    TakeQuantity();
    // A mean quantity is labelled as averages both over the hour totals and on the sum row of
    // Tabulka1; every other kind is labelled as sums.
    if (Quantity.Kind == AggregatePresentMean) {
        Tabulka->Columns().Items(HourTotalColumn)->SetCaption("Průměr " + EnergyUnitText);
        Tabulka1->SetCells(0, SumRow, "Průměry " + EnergyUnitText);
    } else {
        Tabulka->Columns().Items(HourTotalColumn)->SetCaption("Celkem " + EnergyUnitText + ":");
        Tabulka1->SetCells(0, SumRow, "Součty " + EnergyUnitText + ":");
    }
    Tabulka1->SetCells(0, MaxRow, "Maxima " + PowerUnitText + ":");
    Tabulka1->SetCells(0, TimeRow, "Časy:");
    // Every column from RunningTotalColumn to the last is hidden, with one exception: CosPhiColumn
    // is shown, and only while the channel is the regulator's own measurement.
    for (int i = RunningTotalColumn; i < ColumnCount; ++i)
        Tabulka->Columns().Items(i)->SetVisible(i == CosPhiColumn && OwnMeasurement());

    SetRowHeights(*Tabulka1, SumRow, TimeRow, HourRowHeight);
    // The label column is widened to its three row texts before ScheduleGridWidth reads it.
    FitColumnToTexts(*Tabulka1, 0, true,
                     {Tabulka1->Cells(0, SumRow), Tabulka1->Cells(0, MaxRow), Tabulka1->Cells(0, TimeRow)});
    const int rows = Tabulka1->RowCount();
    // Height is the value rows plus the title row plus one pixel per row; with four rows that is 3
    // × the row 1 height + the title height + 4.
    Tabulka1->resize(ScheduleGridWidth(), Tabulka1->RowHeights(1) * (rows - 1) + Tabulka1->RowHeights(0) + rows);

    // AvailableHeight must be set before FitToRoom, which fits the main grid into it.
    AvailableHeight = AreaHeight();
    FitToRoom();

    Tabulka->Headings().Items(0)->SetCaption("Denní výpis : " + DeviceValueCaption(Channel.Id) + " - " +
                                             LongDayName(Day) + "  " + DateToStr(Day));
    // No cell is marked until FillTable locates the minimum and maximum, so a repaint in between
    // colours nothing.
    MaxCellRow = MaxCellCol = MinCellRow = MinCellCol = -1;
}

void TDenniTabulkaForm::FitToRoom() {
    FitTable();
    // Tabulka1 follows the fitted main grid: it is centred by BelowLeft on the same available
    // width and sits BelowGap under Tabulka.
    Tabulka1->move(BelowLeft(AvailableWidth, Tabulka1->width()), Tabulka->y() + Tabulka->height() + BelowGap);
}

// Size the base layout reserves under the main grid: Tabulka1's width and its height plus the gap.
QSize TDenniTabulkaForm::BelowTable() const { return {Tabulka1->width(), BelowGap + Tabulka1->height()}; }

int TDenniTabulkaForm::ScheduleGridWidth() const {
    // Every value column is assumed as wide as column 1, plus one pixel per column; for example,
    // with all seven columns at 77 the result is 6·77 + 77 + 7 = 546.
    return 6 * Tabulka1->ColWidths(1) + Tabulka1->ColWidths(0) + Tabulka1->ColCount();
}

void TDenniTabulkaForm::FillTable(const TDayResult& result) {
    const int start = NormalDayStartHour(DayStartHour);
    const bool own = OwnMeasurement();
    double running = 0;
    for (int r = 1; r <= DayRowCount; ++r) {
        // Row r shows the hour that starts r − 1 hours after the day's start. With start 6, row 1
        // gives hour 7 and the label "06 - 07", row 18 gives hour 24 and "23 - 00", and row 19
        // gives 25, wrapped to 1, "00 - 01".
        int hour = start + r;
        if (hour > 24)
            hour -= 24;
        SetCellByColumn(HourColumn, r, TwoDigits(hour - 1) + " - " + (hour == 24 ? "00" : TwoDigits(hour)));
        const auto& counts = result.DayQuarterCounts[r - 1];
        // A quarter with no records shows NoDataText instead of its value, even when that value is
        // zero.
        for (int q = 1; q <= QuarterSlotCount; ++q)
            SetCellByColumn(FirstQuarterColumn + q - 1, r,
                            counts[q - 1] > 0 ? TableValueText(result.DayQuarterValues[r - 1][q - 1])
                                              : NoDataText);
        const double hourValue = result.DayHourValues[r - 1];
        // The running total adds the hour values in display order, so it starts at the day's first
        // hour, not at midnight.
        running += hourValue;
        SetCellByColumn(HourTotalColumn, r, TableValueText(hourValue, 1, 10));
        SetCellByColumn(RunningTotalColumn, r, TableValueText(running, 1, 10));
        // Cos phi is written only for the regulator's own measurement, and only for hours whose
        // counts entry at RowCountIndex is positive.
        if (own)
            SetCellByColumn(CosPhiColumn, r,
                            counts[RowCountIndex] > 0 ? CosPhiCellText(result.DayHourCosPhi[r - 1]) : NoDataText);
    }

    // Past the 24 hours, DayHourValues also holds the day's total, minimum and maximum and the
    // seconds at which they fell, addressed by DayHourIndex.
    const auto& hv = result.DayHourValues;
    SetCellByColumn(HourTotalColumn, TotalRow, TableValueText(hv[DayHourIndex::Total], 1, 10));
    if (own)
        SetCellByColumn(CosPhiColumn, TotalRow, CosPhiCellText(result.DayCosPhi));
    // The summary row pairs time and value: minimum time and value in columns 1 and 2, maximum
    // time and value in columns 4 and 5; the print report reads the maximum from columns 4 and 5.
    SetCellByColumn(1, MinMaxRow, SecondsToHHMM(hv[DayHourIndex::MinimumSecond]));
    SetCellByColumn(2, MinMaxRow, TableValueText(hv[DayHourIndex::Minimum], 1, 10));
    SetCellByColumn(4, MinMaxRow, SecondsToHHMM(hv[DayHourIndex::MaximumSecond]));
    SetCellByColumn(5, MinMaxRow, TableValueText(hv[DayHourIndex::Maximum], 1, 10));

    for (int k = 1; k <= ScheduleCount; ++k) {
        // Shift k (column k) and tariff k (column k + 3) are written by the same code; both take
        // their maximum and its minute from entry k − 1 of their own maxima table.
        const struct {
            int column;
            double total;
            int32_t records;
            const TScheduleMaxima& maxima;
        } parts[] = {{k, result.DayShiftTotals[k - 1], result.DayShiftCounts[k - 1], result.DayShiftMaxima},
                     {k + 3, result.DayTariffTotals[k - 1], result.DayTariffCounts[k - 1], result.DayTariffMaxima}};
        for (const auto& part : parts) {
            // A shift or tariff without records has no maximum.
            const bool any = part.records > 0;
            // The sum is written even when there are no records; only the maximum and its time
            // fall back to NoDataText.
            Tabulka1->SetCells(part.column, SumRow, TableValueText(part.total, 1, 10));
            Tabulka1->SetCells(part.column, MaxRow, any ? TableValueText(part.maxima.Values[k - 1], 1, 10) : NoDataText);
            Tabulka1->SetCells(part.column, TimeRow, any ? MinutesToHHMM(part.maxima.Minutes[k - 1]) : NoDataText);
        }
        Tabulka1->Columns().Items(k + 3)->SetCaption(TariffNames[k]);
        // For the own measurement, the title row of Tabulka1 is used as well: shift titles are
        // cleared and each tariff title cell gets that tariff's cos phi text, which the print
        // report copies from row 0.
        if (own) {
            Tabulka1->SetCells(k, 0, "");
            Tabulka1->SetCells(k + 3, 0, TariffCosPhiText(result.DayTariffCosPhiParts, k));
        }
    }

    // Counts only the QuarterSlotCount quarter entries of each hour; a non-zero result makes the
    // hour total red on screen and bold in print.
    for (int r = 0; r < DayRowCount; ++r) {
        const auto& counts = result.DayQuarterCounts[r];
        MultiRecordQuarters[r] =
            static_cast<uint8_t>(std::count_if(counts.begin(), counts.begin() + QuarterSlotCount,
                                               [](int32_t n) { return n > 1; }));
    }
    // The row and column of the day's maximum and minimum come from their time of day, not from
    // searching the values.
    QuarterCellOf(hv[DayHourIndex::MaximumSecond], MaxCellRow, MaxCellCol);
    QuarterCellOf(hv[DayHourIndex::MinimumSecond], MinCellRow, MinCellCol);
    // Both grids are invalidated so the attribute hooks repaint with the new marks.
    Tabulka->InvalidateGrid();
    Tabulka1->InvalidateGrid();
}

void TDenniTabulkaForm::ShowResult(const TDayTableFields& fields, const TDayResult& result) {
    // The fields and Day must be taken before SetupTable, which puts Day and the channel into the
    // heading, and before FillTable, which reads DayStartHour and OwnMeasurement.
    TakeFields(fields);
    Day = fields.Day;
    DayType = fields.DayType;
    SetupTable();
    FillTable(result);
}

void TDenniTabulkaForm::QuarterCellOf(double seconds, int& row, int& col) const {
    // Fractions of a second are dropped: 3725.4 s becomes hour 1, minute 2, second 5, which
    // DayRowOf and QuarterHourSlot turn into a grid row and a quarter column.
    const int t = static_cast<int>(seconds);
    const int hour = t / 3600, minute = t % 3600 / 60, second = t % 60;
    row = DayRowOf(hour, minute, second, DayStartHour);
    col = QuarterHourSlot(minute, second);
}

void TDenniTabulkaForm::TabulkaChangeCellAttributes(int col, int row, ThgCellStates state, TColor& color,
                                                    TFont& font) {
    // Only the hour rows are coloured; the title, total and MIN/MAX rows keep their default
    // attributes.
    if (row < 1 || row > DayRowCount)
        return;
    // If the maximum and minimum fall in the same cell, the maximum colour wins; any other cell
    // gets its text colour reset to black or red.
    if (col == MaxCellCol && row == MaxCellRow) {
        color = MaximumColor;
        font.SetColor(clWhite);
    } else if (col == MinCellCol && row == MinCellRow) {
        color = MinimumColor;
        font.SetColor(clWhite);
    } else if (col == HourTotalColumn && MultiRecordQuarters[row - 1] > 0) {
        font.SetColor(clRed);
    } else {
        font.SetColor(clBlack);
    }
}

void TDenniTabulkaForm::TabulkaChangeCellBorders(int row, ThgBorder& top) {
    // A thick top border on TotalRow separates the 24 hours from the summary rows.
    if (row == TotalRow)
        SetThickLine(top);
}

void TDenniTabulkaForm::Btn_DnesniClick() { PostRequest(WM_SHOW_DAY_TABLE, Today(), Channel.Id); }
void TDenniTabulkaForm::Btn_VyberDataClick() { PostChoiceRequest(WM_SHOW_DAY_TABLE); }
// Previous and next step one calendar day from the date part of Day and keep the same channel.
void TDenniTabulkaForm::Btn_PredchoziClick() { PostRequest(WM_SHOW_DAY_TABLE, DateOf(Day) - 1, Channel.Id); }
void TDenniTabulkaForm::Btn_DalsiClick() { PostRequest(WM_SHOW_DAY_TABLE, DateOf(Day) + 1, Channel.Id); }
void TDenniTabulkaForm::Btn_MesTabClick() { PostRequest(WM_OPEN_MONTH_TABLE, Day, Channel.Id); }
void TDenniTabulkaForm::Btn_RokTabClick() { PostRequest(WM_OPEN_YEAR_TABLE, Day, Channel.Id); }
void TDenniTabulkaForm::Btn_GrafClick() { PostRequest(WM_SHOW_ARCHIVE, Day, Channel.Id); }

} // namespace zeko
