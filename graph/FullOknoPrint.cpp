// The day graph on a landscape printer page, or on a 2200 × 1650 picture saved as
// a JPEG file.
#include "graph/FullOkno.h"

#include "graph/ValueRows.h"

#include "platform/FormatSettings.h"
#include "platform/Jpeg.h"
#include "platform/Notifier.h"
#include "platform/TextFiles.h"
#include "platform/qt/QtJpeg.h"
#include "platform/report/ReportPrinting.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace zeko::graph {

namespace {

// Converts a page coordinate or value to int. Anything that is not finite becomes 0, and the rest
// is clamped to ±2e9 before truncation so the cast stays in range; 3.7 gives 3 and -3.7 gives -3.
int TruncToInt(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -2e9, 2e9)));
}

// The values of the printed series that a page has to show.
void ValueRange(const TFullOkno& graph, const TPrintedSeries& printed, double& largest, double& smallest) {
    // The range starts at the graph's YMax on top and at zero below. In the loop a lower set can
    // only raise the largest value and an upper set can only lower the smallest one. The top of an
    // upper printout therefore comes from YMax alone.
    largest = graph.YMax;
    smallest = 0;
    for (int n : printed.Numbers) {
        const TSet& set = printed.Lower ? graph.LowerSeries[n] : graph.Series[n];
        for (const TGraphPoint& p : set.Points()) {
            if (!std::isfinite(p.Value))
                continue;
            if (printed.Lower)
                largest = std::max(largest, p.Value);
            else
                smallest = std::min(smallest, p.Value);
        }
    }
}

} // namespace

QPrinter& TFullOkno::Printer() {
    // The printer is made once, at high resolution, and kept, so a setup chosen through
    // PrinterSetup still holds for later prints.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool TFullOkno::PrinterSetup() { return CurrentReportPrinting().PrinterSetup(Printer()); }

TPrintedSeries TFullOkno::PrintedSeries(int Mode) const {
    TPrintedSeries printed;
    // Mode 1 prints upper series 1–3, mode 2 lower series 1–6, and mode 3 upper series 1–9. Any
    // other mode prints the one series chosen by PrintLowerSeries and PrintSeriesNumber.
    switch (Mode) {
    case 1: printed.Numbers = {1, 2, 3}; break;
    case 2:
        printed.Lower = true;
        printed.Numbers = {1, 2, 3, 4, 5, 6};
        break;
    case 3: printed.Numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9}; break;
    default:
        // The one series is one that exists, whatever the number says.
        printed.Lower = PrintLowerSeries;
        // A number of 0 or less becomes 1, and one above the count for its graph becomes that
        // count.
        printed.Numbers = {std::clamp<int>(PrintSeriesNumber, 1, PrintLowerSeries ? LowerSeriesCount
                                                                                  : UpperSeriesCount)};
        break;
    }
    return printed;
}

std::vector<std::string> TFullOkno::HeaderLines() const {
    // A detail nobody gave is left out rather than printed as a bare label.
    const std::pair<const char*, std::string> details[] = {
        {"Velkoodběr:  ", HeaderConsumer},
        {"Odb. místo:  ", HeaderPlace},
        {"Regulátor:  ", HeaderRegulator},
        {"Reg. max. [kWh]:  ", FirstLastText()},
        {"Tech. max. [kWh]:  ", std::to_string(PrintTechMax)},
        {"Verze SW PC:  ", HeaderVersion},
    };
    // Lines keep the order of the table above. The technical maximum is never left out, because
    // to_string always yields digits.
    std::vector<std::string> lines;
    for (const auto& [label, value] : details)
        if (!value.empty())
            lines.push_back(label + value);
    return lines;
}

std::string TFullOkno::FirstLastText() const {
    // The list stays empty in this program: nothing to tell then.
    if (RegMaxList.empty())
        return "";
    // Gives the first and the last entry of the list, each with one decimal place, joined by a
    // slash.
    return FormatFixed(RegMaxList.front().Value, 1) + "/" + FormatFixed(RegMaxList.back().Value, 1);
}

void TFullOkno::ComputePageMetrics(const TDeviceMetrics& device, bool Colour, int seriesCount, double largest,
                                   double smallest) {
    TPageMetrics& p = Page;
    p.PageWidth = device.Width;
    p.PageHeight = device.Height;
    // The top margin grows by a centimetre when the voltages are shown, because they are printed
    // 4.6 cm from the top. The right margin widens to 6 cm only when a colour legend of several
    // series is drawn there.
    p.PageLeft = CentimetresToPixels(device, false, 2.5);
    p.PageTop = CentimetresToPixels(device, true, ShowMinMaxValues ? 6.5 : 5.5);
    p.PageRight = CentimetresToLength(device, false, Colour && seriesCount > 1 ? 6.0 : 2.0);
    p.PageBottom = CentimetresToLength(device, true, 1.5);
    // Pixels per hour over the plot's width. For example, a page 6000 wide with margins of 500 and
    // 1000 gives 4500 / 24 = 187.5.
    p.PixelsPerHour = std::max(0, p.PageWidth - p.PageLeft - p.PageRight) / 24.0;
    p.PageYMax = NiceScale(TruncToInt(std::ceil(largest)), p.PageYStep);
    const double m = -smallest;
    // The part below zero is rounded up to whole steps, and always one step past the magnitude.
    // With a step of 50, a smallest value of -30 gives 50, -120 gives 150 and -100 also gives 150.
    // The result is capped at 2e9.
    if (m <= 0)
        p.PageNegative = 0;
    else if (m <= p.PageYStep)
        p.PageNegative = p.PageYStep;
    else
        p.PageNegative = static_cast<int>(
            std::min<int64_t>((int64_t{TruncToInt(m)} / p.PageYStep + 1) * p.PageYStep, 2000000000));
    // Pixels per value unit, spread over the whole range from -PageNegative to PageYMax.
    p.PageYScale = std::max(0, p.PageHeight - p.PageTop - p.PageBottom) / (double(p.PageYMax) + p.PageNegative);
    // Tick length, text shift and gap are fractions of the page height, so they scale with the
    // device. A height of 5000 gives 20, 35 and 50.
    p.PageTick = static_cast<int>(Round(p.PageHeight * 0.004));
    p.PageTextShift = static_cast<int>(Round(p.PageHeight * 0.007));
    p.PageGap = static_cast<int>(Round(p.PageHeight * 0.01));
    p.PageNegativeHeight = static_cast<int>(Round(p.PageNegative * p.PageYScale));
}

bool TFullOkno::Print(int Mode, const std::string& UnitText, bool Colour, bool ToPicture,
                      const std::string& FileName) {
    // The alternate layout redraws the screen graph on the page, and Mode and UnitText play no
    // part in it.
    if (PrintAlternate)
        return PrintAlternateLayout(Colour, ToPicture, FileName);
    return RunPrint(ToPicture, FileName,
                    [&](const TDeviceMetrics& device) { PrintPage(Mode, UnitText, Colour, device); });
}

bool TFullOkno::RunPrint(bool ToPicture, const std::string& FileName,
                         const std::function<void(const TDeviceMetrics&)>& draw) {
    // Whatever happens, the screen gets its buffer and a full picture back.
    struct BackToScreen {
        TFullOkno& graph;
        ~BackToScreen() {
            graph.UseBuffer();
            graph.AxisLabels = true;
            graph.RedrawAll();
        }
    } back{*this};
    // Landscape is set even for a picture file, so the printer's later use stays landscape.
    Printer().setPageOrientation(QPageLayout::Landscape);
    if (ToPicture) {
        // The page is drawn anew for each band of its rows, on a fresh canvas as the
        // whole page would be.
        BufferWidth = PictureWidth;
        BufferHeight = PictureHeight;
        const TDeviceMetrics picture = PictureMetrics(PictureWidth, PictureHeight);
        return SavePictureAsJpeg(
            PictureWidth, PictureHeight,
            [&](QImage& band, int top) {
                // Each band gets its own canvas. BeginPaint is given the band's top row and the
                // full height, so draw() works in whole-picture coordinates.
                TCanvas canvas;
                BufferCanvas = &canvas;
                canvas.BeginPaint(&band, top, PictureHeight);
                draw(picture);
                canvas.EndPaint();
            },
            FileName, {}, PictureBandRows);
    }
    TCanvas canvas;
    BufferCanvas = &canvas;
    // The page is recorded first and goes to the printer only when it is whole:
    // the printer's document cannot be taken back once begun, so a drawing that
    // fails half way must not begin it.
    const TDeviceMetrics device = PrinterMetrics(Printer());
    // The QPicture records the drawing calls. Only after draw() returns without failure is it
    // played back onto the printer.
    QPicture page;
    {
        QPainter recorder(&page);
        canvas.BeginPaint(&recorder);
        // Pen widths are scaled for the device, so a width drawn on the page is not hairline-thin
        // at high resolution.
        canvas.SetPenScale(PenScale(device));
        BufferWidth = device.Width;
        BufferHeight = device.Height;
        draw(device);
        canvas.EndPaint();
    }
    // PaintOnPrinter gives a text on failure and nothing on success.
    const std::optional<std::string> failure =
        PaintOnPrinter(Printer(), [&page](QPainter& printer, QPagedPaintDevice& paper) {
            // A picture is played back scaled from its own resolution to the
            // device's; the page is in device pixels already.
            printer.scale(double(page.logicalDpiX()) / paper.logicalDpiX(),
                          double(page.logicalDpiY()) / paper.logicalDpiY());
            printer.drawPicture(0, 0, page);
        });
    // A failure is shown to the user, and the call returns true only when the page reached the
    // printer.
    if (failure)
        MessageDlg(PrinterFailureText(*failure), TMsgDlgType::mtError);
    return !failure;
}

// ---------------------------------------------------------------- the page

void TFullOkno::PrintPage(int Mode, const std::string& UnitText, bool Colour, const TDeviceMetrics& device) {
    // The order matters. The value range feeds ComputePageMetrics, and every later step reads
    // Page, so the metrics must come first.
    TCanvas& c = *BufferCanvas;
    const TPrintedSeries printed = PrintedSeries(Mode);
    double largest = 0, smallest = 0;
    ValueRange(*this, printed, largest, smallest);
    c.Font().SetName("MS Sans Serif");
    c.Font().SetHeight(PointsToFontHeight(device, 8));
    c.Font().SetStyle(TFontStyles{});
    c.Font().SetColor(clBlack);
    ComputePageMetrics(device, Colour, static_cast<int>(printed.Numbers.size()), largest, smallest);
    PrintTimeAndValueAxes(UnitText);
    c.Font().SetName("Arial");
    PrintSeriesLines(printed, Colour);
    c.Font().SetName("MS Sans Serif");
    PrintHeaderLegendAndVoltages(Mode, printed, Colour, device);
}

void TFullOkno::PrintTimeAndValueAxes(const std::string& UnitText) {
    TCanvas& c = *BufferCanvas;
    const TPageMetrics& p = Page;
    const int bottom = p.PageHeight - p.PageBottom;
    const int right = p.PageWidth - p.PageRight;
    // y0 is the zero line. It lies PageNegativeHeight above the bottom edge, so negative values
    // are drawn below it.
    const int y0 = bottom - p.PageNegativeHeight;
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(clBlack);
    auto dashed = [&](int x1, int y1, int x2, int y2) {
        c.Pen().SetWidth(1);
        c.Pen().SetStyle(psDash);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        c.Pen().SetStyle(psSolid);
    };
    auto thick = [&](int x1, int y1, int x2, int y2) {
        c.Pen().SetWidth(4);
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    c.Font().SetStyle(TFontStyles{fsBold});
    // Hour labels hang just under the zero line. Their bottom edge decides whether the hour line
    // must stop short of them.
    const int labelTop = y0 + p.PageTextShift / 2;
    const int labelBottom = labelTop + c.TextHeight("0");
    for (int h = 0; h <= 24; ++h) {
        const int x = TruncToInt(h * p.PixelsPerHour + p.PageLeft);
        // Below a range that reaches under zero the labels stand inside the plot:
        // the hour line leaves them free.
        if (labelBottom < bottom) {
            dashed(x, bottom, x, labelBottom + p.PageGap / 2);
            dashed(x, y0, x, p.PageTop);
        } else {
            dashed(x, bottom, x, p.PageTop);
        }
        thick(x, y0 - p.PageTick, x, y0 + p.PageTick);
        char label[8];
        // Hour 0 is printed as "0", and every other hour as two digits, from "01" to "24".
        std::snprintf(label, sizeof label, h == 0 ? "0" : "%.2d", h);
        c.TextOut(x - p.PageTextShift, labelTop, label);
    }
    c.Font().SetStyle(TFontStyles{});
    thick(p.PageLeft, y0, right, y0);
    thick(p.PageLeft, bottom, p.PageLeft, p.PageTop);
    // Counts the value rows over the full range. For example, PageYMax 500, negative 150 and step
    // 50 give 13 rows. Row k is labelled k·step − 150, so row 0 reads -150 and row 3 reads 0.
    const int64_t steps = (int64_t{p.PageYMax} + p.PageNegative) / std::max(1, p.PageYStep);
    ForEachValueRow(bottom, INT_MIN, p.PageYStep * p.PageYScale, 0, steps, true, [&](int y, int64_t k) {
        thick(p.PageLeft - p.PageTick, y, p.PageLeft + p.PageTick, y);
        const int64_t value = k * p.PageYStep - p.PageNegative;
        // The zero row gets no dashed line, because the thick zero axis is already drawn there.
        if (value != 0)
            dashed(p.PageLeft, y, right, y);
        const std::string label = std::to_string(value);
        c.TextOut(p.PageLeft - p.PageGap - c.TextWidth(label), y - c.TextHeight(label) / 2, label);
    });
    const std::string unit = "[" + UnitText + "]";
    // The unit in brackets stands above the value labels, four text shifts over the plot's top.
    c.TextOut(p.PageLeft - p.PageGap - c.TextWidth(unit), p.PageTop - 4 * p.PageTextShift, unit);
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(bsSolid);
}

void TFullOkno::PrintSeriesLines(const TPrintedSeries& printed, bool Colour) {
    TCanvas& c = *BufferCanvas;
    const TPageMetrics& p = Page;
    const int y0 = p.PageHeight - p.PageBottom - p.PageNegativeHeight;
    const int count = static_cast<int>(printed.Numbers.size());
    // Minutes map to x through PixelsPerHour, clamped to the page plus CoordinateMargin so a stray
    // minute cannot overflow a coordinate.
    auto xOf = [&](double minute) {
        return TruncToInt(std::round(std::clamp(minute / 60 * p.PixelsPerHour + p.PageLeft, -CoordinateMargin,
                                                p.PageWidth + CoordinateMargin)));
    };
    // Values map upward from y0. A value above the range is held at PageTop, and one far below is
    // held just under the page.
    auto yOf = [&](double value) {
        return static_cast<int>(Round(std::clamp(y0 - value * p.PageYScale, double(p.PageTop),
                                                 p.PageHeight + CoordinateMargin)));
    };
    c.Pen().SetWidth(4);
    c.Pen().SetStyle(psSolid);
    // The hatched brush fills the bars of the Bar style, and the rectangles of the other styles
    // are not used.
    c.Brush().SetStyle(bsFDiagonal);
    for (int n : printed.Numbers) {
        const TSet& set = printed.Lower ? LowerSeries[n] : Series[n];
        if (!set.Visible)
            continue;
        const TColor colour = Colour ? set.Color : clBlack;
        c.Pen().SetColor(colour);
        c.Brush().SetColor(colour);
        // Points that are not finite are dropped before drawing, so they neither draw nor bridge a
        // segment.
        std::vector<TGraphPoint> points;
        for (const TGraphPoint& pt : set.Points())
            if (std::isfinite(pt.Value))
                points.push_back(pt);
        // The day ends at 24:00: a hold segment or a bar past it stays off the page.
        c.SetClipRect({p.PageLeft, 0, p.PageWidth - p.PageRight + 1, p.PageHeight});
        // The Step style always uses a 17-minute gap, while the others use the set's own GapLimit.
        const int gap = GrafStyl == Step ? 17 : set.GapLimit;
        for (size_t k = 0; k < points.size(); ++k) {
            const int x = xOf(points[k].Minute), y = yOf(points[k].Value);
            if (GrafStyl == Bar) {
                // A bar is a fifth of an hour wide. A plot 4500 wide gives 4500 / 24 / 5 = 37.
                const int w = TruncToInt((p.PageWidth - p.PageLeft - p.PageRight) / 24.0 / 5);
                c.Rectangle(x, std::min(y, y0), x + w, std::max(y, y0));
                continue;
            }
            c.MoveTo(x, y);
            // before is the distance to the previous point in minutes, or -1 for the first point.
            // Only a positive or zero distance under the gap joins the two points.
            const int64_t before = k > 0 ? int64_t{points[k].Minute} - points[k - 1].Minute : -1;
            if (before >= 0 && before < gap) {
                const int px = xOf(points[k - 1].Minute), py = yOf(points[k - 1].Value);
                // In Step style the previous value is held up to this minute: the line goes
                // vertically at x to the old level, then back to the previous point.
                if (GrafStyl == Step)
                    c.LineTo(x, py);
                c.LineTo(px, py);
            }
            // A hold line of one gap length is drawn to the right when there is no next point,
            // when the next point is a gap or more away, or when it comes earlier. With a gap of
            // 15, a point at 600 whose next point is at 630 gets a line to 615.
            const int64_t after = k + 1 < points.size() ? int64_t{points[k + 1].Minute} - points[k].Minute : gap;
            if (after >= gap || after < 0) {
                c.MoveTo(x, y);
                c.LineTo(xOf(points[k].Minute + gap), y);
            }
        }
        c.ResetClip();
        // Values are written above the plot only for sets with a GapLimit above 10, and
        // DrawRotatedValue writes them only when a single series is printed.
        if (GrafStyl != Bar && set.GapLimit > 10)
            for (const TGraphPoint& pt : points)
                DrawRotatedValue(xOf(pt.Minute), p.PageTop - p.PageGap, pt.Value, colour, Colour, count);
    }
    c.Brush().SetStyle(bsSolid);
    c.Pen().SetWidth(1);
}

void TFullOkno::DrawRotatedValue(int X, int Y, double Value, TColor Colour, bool ColourOn, int SeriesCount) {
    // With more than one series the rotated labels would overlap, so nothing is written.
    if (SeriesCount != 1)
        return;
    TCanvas& c = *BufferCanvas;
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clWhite);
    // The value is written on a white box, turned 90 degrees, and moved left by 0.17 % of the page
    // height. The brush is then set back to the series colour.
    TextOutRotated(c, X - static_cast<int>(Round(Page.PageHeight * 0.0017)), FormatFixed(Value, 1), 90, Y);
    c.Brush().SetColor(ColourOn ? Colour : clBlack);
}

void TFullOkno::PrintHeaderLegendAndVoltages(int Mode, const TPrintedSeries& printed, bool Colour,
                                             const TDeviceMetrics& device) {
    TCanvas& c = *BufferCanvas;
    const TPageMetrics& p = Page;
    c.Brush().SetStyle(bsClear);
    // The header fills the band from 1.5 cm down to the plot's top, between the plot's left and
    // right edges.
    DrawGraphHeader(c, device, {p.PageLeft, CentimetresToPixels(device, true, 1.5), p.PageWidth - p.PageRight,
                                p.PageTop},
                    HeaderTitle, HeaderSubtitle, HeaderLines());
    // The legend is drawn only in colour and only for more than one series. In black every line
    // would look the same, and the right margin is wide only in this case.
    if (Colour && printed.Numbers.size() > 1) {
        const int x = p.PageWidth - p.PageRight + CentimetresToLength(device, false, 0.5);
        const int length = CentimetresToLength(device, false, 2.5);
        static const char* const mainInputs[] = {"HL", "1P", "2P"};
        for (int n : printed.Numbers) {
            const TSet& set = printed.Lower ? LowerSeries[n] : Series[n];
            if (!set.Visible)
                continue;
            // Each series has a fixed row, centred n − 0.5 cm below the plot's top, so a hidden
            // series leaves its row empty.
            const int y = p.PageTop + CentimetresToLength(device, true, n - 0.5);
            c.Pen().SetColor(set.Color);
            c.Pen().SetWidth(4);
            c.MoveTo(x, y);
            c.LineTo(x + length, y);
            // Mode 1 takes names from mainInputs, which serves series 1–3 only. A mode other than
            // 1–3 gets an empty name.
            const std::string name = Mode == 2   ? "St." + std::to_string(n)
                                     : Mode == 3 ? Captions[n]
                                     : Mode == 1 ? mainInputs[n - 1]
                                                 : "";
            c.TextOut(x + length + p.PageGap, y - c.TextHeight(name) / 2, name);
        }
        c.Pen().SetWidth(1);
    }
    if (ShowMinMaxValues) {
        const int top = CentimetresToPixels(device, true, 4.6);
        for (int k = 0; k < VoltageCount; ++k) {
            // Voltage columns start 6 cm from the left margin, 3.4 cm apart. Even columns are blue
            // and odd ones red, but only in colour.
            const int x = p.PageLeft + CentimetresToLength(device, false, 6.0 + 3.4 * k);
            c.Font().SetColor(!Colour ? clBlack : k % 2 == 0 ? clBlue : clRed);
            c.TextOut(x, top, VoltageNames[k] + ":");
            c.TextOut(x, top + c.TextHeight("Wg"),
                      FormatFixed(Voltages[k], 2) + " [V]  " + PercentText(VoltageDeviations[k]));
        }
        c.Font().SetColor(clBlack);
    }
    c.Brush().SetStyle(bsSolid);
}

// ---------------------------------------------------------------- the screen layout on a page

bool TFullOkno::PrintAlternateLayout(bool Colour, bool ToPicture, const std::string& FileName) {
    // The screen's drawing routines run on the device's canvas. AlternatePage sets the geometry
    // they read and puts it back afterwards.
    return RunPrint(ToPicture, FileName, [&](const TDeviceMetrics& device) { AlternatePage(Colour, device); });
}

void TFullOkno::AlternatePage(bool Colour, const TDeviceMetrics& device) {
    // Everything the page changes, put back afterwards, also after a failure.
    struct Saved {
        // g must stay the first member: the other members copy their values from g in declaration
        // order when the guard is made.
        TFullOkno& g;
        TRect upper = g.UpperFrame, lower = g.LowerFrame;
        int splitY = g.SplitY, graphWidth = g.GraphWidth, cosPhiY = g.CosPhiY, cosPhiHalf = g.CosPhiHalf;
        TColor back = g.BackColor, axis = g.AxisColor, regMax = g.RegMaxColor;
        uint8_t tick = g.TickSize;
        double ppm = g.PixelsPerMinute, yScale = g.YScale, yScale2 = g.YScale2;
        double kl = g.CosPhiScaleKl, zap = g.CosPhiScaleZap;
        uint16_t negativeHeight = g.NegativeHeight;
        int labelOffset = g.upperLabelOffset_;
        // Series numbers start at 1, so series i is kept at index i − 1.
        std::array<TColor, UpperSeriesCount> colours{};
        std::array<TColor, LowerSeriesCount> lowerColours{};
        explicit Saved(TFullOkno& graph) : g(graph) {
            for (int i = 1; i <= UpperSeriesCount; ++i)
                colours[i - 1] = g.Series[i].Color;
            for (int j = 1; j <= LowerSeriesCount; ++j)
                lowerColours[j - 1] = g.LowerSeries[j].Color;
        }
        ~Saved() {
            g.UpperFrame = upper;
            g.LowerFrame = lower;
            g.SplitY = splitY;
            g.GraphWidth = graphWidth;
            g.CosPhiY = cosPhiY;
            g.CosPhiHalf = cosPhiHalf;
            g.BackColor = back;
            g.AxisColor = axis;
            g.RegMaxColor = regMax;
            g.TickSize = tick;
            g.PixelsPerMinute = ppm;
            g.YScale = yScale;
            g.YScale2 = yScale2;
            g.CosPhiScaleKl = kl;
            g.CosPhiScaleZap = zap;
            g.NegativeHeight = negativeHeight;
            g.upperLabelOffset_ = labelOffset;
            for (int i = 1; i <= UpperSeriesCount; ++i)
                g.Series[i].Color = colours[i - 1];
            for (int j = 1; j <= LowerSeriesCount; ++j)
                g.LowerSeries[j].Color = lowerColours[j - 1];
        }
    } saved(*this);
    // Screen sizes of at least 1 keep the page-to-screen weights below from dividing by zero.
    const int screenWidth = std::max(1, Buffer.Width()), screenHeight = std::max(1, Buffer.Height());
    const int w = device.Width, h = device.Height;
    const int left = CentimetresToPixels(device, false, 2.5);
    const int top = CentimetresToPixels(device, true, ShowMinMaxValues ? 6.5 : 5.5);
    const int right = CentimetresToLength(device, false, Colour ? 6.0 : 1.5);
    const int bottom = CentimetresToLength(device, true, 1.5);
    // The frames hold margins, not corners: right and bottom are distances from the page's edges.
    UpperFrame = {left, top, right, bottom};
    LowerFrame = {left, CentimetresToLength(device, true, 0.5), right,
                  CentimetresToLength(device, true, KresliUcinik ? 4.5 : 1.5)};
    // The upper graph is 12 cm high alone and 6.5 cm when the lower graph follows, and never
    // passes the bottom margin.
    SplitY = std::min(top + CentimetresToLength(device, true, SingleGraf ? 12.0 : 6.5), h - bottom);
    GraphWidth = w;
    CosPhiHalf = CentimetresToLength(device, true, 1.5);
    CosPhiY = h - CentimetresToLength(device, true, 1.5) - CosPhiHalf;
    // The single graph ends a centimetre above the power-factor band, so that its
    // hour labels stay clear of the band's top label.
    if (SingleGraf && KresliUcinik)
        SplitY = std::min(SplitY, CosPhiY - CosPhiHalf - CentimetresToLength(device, true, 1.0) + bottom);
    // The view's span in minutes is at least 1, so an empty view cannot divide by zero.
    PixelsPerMinute = double(std::max(0, w - left - right)) / std::max(1, ViewEnd - ViewStart);
    YScale = std::max(0, SplitY - (top + bottom)) / (double(YMax) + NegativeRange);
    // The height below zero is clamped into the range of the 16-bit field.
    NegativeHeight = static_cast<uint16_t>(std::clamp<int64_t>(Round(NegativeRange * YScale), 0, 65535));
    YScale2 = std::max(0, h - SplitY - (LowerFrame.Top + LowerFrame.Bottom)) / double(std::max(1, YMax2));
    const double kl = 1.0 - YMinUcinikKl, zap = 1.0 - YMinUcinikZap;
    // If either side of the power-factor range is zero, both sides use the plain half-height as
    // their scale.
    CosPhiScaleKl = kl != 0 && zap != 0 ? CosPhiHalf / kl : CosPhiHalf;
    CosPhiScaleZap = kl != 0 && zap != 0 ? CosPhiHalf / zap : CosPhiHalf;
    TickSize = static_cast<uint8_t>(std::clamp<int64_t>(Round(h * 0.004), 0, 255));
    BackColor = clWhite;
    AxisColor = clBlack;
    // A black-and-white page paints every series and the regulated maximum black. The guard
    // restores the colours afterwards.
    if (!Colour) {
        for (TSet& s : Series)
            s.Color = clBlack;
        for (TSet& s : LowerSeries)
            s.Color = clBlack;
        RegMaxColor = clBlack;
    }
    // The weights are the page-to-screen size ratios used as line weights. A page 7000 wide over a
    // screen 1000 wide gives 7.
    const int weightX = static_cast<int>(Round(double(w) / screenWidth));
    const int weightY = static_cast<int>(Round(double(h) / screenHeight));
    upperLabelOffset_ = weightY;
    TCanvas& c = *BufferCanvas;
    c.Font().SetName("MS Sans Serif");
    c.Font().SetHeight(PointsToFontHeight(device, 8));
    c.Font().SetColor(clBlack);
    // The lower graph and the power-factor band are drawn first, then the upper grid, series and
    // axes, so the upper axes end up on top.
    if (!SingleGraf) {
        DrawLowerGrid();
        DrawLowerSeries(0, true);
    }
    if (KresliUcinik) {
        DrawCosPhiGrid();
        DrawCosPhiSeries(true);
    }
    DrawGrid();
    DrawUpperSeries(0, true);
    DrawYAxes(weightX);
    DrawTimeAxis(UpperZeroY(), weightX, upperLabelOffset_);
    if (!SingleGraf)
        DrawTimeAxis(h - LowerFrame.Bottom, weightY, weightY);
    // The power-factor band's time axis is drawn with AxisLabels off, which is then switched on
    // again.
    AxisLabels = false;
    if (KresliUcinik)
        DrawTimeAxis(CosPhiY, weightY, weightY);
    AxisLabels = true;
    TPrintedSeries shown;
    for (int i = 1; i <= NumSeries; ++i)
        shown.Numbers.push_back(i);
    // PrintHeaderLegendAndVoltages reads its layout from Page, so the margins and sizes of this
    // layout are copied there first.
    Page.PageLeft = left;
    Page.PageTop = top;
    Page.PageRight = right;
    Page.PageBottom = bottom;
    Page.PageWidth = w;
    Page.PageHeight = h;
    Page.PageGap = static_cast<int>(Round(h * 0.01));
    // Mode 3 names the legend lines with the upper series' captions.
    PrintHeaderLegendAndVoltages(3, shown, Colour, device);
}

// ---------------------------------------------------------------- the picture file

bool SavePictureAsJpeg(int Width, int Height, const TPictureBandPainter& paint, const std::string& FileName,
                       const std::function<bool(std::span<const uint8_t>, int quality)>& write, int bandRows) {
    // A band is at least 1×1 and never taller than bandRows or the picture. The whole picture is
    // painted band by band and never held at once.
    QImage band(std::max(Width, 1), std::clamp(Height, 1, std::max(bandRows, 1)), QImage::Format_RGB32);
    // Each quality gets a fresh encoder and a repaint of every band. When encoding, finishing or
    // writing fails, the next lower quality is tried.
    for (const int quality : {100, 80, 60, 40}) {
        TJpegEncoder encoder(Width, Height, QImageRgb32Layout, quality);
        for (int top = 0; top < Height; top += band.height()) {
            band.fill(Qt::white);
            paint(band, top);
            // The last band writes only the rows that remain. A 1650-row picture in bands of 500
            // writes 150 rows at top 1500.
            if (!encoder.Write(band.constBits(), std::min(band.height(), Height - top),
                               static_cast<size_t>(band.bytesPerLine())))
                break;
        }
        std::span<const uint8_t> bytes;
        if (!encoder.Finish(bytes))
            continue;
        // A given writer decides success itself. Otherwise the file counts as written when
        // ReplaceChosenFile returns 0.
        const bool written = write ? write(bytes, quality)
                                   : ReplaceChosenFile(FileName, bytes.data(), bytes.size()) == 0;
        if (written)
            return true;
    }
    // This is reached only when all four qualities failed.
    MessageDlg("Chyba při ukládání souboru", TMsgDlgType::mtError);
    return false;
}

} // namespace zeko::graph
