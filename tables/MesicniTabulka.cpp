/*
 * Month table form on the shared period-table base: one grid row per day of the period, then
 * summary rows for the total, working days, weekends, the quarter-hour maximum and, for an own
 * measurement, cos phi. At creation it shows today's month for the regulator measurement, with day
 * labels only. Computed values come in through ShowResult, which copies the period fields,
 * rebuilds the layout with SetupTable and writes the cells with FillTable. The buttons compute
 * nothing themselves: they post window messages carrying a date and the channel id. Weekend and
 * holiday rows are kept as bitsets so that the colouring handler can tint them.
 */
#include "tables/MesicniTabulka.h"

#include <QPushButton>

#include "core/Calendar.h"
#include "core/Holidays.h"
#include "core/ProgramGlobals.h"
#include "core/ZekoMessages.h"
#include "platform/FormatPatterns.h"
#include "platform/FormatSettings.h"
#include "tables/TableTexts.h"

namespace zeko {

namespace {

// A column's position in this list is its grid column number. StateColumn, LastValueColumn and the
// column numbers in MonthGrid all count in it.
const std::vector<TTableColumn> MonthColumns = {
    {"Odběr:\nDen:", 43},
    {"Směna 1\n[kWh]", 53}, {"Směna 2\n[kWh]", 53}, {"Směna 3\n[kWh]", 53},
    {"Tarif 1\n[kWh]", 53}, {"Tarif 2\n[kWh]", 53}, {"Tarif 3\n[kWh]", 53},
    {"Celý den\n[kWh]", 60},
    {"TRF [kWh]", 60},
    {"Celý den kum.", 60},
    {"Sjednáno", 45},
    {"Sjednáno kum.", 45},
    {"Rozdíl [%]", 50},
    {"Rozdíl\nkum.[%]", 50},
    {"cos. fí", 33},
    {"Hodnota\n[kW]", 45},
    {"Čas", 50},
    {"Hodnota [kW]", 50},
    {"Čas", 50},
    {"Stav počitadla [kWh]", 65},
    {"", 64}, {"", 64}, {"", 64},
};

// Position 19 is the counter-state column. SetupTable replaces its caption so that it carries the
// current energy unit.
constexpr int StateColumn = 19;
constexpr int LastValueColumn = 18;  // the columns a day without records crosses out

constexpr TColor WeekendColor = 0x80FFFF;
constexpr TColor HolidayColor = 0x5EAEFF;

// The column numbers point into MonthColumns: 15–16 are the quarter-hour value and time, and 17–18
// the hourly value and time.
const TPeriodGridDesign MonthGrid = {MonthColumns, "Měsíční tabulka", "1/4hod. max.", 15, 16, "Hod. max.", 17, 18, 47};

} // namespace

TMesicniTabulkaForm::TMesicniTabulkaForm(const TRect& mdiClientRect, QWidget* parent)
    : TPeriodTableForm("MesicniTabulkaForm", "Měsíční tabulka", mdiClientRect, parent, MonthGrid) {
    Tabulka->Columns().Items(5)->SetColumnColor(clWhite);
    AddDateButtons(false);
    AddOutputButtons(true);
    Btn_DenTab = AddButton("Btn_DenTab", "Denní tab.", [this] { Btn_DenTabClick(); });
    Btn_RokTab = AddButton("Btn_RokTab", "Roční tab.", [this] { Btn_RokTabClick(); });
    AddBevel();
    AddAnalysisButtons(true);
    FormCreate();
}

// Clears the flag that FormCreate set.
TMesicniTabulkaForm::~TMesicniTabulkaForm() { MonthTableOpen = false; }

void TMesicniTabulkaForm::FormCreate() {
    MonthTableOpen = true;
    FirstDay = Today();
    if (Devices != nullptr)
        Devices->FindById(RegulatorMeasurementId, Channel);
    DayStartHour = Channel.DayStartHour;
    SelectedRow = 1;
    MeasurementIndex = RegulatorMeasurementId;
    PartialMonth = 0;
    // The first display covers the whole month (PartialMonth 0), with as many day rows as today's
    // month has, for example 30 for a day in April.
    PeriodDays = static_cast<uint8_t>(DaysInMonthOf(Today()));
    // Applies row heights and loads the saved column widths for this table kind. It must run
    // before SetupTable lays out the rows.
    LayOut("Mesicni", 15, 17);
    SetupTable();
    const int month = DecodeDate(Today()).Month;
    // Until a result arrives, the labels show only day and month. FillTable later rewrites them
    // with the short day name added.
    for (int d = 1; d <= PeriodDays; ++d)
        Tabulka->SetCells(LabelColumn, d, TwoDigits(d) + ". " + TwoDigits(month) + ".");
}

void TMesicniTabulkaForm::SetupTable() {
    // Cleared first because each new period maps days to rows anew, and stale bits would tint the
    // wrong rows.
    WeekendRows.reset();
    HolidayRows.reset();
    TakeQuantity();
    // The month table has no transformer-loss row, so the summary rows are the total, working
    // days, weekends, the maximum and, optionally, cos phi.
    SetSummaryRows(false);
    LayOutRows(TotalLabel());
    SetCaptions("Celý den");
    Tabulka->Columns().Items(StateColumn)->SetCaption("Stav počitadla " + EnergyUnitText);
    // From the TRF column on, every column except MaximumColumn and MaximumTimeColumn is hidden.
    // The one exception is cos phi, which stays visible for an own measurement.
    for (int i = TrfColumn; i < ColumnCount; ++i)
        if (i != MaximumColumn && i != MaximumTimeColumn)
            Tabulka->Columns().Items(i)->SetVisible(i == CosPhiColumn && OwnMeasurement());
    std::vector<std::string> labels;
    for (const std::string& name : FormatSettings().ShortDayNames)
        labels.push_back("00.00. " + name);
    FitPeriodTable(labels, FirstDay);
}

void TMesicniTabulkaForm::FillTable(const TMonthResult& result, const TPeriodAccumulators& period) {
    Tabulka->Headings().Items(0)->SetCaption("Měsíční výpis - " + DeviceValueCaption(Channel.Id) + "  " +
                                             DateToStr(FirstDay));
    const int p = PeriodDays;
    for (int r = 1; r <= p; ++r) {
        // Row r is r-1 days after FirstDay: row 1 is FirstDay itself, and row 3 is two days later.
        const TDateTime t = DateOf(FirstDay) + r - 1;
        const DateParts date = DecodeDate(t);
        SetCellByColumn(LabelColumn, r, TwoDigits(date.Day) + "." + TwoDigits(date.Month) + ". " + ShortDayName(t));
        if (IsWeekend(t))
            WeekendRows.set(r);
        if (PouzivejSvatky && IsHolidayDate(t))
            HolidayRows.set(r);
        // Any flag other than 1 means no records. Columns 1 to 18 of that row then show
        // NoDataText, and no values are written for the day.
        if (result.DayHasData[r - 1] != 1) {
            for (int c = 1; c <= LastValueColumn; ++c)
                SetCellByColumn(c, r, NoDataText);
            continue;
        }
        for (int k = 1; k <= ScheduleCount; ++k) {
            // Shift k goes to column k (1–3) and tariff k to column k+3 (4–6), matching
            // MonthColumns.
            SetCellByColumn(k, r, TableValueText(result.DayShiftSums[r - 1][k - 1]));
            SetCellByColumn(k + 3, r, TableValueText(result.DayTariffSums[r - 1][k - 1]));
        }
        SetCellByColumn(TotalColumn, r, TableValueText(result.DayTotal[r - 1]));
        SetCellByColumn(CosPhiColumn, r, CosPhiCellText(result.DayCosPhiValue[r - 1]));
        SetCellByColumn(MaximumColumn, r, TableValueText(result.DayMaximum[r - 1]));
        SetCellByColumn(MaximumTimeColumn, r, result.DayMaximumTime[r - 1]);
    }

    const bool own = OwnMeasurement();
    for (int k = 1; k <= ScheduleCount; ++k) {
        // Summary rows follow the p day rows at the offsets set by SetSummaryRows. With 31 days,
        // the total is row 32, working days row 33 and weekends row 34.
        SetCellByColumn(k, p + TotalRowOffset, TableValueText(result.PeriodShiftSums[k - 1]));
        SetCellByColumn(k + 3, p + TotalRowOffset, TableValueText(result.PeriodTariffSums[k - 1]));
        SetCellByColumn(k, p + WorkdayRowOffset, TableValueText(period.ShiftWorkdaySums[k - 1]));
        SetCellByColumn(k + 3, p + WorkdayRowOffset, TableValueText(period.TariffWorkdaySums[k - 1]));
        SetCellByColumn(k, p + WeekendRowOffset, TableValueText(period.ShiftWeekendSums[k - 1]));
        SetCellByColumn(k + 3, p + WeekendRowOffset, TableValueText(period.TariffWeekendSums[k - 1]));
        if (own)
            SetCellByColumn(k + 3, p + CosPhiRowOffset, TariffCosPhiText(result.PeriodTariffCosPhiParts, k));
    }
    SetCellByColumn(TotalColumn, p + TotalRowOffset, TableValueText(result.PeriodTotal));
    SetCellByColumn(TotalColumn, p + WorkdayRowOffset, TableValueText(period.PeriodWorkdayTotal));
    SetCellByColumn(TotalColumn, p + WeekendRowOffset, TableValueText(period.PeriodWeekendTotal));
    // Date, time and value of the maximum are shown only if at least one day of the period has
    // records.
    SetMaximumRow(result.DayHasData, result.PeriodMaximumDate, result.PeriodMaximumTime, result.PeriodMaximum);
    SetCellByColumn(CosPhiColumn, p + TotalRowOffset, PeriodCosPhiText(result.PeriodCosPhi, result.PeriodCosPhiCount));
    Tabulka->InvalidateGrid();
}

void TMesicniTabulkaForm::ShowResult(const TMonthTableFields& fields, const TMonthResult& result,
                                     const TPeriodAccumulators& period) {
    TakeFields(fields);
    // SetupTable reads FirstDay and the period length, so the fields are copied before it runs.
    FirstDay = fields.FirstDay;
    PeriodMonths = fields.PeriodMonths;
    PartialMonth = fields.PartialMonth;
    PeriodDays = fields.PeriodDays;
    SetupTable();
    FillTable(result, period);
}

void TMesicniTabulkaForm::TabulkaChangeCellAttributes(int col, int row, ThgCellStates state, TColor& color,
                                                      TFont& font) {
    TPeriodTableForm::TabulkaChangeCellAttributes(col, row, state, color, font);
    // The heading row and the label column keep the colours the base class chose.
    if (row < 1 || col == LabelColumn)
        return;
    // The weekend tint wins over the holiday tint. The weekend summary row is tinted like the
    // weekend days.
    if (WeekendRows.test(row) || row == PeriodDays + WeekendRowOffset)
        color = WeekendColor;
    else if (HolidayRows.test(row))
        color = HolidayColor;
}

void TMesicniTabulkaForm::Btn_DnesniClick() {
    FirstDay = Today();
    PartialMonth = 0;
    // FirstDay changes at once, but the grid is refilled only through a later ShowResult.
    PostRequest(WM_SHOW_MONTH_TABLE, FirstDay, Channel.Id);
}

void TMesicniTabulkaForm::Btn_VyberDataClick() { PostChoiceRequest(WM_SHOW_MONTH_TABLE); }

// Steps of one month back from FirstDay; the next button steps one month forward.
void TMesicniTabulkaForm::Btn_PredchoziClick() { PostMonthStep(WM_SHOW_MONTH_TABLE, FirstDay, -1, Channel.Id); }

void TMesicniTabulkaForm::Btn_DalsiClick() { PostMonthStep(WM_SHOW_MONTH_TABLE, FirstDay, 1, Channel.Id); }

void TMesicniTabulkaForm::Btn_RokTabClick() { PostRequest(WM_OPEN_YEAR_TABLE, FirstDay, Channel.Id); }

void TMesicniTabulkaForm::Btn_DenTabClick() {
    // The day of the selected row: row 10 asks for FirstDay + 9 days. LayOutRows keeps SelectedRow
    // inside the period.
    PostRequest(WM_OPEN_DAY_TABLE, DateOf(FirstDay) + SelectedRow - 1, Channel.Id);
}

} // namespace zeko
