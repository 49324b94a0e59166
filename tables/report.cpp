/*
 * Builds the printed day report from the day window's grids as they are shown. The constructor
 * creates every band and label of QuickRep1 and hooks up the report events. Before printing,
 * QuickRep1BeforePrint copies the titles, units, summary and shift and tariff texts from the
 * window and uses PlaceColumns to arrange the columns for the channel. QuickRep1NeedData then
 * feeds one detail row per hour, counting RowCounter from 1 to 24. PrintDayReport creates a
 * TReportForm around the window for a single print and shows progress through InfoForm.
 */
#include "tables/report.h"

#include "core/ProgramGlobals.h"
#include "dialogs/info.h"
#include "platform/FormatPatterns.h"
#include "platform/StringRestrictWarning.h"
#include "tables/ReportParts.h"
#include "tables/TableTexts.h"
#include "tables/dennitabulka.h"

namespace zeko {

namespace {

// Detail rows printed: one per hour row of Tabulka.
constexpr int HourRows = 24;
// Left edges of the columns as the form lays them out for any channel other than
// the regulator's own measurement; the print command moves them for that one.
constexpr int QuarterLabelLefts[] = {117, 215, 312, 410};
// The detail texts sit a few points right of the header labels above them.
constexpr int QuarterDetailLefts[] = {121, 218, 316, 414};
constexpr int QuarterLineLefts[] = {187, 284, 381, 478};
constexpr int TotalLabelLeft = 501, TotalDetailLeft = 495;
constexpr int AgreedLeft = 585, DifferenceLeft = 665, CosPhiLeft = 525;
constexpr int AgreedLine = 575, DifferenceLine = 655, CosPhiLine = 590;
// Width of the quarter and agreed value labels; the other labels pass their own widths.
constexpr int ValueWidth = 60;
// The shift and tariff columns of the lower part.
const std::vector<int> ShiftLefts = {100, 185, 270};
const std::vector<int> TariffLefts = {370, 455, 540};
constexpr int ScheduleWidth = 80;

// Label names for one tariff time band: band 2 gives CasT12, CasT22 and CasT32.
const std::vector<std::string> TariffTimeNames(int band) {
    std::vector<std::string> names;
    for (int t = 1; t <= 3; ++t)
        names.push_back("CasT" + std::to_string(t) + std::to_string(band));
    return names;
}

// The quarter columns' lines: C1..C7 + `suffix` ("NShape" in the header, "Shape"
// in the detail), `height` high.
ZEKO_STRING_RESTRICT_WARNING_OFF
void AddColumnLines(TQRBand& band, const std::string& suffix, int height) {
    // Seven vertical lines: one after each quarter column, then those of the agreed, difference
    // and cos phi columns; PlaceColumns later switches some of them off or moves them by these
    // names.
    const int lefts[] = {QuarterLineLefts[0], QuarterLineLefts[1], QuarterLineLefts[2], QuarterLineLefts[3],
                         AgreedLine, DifferenceLine, CosPhiLine};
    for (int i = 0; i < 7; ++i)
        band.AddShape("C" + std::to_string(i + 1) + suffix, qrsVertLine, lefts[i], 0, 1, height);
}
ZEKO_STRING_RESTRICT_WARNING_ON

// A band of the lower part: its row label and the shift and tariff cells.
TQRBand& AddScheduleRow(TQuickRep& report, TQRBand& parent, const std::string& name, const std::string& labelName,
                        const std::string& shiftSuffix, const std::string& tariffSuffix) {
    // Each such band is a child 23 high, chained after `parent`, with a bold label and three shift
    // and three tariff cells whose names join the prefix, the number and the suffix, for example
    // Sm1Sum or T3Max, as QuickRep1BeforePrint fills them.
    TQRBand& band = report.AddChildBand(name, parent, 23);
    band.AddLabel(labelName, 0, 4, 95, "", ReportFont(9, true));
    AddLabelRow(band, Numbered("Sm", 3, shiftSuffix), ShiftLefts, 4, ScheduleWidth, ReportFont(9));
    AddLabelRow(band, Numbered("T", 3, tariffSuffix), TariffLefts, 4, ScheduleWidth, ReportFont(9));
    return band;
}

} // namespace

// Every band must exist before SetStaticCaptions and the event handlers, which find their labels
// by name.
TReportForm::TReportForm(TDenniTabulkaForm& window) : window_(window) {
    CreateBands();
    SetStaticCaptions();
    QuickRep1.BeforePrint = [this](bool& print) { QuickRep1BeforePrint(print); };
    QuickRep1.OnNeedData = [this](bool& more) { QuickRep1NeedData(more); };
    QRCompositeReport1.OnAddReports = [this](TQRCompositeReport& report) { QRCompositeReport1AddReports(report); };
}

ZEKO_STRING_RESTRICT_WARNING_OFF
void TReportForm::CreateBands() {
    TQuickRep& r = QuickRep1;
    // AddPrintStamp gets the names of the two labels that SetStaticCaptions later captions
    // "Vytištěno:" and "Verze softwaru PC:".
    AddPrintStamp(r, "QRLabel16", "QRLabel28");
    TQRBand& title = AddTitleBand(r);
    (void)title;

    // Column header over the hour rows; its labels carry the same names the detail labels use with
    // an "N" added, which PlaceColumns relies on to move each pair together.
    TQRBand& header = r.AddBand("QRBand1", rbColumnHeader, 32);
    header.AddLabel("QRLabel15", 0, 1, 100, "", ReportFont(8, true), taCenter);
    header.AddLabel("QRLabel14", 0, 16, 100, "", ReportFont(8, true), taCenter);
    for (int q = 0; q < 4; ++q)
        header.AddLabel("C" + std::to_string(q + 1) + "NLabel", QuarterLabelLefts[q], 9, ValueWidth,
                        std::to_string(q + 1) + ".", ReportFont(9, true), taCenter);
    header.AddLabel("CelkemNLabel", TotalLabelLeft, 9, 50, "", ReportFont(9, true), taCenter);
    header.AddLabel("SjednanoNLabel", AgreedLeft, 9, ValueWidth, "Sjednáno", ReportFont(9, true), taCenter);
    header.AddLabel("RozdilNLabel", DifferenceLeft, 9, 50, "Rozdíl", ReportFont(9, true), taCenter);
    header.AddLabel("CosfiNLabel", CosPhiLeft, 9, 55, "Cos fí", ReportFont(9, true), taCenter);
    AddColumnLines(header, "NShape", 32);

    // Detail band whose labels QuickRep1NeedData rewrites for each hour: QRL_Detail0 to
    // QRL_Detail5 from grid indices 0 to 5, QRL_Detail6 and QRL_Detail7 from the agreed and
    // difference columns, QRL_Detail8 from cos phi.
    TQRBand& detail = r.AddBand("DetailBand1", rbDetail, 18);
    detail.AddLabel("QRL_Detail0", 0, 2, 100, "", ReportFont(9, true), taCenter);
    for (int q = 0; q < 4; ++q)
        detail.AddLabel("QRL_Detail" + std::to_string(q + 1), QuarterDetailLefts[q], 2, ValueWidth, "", ReportFont(9),
                        taCenter);
    detail.AddLabel("QRL_Detail5", TotalDetailLeft, 2, ValueWidth, "", ReportFont(9), taCenter);
    detail.AddLabel("QRL_Detail6", AgreedLeft, 2, ValueWidth, "", ReportFont(9), taCenter);
    detail.AddLabel("QRL_Detail7", DifferenceLeft, 2, 50, "", ReportFont(9), taCenter);
    detail.AddLabel("QRL_Detail8", CosPhiLeft, 2, 55, "", ReportFont(9), taCenter);
    AddColumnLines(detail, "Shape", 18);

    // Summary band with the day total and the mean cos phi, followed by a chain of child bands
    // that print in the order they are chained here.
    TQRBand& summary = r.AddBand("QRBand3", rbSummary, 25);
    summary.AddLabel("QRLabel2", 0, 5, 100, "", ReportFont(10, true), taCenter);
    summary.AddLabel("Jednotka1", 100, 7, 50, "", ReportFont(8));
    summary.AddLabel("Suma", TotalDetailLeft, 5, ValueWidth, "", ReportFont(10, true), taCenter);
    summary.AddLabel("PrumCosFiLabel", CosPhiLeft, 5, 55, "", ReportFont(10, true), taCenter);
    summary.AddShape("QRShape11", qrsVertLine, QuarterLineLefts[3], 0, 1, 25);

    // The quarter-hour maximum: CasMaxima takes its time and CtvrtMax its value.
    TQRBand& maximum = r.AddChildBand("ChildBand1", summary, 27);
    maximum.AddLabel("QRLabel13", 0, 6, 170, "", ReportFont(9, true));
    maximum.AddLabel("Jednotka2", 170, 7, 40, "", ReportFont(8));
    maximum.AddLabel("CasMaxima", QuarterDetailLefts[3], 6, ValueWidth, "", ReportFont(9, true), taCenter);
    maximum.AddLabel("CtvrtMax", TotalDetailLeft, 6, ValueWidth, "", ReportFont(9, true), taCenter);
    maximum.AddShape("QRShape12", qrsVertLine, QuarterLineLefts[3], 0, 1, 27);

    // Counter readings and transformer figures, switched off in the form.
    TQRBand& counters = r.AddChildBand("ChildBand2", maximum, 20);
    const char* counterLabels[] = {"PocitadloLabel", "ZacatekLabel", "ZnakLabel", "KonecLabel", "JednotkaPocLabel"};
    const int counterLefts[] = {0, 130, 215, 240, 325};
    for (int i = 0; i < 5; ++i)
        counters.AddLabel(counterLabels[i], counterLefts[i], 3, 80, "", ReportFont(8)).Enabled = false;

    // Schedule names band, then sums, the TRF sums (switched off before printing), maxima, times,
    // tariff cos phi and three bands of shift and tariff times.
    TQRBand& names = r.AddChildBand("ChildBand3", counters, 22);
    AddLabelRow(names, Numbered("Smena", 3, "Label"), ShiftLefts, 4, ScheduleWidth, ReportFont(9, true));
    AddLabelRow(names, Numbered("Tarif", 3, "Label"), TariffLefts, 4, ScheduleWidth, ReportFont(9, true));
    TQRBand& sums = AddScheduleRow(r, names, "ChildBand4", "QRLabel20", "Sum", "Sum");
    TQRBand& trf = r.AddChildBand("ChildBand5", sums, 23);
    trf.AddLabel("QRLabel25", 0, 4, 95, "Součty TRF:", ReportFont(9, true));
    TQRBand& maxima = AddScheduleRow(r, trf, "ChildBand6", "QRLabel21", "Max", "Max");
    TQRBand& times = AddScheduleRow(r, maxima, "ChildBand8", "QRLabel22", "Cas", "Cas");
    TQRBand& cosPhi = r.AddChildBand("ChildBand9", times, 23);
    cosPhi.AddLabel("QRLabel23", 0, 4, 95, "Cos fí:", ReportFont(9, true));
    AddLabelRow(cosPhi, Numbered("Qrl_T", 3, "CosFi"), TariffLefts, 4, ScheduleWidth, ReportFont(9));

    TQRBand& band1 = r.AddChildBand("ChildBand10", cosPhi, 14);
    AddLabelRow(band1, Numbered("CasS", 3), ShiftLefts, 1, ScheduleWidth, ReportFont(8));
    AddLabelRow(band1, TariffTimeNames(1), TariffLefts, 1, ScheduleWidth, ReportFont(8));
    TQRBand& band2 = r.AddChildBand("ChildBand7", band1, 14);
    AddLabelRow(band2, TariffTimeNames(2), TariffLefts, 1, ScheduleWidth, ReportFont(8));
    TQRBand& band3 = r.AddChildBand("ChildBand11", band2, 14);
    AddLabelRow(band3, TariffTimeNames(3), TariffLefts, 1, ScheduleWidth, ReportFont(8));

    // Page footer and the external band beneath it start disabled, and QuickRep1BeforePrint
    // switches the external band off again.
    TQRBand& footer = r.AddBand("PageFooterBand1", rbPageFooter, 22);
    footer.AddLabel("QRLabel26", 0, 4, 80, "", ReportFont(8));
    footer.AddLabel("LZacDne", 80, 4, 60, "", ReportFont(8));
    footer.Enabled = false;
    TQRBand& external = r.AddChildBand("ExternalBand1", footer, 18);
    external.AddLabel("QRLabel27", 0, 2, 150, "Cesta k ext. záznamům:", ReportFont(8));
    external.AddLabel("ExtCesta", 150, 2, 400, "", ReportFont(8));
    external.Enabled = false;

    // QuickRep2 gets only a title band; it is printed only when IncludeSecondReport is set.
    TQRBand& readings = QuickRep2.AddBand("TitleBand2", rbTitle, 30);
    readings.AddLabel("QRLabel30", 0, 4, QuickRep2.BandWidth(), "Stavy počitadel", ReportFont(12, true), taCenter);
}
ZEKO_STRING_RESTRICT_WARNING_ON

void TReportForm::SetStaticCaptions() {
    SetCaptions(QuickRep1, {{"QRLabel15", "Čtvrthodina:"},
                            {"QRLabel14", "Hodina"},
                            {"CelkemNLabel", "Celkem"},
                            {"QRLabel2", "Celkem:"},
                            {"QRLabel13", "Čtvrthodinové maximum:"},
                            {"QRLabel20", "Součty:"},
                            {"QRLabel21", "Maxima:"},
                            {"QRLabel22", "Časy:"},
                            {"QRLabel16", "Vytištěno:"},
                            {"QRLabel26", "Den začíná:"},
                            {"QRLabel28", "Verze softwaru PC:"}});
    // Shift and tariff names come from the global name lists, not from the captions of Tabulka1.
    SetScheduleNames(QuickRep1, ShiftNames, TariffNames);
}

void TReportForm::QuickRep1BeforePrint(bool&) {
    TQuickRep& r = QuickRep1;
    TDenniTabulkaForm& w = window_;
    // Resetting RowCounter here makes each print run start again at the first hour.
    RowCounter = 1;
    SetTitleTexts(r, "Denní výpis - " + LongDayName(w.Day) + "  " + DateToStr(w.Day), w.Channel.Id);
    SwitchOff(r, {"ExternalBand1"});
    SetCaption(r, "Jednotka1", w.EnergyUnitText);
    SetCaption(r, "Jednotka2", w.PowerUnitText);
    SetCaption(r, "JednotkaPocLabel", w.EnergyUnitText);

    // Same test as the window's own-measurement case: only the regulator's measurement prints cos
    // phi figures.
    const bool own = w.Channel.Id == RegulatorMeasurementId;
    const THyperGrid& s = *w.Tabulka1;
    // Shift k is read from column k and tariff k from column k + 3 of Tabulka1, and the tariff cos
    // phi from row 0, where FillTable writes it.
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        SetCaption(r, "Sm" + n + "Sum", s.Cells(k, w.SumRow));
        SetCaption(r, "T" + n + "Sum", s.Cells(k + 3, w.SumRow));
        SetCaption(r, "Sm" + n + "Max", s.Cells(k, w.MaxRow));
        SetCaption(r, "T" + n + "Max", s.Cells(k + 3, w.MaxRow));
        SetCaption(r, "Sm" + n + "Cas", s.Cells(k, w.TimeRow));
        SetCaption(r, "T" + n + "Cas", s.Cells(k + 3, w.TimeRow));
        if (own)
            SetCaption(r, "Qrl_T" + n + "CosFi", s.Cells(k + 3, 0));
    }
    // Summary texts are taken by model column, so they are read the same whether or not the
    // columns are visible.
    SetCaption(r, "Suma", w.GetCellByColumn(TDenniTabulkaForm::HourTotalColumn, TDenniTabulkaForm::TotalRow));
    SetCaption(r, "CtvrtMax", w.GetCellByColumn(TDenniTabulkaForm::HourTotalColumn, TDenniTabulkaForm::MinMaxRow));
    SetCaption(r, "CasMaxima", w.GetCellByColumn(4, TDenniTabulkaForm::MinMaxRow));
    SetCaption(r, "PrumCosFiLabel", w.GetCellByColumn(TDenniTabulkaForm::CosPhiColumn, TDenniTabulkaForm::TotalRow));
    SetShiftTimes(r, w.Shifts);
    SetTariffTimes(r, "CasT", w.DayType, w.Tariffs);
    // Counter labels and the TRF sums band are switched off on every print.
    SwitchOff(r, {"PocitadloLabel", "ZacatekLabel", "ZnakLabel", "KonecLabel", "JednotkaPocLabel", "ChildBand5"});
    PlaceColumns(own);
}

ZEKO_STRING_RESTRICT_WARNING_OFF
void TReportForm::PlaceColumns(bool own) {
    TQuickRep& r = QuickRep1;
    // For the own measurement, the agreed and difference columns are removed and the four quarter
    // columns with the hour total move left to close the gap, keeping the cos phi column.
    if (own) {
        SwitchOff(r, {"C5NShape", "C5Shape", "C6NShape", "C6Shape", "SjednanoNLabel", "RozdilNLabel", "QRL_Detail6",
                      "QRL_Detail7"});
        // Quarter positions for this case step by 86: lines at 176 to 434, header labels 64 left
        // of each line and detail texts 59 left of it.
        const int lines[] = {176, 262, 348, 434};
        const int labels[] = {112, 198, 284, 370};
        const int details[] = {117, 203, 289, 375};
        for (int q = 0; q < 4; ++q) {
            const std::string c = "C" + std::to_string(q + 1);
            MoveTo(r, c + "NShape", lines[q]);
            MoveTo(r, c + "Shape", lines[q]);
            MoveTo(r, c + "NLabel", labels[q]);
            MoveTo(r, "QRL_Detail" + std::to_string(q + 1), details[q]);
        }
        MoveTo(r, "CelkemNLabel", 456);
        MoveTo(r, "QRL_Detail5", 450);
        MoveTo(r, "QRShape11", 434);
        MoveTo(r, "QRShape12", 434);
        MoveTo(r, "Suma", 450);
        MoveTo(r, "CtvrtMax", 450);
        MoveTo(r, "CasMaxima", 361);
        return;
    }
    // For other channels, every cos phi element is removed, including the tariff cos phi band;
    // ChildBand8, the times band, gains a bottom frame in its place, and the columns take the
    // default positions of the constants above.
    SwitchOff(r, {"QRL_Detail8", "CosfiNLabel", "PrumCosFiLabel", "ChildBand9", "C7NShape", "C7Shape"});
    r.FindBand("ChildBand8")->FrameBottom = true;
    for (int q = 0; q < 4; ++q) {
        const std::string c = "C" + std::to_string(q + 1);
        MoveTo(r, c + "NLabel", QuarterLabelLefts[q]);
        MoveTo(r, "QRL_Detail" + std::to_string(q + 1), QuarterDetailLefts[q]);
        MoveTo(r, c + "NShape", QuarterLineLefts[q]);
        MoveTo(r, c + "Shape", QuarterLineLefts[q]);
    }
    MoveTo(r, "CelkemNLabel", TotalLabelLeft);
    MoveTo(r, "QRL_Detail5", TotalDetailLeft);
}
ZEKO_STRING_RESTRICT_WARNING_ON

void TReportForm::QuickRep1NeedData(bool& moreData) {
    // Reporting moreData false ends the detail rows after hour 24.
    moreData = RowCounter <= HourRows;
    if (!moreData)
        return;
    TQuickRep& r = QuickRep1;
    TDenniTabulkaForm& w = window_;
    for (int g = 0; g <= 5; ++g)
        SetCaption(r, "QRL_Detail" + std::to_string(g), w.Tabulka->Cells(g, RowCounter));
    SetCaption(r, "QRL_Detail6", w.GetCellByColumn(7, RowCounter));
    SetCaption(r, "QRL_Detail7", w.GetCellByColumn(9, RowCounter));
    SetCaption(r, "QRL_Detail8", w.GetCellByColumn(TDenniTabulkaForm::CosPhiColumn, RowCounter));
    // The hour total is bold when that hour had a quarter with more than one record, matching the
    // red text on screen.
    LabelOf(r, "QRL_Detail5").Font.Bold = w.MultiRecordQuarters[static_cast<size_t>(RowCounter - 1)] > 0;
    ++RowCounter;
}

void TReportForm::QRCompositeReport1AddReports(TQRCompositeReport& report) {
    report.Add(QuickRep1);
    // QuickRep2 is added only when IncludeSecondReport is set.
    if (IncludeSecondReport)
        report.Add(QuickRep2);
}

void PrintDayReport(TDenniTabulkaForm& window) {
    if (InfoForm) {
        InfoForm->Start("Připravuje se tisková sestava...");
    }
    TReportForm report(window);
    // Only QuickRep1 is printed from the day window.
    report.IncludeSecondReport = false;
    // The callback closes the progress window when the prepared report is done; the check after
    // the call closes it too if it is still visible.
    PrintPreparedReport(report.QRCompositeReport1, [] {
        if (InfoForm)
            InfoForm->Finish();
    });
    if (InfoForm && InfoForm->isVisible())
        InfoForm->Finish();
}

} // namespace zeko
