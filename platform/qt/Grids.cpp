// The grids: their cells, sizes, scrolling, current cell and selection, structure
// and posted messages, and the draw and string grids; drawing, input and the
// in-place editor are GridsDrawing.cpp, GridsInput.cpp and GridsEditing.cpp.
#include "platform/qt/Grids.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace zeko {

namespace {

// A single event type, registered once when the program starts, carries the posted grid messages.
// event() tells them apart from Qt's own events by this value.
const QEvent::Type GridMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class GridMessageEvent : public QEvent {
public:
    // The event holds its own copy of the message, so the message outlives the PostMessage call
    // that queued it.
    explicit GridMessageEvent(const TMessage& m) : QEvent(GridMessageEventType), message(m) {}
    TMessage message;
};

} // namespace

int GetScrollBarWidth() {
    // When the application has no style, the bar width falls back to 16 pixels.
    return QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

void MessageBeep() { QApplication::beep(); }

// ================================================================ TCustomGrid

namespace {

const QColor SunkenEdgeLight(196, 196, 196);

} // namespace

// A new grid starts with five columns and five rows. The caller's SetOptions(options_) applies the
// default options to the scroll bars, and UpdateScrollRange then decides which bars show.
TCustomGrid::TCustomGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    cols_.Resize(5);
    rows_.Resize(5);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // The bar's value is ignored while updatingScroll_ is set, that is while UpdateScrollRange
        // or SetFirst moves the bar itself. Otherwise the grid would re-enter SetFirst from its
        // own setValue.
        if (!updatingScroll_)
            SetLeftCol(v);
    });
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!updatingScroll_)
            SetTopRow(v);
    });
    // Focus changes are watched across the whole application, not only on the grid, and each one
    // goes to FocusChanged.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    font_.OnChange = [this] { InvalidateGrid(); };
    SetBorderStyle(bsSingle);
    SetOptions(options_);
    UpdateScrollRange();
}

TCustomGrid::~TCustomGrid() {
    // The grid is marked as being destroyed, and its qApp connection is cut, so that no
    // focusChanged signal reaches a grid that is partly torn down.
    componentState_.Include(csDestroying);
    QObject::disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- layout

int TCustomGrid::VertLineWidth() const {
    // A line width counts when either the fixed lines or the normal lines are drawn. With neither,
    // the lines take no room at all.
    return options_.Contains(goFixedVertLine) || options_.Contains(goVertLine) ? gridLineWidth_ : 0;
}

int TCustomGrid::HorzLineWidth() const {
    return options_.Contains(goFixedHorzLine) || options_.Contains(goHorzLine) ? gridLineWidth_ : 0;
}

bool TCustomGrid::DrawsHighlighted(TGridDrawState state) const {
    // A selected cell is drawn highlighted, except for the focused cell, which is highlighted only
    // under goDrawFocusSelected or goRowSelect.
    return state.Contains(gdSelected) &&
           (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect));
}

// The axis is told apart by its address. Any axis that is not cols_ is handled as the rows.
int TCustomGrid::LineWidth(const GridAxis& axis) const { return &axis == &cols_ ? VertLineWidth() : HorzLineWidth(); }

int TCustomGrid::ClientExtent(const GridAxis& axis) const { return &axis == &cols_ ? ClientWidth() : ClientHeight(); }

QScrollBar* TCustomGrid::BarOf(const GridAxis& axis) const {
    return &axis == &cols_ ? horizontalScrollBar() : verticalScrollBar();
}

void TCustomGrid::SizesChanged(const GridAxis& axis) {
    if (&axis == &cols_)
        ColWidthsChanged();
    else
        RowHeightsChanged();
}

void TCustomGrid::LayoutChanged() {
    UpdateScrollRange();
    InvalidateGrid();
    UpdateEditorPlace();
}

void TCustomGrid::SetCount(GridAxis& axis, int count) {
    // A negative count becomes 0. SizeChanged receives the old counts, so that descendants such as
    // TStringGrid can resize their cell storage before the layout is redone.
    count = std::max(0, count);
    if (count == axis.Count())
        return;
    const int oldCols = ColCount(), oldRows = RowCount();
    axis.Resize(count);
    SizeChanged(oldCols, oldRows);
    LayoutChanged();
}

void TCustomGrid::SetFixed(GridAxis& axis, int count) {
    // At least one scrollable line is kept. For example, with 5 columns, SetFixed(7) gives 4. With
    // no lines, max(0, -1) leaves 0.
    count = std::clamp(count, 0, std::max(0, axis.Count() - 1));
    if (count == axis.fixed)
        return;
    axis.SetFixed(count);  // the current cell starts again after the fixed lines
    LayoutChanged();
}

void TCustomGrid::SetDefaultSize(GridAxis& axis, int size) {
    axis.SetDefaultSize(size);
    SizesChanged(axis);
    LayoutChanged();
}

void TCustomGrid::SetSize(GridAxis& axis, int index, int size) {
    // An index out of range is ignored. A negative size becomes 0, which leaves the line with no
    // width.
    if (index < 0 || index >= axis.Count())
        return;
    size = std::max(0, size);
    if (axis.Size(index) == size)
        return;
    axis.SetSize(index, size);
    SizesChanged(axis);
    LayoutChanged();
}

void TCustomGrid::SetGridLineWidth(int width) {
    width = std::max(0, width);
    if (width == gridLineWidth_)
        return;
    gridLineWidth_ = width;
    LayoutChanged();
}

void TCustomGrid::SetOptions(TGridOptions options) {
    // This is judged on the new options. Row selection turns editing off even when goEditing is
    // set.
    const bool editingOff = !options.Contains(goEditing) || options.Contains(goRowSelect);
    options_ = options;
    horizontalScrollBar()->setTracking(options_.Contains(goThumbTracking));
    verticalScrollBar()->setTracking(options_.Contains(goThumbTracking));
    if (editingOff && editorMode_)
        HideEditor();
    // Under row selection, the anchor moves to the first scrollable column and to the current row,
    // so the selection starts again as the current row alone.
    if (options_.Contains(goRowSelect)) {
        cols_.anchor = cols_.fixed;
        rows_.anchor = rows_.current;
    }
    // The always-shown editor appears at once only if the grid already has the focus.
    if (options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing) && Focused())
        ShowEditor();
    LayoutChanged();
}

void TCustomGrid::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    UpdateScrollRange();
}

void TCustomGrid::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    if (style == bsNone) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        // With ctl3D, the frame is a sunken panel 2 pixels wide. Without it, the frame is a plain
        // box 1 pixel wide.
        setFrameStyle(ctl3D_ ? (QFrame::Panel | QFrame::Sunken) : QFrame::Box);
        setLineWidth(ctl3D_ ? 2 : 1);
        if (ctl3D_) {
            // The sunken edge's lit side in a grey that shows on a light page too,
            // where the style's white would leave the grid open at the right and
            // at the bottom.
            QPalette edge = palette();
            edge.setColor(QPalette::Light, SunkenEdgeLight);
            setPalette(edge);
        }
    }
    UpdateScrollRange();
}

void TCustomGrid::SetDefaultDrawing(bool value) { SetAndRepaint(defaultDrawing_, value); }

void TCustomGrid::SetCtl3D(bool value) {
    ctl3D_ = value;
    // Applying the border style again rebuilds the frame for the new ctl3D value.
    SetBorderStyle(borderStyle_);
    InvalidateGrid();
}

void TCustomGrid::SetColor(TColor color) { SetAndRepaint(color_, color); }

void TCustomGrid::SetFixedColor(TColor color) { SetAndRepaint(fixedColor_, color); }

// ---------------------------------------------------------------- geometry

int TCustomGrid::ClientWidth() const {
    // The width leaves out the vertical bar while it shows. hBar_ and vBar_ are set by
    // UpdateScrollRange.
    return std::max(0, contentsRect().width() - (vBar_ ? GetScrollBarWidth() : 0));
}

int TCustomGrid::ClientHeight() const {
    return std::max(0, contentsRect().height() - (hBar_ ? GetScrollBarWidth() : 0));
}

TPoint TCustomGrid::ClientToScreen(TPoint p) const {
    const QPoint g = viewport()->mapToGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

TPoint TCustomGrid::ScreenToClient(TPoint p) const {
    const QPoint l = viewport()->mapFromGlobal(QPoint(p.X, p.Y));
    return {l.x(), l.y()};
}

TRect TCustomGrid::CellRect(int col, int row) const {
    // The rect is empty for a cell outside the grid, for one scrolled out of view, or for one that
    // starts past the client area. A cell only partly in view at the right or bottom still gets
    // its full size.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    if (cols_.ScrolledOut(col) || rows_.ScrolledOut(row))
        return {};
    const int x = ColumnLeft(col);
    const int y = RowTop(row);
    if (x >= ClientWidth() || y >= ClientHeight())
        return {};
    return {x, y, x + cols_.Size(col), y + rows_.Size(row)};
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
    const int c = cols_.Find(x, VertLineWidth(), ClientWidth());
    const int r = rows_.Find(y, HorzLineWidth(), ClientHeight());
    // If the point lies on no cell in either direction, both coordinates are -1.
    if (c < 0 || r < 0)
        return {-1, -1};
    return {c, r};
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
    const TGridCoord c = MouseCoord(x, y);
    col = c.X;
    row = c.Y;
}

// ---------------------------------------------------------------- scrolling

void TCustomGrid::UpdateScrollRange() {
    const int w = contentsRect().width();
    const int h = contentsRect().height();
    const bool allowH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    const bool allowV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const int sb = GetScrollBarWidth();
    bool hb = false, vb = false;
    // Two passes are needed because a horizontal bar takes height, which may call for a vertical
    // bar, and that bar takes width in turn. For example, columns totalling 500 in a width of 490
    // need a horizontal bar. Rows totalling 300 then exceed the 310 height less the 16-pixel bar,
    // so a vertical bar shows too.
    for (int pass = 0; pass < 2; ++pass) {  // each bar takes room from the other direction
        hb = allowH && cols_.Total(VertLineWidth()) > w - (vb ? sb : 0);
        vb = allowV && rows_.Total(HorzLineWidth()) > h - (hb ? sb : 0);
    }
    hBar_ = hb;
    vBar_ = vb;
    updatingScroll_ = true;
    setHorizontalScrollBarPolicy(hb ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vb ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    bool moved = false;
    for (GridAxis* axis : {&cols_, &rows_}) {
        const int maxFirst = axis->MaxFirst(ClientExtent(*axis), LineWidth(*axis));
        QScrollBar* bar = BarOf(*axis);
        // The range starts at the fixed count, so the bar's value is the index of the first
        // scrollable line in view.
        bar->setRange(axis->fixed, maxFirst);
        // The page step is at least 1, even when no whole line fits.
        bar->setPageStep(std::max(1, axis->VisibleCount(ClientExtent(*axis), LineWidth(*axis))));
        // A first line that lies beyond the new maximum is pulled back, for example after the grid
        // has grown taller.
        const int first = std::clamp(axis->first, axis->fixed, maxFirst);
        moved = moved || first != axis->first;
        axis->first = first;
        bar->setValue(first);
    }
    updatingScroll_ = false;
    // TopLeftChanged runs only when this clamping actually moved a first line.
    if (moved)
        TopLeftChanged();
}

void TCustomGrid::SetFirst(GridAxis& axis, int first) {
    // The first line is kept between the fixed count and the last first line that still fills the
    // client area. Nothing happens when the value is unchanged.
    first = std::clamp(first, axis.fixed, axis.MaxFirst(ClientExtent(axis), LineWidth(axis)));
    if (first == axis.first)
        return;
    axis.first = first;
    updatingScroll_ = true;
    BarOf(axis)->setValue(first);
    updatingScroll_ = false;
    TopLeftChanged();
    InvalidateGrid();
    UpdateEditorPlace();
}

int TCustomGrid::VisibleColCount() const { return cols_.VisibleCount(ClientWidth(), VertLineWidth()); }

int TCustomGrid::VisibleRowCount() const { return rows_.VisibleCount(ClientHeight(), HorzLineWidth()); }

// The viewport's pixels are never scrolled by Qt. The grid repaints from the first lines itself.
void TCustomGrid::scrollContentsBy(int, int) {}

// ---------------------------------------------------------------- current cell

void TCustomGrid::SetCol(int col) {
    if (col != Col())
        FocusCell(col, Row());
}

void TCustomGrid::SetRow(int row) {
    if (row != Row())
        FocusCell(Col(), row);
}

bool TCustomGrid::FocusCell(int col, int row, bool extend) {
    // Focusing fails while no scrollable column or row exists.
    if (ColCount() <= cols_.fixed || RowCount() <= rows_.fixed)
        return false;
    // The target is clamped into the scrollable lines before SelectCell gets the chance to veto
    // it.
    col = cols_.ClampScrollable(col);
    row = rows_.ClampScrollable(row);
    if (!SelectCell(col, row))
        return false;
    MoveCurrent(col, row, extend);
    return true;
}

void TCustomGrid::MoveCurrent(int col, int row, bool extend) {
    const bool moved = col != Col() || row != Row();
    cols_.current = col;
    rows_.current = row;
    // Without extend or goRangeSelect, the anchor follows the current cell, so the selection
    // shrinks to that cell, or to its row under row selection.
    if (!extend || !options_.Contains(goRangeSelect)) {
        cols_.anchor = options_.Contains(goRowSelect) ? cols_.fixed : col;
        rows_.anchor = row;
    }
    ClampInView();
    InvalidateGrid();
    // The editor follows the cell when the grid is already editing, or when the options ask for an
    // editor that is always shown.
    if (editorMode_ || (options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing))) {
        if (options_.Contains(goAlwaysShowEditor))
            editorMode_ = true;
        UpdateEdit();
    }
    // Click runs only when the cell actually changed.
    if (moved)
        Click();
}

void TCustomGrid::ClampInView() {
    // Under row selection, the column scroll is left where it is.
    if (!options_.Contains(goRowSelect))
        SetFirst(cols_, cols_.FirstShowing(cols_.current, ClientWidth(), VertLineWidth()));
    SetFirst(rows_, rows_.FirstShowing(rows_.current, ClientHeight(), HorzLineWidth()));
}

TGridRect TCustomGrid::Selection() const {
    // The selection is ordered from anchor and current cell. For example, anchor (3,5) and current
    // cell (1,2) give Left 1, Top 2, Right 3 and Bottom 5.
    TGridRect s{std::min(cols_.anchor, Col()), std::min(rows_.anchor, Row()), std::max(cols_.anchor, Col()),
                std::max(rows_.anchor, Row())};
    if (options_.Contains(goRowSelect)) {
        s.Left = cols_.fixed;
        s.Right = std::max(cols_.fixed, ColCount() - 1);
    }
    return s;
}

void TCustomGrid::SetSelection(const TGridRect& selection) {
    // Right and Bottom become the current cell. No clamping, SelectCell or Click takes place.
    cols_.anchor = selection.Left;
    rows_.anchor = selection.Top;
    cols_.current = selection.Right;
    rows_.current = selection.Bottom;
    ClampInView();
    InvalidateGrid();
}

bool TCustomGrid::IsCellSelected(int col, int row) const {
    const TGridRect s = Selection();
    return col >= s.Left && col <= s.Right && row >= s.Top && row <= s.Bottom;
}

bool TCustomGrid::SelectCell(int, int) { return true; }

// ---------------------------------------------------------------- structure

void TCustomGrid::DeleteColumn(int col) {
    if (col < 0 || col >= ColCount())
        return;
    // The line is moved to the end before the count drops, so that ColumnMoved lets descendants
    // move their data along with it before the last line is cut off.
    MoveColumn(col, ColCount() - 1);
    SetColCount(ColCount() - 1);
}

void TCustomGrid::DeleteRow(int row) {
    if (row < 0 || row >= RowCount())
        return;
    MoveRow(row, RowCount() - 1);
    SetRowCount(RowCount() - 1);
}

void TCustomGrid::MoveLine(GridAxis& axis, int fromIndex, int toIndex) {
    // Equal or out-of-range indices are ignored.
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= axis.Count() || toIndex >= axis.Count())
        return;
    axis.Move(fromIndex, toIndex);
    // Descendants move their cells while the current cell still names the old line.
    if (&axis == &cols_)
        ColumnMoved(fromIndex, toIndex);
    else
        RowMoved(fromIndex, toIndex);
    // The current cell and the anchor follow the line they were on.
    axis.current = MovedIndex(axis.current, fromIndex, toIndex);
    axis.anchor = MovedIndex(axis.anchor, fromIndex, toIndex);
    SizesChanged(axis);
    LayoutChanged();
}

void TCustomGrid::SizeChanged(int, int) {}
void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
void TCustomGrid::ColWidthsChanged() {}
void TCustomGrid::RowHeightsChanged() {}
void TCustomGrid::TopLeftChanged() {}

// ---------------------------------------------------------------- component life

void TCustomGrid::Loaded() {
    // Once loading ends, the scroll range and the painting are worked out again for the loaded
    // properties.
    componentState_.Exclude(csLoading);
    UpdateScrollRange();
    InvalidateGrid();
}

// ---------------------------------------------------------------- messages

void TCustomGrid::PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // The message is handled later, from the event loop, through event(). Qt owns the event once
    // it has been posted.
    QCoreApplication::postEvent(this, new GridMessageEvent(TMessage{msg, wParam, lParam}));
}

void TCustomGrid::SendMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // Unlike PostMessage, the message is handled at once.
    HandleMessage(TMessage{msg, wParam, lParam});
}

void TCustomGrid::HandleMessage(const TMessage&) {}

// Only this grid's queued grid messages are delivered here, before the event loop would deliver
// them.
void TCustomGrid::DeliverPostedMessages() { QCoreApplication::sendPostedEvents(this, GridMessageEventType); }

bool TCustomGrid::event(QEvent* e) {
    if (e->type() == GridMessageEventType) {
        // A grid message is consumed here and never reaches QAbstractScrollArea.
        HandleMessage(static_cast<GridMessageEvent*>(e)->message);
        return true;
    }
    return QAbstractScrollArea::event(e);
}

// ================================================================ TDrawGrid

void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

bool TDrawGrid::SelectCell(int col, int row) {
    // The cell may be selected unless the handler clears canSelect.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

void TDrawGrid::ColumnMoved(int fromIndex, int toIndex) {
    if (OnColumnMoved)
        OnColumnMoved(this, fromIndex, toIndex);
}

void TDrawGrid::RowMoved(int fromIndex, int toIndex) {
    if (OnRowMoved)
        OnRowMoved(this, fromIndex, toIndex);
}

void TDrawGrid::TopLeftChanged() {
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

std::string TDrawGrid::GetEditText(int col, int row) {
    // The draw grid holds no text: the value stays empty unless the handler fills it in.
    std::string value;
    if (OnGetEditText)
        OnGetEditText(this, col, row, value);
    return value;
}

void TDrawGrid::SetEditText(int col, int row, const std::string& value) {
    if (OnSetEditText)
        OnSetEditText(this, col, row, value);
}

// ================================================================ TStringGrid

TStringGrid::TStringGrid(QWidget* parent) : TDrawGrid(parent) { SizeChanged(0, 0); }

const TStringGrid::CellData* TStringGrid::At(int col, int row) const {
    // Cells are stored column by column, as data_[col][row]. Any coordinate outside the stored
    // cells gives null.
    if (col < 0 || row < 0 || col >= static_cast<int>(data_.size()) || row >= static_cast<int>(data_[col].size()))
        return nullptr;
    return &data_[col][row];
}

TStringGrid::CellData* TStringGrid::At(int col, int row) {
    // The non-const lookup reuses the const one, so the bounds check lives in one place.
    return const_cast<CellData*>(static_cast<const TStringGrid*>(this)->At(col, row));
}

const std::string& TStringGrid::Cells(int col, int row) const {
    // For a missing cell, a static empty string is returned, so the reference stays valid for the
    // caller.
    static const std::string empty;
    const CellData* cell = At(col, row);
    return cell ? cell->text : empty;
}

void TStringGrid::SetCells(int col, int row, std::string text) {
    CellData* cell = At(col, row);
    if (!cell)
        return;
    cell->text.swap(text);  // the former text leaves with `text`, its room freed also for a short one
    // The cell is repainted, and an in-place editor showing it picks up the new text.
    TextChanged(col, row, *cell);
}

void TStringGrid::ExchangeCells(int col1, int row1, int col2, int row2) {
    CellData* first = At(col1, row1);
    CellData* second = At(col2, row2);
    if (!first || !second)
        return;
    // Text and object change places together.
    std::swap(*first, *second);
    TextChanged(col1, row1, *first);
    TextChanged(col2, row2, *second);
}

void TStringGrid::TextChanged(int col, int row, const CellData& cell) {
    InvalidateCell(col, row);
    // Only a visible in-place editor on this very cell gets the new text.
    if (col == Col() && row == Row() && EditorMode() && InplaceEditor() && InplaceEditor()->Visible())
        InplaceEditor()->ShowGridText(cell.text);
}

void* TStringGrid::Objects(int col, int row) const {
    const CellData* cell = At(col, row);
    return cell ? cell->object : nullptr;
}

void TStringGrid::SetObjects(int col, int row, void* object) {
    if (CellData* cell = At(col, row))
        cell->object = object;
}

std::vector<std::string> TStringGrid::Cols(int col) const {
    std::vector<std::string> out;
    // One string comes back per row, and a missing cell gives an empty one.
    for (int r = 0; r < RowCount(); ++r)
        out.push_back(Cells(col, r));
    return out;
}

void TStringGrid::SetCols(int col, const std::vector<std::string>& texts) {
    for (int r = 0; r < RowCount(); ++r)
        SetCells(col, r, r < static_cast<int>(texts.size()) ? texts[r] : std::string());
}

std::vector<std::string> TStringGrid::Rows(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < ColCount(); ++c)
        out.push_back(Cells(c, row));
    return out;
}

void TStringGrid::SetRows(int row, const std::vector<std::string>& texts) {
    for (int c = 0; c < ColCount(); ++c)
        SetCells(c, row, c < static_cast<int>(texts.size()) ? texts[c] : std::string());
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (DefaultDrawing())
        Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    TDrawGrid::DrawCell(col, row, rect, state);
}

void TStringGrid::SizeChanged(int oldColCount, int oldRowCount) {
    // New cells start empty, and the cells of dropped lines are lost. Every column is resized to
    // the same row count.
    data_.resize(ColCount());
    for (auto& column : data_)
        column.resize(RowCount());
    TDrawGrid::SizeChanged(oldColCount, oldRowCount);
}

void TStringGrid::ColumnMoved(int fromIndex, int toIndex) {
    // The whole column's cells move as one vector.
    MoveItem(data_, fromIndex, toIndex);
    TDrawGrid::ColumnMoved(fromIndex, toIndex);
}

void TStringGrid::RowMoved(int fromIndex, int toIndex) {
    for (auto& column : data_)
        MoveItem(column, fromIndex, toIndex);
    TDrawGrid::RowMoved(fromIndex, toIndex);
}

std::string TStringGrid::GetEditText(int col, int row) {
    // The handler sees the cell's text and may replace it.
    std::string value = Cells(col, row);
    if (OnGetEditText)
        OnGetEditText(this, col, row, value);
    return value;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
    // Unlike SetCells, the text is not handed back to the in-place editor it came from. The
    // OnSetEditText handler still runs, even for a cell that is not stored.
    if (CellData* cell = At(col, row)) {
        cell->text = value;
        InvalidateCell(col, row);
    }
    TDrawGrid::SetEditText(col, row, value);
}

} // namespace zeko
