// The day graph's legend column, voltage boxes, cursor markers and frame.
#include "graph/FullOkno.h"

#include "platform/FormatPatterns.h"
#include "platform/FormatSettings.h"
#include "platform/qt/QtText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zeko::graph {

namespace {

// Between the texts at the graph's bottom and the date after them.
constexpr int BottomTextGap = 6;
// Where those texts stand, before the graph part's right edge: the regulated
// maximum from RegMaxFrom to RegMaxTo pixels before it, the contracted demand from
// ContractedFrom to RegMaxFrom.
constexpr int RegMaxFrom = 100, RegMaxTo = 20, ContractedFrom = 200;
constexpr int BoxHeight = 28;
constexpr int UpperSlot = 29;
constexpr int SmallBoxHeight = 18;
constexpr int LowerSlot = 19;
constexpr int StripeWidth = 4;
// A legend box's texts: the caption 3 pixels after the box's left edge, nothing
// within 2 pixels of the stripe at its right; the unit's slot, as wide as
// UnitSlotText, 9 pixels before the right edge, the value right-aligned 5 pixels
// before it. The lower graph's boxes keep a slot of LowerValueSlot for the value.
constexpr int TextLeft = 3;
constexpr int TextRightRoom = 2 + StripeWidth + 1;
constexpr const char* UnitSlotText = "kVArh";
constexpr int UnitRightRoom = 9;
constexpr int ValueGap = 5;
constexpr const char* LowerValueSlot = "99:99  ";
// From this magnitude on a legend value is written with an exponent.
constexpr double ExponentFrom = 1e6;
// The cos phi's box of a capacitive value: a dark green, where the band draws the
// line pure green, which does not read on the grey of the box.
constexpr TColor CapacitiveLegendColor = 0x005000;

// A legend value with `decimals` places; beyond six digits before the point it
// is written with an exponent.
std::string LegendValueText(double value, int decimals) {
    if (std::fabs(value) >= ExponentFrom)
        return FormatFloat("0.#####E+0", value);
    return FormatFixed(value, decimals);
}

// A value's whole part as a number that fits, also for a value a damaged record
// made too large for one.
int64_t WholePart(double value) { return static_cast<int64_t>(std::trunc(std::clamp(value, -9e15, 9e15))); }

// The widest text the legend writes for a value of `set`. Digits are equally
// wide, so a text without an exponent is widest at the largest value and at the
// smallest (which may carry a sign); values written with an exponent, which only
// a damaged record gives, are measured one by one.
int WidestValueWidth(const TCanvas& c, const TSet& set, int decimals) {
    std::optional<double> high, low;
    int widest = 0;
    for (const TGraphPoint& p : set.Points()) {
        if (!std::isfinite(p.Value))
            continue;
        if (std::fabs(p.Value) >= ExponentFrom) {
            widest = std::max(widest, c.TextWidth(LegendValueText(p.Value, decimals)));
            continue;
        }
        high = std::max(high.value_or(p.Value), p.Value);
        low = std::min(low.value_or(p.Value), p.Value);
    }
    for (const std::optional<double>& v : {high, low})
        if (v)
            widest = std::max(widest, c.TextWidth(LegendValueText(*v, decimals)));
    return widest;
}

std::string LowerCaption(int j) { return "St." + std::to_string(j); }

// Text clipped to the inside of a box, over what the box already shows.
void BoxText(TCanvas& c, const TRect& inside, int x, int y, const std::string& text, TColor colour) {
    c.Font().SetColor(colour);
    const TBrushStyle style = c.Brush().Style();
    c.Brush().SetStyle(bsClear);
    c.TextRect(inside, x, y, text);
    c.Brush().SetStyle(style);
}

} // namespace

bool TFullOkno::LegendValue(const TSet& set, int minute, int gapLimit, double& value) {
    const std::vector<TGraphPoint>& points = set.Points();
    if (points.empty())
        return false;
    const TGraphPoint* at = nullptr;
    for (const TGraphPoint& p : points)
        if (p.Minute <= minute && (!at || p.Minute >= at->Minute))
            at = &p;
    if (!at || !std::isfinite(at->Value))
        return false;
    if (int64_t{minute} - at->Minute >= gapLimit || int64_t{minute} - points.back().Minute >= gapLimit)
        return false;
    value = at->Value;
    return true;
}

void TFullOkno::DrawLegend(int Minute) {
    TCanvas& c = *BufferCanvas;
    const std::string fontName = c.Font().Name();
    const TColor fontColour = c.Font().Color();
    c.Font().SetName("Arial");
    c.Font().SetStyle(TFontStyles{fsBold});
    const int x = GraphWidth - UpperFrame.Right + LegendLeftGap;
    const int boxWidth = BufferWidth - LegendRightGap - x;
    double value = 0;
    for (int i = 1; i <= NumSeries; ++i) {
        const TSet& set = Series[i];
        SeriesBoxes[i] = {};
        if (set.Count() > 0 && LegendValue(set, Minute, set.GapLimit, value))
            DrawLegendBox(x, UpperFrame.Top + 3 + (i - 1) * UpperSlot, boxWidth, Captions[i],
                          LegendValueText(value, Decimals[i]), Units[i], set.Color, SeriesBoxes[i], set.Visible,
                          false, "");
    }
    if (!SingleGraf)
        for (int j = 1; j <= NumSeries2; ++j) {
            const TSet& set = LowerSeries[j];
            LowerBoxes[j] = {};
            if (set.Count() > 0 && LegendValue(set, Minute, set.GapLimit, value))
                DrawLegendBox2(x, SplitY + LowerFrame.Top + 3 + (j - 1) * LowerSlot, set.Visible, LowerBoxes[j],
                               set.Color,
                               MinutesToText(static_cast<int>(std::clamp<int64_t>(WholePart(value), INT_MIN, INT_MAX))),
                               LowerCaption(j));
        }
    CosPhiBox = {};
    if (KresliUcinik && CosPhiSeries.Count() > 0 &&
        LegendValue(CosPhiSeries, Minute, CosPhiSeries.GapLimit, value))
        DrawLegendBox(x, CosPhiY - 14, boxWidth, "Cos fi:", FormatFixed(value, 2), "",
                      value >= 0 ? CosPhiSeries.Color : CapacitiveLegendColor, CosPhiBox, CosPhiSeries.Visible,
                      false, "");
    const TBottomLine line = LayBottomLine(c);
    auto bottomText = [&](int left, int right, const std::string& text) {
        const TRect area{left - line.Shift, height() - 17, right - line.Shift, height() - 3};
        BlankRect(area);
        c.Font().SetColor(clBlack);
        c.Brush().SetColor(BackColor);
        c.TextOut(area.Left, area.Top, text);
    };
    if (RegMaxDrawing)
        bottomText(GraphWidth - RegMaxFrom, GraphWidth - RegMaxTo,
                   "Reg.max: " + std::to_string(static_cast<int64_t>(std::trunc(RegMaxAt(Minute)))));
    if (KresliSjednaneOdbery && ContractedSeries.Count() > 0 && LegendValue(ContractedSeries, Minute, 65, value))
        bottomText(GraphWidth - ContractedFrom, GraphWidth - RegMaxFrom,
                   "Sjednáno:" + std::to_string(WholePart(value)));
    c.Font().SetStyle(TFontStyles{});
    c.Font().SetColor(clBlack);
    if (DateDrawing) {
        c.Brush().SetColor(BackColor);
        c.Brush().SetStyle(bsSolid);
        c.TextOut(line.DateLeft, BufferHeight - 17, line.Date);
    }
    c.Font().SetName(fontName);
    c.Font().SetColor(fontColour);
}

TFullOkno::TBottomLine TFullOkno::LayBottomLine(TCanvas& c) const {
    TBottomLine line;
    const TFontStyles style = c.Font().Style();
    c.Font().SetStyle(TFontStyles{});
    if (DateDrawing)
        line.Date = U(FormatSettings().ShortDayNames[DayOfWeek(GraphDate) - 1] + "  " + DateToStr(GraphDate))
                        .toUpper()
                        .toStdString();
    line.DateLeft = BufferWidth - c.TextWidth(line.Date) - 5;
    // A narrow graph moves the texts before the date to its left, clear of it,
    // and the cursor time before them.
    line.Shift = DateDrawing ? std::max(0, GraphWidth - RegMaxTo - (line.DateLeft - BottomTextGap)) : 0;
    int next = DateDrawing ? line.DateLeft : BufferWidth;
    if (RegMaxDrawing)
        next = GraphWidth - RegMaxFrom - line.Shift;
    if (KresliSjednaneOdbery && ContractedSeries.Count() > 0)
        next = GraphWidth - ContractedFrom - line.Shift;
    line.TimeLeft = std::max(0, std::min(GraphWidth / 2, next - BottomTextGap - c.TextWidth(MinutesToText(0))));
    c.Font().SetStyle(style);
    return line;
}

int TFullOkno::LegendWidthNeeded() const {
    TCanvas c;
    c.Font().Assign(Font());
    c.Font().SetName("Arial");
    c.Font().SetStyle(TFontStyles{fsBold});
    // The "x" of a hidden series that a double-click can show again.
    const int mark = CanDblClick ? c.TextWidth("x") + ValueGap : 0;
    const int unitSlot = ValueGap + c.TextWidth(UnitSlotText) + UnitRightRoom;
    int need = 0;
    const auto box = [&](const std::string& caption, int valueWidth) {
        need = std::max(
            {need, TextLeft + c.TextWidth(caption) + TextRightRoom, TextLeft + mark + valueWidth + unitSlot});
    };
    for (int i = 1; i <= NumSeries; ++i)
        if (Series[i].Count() > 0)
            box(Captions[i], WidestValueWidth(c, Series[i], Decimals[i]));
    if (KresliUcinik && CosPhiSeries.Count() > 0)
        box("Cos fi:", WidestValueWidth(c, CosPhiSeries, 2));
    if (!SingleGraf)
        for (int j = 1; j <= NumSeries2; ++j)
            if (LowerSeries[j].Count() > 0)
                need = std::max(need, TextLeft + c.TextWidth(LowerCaption(j)) + mark + ValueGap +
                                          c.TextWidth(LowerValueSlot) + ValueGap);
    return need;
}

TRect TFullOkno::LegendBoxFrame(const TRect& r, TColor colour) {
    TCanvas& c = *BufferCanvas;
    c.Pen().SetColor(clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(psSolid);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(BoxColor);
    c.Rectangle(r);
    c.Brush().SetColor(colour);
    c.FillRect({r.Right - 1 - StripeWidth, r.Top + 1, r.Right - 1, r.Bottom - 1});
    c.Brush().SetColor(BoxColor);
    return {r.Left + 1, r.Top + 1, r.Right - 1 - StripeWidth, r.Bottom - 1};
}

void TFullOkno::DrawLegendBox(int X, int Y, int Width, const std::string& Caption, const std::string& ValueText,
                              const std::string& UnitText, TColor Colour, TRect& Box, bool Visible, bool ShowExtra,
                              const std::string& ExtraText) {
    TCanvas& c = *BufferCanvas;
    Box = {X, Y, X + Width, Y + BoxHeight};
    const TRect inside = LegendBoxFrame(Box, Colour);
    const int half = Y + BoxHeight / 2;
    BoxText(c, {inside.Left, inside.Top, inside.Right, half}, X + TextLeft, Y + 1, Caption, clBlack);
    const TRect lower{inside.Left, half, inside.Right, inside.Bottom};
    int unitX = X + Width - c.TextWidth(UnitSlotText) - UnitRightRoom;
    if (ShowExtra) {
        const int extraX = inside.Right - 2 - c.TextWidth(ExtraText);
        BoxText(c, lower, extraX, half, ExtraText, clBlack);
        unitX = extraX - 3 - c.TextWidth(UnitText);
    }
    BoxText(c, lower, unitX, half, UnitText, clBlack);
    BoxText(c, lower, unitX - ValueGap - c.TextWidth(ValueText), half, ValueText, Colour);
    if (CanDblClick && !Visible)
        BoxText(c, lower, X + TextLeft, half, "x", clBlack);
}

void TFullOkno::DrawLegendBox2(int X, int Y, bool Visible, TRect& Box, TColor Colour, const std::string& ValueText,
                               const std::string& Caption) {
    TCanvas& c = *BufferCanvas;
    Box = {X, Y, width() - LegendRightGap, Y + SmallBoxHeight};
    const TRect inside = LegendBoxFrame(Box, Colour);
    const int textY = Y + (SmallBoxHeight - c.TextHeight(Caption)) / 2;
    BoxText(c, inside, X + TextLeft, textY, Caption, clBlack);
    if (CanDblClick && !Visible)
        BoxText(c, inside, X + TextLeft + c.TextWidth(Caption) + ValueGap, textY, "x", clBlack);
    BoxText(c, inside, Box.Right - ValueGap - c.TextWidth(LowerValueSlot), textY, ValueText, Colour);
}

void TFullOkno::DrawMinMaxBoxes() {
    if (!ShowMinMaxValues)
        return;
    TCanvas& c = *BufferCanvas;
    const std::string fontName = c.Font().Name();
    c.Font().SetName("Arial");
    c.Font().SetStyle(TFontStyles{fsBold});
    TRect box;
    for (int k = 0; k < VoltageCount; ++k)
        DrawLegendBox(UpperFrame.Left + 110 * k, 5, 100, VoltageNames[k], FormatFixed(Voltages[k], 2), "V",
                      k % 2 == 0 ? clBlue : clRed, box, true, true, PercentText(VoltageDeviations[k]));
    c.Font().SetName(fontName);
    c.Font().SetStyle(TFontStyles{});
}

// ---------------------------------------------------------------- cursor

void TFullOkno::DrawArrow(int x, int top, int bottom, bool headDown, bool headUp) {
    TCanvas& c = *BufferCanvas;
    c.FillRect({x, top, x + 1, bottom + 1});
    for (int i = 1; i <= 3; ++i) {
        if (headDown)
            c.FillRect({x - i, bottom - i, x + i + 1, bottom - i + 1});
        if (headUp)
            c.FillRect({x - i, top + i, x + i + 1, top + i + 1});
    }
}

void TFullOkno::DrawCursorMarker() {
    TCanvas& c = *BufferCanvas;
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(psSolid);
    c.Brush().SetStyle(bsSolid);
    const int upperTop = UpperFrame.Top - 17, upperBottom = UpperFrame.Top - 3;
    const int lowerTop = SplitY + LowerFrame.Top - 17, lowerBottom = SplitY + LowerFrame.Top - 3;
    const int footTop = height() - 18, footBottom = height() - 4;
    for (const auto& [top, bottom] : {std::pair{upperTop, upperBottom}, std::pair{lowerTop, lowerBottom},
                                      std::pair{footTop, footBottom}})
        BlankRect({OldCursorX - 4, top, OldCursorX + 5, bottom + 1});
    c.Brush().SetColor(CursorColor);
    DrawArrow(CursorX, upperTop, upperBottom, true, false);
    if (!SingleGraf)
        DrawArrow(CursorX, lowerTop, lowerBottom, true, true);
    DrawArrow(CursorX, footTop, footBottom, false, true);
    DrawCursorTime();
}

void TFullOkno::DrawCursorTime() {
    TCanvas& c = *BufferCanvas;
    const int minute = XToMinute(CursorX);
    c.Font().SetStyle(TFontStyles{});
    c.Font().SetColor(clBlack);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(BackColor);
    c.TextOut(LayBottomLine(c).TimeLeft, height() - 17, MinutesToText(minute));
    DrawLegend(minute);
}

void TFullOkno::DrawBorder() {
    if (!BorderDrawing)
        return;
    TCanvas& c = *BufferCanvas;
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clWhite);
    c.FrameRect({1, 1, width() - 1, height() - 1});
    c.FrameRect({2, 2, width() - 2, height() - 2});
}

std::string TFullOkno::MinutesToText(int N) {
    if (N >= 1441)
        N -= 1440;
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d", N / 60, N % 60);
    return text;
}

std::string TFullOkno::PercentText(double V) {
    const std::string digits = FormatFixed(std::fabs(V), 2) + "%";
    if (V > 0)
        return "+" + digits;
    if (V < 0)
        return "-" + digits;
    return digits;
}

void TFullOkno::TextOutRotated(TCanvas& Canvas, int X, const std::string& Text, int Angle, int Y) {
    if (!Text.empty())
        Canvas.TextOutRotated(X, Y, Text, Angle * 10);
}

} // namespace zeko::graph
