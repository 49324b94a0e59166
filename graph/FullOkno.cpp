/*
 * Sets up, lays out, scales and redraws the day graph, and converts between minutes, values and
 * pixels. Init gives the series their colours and gap limits, sizes the control, then does a full
 * Redraw. Resize and the property setters change the frames, SplitY or scale inputs, then run
 * ComputeScales and Redraw (Invalidate puts the buffer on screen). Redraw draws through
 * BufferCanvas, which is the buffer's canvas except while printing. ComputeScales derives the time
 * step, GraphWidth, PixelsPerMinute and the value scales from the view, YMax, YZapMax, SplitY and
 * the frames, and the geometry methods read them.
 */
#include "graph/FullOkno.h"

#include "platform/FormatSettings.h"

#include <QPrinter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace zeko::graph {

namespace {

// The largest axis value the scales work with: NiceScale's result stays a whole
// number of steps below the 32-bit limit.
constexpr int64_t LargestScaleValue = 2000000000;

// The least plot a legend's texts leave: a pixel for every quarter of an hour.
constexpr int LeastPlotWidth = 96;

// Holds an int64 to the int range, so NiceScale's rounding up cannot wrap.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// A NaN or infinity gives 0; a value beyond the int range is held to it before Round.
int RoundToInt(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(Round(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}

} // namespace

TFullOkno::TFullOkno(QWidget* AOwner) : TGraphicControl(AOwner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Font().SetName("Arial");
    Font().SetSize(8);
    Font().SetColor(clBlack);
    BufferCanvas = &Buffer.Canvas();
    // Both menus have the control as parent; MaxMenu gets its items in Init, ViewMenu here.
    MaxMenu = new TPopupMenu(this);
    ViewMenu = new TPopupMenu(this);
    BuildViewMenu();
}

TFullOkno::~TFullOkno() = default;

void TFullOkno::Init(int AWidth, int AHeight) {
    WidthKoef = 0.92;
    SplitY = std::max(0, AHeight) / 2;
    // Must come before the cursor and CosPhiY below, which read GraphWidth and height() as this
    // sets them.
    SetControlSize(AWidth, AHeight);
    // Upper and lower series share the list: lower series j takes upper series j's colour.
    const TColor colours[UpperSeriesCount] = {0x0000E0, clBlue, clLime,   clBlack, clAqua,
                                              clYellow, clNavy, clPurple, clSilver};
    for (int i = 1; i <= UpperSeriesCount; ++i) {
        Series[i].Color = colours[i - 1];
        Series[i].Visible = true;
        Series[i].BandPlus = 10;
        Series[i].BandMinus = 5;
        // Points 15 minutes apart count as joined (15 < 17); 30 minutes apart do not.
        Series[i].GapLimit = 17;
    }
    for (int j = 1; j <= LowerSeriesCount; ++j) {
        LowerSeries[j].Color = colours[j - 1];
        LowerSeries[j].Visible = true;
        LowerSeries[j].GapLimit = 17;
    }
    CosPhiSeries.Color = 0x0000E0;
    CosPhiSeries.NegativeColor = clLime;
    CosPhiSeries.Visible = true;
    CosPhiSeries.GapLimit = 17;
    ContractedSeries.Color = clWhite;
    // 65 lets hourly points (60 minutes apart) join.
    ContractedSeries.GapLimit = 65;
    // Every other field starts as it is declared.
    GraphDate = Today();
    CursorX = OldCursorX = GraphWidth / 2 + 2;
    CosPhiY = height() - 50;
    BuildMaxMenu();
    Redraw();
}

void TFullOkno::Resize(int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == width() && AHeight == height())
        return;
    // The cursor's minute under the old scale, so that after ComputeScales MinuteToX puts it back
    // on the same minute.
    const double cursorMinute = PixelsPerMinute > 0 ? (CursorX - UpperFrame.Left) / PixelsPerMinute + ViewStart : 0;
    // SplitY equal to the height (no lower graph) stays at the bottom; otherwise it keeps its
    // distance from the middle: height 400 to 600 with SplitY 170 gives 300 - 30 = 270.
    SplitY = SplitY == height() ? AHeight : AHeight / 2 + (SplitY - height() / 2);
    SetControlSize(AWidth, AHeight);
    CosPhiY = height() - 50;
    ComputeScales();
    CursorX = OldCursorX = MinuteToX(cursorMinute);
    RedrawAll();
}

int TFullOkno::FittedGraphWidth() const {
    const int share = RoundToInt(width() * WidthKoef);
    const int need = LegendWidthNeeded();
    if (need == 0)
        return share;
    // The graph width that leaves `need` pixels between the legend gaps. Width 800, WidthKoef
    // 0.92, need 100, right frame 30: share 736, room 800 - 8 + 30 - 100 = 722, least 161, so 722.
    const int room = width() - LegendRightGap - LegendLeftGap + UpperFrame.Right - need;
    return std::min(share, std::max(room, UpperFrame.Left + UpperFrame.Right + LeastPlotWidth));
}

void TFullOkno::FitGraphWidth() {
    const int fitted = FittedGraphWidth();
    if (fitted == GraphWidth)
        return;
    const int plot = GraphWidth - UpperFrame.Left - UpperFrame.Right;
    const int fittedPlot = fitted - UpperFrame.Left - UpperFrame.Right;
    // The cursor keeps its fraction of the plot's width.
    if (plot > 0 && fittedPlot > 0)
        CursorX = OldCursorX = UpperFrame.Left + RoundToInt(double(CursorX - UpperFrame.Left) * fittedPlot / plot);
    GraphWidth = fitted;
}

void TFullOkno::SetControlSize(int AWidth, int AHeight) {
    // width() must be set before FittedGraphWidth, which reads it.
    setFixedSize(std::max(0, AWidth), std::max(0, AHeight));
    GraphWidth = FittedGraphWidth();
    Buffer.SetSize(width(), height());
    UseBuffer();
}

void TFullOkno::UseBuffer() {
    BufferCanvas = &Buffer.Canvas();
    BufferWidth = Buffer.Width();
    BufferHeight = Buffer.Height();
}

void TFullOkno::Paint() { Canvas().Draw(0, 0, Buffer); }

void TFullOkno::BlankRect(const TRect& r) {
    TCanvas& c = *BufferCanvas;
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(BackColor);
    c.FillRect(r);
}

// ---------------------------------------------------------------- redraw

void TFullOkno::Redraw() {
    TCanvas& c = *BufferCanvas;
    // Nothing is drawn while the buffer is empty and is the canvas in use; a page's canvas while
    // printing is drawn on anyway.
    if (Buffer.Empty() && BufferCanvas == &Buffer.Canvas())
        return;
    c.Font().Assign(Font());
    // A full redraw clears the buffer, recomputes the scales and draws the lower graph and the
    // band first, then the upper grid, series and axes over them.
    if (FullRedraw) {
        c.Pen().SetColor(BackColor);
        c.Pen().SetStyle(psSolid);
        c.Pen().SetWidth(1);
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(BackColor);
        c.Rectangle(0, 0, BufferWidth, BufferHeight);
        ComputeScales();
        if (!SingleGraf) {
            DrawLowerGrid();
            DrawLowerSeries(ScreenMode, false);
        }
        if (KresliUcinik) {
            DrawCosPhiGrid();
            DrawCosPhiSeries(false);
        }
        DrawGrid();
        DrawUpperSeries(ScreenMode, false);
        DrawYAxes(1);
        DrawTimeAxis(UpperZeroY(), 1, upperLabelOffset_);
        if (!SingleGraf)
            DrawTimeAxis(height() - LowerFrame.Bottom, 1, 2);
        // The band's time axis and the cursor marker are drawn with AxisLabels cleared; it is set
        // again right after.
        AxisLabels = false;
        if (KresliUcinik)
            DrawTimeAxis(CosPhiY, 1, 2);
        DrawCursorMarker();
        AxisLabels = true;
        // Set back so that only the one Redraw after a cursor move is partial.
        FullRedraw = true;
        DrawBorder();
        DrawMinMaxBoxes();
        return;
    }
    // Partial: only the legend columns and the band's strip are blanked and the upper axis and
    // cursor redrawn; the plotted series stay in the buffer.
    const int legendLeft = GraphWidth - UpperFrame.Right + 1;
    BlankRect({legendLeft, 0, width() - 1, SplitY - UpperFrame.Bottom});
    if (!SingleGraf)
        BlankRect({GraphWidth - LowerFrame.Right + 1, SplitY, width() - 1, height() - LowerFrame.Bottom});
    if (KresliUcinik)
        BlankRect({legendLeft, CosPhiY - CosPhiHalf, width() - 1, CosPhiY + CosPhiHalf + 1});
    DrawTimeAxis(UpperZeroY(), 1, upperLabelOffset_);
    DrawCursorMarker();
    FullRedraw = true;
    DrawBorder();
}

void TFullOkno::RedrawAll() {
    FullRedraw = true;
    Redraw();
    Invalidate();
}

// ---------------------------------------------------------------- scales

void TFullOkno::ComputeScales() {
    int s = ViewStart, e = ViewEnd;
    // A view under an hour is widened to 60 minutes; past the day's end it becomes 1380..1440
    // (ViewStart 1400, ViewEnd 1410 gives 1460, so 1380..1440).
    if (e - s < 60) {
        e = s + 60;
        if (e >= 1441) {
            s = 1380;
            e = 1440;
        }
    }
    // The view in quarter hours: up to 15 gives 15-minute steps, 16..30 gives 30, more gives 60; a
    // whole day (96) gives 60.
    const int64_t n = Round((e - s) / 15.0);
    TimeStep = n <= 15 ? 15 : n > 30 ? 60 : 30;
    // GraphWidth must be fitted before PixelsPerMinute is derived from it.
    FitGraphWidth();
    ViewStart = RoundToStep(s, TimeStep);
    ViewEnd = RoundToStep(e, TimeStep);
    PixelsPerMinute = double(GraphWidth - UpperFrame.Left - UpperFrame.Right) / (ViewEnd - ViewStart);

    YMax = NiceScale(YMax, YStep);
    int64_t negative = 0;
    // The part below zero rounded up to whole steps: YStep 50 and YZapMax 120 give 150; up to one
    // step gives one step.
    if (YZapMax == 0)
        negative = 0;
    else if (YZapMax <= YStep)
        negative = YStep;
    else if (YZapMax % YStep == 0)
        negative = YZapMax;
    else
        negative = (int64_t{YZapMax} / YStep + 1) * YStep;
    NegativeRange = static_cast<int>(std::min<int64_t>(negative, LargestScaleValue));
    // A window too low for its margins draws everything on the zero line instead
    // of upside down.
    const int upperHeight = std::max(0, SplitY - (UpperFrame.Top + UpperFrame.Bottom));
    // The upper plot's height is shared by YMax above zero and NegativeRange below.
    YScale = double(upperHeight) / (double(YMax) + NegativeRange);
    NegativeHeight = static_cast<uint16_t>(std::clamp<int64_t>(Round(NegativeRange * YScale), 0, 65535));

    YMax2 = NiceScale(YMax2, YStep2);
    const int lowerHeight = std::max(0, height() - SplitY - (LowerFrame.Top + LowerFrame.Bottom));
    YScale2 = double(lowerHeight) / YMax2;

    // Maps the band from 1 to its edge onto CosPhiHalf pixels: an edge of 0.8 gives 30 / 0.2 = 150
    // pixels per unit. An edge of 1 falls back to CosPhiHalf.
    const double kl = 1.0 - YMinUcinikKl, zap = 1.0 - YMinUcinikZap;
    CosPhiScaleKl = CosPhiHalf / kl;
    CosPhiScaleZap = CosPhiHalf / zap;
    if (kl == 0 || zap == 0 || !std::isfinite(CosPhiScaleKl) || !std::isfinite(CosPhiScaleZap))
        CosPhiScaleKl = CosPhiScaleZap = CosPhiHalf;
}

// With MaxDivisions 11 and 1234: 1234/100 = 12 is too many, 1234/500 = 2 fits, so step 500 and
// result 1500. Values past the table take step 5000.
int TFullOkno::NiceScale(int Value, int& Step) const {
    const int64_t value = std::min<int64_t>(Value, LargestScaleValue);
    const int64_t d = MaxDivisions;
    if (value <= 0) {
        Step = 1;
        return 1;
    }
    int64_t step = 5000;
    for (const int64_t candidate : {1, 5, 10, 50, 100, 500, 1000})
        if (d > value / candidate) {
            step = candidate;
            break;
        }
    Step = static_cast<int>(step);
    return ClampToInt(value % step == 0 ? value : (value / step + 1) * step);
}

int TFullOkno::RoundToStep(int Minute, int Step) {
    if (Step <= 0)
        return Minute;
    const int q = Minute / Step;
    const int lower = q * Step, upper = (q + 1) * Step;
    // A minute halfway between steps goes up: 45 with step 30 gives 60.
    return Minute - lower < upper - Minute ? lower : upper;
}

void TFullOkno::PutPoint(TSet& Set, int Minute, double Value, bool Add, bool KeepLarger) {
    if (!std::isfinite(Value))
        return;
    const std::vector<TGraphPoint>& points = Set.Points();
    // A linear search by minute; the set's index for SetPoint counts from 1.
    const auto found = std::find_if(points.begin(), points.end(),
                                    [Minute](const TGraphPoint& p) { return p.Minute == Minute; });
    if (found == points.end()) {
        if (Set.Count() <= maxPocetBodu_)
            Set.Add({Minute, Value});
        return;
    }
    const int index = static_cast<int>(found - points.begin()) + 1;
    TGraphPoint p = *found;
    if (Add)
        p.Value += Value;
    else if (p.Value < Value || !KeepLarger)
        p.Value = Value;
    Set.SetPoint(index, p);
}

// ---------------------------------------------------------------- geometry

int TFullOkno::MinuteToX(double minute) const {
    const double x = (minute - ViewStart) * PixelsPerMinute + UpperFrame.Left;
    // A far-off minute lands CoordinateMargin outside the buffer instead of overflowing the int.
    return RoundToInt(std::clamp(x, -CoordinateMargin, BufferWidth + CoordinateMargin));
}

int TFullOkno::HeldY(double y, double low) const {
    return RoundToInt(std::clamp(y, low, BufferHeight + CoordinateMargin));
}

// Values below zero fall under UpperZeroY into the NegativeHeight strip.
int TFullOkno::UpperValueToY(double value) const { return HeldY(UpperZeroY() - value * YScale, -CoordinateMargin); }

int TFullOkno::LowerValueToY(double value) const {
    return HeldY(BufferHeight - LowerFrame.Bottom - value * YScale2, -CoordinateMargin);
}

int TFullOkno::CosPhiToY(double C) const {
    if (!std::isfinite(C))
        return CosPhiY;
    double y;
    if (C >= 0) {
        const double c = std::max<double>(C, YMinUcinikKl);
        y = CosPhiY - (1 - c) * CosPhiScaleKl;
    } else {
        // Capacitive values are drawn below the centre line, held at YMinUcinikZap.
        const double c = std::max<double>(-C, YMinUcinikZap);
        y = CosPhiY + (1 - c) * CosPhiScaleZap;
    }
    if (!std::isfinite(y))
        return CosPhiY;
    const int result = HeldY(y, -CoordinateMargin);
    // Any y off the centre line moves a pixel down: CosPhiY 400, scale 150 and 0.9 give 385, drawn
    // at 386.
    return result == CosPhiY ? result : result + 1;
}

int TFullOkno::XToMinute(int x) const {
    // With no scale yet, every column maps to the view's start.
    if (PixelsPerMinute <= 0)
        return ViewStart;
    return ViewStart + RoundToInt((x - UpperFrame.Left) / PixelsPerMinute);
}

// ---------------------------------------------------------------- properties

void TFullOkno::SetGrafStyl(TFullOknoStyle value) {
    GrafStyl = value;
    Redraw();
    Invalidate();
}

void TFullOkno::SetNumSeries(int value) { NumSeries = std::clamp(value, 0, UpperSeriesCount); }

void TFullOkno::SetNumSeries2(int value) { NumSeries2 = std::clamp(value, 0, LowerSeriesCount); }

// The step NiceScale finds is dropped here; ComputeScales finds it again.
void TFullOkno::SetYMax(int value) { YMax = NiceScale(value); }

void TFullOkno::SetYMinUcinikZap(float value) {
    YMinUcinikZap = value;
    RedrawAll();
}

// The band takes 100 pixels below whichever graph is lowest; with both graphs the divisions drop
// to 6 to fit the shorter upper part.
void TFullOkno::SetKresliUcinik(bool value) {
    if (value) {
        if (SingleGraf) {
            SplitY = height();
            UpperFrame = {35, SingleTopMargin, 30, 100};
            MaxDivisions = 11;
        } else {
            SplitY = height() / 2 - 30;
            LowerFrame = {35, 5, 30, 100};
            MaxDivisions = 6;
        }
    } else {
        SplitY = height() / 2;
        LowerFrame = {35, 5, 30, 35};
        MaxDivisions = 11;
    }
    KresliUcinik = value;
    ComputeScales();
    Redraw();
    Invalidate();
}

void TFullOkno::SetSingleGraf(bool value) {
    SingleGraf = value;
    if (value) {
        SplitY = height();
        UpperFrame = {35, SingleTopMargin, 30, 35};
    } else {
        SplitY = height() / 2;
        UpperFrame = {35, 20, 30, 27};
    }
    ComputeScales();
    Redraw();
    Invalidate();
}

void TFullOkno::SetXRozliseni(int value) {
    // Only 800 is taken; the control then gets its fixed size of 788 × 459.
    if (value != 800)
        return;
    SetControlSize(788, 459);
    XRozliseni = 800;
    CosPhiY = height() - 50;
    ComputeScales();
    Redraw();
    Invalidate();
    // Applies the frames and split again for the new height.
    SetSingleGraf(SingleGraf);
}

// std::abs of INT_MIN overflows, so it is taken as INT_MAX.
void TFullOkno::SetYZapMax(int value) { YZapMax = value == INT_MIN ? INT_MAX : std::abs(value); }

void TFullOkno::SetWidthKoef(double value) {
    WidthKoef = value;
    GraphWidth = FittedGraphWidth();
    RedrawAll();
}

void TFullOkno::SetBorderDrawing(bool value) {
    BorderDrawing = value;
    Redraw();
    Invalidate();
}

void TFullOkno::SetRegMaxDrawing(bool value) {
    RegMaxDrawing = value;
    RedrawAll();
}

void TFullOkno::SetShowMinMaxValues(bool value) {
    ShowMinMaxValues = value;
    // The margin reaches UpperFrame only when SetSingleGraf or SetKresliUcinik copies it in.
    SingleTopMargin = value ? 60 : 20;
    ComputeScales();
    Redraw();
    Invalidate();
}

} // namespace zeko::graph
