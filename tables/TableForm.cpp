/*
 * Sets up and lays out the month, day and year table windows. The free helpers shape a THyperGrid:
 * its column model, headings and fonts, column widths fitted to captions and texts, and the grid's
 * natural size. TTableForm's constructor creates Tabulka and Panel1 and routes the grid's cell
 * events to the virtual handlers. The Add*Buttons calls stack buttons down Panel1 in call order
 * through nextButtonTop_. SetWholeArea and SetMdiClientRect lead to LayOutRoom, which sets the
 * room (PlacePanel and AreaHeight, or the packed room inside FitTable) and then FitToRoom, which
 * sizes the grid to that room and adds scroll bars.
 */
#include "tables/TableForm.h"

#include <QFrame>
#include <QPushButton>

#include <algorithm>
#include <sstream>

#include "app/evaluation/TableRequests.h"
#include "core/Calendar.h"
#include "core/ProgramGlobals.h"
#include "core/WindowHelpers.h"
#include "core/ZekoMessages.h"
#include "platform/Exceptions.h"
#include "platform/Notifier.h"
#include "tables/Excels.h"

namespace zeko {

namespace {

// Button size, and the gap kept between buttons and below the last one.
constexpr int ButtonWidth = 84;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 4;
// What a cell keeps beside its text: the margins on both sides and a pixel of frame
// each.
constexpr int CellTextRoom = 2 * 2 + 2;
// A row's header also keeps a pixel of its raised face and one of air on each side.
constexpr int RowHeaderTextRoom = CellTextRoom + 2 * (1 + 1);
// The title row of every table in the 1024 layout.
constexpr int WideTitleHeight = 57;

} // namespace

// The height is passed negated; only a bold font gets a style set, others keep the default.
TFont TableFont(const char* name, int pixelHeight, bool bold) {
    TFont font;
    font.SetName(name);
    font.SetHeight(-pixelHeight);
    font.SetColor(clBlack);
    if (bold)
        font.SetStyle({fsBold});
    return font;
}

TFont WideLayoutFont() {
    // The point size is set after TableFont's pixel height, so the 8 pt setting is the one the
    // font ends with.
    TFont font = TableFont("Arial", 11);
    font.SetSize(8);
    return font;
}

void PrepareTableGrid(THyperGrid& grid, const std::vector<TTableColumn>& columns) {
    // Each model column is taken from `columns` by position: caption, read-only, centred both
    // ways, and its design width.
    grid.SetBorderStyle(bsNone);
    grid.SetScrollBars(ssNone);
    grid.SetDefaultDrawing(false);
    grid.SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
    grid.SetHyperOptions({});
    grid.SetColCount(static_cast<int>(columns.size()));
    // Row 0 is the fixed title row; one value row follows.
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    for (size_t i = 0; i < columns.size(); ++i) {
        ThgColumn* column = grid.Columns().Items(static_cast<int>(i));
        column->SetCaption(columns[i].Caption);
        column->SetReadOnly(true);
        column->SetColumnHAlignment(taCenter);
        column->SetColumnVAlignment(hgvaCenter);
        grid.SetColWidths(static_cast<int>(i), columns[i].Width);
    }
}

ThgHeading* AddTableHeading(THyperGrid& grid, const std::string& caption, int first, int last, const TFont& font) {
    // The heading is tied to each model column first..last through that column's heading index;
    // both ends are included.
    ThgHeading* heading = grid.Headings().Add();
    heading->SetCaption(caption);
    heading->SetTitleFont(font);
    for (int i = first; i <= last; ++i)
        grid.Columns().Items(i)->SetHeadingIndex(heading->Index());
    return heading;
}

void SetColumnFonts(THyperGrid& grid, const TFont& titleFont, const TFont& cellFont) {
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        grid.Columns().Items(i)->SetTitleFont(titleFont);
        grid.Columns().Items(i)->SetColumnFont(cellFont);
    }
}

void SetRowHeights(THyperGrid& grid, int firstRow, int lastRow, int height) {
    // The loop stops at the grid's last row, so a lastRow past it is cut off; firstRow above
    // lastRow sets nothing.
    for (int r = firstRow; r <= lastRow && r < grid.RowCount(); ++r)
        grid.SetRowHeights(r, height);
}

void SetCellByColumn(THyperGrid& grid, int index, int row, const std::string& text) {
    // Model index and grid position differ once columns are hidden; GridIndexOfColumn gives the
    // shown position, or a negative one for a hidden column, whose text is then dropped.
    const int col = grid.GridIndexOfColumn(grid.Columns().Items(index));
    if (col >= 0)
        grid.SetCells(col, row, text);
}

std::string GetCellByColumn(const THyperGrid& grid, int index, int row) {
    const int col = grid.GridIndexOfColumn(grid.Columns().Items(index));
    return col >= 0 ? grid.Cells(col, row) : std::string();
}

void ClearValueCells(THyperGrid& grid) {
    // Row 0 (titles) and column 0 (the rows' labels) are kept.
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 1; c < grid.ColCount(); ++c)
            grid.SetCells(c, r, "");
    // A hidden column keeps its texts aside and brings them back when it is shown
    // again, into rows the next fill may not write.
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        ThgColumn* column = grid.Columns().Items(i);
        if (column->Visible())
            continue;
        std::vector<std::string>& cells = column->HiddenCells();
        // HiddenCells is indexed by row; index 0, the title row, is kept.
        for (size_t r = 1; r < cells.size(); ++r)
            cells[r].clear();
    }
}

int NaturalWidth(const THyperGrid& grid) {
    // The width starts at the column count to give each column one pixel of grid line: three
    // columns of 50 give 153.
    int width = grid.ColCount();
    for (int c = 0; c < grid.ColCount(); ++c)
        width += grid.ColWidths(c);
    return width;
}

int NaturalHeight(const THyperGrid& grid) {
    int height = grid.RowCount();
    for (int r = 0; r < grid.RowCount(); ++r)
        height += grid.RowHeights(r);
    return height;
}

void FitCaptions(THyperGrid& grid) {
    for (int c = 0; c < grid.ColCount(); ++c) {
        const ThgColumn* column = grid.ColumnFromGridIndex(c);
        TCanvas canvas;
        // The title font, or the grid's own font when the column takes its parent's.
        canvas.SetFont(column->TitleParentFont() ? grid.Font() : column->TitleFont());
        const std::string& caption = column->Caption();
        // Below a heading the title has the lower half of the row; the frame takes a
        // pixel on each side.
        const int title = grid.RowHeights(0);
        // With a heading, the upper half of the title row less a pixel goes to the heading: a
        // 57-pixel row gives 57 - 27 - 2 = 28 pixels of room, and 55 without a heading.
        const int room = title - (column->HeadingIndex() >= 0 ? title / 2 - 1 : 0) - 2;
        auto height = [&](int width) {
            TRect r{0, 0, width - CellTextRoom, 0};
            // DT_CALCRECT measures without drawing: the height of the caption wrapped at its words
            // inside the cell's text width.
            return canvas.DrawText(caption, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        };
        TRect line{0, 0, 0, 0};
        // The caption's extent on one line; line.Right is its unwrapped width.
        canvas.DrawText(caption, line, DT_CALCRECT | DT_NOPREFIX);
        int width = grid.ColWidths(c);
        std::istringstream words(caption);
        for (std::string word; words >> word;)
            width = std::max(width, canvas.TextWidth(word) + CellTextRoom);
        // Then one pixel at a time until the wrapped caption fits the room; at the one-line width
        // plus text room nothing wraps any more, which ends the loop even when the caption is
        // still too tall.
        while (height(width) > room && width < line.Right + CellTextRoom)
            ++width;
        grid.SetColWidths(c, width);
    }
}

void FitColumnToTexts(THyperGrid& grid, int col, bool fixed, const std::vector<std::string>& texts) {
    const ThgColumn* column = grid.ColumnFromGridIndex(col);
    TCanvas canvas;
    if (fixed)
        canvas.SetFont(column->TitleParentFont() ? grid.Font() : column->TitleFont());
    else
        canvas.SetFont(column->ColumnParentFont() ? grid.Font() : column->ColumnFont());
    int width = grid.ColWidths(col);
    for (const std::string& text : texts)
        width = std::max(width, canvas.TextWidth(text) + (fixed ? RowHeaderTextRoom : CellTextRoom));
    grid.SetColWidths(col, width);
}

ThgHeading* AddMainHeading(THyperGrid& grid, const std::string& caption, int last) {
    ThgHeading* heading = AddTableHeading(grid, caption, 0, last, TableFont("Arial", 12, true));
    heading->SetTitleColor(clMenu);
    heading->SetTitleInnerBevel(bvRaised);
    return heading;
}

void CentreRowHeader(const THyperGrid& grid, int col, int row, ThgVAlignment& vAlign) {
    // Only cells of the fixed columns below the title rows are changed; every other cell keeps its
    // alignment.
    if (col < grid.FixedCols() && row >= grid.FixedRows())
        vAlign = hgvaCenter;
}

void SetThickLine(ThgBorder& border) {
    border.SetStyle(hgbrdSolid);
    border.SetWidth(2);
    border.SetColor(clBlack);
}

// ---------------------------------------------------------------- TTableForm

TTableForm::TTableForm(const char* objectName, const char* caption, const TRect& mdiClientRect, QWidget* parent)
    : QWidget(parent), MdiClientRect(mdiClientRect) {
    setObjectName(objectName);
    setWindowTitle(QString::fromUtf8(caption));
    setAutoFillBackground(true);
    // Tabulka and Panel1 are children of the form, so Qt deletes them with it.
    Tabulka = new THyperGrid(this);
    Tabulka->setObjectName("Tabulka");
    Tabulka->move(TableLeft, TableTop);
    // The handlers run on grid events after construction, so a derived form's overrides are in
    // effect. Heading cells return early so they keep their look; a row header is centred before
    // the form can change the cell further.
    Tabulka->OnChangeCellAttributes = [this](THyperGrid* grid, int col, int row, ThgHeading*, ThgCellStates state,
                                             TColor& color, TFont& font, TAlignment&, ThgVAlignment& vAlign,
                                             TBevelCut&, TBevelCut&) {
        if (state.Contains(hgcsHeading))
            return;
        CentreRowHeader(*grid, col, row, vAlign);
        TabulkaChangeCellAttributes(col, row, state, color, font);
    };
    // Only the top border of non-heading cells is passed on to the form.
    Tabulka->OnChangeCellBorders = [this](THyperGrid*, int, int row, ThgHeading*, ThgCellStates state, ThgBorder& top,
                                          ThgBorder&, ThgBorder&, ThgBorder&) {
        if (!state.Contains(hgcsHeading))
            TabulkaChangeCellBorders(row, top);
    };
    Tabulka->OnFixedCellClick = [this](THyperGrid*, int col, int row, int, TMouseButton, TShiftState, int, int) {
        TabulkaFixedCellClick(col, row);
    };
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Panel1 starts with no height; AddButton and AddBevel grow it.
    Panel1->setGeometry(0, TableTop, PanelWidth, 0);
    Excel = std::make_unique<TExcel>();
}

TTableForm::~TTableForm() = default;

void TTableForm::TakeFields(const TTableFields& fields) {
    Channel = fields.Channel;
    DayStartHour = fields.DayStartHour;
    Tariffs = fields.Tariffs;
    Shifts = fields.Shifts;
}

bool TTableForm::OwnMeasurement() const { return Channel.Id == RegulatorMeasurementId; }

QImage TTableForm::Picture() {
    // RGB32 has no alpha; the white fill shows where the widget paints nothing.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    render(&image);
    return image;
}

// Only a layout width of exactly 1024 counts as wide.
bool TTableForm::WideLayout() { return LayoutWidth() == 1024; }

QPushButton* TTableForm::AddButton(const char* name, const char* caption, std::function<void()> action) {
    auto* button = new QPushButton(QString::fromUtf8(caption), Panel1);
    button->setObjectName(name);
    // Centred in the panel: (100 - 84) / 2 = 8. Starting at 8, the first button lies at 8 and the
    // second at 8 + 25 + 4 = 37.
    button->setGeometry((PanelWidth - ButtonWidth) / 2, nextButtonTop_, ButtonWidth, ButtonHeight);
    nextButtonTop_ += ButtonHeight + ButtonGap;
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    else
        button->setEnabled(false);
    // The panel ends one gap below the last item: after one button, 37 + 4 = 41 pixels high.
    Panel1->resize(PanelWidth, nextButtonTop_ + ButtonGap);
    return button;
}

void TTableForm::AddBevel() {
    auto* bevel = new QFrame(Panel1);
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // A 2-pixel line inset 4 pixels from each side of the panel; it advances the stack like a
    // button.
    bevel->setGeometry(4, nextButtonTop_, PanelWidth - 8, 2);
    nextButtonTop_ += 2 + ButtonGap;
    Panel1->resize(PanelWidth, nextButtonTop_ + ButtonGap);
}

void TTableForm::AddDateButtons(bool previousFirst) {
    // The call order is the order down the panel, so `previousFirst` only decides where
    // "Předchozí" is placed.
    Btn_VyberData = AddButton("Btn_VyberData", "&Výběr data", [this] { Btn_VyberDataClick(); });
    if (previousFirst)
        Btn_Predchozi = AddButton("Btn_Predchozi", "&Předchozí", [this] { Btn_PredchoziClick(); });
    Btn_Dnesni = AddButton("Btn_Dnesni", "&Dnešní", [this] { Btn_DnesniClick(); });
    if (!previousFirst)
        Btn_Predchozi = AddButton("Btn_Predchozi", "&Předchozí", [this] { Btn_PredchoziClick(); });
    Btn_Dalsi = AddButton("Btn_Dalsi", "D&alší", [this] { Btn_DalsiClick(); });
    AddBevel();
}

void TTableForm::AddOutputButtons(bool printFirst) {
    // Kept in a lambda so that one call can place "Tisk" before or after the two exports.
    auto print = [this] { Btn_Tisk = AddButton("Btn_Tisk", "&Tisk", [this] { Btn_TiskClick(); }); };
    if (printFirst)
        print();
    Btn_ExportTXT = AddButton("Btn_ExportTXT", "T&XT", [this] { Btn_ExportTXTClick(); });
    Btn_ExportXLS = AddButton("Btn_ExportXLS", "XL&S", [this] { Btn_ExportXLSClick(); });
    if (!printFirst)
        print();
    AddBevel();
}

void TTableForm::AddAnalysisButtons(bool withGraph) {
    // Added without an action, so these buttons are disabled.
    Btn_Cetnost = AddButton("Btn_Cetnost", "Če&tnost");
    Btn_Maxima = AddButton("Btn_Maxima", "&Maxima");
    Btn_Minima = AddButton("Btn_Minima", "M&inima");
    if (withGraph)
        Btn_Graf = AddButton("Btn_Graf", "Gra&f");
    AddBevel();
}

bool TTableForm::ApplyLayout(THyperGrid& grid, int narrowHour, int narrowSummary, int wideHour, int wideSummary) {
    const bool wide = WideLayout();
    if (wide) {
        // The narrow layout leaves the fonts and the title row as they already are.
        SetColumnFonts(grid, WideLayoutFont(), WideLayoutFont());
        grid.SetRowHeights(0, WideTitleHeight);
    }
    HourRowHeight = wide ? wideHour : narrowHour;
    SummaryRowHeight = wide ? wideSummary : narrowSummary;
    return wide;
}

void TTableForm::TakeQuantity() {
    QuantityTable().Find(Channel.UnitCode, Quantity);
    EnergyUnitText = "[" + Quantity.EnergyUnit + "]";
    PowerUnitText = "[" + Quantity.PowerUnit + "]";
}

void TTableForm::PlacePanel() {
    // The room is what the MDI area leaves after the panel, TableLeft and two margins. With Right
    // 1000 that is 1000 - 100 - 8 - 10 = 882, and PanelBesideRoom puts the panel at 8 + 882 + 5 =
    // 895, so it ends 5 pixels before the area's edge.
    AvailableWidth = MdiClientRect.Right - Panel1->width() - TableLeft - 2 * Margin;
    PanelBesideRoom();
}

void TTableForm::PanelBesideRoom() { Panel1->move(TableLeft + AvailableWidth + Margin, Panel1->y()); }

void TTableForm::SetWholeArea(bool wholeArea) {
    // Setting the current value again lays nothing out.
    if (wholeArea == wholeArea_)
        return;
    wholeArea_ = wholeArea;
    LayOutRoom();
}

void TTableForm::SetMdiClientRect(const TRect& mdiClientRect) {
    if (mdiClientRect == MdiClientRect)
        return;
    MdiClientRect = mdiClientRect;
    // The packed layout does not depend on the MDI area, so only the whole-area layout is redone.
    if (wholeArea_)
        LayOutRoom();
}

void TTableForm::LayOutRoom() {
    if (wholeArea_) {
        PlacePanel();
        AvailableHeight = AreaHeight();
    }
    FitToRoom();
    // sizeHint depends on the layout just made, so Qt is told it may have changed.
    updateGeometry();
}

QSize TTableForm::PackedRoom() const {
    const QSize grid(NaturalWidth(*Tabulka), NaturalHeight(*Tabulka));
    // Only when the panel reaches below the grid's natural bottom must the room also be as wide as
    // what lies under the grid.
    const bool panelReachesBelow = Panel1->y() + Panel1->height() > Tabulka->y() + grid.height();
    return {panelReachesBelow ? std::max(grid.width(), BelowTable().width()) : grid.width(), grid.height()};
}

QSize TTableForm::sizeHint() const {
    const QSize room = PackedRoom();
    const QSize below = BelowTable();
    // The right edge is the panel's or that of what lies under the grid, whichever is further; the
    // bottom is the lower of the tables and the panel; a margin is added to both.
    const int panelRight = TableLeft + room.width() + Margin + Panel1->width();
    const int belowRight = below.isEmpty() ? 0 : BelowLeft(room.width(), below.width()) + below.width();
    const int tablesBottom = Tabulka->y() + room.height() + below.height();
    return {std::max(panelRight, belowRight) + Margin, std::max(tablesBottom, Panel1->y() + Panel1->height()) + Margin};
}

void TTableForm::FitTable() {
    THyperGrid& grid = *Tabulka;
    // Captions are fitted first, since they widen columns, and the packed room and natural size
    // below must use the new widths.
    FitCaptions(grid);
    if (!wholeArea_) {
        const QSize room = PackedRoom();
        AvailableWidth = room.width();
        AvailableHeight = room.height();
        PanelBesideRoom();
    }
    int width = NaturalWidth(grid);
    int height = NaturalHeight(grid);
    // A bar in one direction takes room in the other, so each test sees the other's bar. With a
    // natural size of 600x400, a room of 500x450 and bars of 17: the height becomes 417, which
    // still fits, so only the horizontal bar is shown and the width is cut to 500.
    if (width > AvailableWidth)
        height += GetScrollBarWidth();
    if (height > AvailableHeight)
        width += GetScrollBarWidth();
    bool vertical = false;
    bool horizontal = false;
    if (height > AvailableHeight) {
        height = AvailableHeight;
        vertical = true;
    }
    if (width > AvailableWidth) {
        width = AvailableWidth;
        horizontal = true;
    }
    grid.SetScrollBars(vertical && horizontal ? ssBoth : vertical ? ssVertical : horizontal ? ssHorizontal : ssNone);
    // CentredIn gives room / 2 + Margin - width / 2: room 882 and width 600 give 441 + 5 - 300 =
    // 146.
    grid.setGeometry(CentredLeft(width), grid.y(), width, height);
}

void TTableForm::PostRequest(uint32_t msg, TDateTime date, int channelId) {
    // Only posted when RequestDay gives a day.
    if (const auto day = RequestDay(date))
        PostToWindow(MainWindowClass, msg, *day, channelId);
}

// Date and channel posted as 0.
void TTableForm::PostChoiceRequest(uint32_t msg) { PostToWindow(MainWindowClass, msg, 0, 0); }

void TTableForm::PostMonthStep(uint32_t msg, TDateTime& date, int months, int channelId) {
    TDateTime moved = date;
    // The step is tried on a copy; `date` only changes once the month step succeeds and RequestDay
    // gives a day to post.
    try {
        moved = AddMonths(months, date);
    } catch (const EConvertError& beyondTheYears) {
        MessageDlg(beyondTheYears.what(), TMsgDlgType::mtError);
        return;
    }
    if (const auto day = RequestDay(moved)) {
        date = moved;
        PostToWindow(MainWindowClass, msg, *day, channelId);
    }
}

} // namespace zeko
