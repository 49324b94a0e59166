#pragma once
// Where the live-values window puts its labels over its background picture, in
// the picture's pixels, and the display boxes the picture draws under the value
// labels. The window and the tool that draws the picture (tools/onlinepic) both
// take them from here, so a box always stands where its value is shown.
#include <QRect>

#include <algorithm>
#include <array>
#include <string_view>

namespace zeko::online {

// Alignments of the labels.
enum TLabelAlign { AlignLeft, AlignRight, AlignCentre };

struct TLabelPlace {
    const char* Text;  // the fixed labels' texts; the value labels' object names
    int Left, Top, Width, Height;
    int FontHeight;  // character height in pixels as the forms give it
    TLabelAlign Align;
    QRect Rect() const { return {Left, Top, Width, Height}; }
};

// The fixed labels, Arial bold in the form colour. Those before a value box end
// LabelGap pixels short of it: the stand-in face is as wide as the original one,
// and a caption reaching to the box would run into its frame.
inline constexpr int LabelGap = 6;
inline constexpr std::array<TLabelPlace, 18> FixedLabels = {{
    {"Cos", 260, 216, 52, 32, 27, AlignLeft},
    {"P", 260, 266, 18, 32, 27, AlignLeft},
    {"Qi", 260, 306, 29, 32, 27, AlignLeft},
    {"Qc", 260, 346, 36, 32, 27, AlignLeft},
    {"kW", 436, 266, 40, 32, 27, AlignLeft},
    {"kVAr", 436, 306, 63, 32, 27, AlignLeft},
    {"kVAr", 436, 346, 63, 32, 27, AlignLeft},
    {"Výstupy:", 260, 386, 116, 32, 27, AlignLeft},
    {"Čas záznamu:", 553, 214, 89, 16, 13, AlignLeft},
    {"Čas do reg:", 553, 242, 89, 19, 16, AlignLeft},
    {"Pásmo reg:", 554, 272, 88, 19, 16, AlignLeft},
    {"Regulace:", 564, 302, 78, 19, 16, AlignLeft},
    {"Přip.ind.", 538, 332, 63, 19, 16, AlignLeft},
    {"Přip.kap.", 534, 362, 67, 19, 16, AlignLeft},
    {"kVAr", 605, 332, 37, 19, 16, AlignLeft},
    {"kVAr", 605, 362, 37, 19, 16, AlignLeft},
    {"REG:", 515, 420, 31, 16, 13, AlignLeft},
    {"PC:", 524, 436, 22, 16, 13, AlignLeft},
}};
// `Label2`, the phi after "Cos" in the Symbol face.
inline constexpr TLabelPlace PhiLabel = {"φ:", 324, 210, 29, 37, 29, AlignLeft};

// The value labels, in the value font, bold and black.
inline constexpr std::array<TLabelPlace, 13> ValueLabels = {{
    {"Lbl_CosFi", 368, 198, 119, 64, 67, AlignLeft},
    {"Lbl_CinnyVykon", 304, 261, 120, 32, 40, AlignRight},
    {"Lbl_IndukcniVykon", 304, 301, 120, 32, 40, AlignRight},
    {"Lbl_KapacitniVykon", 304, 341, 120, 32, 40, AlignRight},
    {"Lbl_Vystupy", 396, 383, 373, 50, 40, AlignLeft},
    {"Lbl_AktCasZaznamu", 664, 212, 57, 23, 21, AlignCentre},
    {"Lbl_CasDoRegulace", 648, 234, 88, 32, 35, AlignCentre},
    {"Lbl_PasmoRegulace", 648, 264, 88, 32, 35, AlignCentre},
    {"Lbl_ZnakRegulace", 648, 294, 88, 32, 35, AlignCentre},
    {"Lbl_PripojenaIndukcnost", 648, 324, 88, 32, 35, AlignCentre},
    {"Lbl_PripojenaKapacita", 648, 354, 88, 32, 35, AlignCentre},
    {"Lbl_AktDTRegulatoru", 552, 418, 185, 20, 21, AlignCentre},
    {"Lbl_AktDTPC", 552, 434, 185, 23, 21, AlignCentre},
}};

// The two clocks.
inline constexpr size_t RegulatorClock = 11, PcClock = 12;
static_assert(std::string_view(ValueLabels[RegulatorClock].Text) == "Lbl_AktDTRegulatoru" &&
              std::string_view(ValueLabels[PcClock].Text) == "Lbl_AktDTPC");
// Their captions (fixed labels), which stand in the middle of the height of the
// clocks' boxes: the design puts them a few rows higher.
struct TBoxCaption {
    size_t Caption, Value;
};
inline constexpr std::array<TBoxCaption, 2> ClockCaptions = {{{16, RegulatorClock}, {17, PcClock}}};
static_assert(std::string_view(FixedLabels[16].Text) == "REG:" && std::string_view(FixedLabels[17].Text) == "PC:");

// The notice under the panel while the regulator does not answer, in the fixed
// labels' face: the values above are then the last ones read.
inline constexpr TLabelPlace OldValuesNotice = {"Lbl_StareHodnoty", 235, 488, 550, 32, 16, AlignCentre};

// The picture: a gradient between a dark stripe at the top and one at the bottom,
// and the panel under every label.
inline constexpr int PictureWidth = 1000, PictureHeight = 648;
inline constexpr int StripeHeight = 24;
inline constexpr QRect PanelRect(235, 175, 550, 300);
// The part of the picture the window shows as it is: the panel and the notice with
// a margin of the gradient around them. The window stretches or squeezes the
// gradient around it to fill itself, and keeps the two stripes at its edges.
inline constexpr int BlockMargin = 20;
inline constexpr QRect PanelBlock(PanelRect.left() - BlockMargin, PanelRect.top() - BlockMargin,
                                  PanelRect.width() + 2 * BlockMargin,
                                  OldValuesNotice.Top + OldValuesNotice.Height + BlockMargin -
                                      (PanelRect.top() - BlockMargin));

// A value keeps this many pixels of its box's colour clear inside the frame line.
inline constexpr int ValueGap = 2;

// Labels that overlap by at most this many rows are neighbours in a column.
inline constexpr int NeighbourOverlap = 4;
// The two clocks' boxes, thin ones, keep rows of the panel between them, so that
// they do not run together; the regulation column's stand together as one column.
inline constexpr int ClockGap = 2;

// The display box under value label i: the label's rectangle, except where labels
// overlap. Neighbours in a column (the regulation column, the two clocks) share
// their overlap half and half, the clocks' gap taken from both; the outputs' label
// reaches down over the clocks, and its box ends above theirs.
inline QRect ValueBox(size_t i) {
    QRect box = ValueLabels[i].Rect();
    for (size_t j = 0; j < ValueLabels.size(); ++j) {
        const QRect other = ValueLabels[j].Rect();
        if (j == i || !other.intersects(ValueLabels[i].Rect()))
            continue;
        const QRect shared = other.intersected(ValueLabels[i].Rect());
        const int middle = shared.top() + shared.height() / 2;
        const bool neighbours = shared.height() <= NeighbourOverlap;
        const int gap = (i == RegulatorClock && j == PcClock) || (i == PcClock && j == RegulatorClock) ? ClockGap : 0;
        if (other.top() > box.top())
            box.setBottom(neighbours ? std::min(box.bottom(), middle - 1 - gap / 2)
                                     : std::min(box.bottom(), other.top() - 1));
        else if (neighbours)
            box.setTop(std::max(box.top(), middle + gap - gap / 2));
    }
    return box;
}

} // namespace zeko::online
