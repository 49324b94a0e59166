#pragma once
// What the day, month and year table windows share: the window itself (an MDI
// child of the main window), the grid `Tabulka` with its column model, the button
// panel `Panel1`, the fields the main window writes before it lets the window lay
// out (SetupTable) and fill (FillTable) its grids, the room the grid may take in
// the main window's MDI client area, and the requests the buttons post to the main
// window. A table window never evaluates anything: every figure it shows is handed
// to it.
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/evaluation/DayEvaluation.h"
#include "core/HistoryFormat.h"
#include "core/MojeDB.h"
#include "core/PripojenaZarizeniUnit.h"
#include "grids/HgGrid.h"
#include "platform/DateTime.h"
#include "platform/Graphics.h"
#include "platform/UserDialogs.h"

class QFrame;
class QPushButton;

namespace zeko {

class TExcel;

// One model column of a table grid as the form lays it out.
struct TTableColumn {
    const char* Caption;
    int Width;
};

// The title and cell fonts of a table grid's columns.
TFont TableFont(const char* name, int pixelHeight, bool bold = false);
// Arial 8 pt: the fonts of the 1024 layout.
TFont WideLayoutFont();

// A read-only table grid: grid lines, no scroll bars, no border, no focus
// rectangle or highlight, one title row, the grid painting every cell itself.
void PrepareTableGrid(THyperGrid& grid, const std::vector<TTableColumn>& columns);
// Heading `caption` over the model columns first..last.
ThgHeading* AddTableHeading(THyperGrid& grid, const std::string& caption, int first, int last, const TFont& font);
// Every column's title font and cell font.
void SetColumnFonts(THyperGrid& grid, const TFont& titleFont, const TFont& cellFont);
void SetRowHeights(THyperGrid& grid, int firstRow, int lastRow, int height);
// Writes text into the cell of model column `index` when that column is shown.
void SetCellByColumn(THyperGrid& grid, int index, int row, const std::string& text);
// The text of that cell; empty when the model column is hidden.
std::string GetCellByColumn(const THyperGrid& grid, int index, int row);
// Every cell of rows 1.. and columns 1.. emptied, those of hidden model columns too.
void ClearValueCells(THyperGrid& grid);
// Sum of the column widths plus one grid line each; sum of the row heights likewise.
int NaturalWidth(const THyperGrid& grid);
int NaturalHeight(const THyperGrid& grid);
// Widens grid column `col` so that each text fits on one line in the column's cell
// font (`fixed`: its title font, as fixed cells are drawn, and room for the rows'
// headers' faces): the design widths assume narrower fonts than the substitutes
// this system may have. A column is never made narrower.
void FitColumnToTexts(THyperGrid& grid, int col, bool fixed, const std::vector<std::string>& texts);
// Widens every shown column whose caption has a word wider than the column, or,
// wrapped at its words, does not fit into the column's part of the title row.
void FitCaptions(THyperGrid& grid);
// A row's header (a cell of the fixed column below the title row) holds its text
// in the middle of its face.
void CentreRowHeader(const THyperGrid& grid, int col, int row, ThgVAlignment& vAlign);
// A solid black line of 2 pixels.
void SetThickLine(ThgBorder& border);
// Heading 0 of a table, over the model columns 0..last: Arial bold 12 pixels on the
// menu colour in a raised frame.
ThgHeading* AddMainHeading(THyperGrid& grid, const std::string& caption, int last);

class TTableForm : public QWidget {
public:
    ~TTableForm() override;

    THyperGrid* Tabulka = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* Btn_VyberData = nullptr;
    QPushButton* Btn_Predchozi = nullptr;
    QPushButton* Btn_Dnesni = nullptr;
    QPushButton* Btn_Dalsi = nullptr;
    QPushButton* Btn_Tisk = nullptr;
    QPushButton* Btn_ExportTXT = nullptr;
    QPushButton* Btn_ExportXLS = nullptr;
    QPushButton* Btn_Graf = nullptr;
    QPushButton* Btn_Cetnost = nullptr;
    QPushButton* Btn_Maxima = nullptr;
    QPushButton* Btn_Minima = nullptr;
    // The spreadsheet link of the "XL&S" export and the save dialog of the "T&XT"
    // export.
    std::unique_ptr<TExcel> Excel;
    TFileDialogRequest SaveDialog1;

    // Written by the main window before SetupTable and FillTable (TakeFields).
    TVstupyInfo Channel;
    int DayStartHour = 0;
    uint16_t MeasurementIndex = 0;
    TTariffTable Tariffs;
    TShiftTable Shifts;
    void TakeFields(const TTableFields& fields);

    // Heights of the rows of the period and of the summary rows.
    int HourRowHeight = 13;
    int SummaryRowHeight = 15;
    int Margin = 5;
    // The main window's MDI client area when the window was made, and the room of
    // `Tabulka` in it.
    TRect MdiClientRect;
    int AvailableWidth = 0;
    int AvailableHeight = 0;
    // The channel's quantity and its units in brackets, "[kWh]" and "[kW]".
    TDBPolozka Quantity;
    std::string EnergyUnitText;
    std::string PowerUnitText;

    void SetCellByColumn(int index, int row, const std::string& text) {
        zeko::SetCellByColumn(*Tabulka, index, row, text);
    }
    std::string GetCellByColumn(int index, int row) const { return zeko::GetCellByColumn(*Tabulka, index, row); }
    // The shown channel is the regulator's own measurement (active and reactive
    // inputs side by side), which adds the cos phi.
    bool OwnMeasurement() const;
    // Paints the window and its grids into an image of its size.
    QImage Picture();

    // The grids laid out for the whole MDI area, as the window is designed (it opens
    // maximised), or, false, packed from the left at their natural size with the
    // panel beside them: a window restored, cascaded or tiled shows its grids from
    // their left edge, without the area's margins around them.
    void SetWholeArea(bool wholeArea);
    bool WholeArea() const { return wholeArea_; }
    // The MDI area as it is now (the main window was sized): the grids laid out for
    // it again while they take the whole area.
    void SetMdiClientRect(const TRect& mdiClientRect);
    // The size of the packed layout: what a restored window is given.
    QSize sizeHint() const override;

    // The events of Tabulka (cells only; the headings keep their look).
    virtual void TabulkaChangeCellAttributes(int col, int row, ThgCellStates state, TColor& color, TFont& font) {}
    virtual void TabulkaChangeCellBorders(int row, ThgBorder& top) {}
    virtual void TabulkaFixedCellClick(int col, int row) {}

    // The buttons that move the table: today, back, on, and a date of the user's
    // choice (posted as 0, so that the main window asks).
    virtual void Btn_DnesniClick() = 0;
    virtual void Btn_PredchoziClick() = 0;
    virtual void Btn_DalsiClick() = 0;
    virtual void Btn_VyberDataClick() = 0;
    // Printing and the text and spreadsheet exports of the table as it is shown.
    virtual void Btn_TiskClick() = 0;
    virtual void Btn_ExportTXTClick() = 0;
    virtual void Btn_ExportXLSClick() = 0;

    // Where the grid lies in the form before it is centred.
    static constexpr int TableLeft = 8;
    static constexpr int TableTop = 8;
    static constexpr int PanelWidth = 100;

protected:
    TTableForm(const char* objectName, const char* caption, const TRect& mdiClientRect, QWidget* parent);

    // True in the 1024 layout (LayoutWidth).
    static bool WideLayout();
    // The next button down the panel; a button without an action is disabled.
    QPushButton* AddButton(const char* name, const char* caption, std::function<void()> action = {});
    // A line across the panel between groups of buttons.
    void AddBevel();
    // The buttons every table window has, each group followed by a bevel: the
    // date buttons (the day window has "Předchozí" before "Dnešní"); printing and
    // the exports; and frequencies, maxima, minima and, unless
    // the window offers the graph itself, the graph, which have no action.
    void AddDateButtons(bool previousFirst);
    void AddOutputButtons(bool printFirst);
    void AddAnalysisButtons(bool withGraph);
    // The 1024 layout's fonts (Arial 8 pt) for every column of the grid, and its
    // title row; the row heights of the layout. Answers whether it is the wide one.
    bool ApplyLayout(THyperGrid& grid, int narrowHour, int narrowSummary, int wideHour, int wideSummary);
    // Quantity and the unit texts from the channel's quantity code.
    void TakeQuantity();
    // The room of the grid beside Panel1, and Panel1 to the right of it.
    void PlacePanel();
    // The room's height in the MDI area: from the grid's top down to BottomRoom
    // above the area's bottom, or higher up, so that what lies under the grid shows
    // whole above the margin.
    int AreaHeight() const {
        return MdiClientRect.Bottom - Tabulka->y() - std::max(BottomRoom, BelowTable().height() + Margin);
    }
    // The grid at its natural size (its captions given room) when it fits
    // the room, else the room's size with the scroll bars it then needs; centred
    // in the room. Packed, the room is the grids' own natural size.
    void FitTable();
    // Places the grids in their room: FitTable, and what lies under the grid.
    virtual void FitToRoom() { FitTable(); }
    // The width of what lies under the grid and the height it adds below it.
    virtual QSize BelowTable() const { return {}; }
    // Kept free under the grid in the MDI area: the margin, unless a window keeps
    // more for what lies under its grid.
    int BottomRoom = Margin;
    int CentredLeft(int width) const { return CentredIn(AvailableWidth, width); }
    int CentredIn(int room, int width) const { return room / 2 + Margin - width / 2; }
    // What lies under the grid is centred the same way, but never left of 2.
    int BelowLeft(int room, int width) const { return std::max(2, CentredIn(room, width)); }
    // Posts a request to the main window: the date as a whole day number; a day no
    // request can carry is told instead (RequestDay).
    static void PostRequest(uint32_t msg, TDateTime date, int channelId);
    // Posts a request whose measurement and date the main window asks the user for.
    static void PostChoiceRequest(uint32_t msg);
    // "Předchozí" and "Další" of the month and the year: `date` moved by `months`
    // and its request posted; a date beyond the calendar is told and leaves `date`
    // as it was.
    static void PostMonthStep(uint32_t msg, TDateTime& date, int months, int channelId);

private:
    // The grids and the panel placed for the room they have now: the area's, or
    // packed.
    void LayOutRoom();
    // The packed room: Tabulka at its natural size, the panel beside it; as wide as
    // what lies under the grid where the panel would reach down to that.
    QSize PackedRoom() const;
    // Panel1 a margin right of the room.
    void PanelBesideRoom();

    int nextButtonTop_ = 8;
    bool wholeArea_ = true;
};

} // namespace zeko
