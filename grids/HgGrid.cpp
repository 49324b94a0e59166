/*
 * Extends a hint grid with a collection of column items that map onto its columns, where hiding an
 * item removes its grid column and keeps that column's texts and width inside the item until it is
 * shown again. Grid and item positions are translated by counting visible items, and
 * internalColChange_, set through FlagGuard, tells SizeChanged and ColumnMoved to leave the
 * collection alone during the grid's own changes. Cell text is formatted per column for display,
 * and cell and row enter and exit events wrap SelectCell, focus and suggestion acceptance. Fixed
 * cells can act as buttons with heading strips, and visible column widths are stored in and read
 * from the registry.
 */
#include "grids/HgGrid.h"

#include <algorithm>

#include "grids/HgEdit.h"
#include "platform/DateParsing.h"
#include "platform/Exceptions.h"
#include "platform/FormatPatterns.h"
#include "platform/FormatSettings.h"
#include "platform/Registry.h"
#include "platform/StringRestrictWarning.h"
#include "platform/TextFiles.h"

namespace zeko {

namespace {

bool SameText(const std::string& a, const std::string& b) {
    // Case-insensitive equality through QString, used for column names.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Sets a flag for the lifetime of the guard.
class FlagGuard {
public:
    // The old value is restored on destruction rather than set to false, so guards can nest.
    explicit FlagGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

// A stored width below 0 or wider than any screen is damage: it would hide the
// column or run the grid's pixel sums past the integer range.
constexpr int32_t MaxStoredColWidth = 32767;
// Both 0 and MaxStoredColWidth are allowed.
bool StoredWidthSound(int32_t width) { return width >= 0 && width <= MaxStoredColWidth; }

} // namespace

// The current-cell tracking starts at the first non-fixed cell. When not loading from a stream,
// one item is made for each grid column; a loaded grid gets its items from the stream.
THyperGrid::THyperGrid(QWidget* parent) : THgHintGrid(parent), curCol_(FixedCols()), curRow_(FixedRows()) {
    columns_.OnItemChange = [this](ThgHeading* item, int action) { ItemChanged(item, action); };
    SetDefaultRowHeight(20);
    if (!ComponentState().Contains(csLoading))
        for (int i = 0; i < ColCount(); ++i)
            columns_.Add();
}

THyperGrid::~THyperGrid() {
    if (!TrimBlanks(columnsRegistryKey_).empty() && !ComponentState().Contains(csDesigning)) {
        try {
            SaveColumnWidths(columnsRegistryKey_);
        } catch (const std::exception&) {
            // Widths are a convenience; a store that cannot be written loses only them.
        }
    }
    // Unhooking keeps later item changes during teardown from calling back into this grid.
    columns_.OnItemChange = nullptr;
}

std::string THyperGrid::Author() const { return "ZEKO grid controls"; }

void THyperGrid::SetHyperOptions(ThgOptions v) { SetAndRepaint(hyperOptions_, v); }
void THyperGrid::SetHyperHighlightColor(TColor v) { SetAndRepaint(hyperHighlightColor_, v); }
void THyperGrid::SetHyperHighlightFontColor(TColor v) { SetAndRepaint(hyperHighlightFontColor_, v); }

// Holds only for editors made by CreateEditor; with no editor the cast gives nullptr, which
// callers check.
THgInplaceEdit* THyperGrid::HyperEditor() const { return static_cast<THgInplaceEdit*>(InplaceEditor()); }

// ---------------------------------------------------------------- columns

ThgColumn* THyperGrid::ColumnFromGridIndex(int index) const {
    // Each hidden item at or before the target pushes it one further. Example: items A (shown), B
    // (hidden), C (shown): index 1 moves past B to 2 and gives C. A negative index, or a target
    // past the items, throws.
    int target = index;
    for (int i = 0; i < columns_.Count() && i <= target; ++i)
        if (!columns_.Items(i)->Visible())
            ++target;
    if (index < 0 || target >= columns_.Count())
        throw EhgColumnIndexOutOfRange("THyperGrid: Column index out of range");
    return columns_.Items(target);
}

int THyperGrid::VisibleItemsBefore(const ThgColumn* column) const {
    // The count equals the grid position the column has, or would get when shown.
    int n = 0;
    for (int i = 0; i < column->Index(); ++i)
        if (columns_.Items(i)->Visible())
            ++n;
    return n;
}

int THyperGrid::GridIndexOfColumn(const ThgColumn* column) const {
    // Gives -1 for null, hidden or foreign items, and for a position past the grid's columns.
    if (!column || !column->Visible() || column->Collection() != &columns_)
        return -1;
    const int n = VisibleItemsBefore(column);
    return n < ColCount() ? n : -1;
}

ThgColumn* THyperGrid::ColumnByName(const std::string& name) const {
    // Returns the first item whose name matches ignoring case, and throws when none does.
    for (int i = 0; i < columns_.Count(); ++i)
        if (SameText(columns_.Items(i)->Name(), name))
            return columns_.Items(i);
    throw EhgInvalidColumnName("Invalid column name \"" + name + "\"");
}

int THyperGrid::VisibleColumnCount() const {
    int n = 0;
    for (int i = 0; i < columns_.Count(); ++i)
        if (columns_.Items(i)->Visible())
            ++n;
    return n;
}

// Value names are column names. Unknown names, non-integer values, hidden columns and widths
// outside 0..32767 are skipped, and a missing key leaves every width as it is.
void THyperGrid::LoadColumnWidths(const std::string& key) {
    if (TrimBlanks(key).empty())
        return;
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(key))
        return;
    for (const std::string& name : registry.GetValueNames()) {
        try {
            ThgColumn* column = ColumnByName(name);
            const int32_t width = registry.ReadInteger(name);
            const int index = GridIndexOfColumn(column);
            if (index > -1 && StoredWidthSound(width))
                SetColWidths(index, width);
        } catch (const EhgInvalidColumnName&) {
            // a width of a column this grid does not have
        } catch (const ERegistryException&) {
            // not an integer
        }
    }
}

void THyperGrid::SaveColumnWidths(const std::string& key) {
    if (TrimBlanks(key).empty())
        return;
    TRegistry registry;
    // The key is created if needed. Only visible columns are written, so hidden ones keep what was
    // stored for them before.
    if (!registry.OpenKey(key, true))
        return;
    for (int i = 0; i < ColCount(); ++i)
        registry.WriteInteger(ColumnFromGridIndex(i)->Name(), ColWidths(i));
}

void THyperGrid::RepaintRow(int row) { InvalidateRow(row); }

bool THyperGrid::IsFixedCell(int col, int row) const {
    // Negative coordinates are never fixed.
    return (col >= 0 && col < FixedCols()) || (row >= 0 && row < FixedRows());
}

int THyperGrid::HeadingIndexAt(int x, int y) const {
    const TGridCoord cell = MouseCoord(x, y);
    // Only fixed cells of row 0 can hold a heading, and only columns whose item has a heading
    // index of 0 or more.
    if (cell.Y != 0 || cell.X < 0 || !IsFixedCell(cell.X, cell.Y))
        return -1;
    ThgColumn* column;
    try {
        column = ColumnFromGridIndex(cell.X);
    } catch (const EhgException&) {
        return -1;
    }
    if (column->HeadingIndex() < 0)
        return -1;
    TRect r = CellRect(cell.X, 0);
    // The heading zone is the top half of the cell less 2 px; for example, a 40 px row gives 18
    // px.
    r.Bottom = r.Top + RowHeights(0) / 2 - 2;
    return PtInRect(r, {x, y}) ? column->HeadingIndex() : -1;
}

// ---------------------------------------------------------------- showing and hiding items

void THyperGrid::ItemChanged(ThgHeading* item, int action) {
    auto* column = dynamic_cast<ThgColumn*>(item);
    // A visibility change moves the column between the grid and its item; every other change only
    // repaints.
    if (action == hgItemVisibleChanged && column) {
        if (column->Visible())
            ShowItem(column);
        else
            HideItem(column);
        return;
    }
    InvalidateGrid();
}

void THyperGrid::HideItem(ThgColumn* column) {
    // The editor is closed first so it does not edit a column that is about to move away.
    HideEditor();
    const int p = VisibleItemsBefore(column);
    if (p < ColCount()) {
        // Texts and width are copied into the item before the column goes. The guard stops
        // SizeChanged from deleting an item for the lost grid column.
        column->HiddenCells() = Cols(p);
        column->SetSavedWidth(ColWidths(p));
        FlagGuard internal(internalColChange_);
        DeleteColumn(p);
    }
    InvalidateGrid();
}

void THyperGrid::ShowItem(ThgColumn* column) {
    HideEditor();
    {
        FlagGuard internal(internalColChange_);
        const int oldCount = ColCount();
        // The last column's width is read before the count grows and set again afterwards.
        const int lastWidth = oldCount > 0 ? ColWidths(oldCount - 1) : DefaultColWidth();
        SetColCount(oldCount + 1);
        if (oldCount > 0)
            SetColWidths(oldCount - 1, lastWidth);
        const int last = ColCount() - 1;
        // The new column is appended with the saved width and texts, then moved to the place that
        // the items before it give.
        SetColWidths(last, column->SavedWidth());
        SetCols(last, column->HiddenCells());
        MoveColumn(last, VisibleItemsBefore(column));
    }
    // The stored texts are dropped once they live in the grid again.
    column->HiddenCells().clear();
    InvalidateGrid();
}

void THyperGrid::SizeChanged(int oldColCount, int oldRowCount) {
    THgHintGrid::SizeChanged(oldColCount, oldRowCount);
    // A hidden column keeps one line per row, as the shown ones do: the texts of
    // rows taken away go with them and never come back in new rows.
    if (RowCount() != oldRowCount)
        for (int i = 0; i < columns_.Count(); ++i) {
            ThgColumn* c = columns_.Items(i);
            if (!c->Visible())
                c->HiddenCells().resize(RowCount());
        }
    // Grid changes made by this class itself leave the collection alone.
    if (internalColChange_)
        return;
    if (ColCount() > oldColCount) {
        for (int i = oldColCount; i < ColCount(); ++i)
            columns_.Add();
    } else if (ColCount() < oldColCount) {
        // Shrinking removes visible items from the end; for example, going from 5 to 3 columns
        // deletes the last two visible items and leaves any hidden ones.
        int toRemove = oldColCount - ColCount();
        for (int i = columns_.Count() - 1; i >= 0 && toRemove > 0; --i)
            if (columns_.Items(i)->Visible()) {
                columns_.Delete(i);
                --toRemove;
            }
    }
}

void THyperGrid::ColumnMoved(int fromIndex, int toIndex) {
    // A move by the user moves the items to match. ShowItem's own move is skipped, since its item
    // is already in place.
    if (!internalColChange_) {
        ThgColumn* from = ColumnFromGridIndex(fromIndex);
        ThgColumn* to = ColumnFromGridIndex(toIndex);
        columns_.Move(from->Index(), to->Index());
    }
    THgHintGrid::ColumnMoved(fromIndex, toIndex);
}

void THyperGrid::RowMoved(int fromIndex, int toIndex) {
    THgHintGrid::RowMoved(fromIndex, toIndex);
    // Hidden columns' stored texts are reordered like the grid rows so they stay aligned; lists
    // too short for either index are left alone.
    for (int i = 0; i < columns_.Count(); ++i) {
        std::vector<std::string>& cells = columns_.Items(i)->HiddenCells();
        if (columns_.Items(i)->Visible() || fromIndex >= static_cast<int>(cells.size()) ||
            toIndex >= static_cast<int>(cells.size()))
            continue;
        MoveItem(cells, fromIndex, toIndex);
    }
}

void THyperGrid::DefineProperties(TFiler& filer) {
    filer.DefineProperty(
        "AVisibleColumnCount",
        [this](TReader& reader) {
            // The stored number of shown columns sets the count under the guard, so no items are
            // added or deleted while the stream is read.
            const int count = reader.ReadInteger();
            // More shown columns than items is damage; Loaded settles the count anyway.
            if (count < 0 || count > columns_.Count())
                return;
            FlagGuard internal(internalColChange_);
            SetColCount(count);
        },
        [this](TWriter& writer) { writer.WriteInteger(VisibleColumnCount()); }, true);
}

void THyperGrid::Loaded() {
    THgHintGrid::Loaded();
    {
        // After loading, the grid has exactly one column per visible item. Stored widths are
        // applied only at run time.
        FlagGuard internal(internalColChange_);
        SetColCount(VisibleColumnCount());
    }
    if (!ComponentState().Contains(csDesigning))
        LoadColumnWidths(columnsRegistryKey_);
}

// ---------------------------------------------------------------- display text

void THyperGrid::GetCellText(const std::string& value, std::string& text) { text = value; }

ZEKO_STRING_RESTRICT_WARNING_OFF
std::string THyperGrid::FormatDisplay(const ThgColumn& column, const std::string& text) const {
    // The numeric pattern is a quoted prefix, then "#", an optional ",", "##0" and the decimals.
    // For example, prefix "$", thousands on, 2 decimals gives "$"#,##0.00; with negative
    // parentheses ;("$"#,##0.00) is appended, built from the pattern as it stood.
    switch (column.FormatType()) {
    case hgfmtNumeric: {
        const double value = StrToFloat(text);
        std::string pattern = "\"" + column.Prefix() + "\"#";
        if (column.ThousandsSeparator())
            pattern += ",";
        pattern += "##0";
        if (column.Decimals() > 0)
            pattern += "." + std::string(column.Decimals(), '0');
        if (column.NegativeParenthesis())
            pattern += ";(" + pattern + ")";
        return FormatFloat(pattern, value);
    }
    case hgfmtDateTime: {
        const std::string datePart = DateFormatPattern(column.DateFormat(), DateOrder());
        const std::string timePart = TimeFormatPattern(column.TimeFormat());
        // Date and time patterns are joined with a space when both exist; with neither, the text
        // is shown unchanged.
        if (!datePart.empty() && !timePart.empty())
            return FormatDateTime(datePart + " " + timePart, StrToDateTime(text));
        if (!datePart.empty())
            return FormatDateTime(datePart, StrToDate(text));
        if (!timePart.empty())
            return FormatDateTime(timePart, StrToTime(text));
        return text;
    }
    case hgfmtScientific: {
        const double value = StrToFloat(text);
        // For example, 3 decimals give the pattern 0.000E+00.
        std::string pattern = "0";
        if (column.Decimals() > 0)
            pattern += "." + std::string(column.Decimals(), '0');
        return FormatFloat(pattern + "E+00", value);
    }
    default: return text;
    }
}
ZEKO_STRING_RESTRICT_WARNING_ON

void THyperGrid::GetDisplayText(int col, int row, std::string& text) {
    // The raw value passes through the GetCellText hook. OnDisplayText may then rewrite it or set
    // convert to false to skip column formatting, and empty text is never formatted.
    GetCellText(Cells(col, row), text);
    ThgColumn* column = ColumnFromGridIndex(col);
    bool convert = true;
    if (OnDisplayText)
        OnDisplayText(this, col, row, column, text, convert);
    if (text.empty() || !convert)
        return;
    try {
        text = FormatDisplay(*column, text);
    } catch (const EConvertError&) {
        if (OnConversionError)
            OnConversionError(this, col, row, column, text);
    }
}

void THyperGrid::DoComboSelection(int col, int row) {
    // Each Do method only forwards to its event when one is set.
    if (OnComboSelection)
        OnComboSelection(this, col, row);
}

void THyperGrid::DoCellEdited(int col, int row) {
    if (OnCellEdited)
        OnCellEdited(this, col, row);
}

void THyperGrid::DoButtonClick(int col, int row) {
    if (OnButtonClick)
        OnButtonClick(this, col, row);
}

// ---------------------------------------------------------------- the current cell

bool THyperGrid::SelectCell(int col, int row) {
    // The base grid may refuse first. Re-selecting the current cell succeeds without events.
    if (!THgHintGrid::SelectCell(col, row))
        return false;
    if (col == curCol_ && row == curRow_)
        return true;
    const bool rowChanges = row != curRow_;
    // DoExitRow is called before the && tests canMove, so both exit events always fire, even when
    // the cell exit refuses.
    bool canMove = DoExitCell();
    if (rowChanges)
        canMove = DoExitRow() && canMove;
    if (!canMove)
        return false;
    curCol_ = col;
    curRow_ = row;
    // The new position is stored before the enter events, which fire row first, then cell.
    if (rowChanges)
        DoEnterRow();
    DoEnterCell();
    return true;
}

void THyperGrid::DoEnter() {
    THgHintGrid::DoEnter();
    // The tracked position is read again from the grid when focus arrives, and then both enter
    // events fire.
    curCol_ = Col();
    curRow_ = Row();
    DoEnterRow();
    DoEnterCell();
}

void THyperGrid::DoExit() {
    // On focus loss both exit events fire, cell first, and their answers are ignored.
    DoExitCell();
    DoExitRow();
    THgHintGrid::DoExit();
}

void THyperGrid::Entered(const std::function<void(THyperGrid*, int, int)>& event) {
    if (event)
        event(this, curCol_, curRow_);
    // When the hint does not follow the mouse, it follows the current cell.
    if (!HintFollowsMouse())
        SetHintCell({curCol_, curRow_});
}

bool THyperGrid::MayExit(const std::function<void(THyperGrid*, int, int, bool&)>& event) {
    bool canExit = true;
    // A shown suggestion is taken first so the exit handler already sees it in the cell; the
    // handler may then set canExit to false.
    if (HyperEditor() && autoAcceptSuggestion_)
        HyperEditor()->AcceptSuggestion();
    if (event)
        event(this, curCol_, curRow_, canExit);
    if (!HintFollowsMouse())
        SetHintActive(false);
    return canExit;
}

void THyperGrid::DoEnterCell() { Entered(OnEnterCell); }
void THyperGrid::DoEnterRow() { Entered(OnEnterRow); }
bool THyperGrid::DoExitCell() { return MayExit(OnExitCell); }
bool THyperGrid::DoExitRow() { return MayExit(OnExitRow); }

// ---------------------------------------------------------------- editing

TInplaceEdit* THyperGrid::CreateEditor() { return new THgInplaceEdit(this); }

int THyperGrid::GetEditLimit() {
    try {
        // 0 when the current column has no item.
        return ColumnFromGridIndex(Col())->MaxTextLength();
    } catch (const EhgException&) {
        return 0;
    }
}

void THyperGrid::EditChanged() {
    // Every edit change lets the editor update its suggestion.
    if (HyperEditor())
        HyperEditor()->TextChanged();
}

void THyperGrid::HandleMessage(const TMessage& message) {
    // WParam carries the column or row index, and LParam the wanted width or height.
    const int index = static_cast<int>(message.WParam);
    const int wanted = static_cast<int>(message.LParam);
    // Fitting only ever enlarges: cells of one column that want different widths
    // must not make it shrink and grow in turn.
    if (message.Msg == HGM_ADJUSTCOLWIDTH) {
        // Fitting is skipped when the user may size the columns, and at design time.
        if (!Options().Contains(goColSizing) && !ComponentState().Contains(csDesigning) && wanted > ColWidths(index))
            SetColWidths(index, wanted);
        return;
    }
    if (message.Msg == HGM_ADJUSTROWHEIGHT) {
        if (!Options().Contains(goRowSizing) && !ComponentState().Contains(csDesigning) && wanted > RowHeights(index))
            SetRowHeights(index, wanted);
        return;
    }
    THgHintGrid::HandleMessage(message);
}

// ---------------------------------------------------------------- fixed cells as buttons

bool THyperGrid::ShowsHeading(int col, int headingIndex) const {
    try {
        // A column with no item shows no heading.
        return ColumnFromGridIndex(col)->HeadingIndex() == headingIndex;
    } catch (const EhgException&) {
        return false;
    }
}

void THyperGrid::HeadingSpan(int col, int headingIndex, int& first, int& last) const {
    first = col;
    // Grows from col in both directions while neighbours share the heading; for example, with
    // columns 2, 3 and 4 on heading 1, col 3 gives 2..4.
    while (first - 1 >= 0 && ShowsHeading(first - 1, headingIndex))
        --first;
    last = col;
    while (last + 1 < ColCount() && ShowsHeading(last + 1, headingIndex))
        ++last;
}

TRect THyperGrid::HeadingVisibleRect(int col, int row, int headingIndex) const {
    int first = col, last = col;
    // Only the columns in view: not those scrolled out to the left or the right.
    while (first - 1 >= 0 && ShowsHeading(first - 1, headingIndex) && !(first - 1 < LeftCol() && first - 1 >= FixedCols()))
        --first;
    while (last + 1 < ColCount() && ShowsHeading(last + 1, headingIndex) && last + 1 <= LeftCol() + VisibleColCount())
        ++last;
    const TRect a = CellRect(first, row);
    const TRect b = CellRect(last, row);
    // The strip has the same height as HeadingIndexAt's zone.
    return {a.Left, a.Top, b.Right, a.Top + RowHeights(row) / 2 - 2};
}

void THyperGrid::InvalidatePressed() {
    // A plain press repaints its cell; a heading press repaints the whole visible heading strip.
    if (pressHeading_ < 0)
        InvalidateCell(pressCol_, pressRow_);
    else
        InvalidateRect(HeadingVisibleRect(pressCol_, pressRow_, pressHeading_));
}

void THyperGrid::UpdatePress(int x, int y) {
    bool over;
    // A plain press counts as over only in its own cell and outside any heading zone; a heading
    // press counts anywhere on the same heading.
    if (pressHeading_ < 0)
        over = MouseCoord(x, y) == TGridCoord{pressCol_, pressRow_} && HeadingIndexAt(x, y) == -1;
    else
        over = HeadingIndexAt(x, y) == pressHeading_;
    pressOver_ = over;
    // Only the left button shows the pressed look, and a repaint happens only when that look
    // changes.
    const bool inside = over && pressButton_ == mbLeft;
    if (inside != pressInside_) {
        pressInside_ = inside;
        InvalidatePressed();
    }
}

void THyperGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!hyperColumnClick_) {
        THgHintGrid::MouseDown(button, shift, x, y);
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    const bool fixed = cell.X >= 0 && IsFixedCell(cell.X, cell.Y);
    TRect r = CellRect(cell.X, cell.Y);
    // For left presses on fixed cells, a 4 px margin is kept free for the grid's sizing and
    // moving. Column headings lose it left and right for sizing and top and bottom for moving;
    // fixed cells of scrolling rows lose it the other way round. Corner cells keep their full
    // area.
    if (button == mbLeft && fixed) {
        // Keep the sizing and moving zones at the edges free.
        if (cell.X >= FixedCols()) {
            if (Options().Contains(goColSizing))
                InflateRect(r, -4, 0);
            if (Options().Contains(goColMoving))
                InflateRect(r, 0, -4);
        } else if (cell.Y >= FixedRows()) {
            if (Options().Contains(goRowMoving))
                InflateRect(r, -4, 0);
            if (Options().Contains(goRowSizing))
                InflateRect(r, 0, -4);
        }
    }
    // Presses outside a fixed cell, or in a kept margin, go to the base grid.
    if (!fixed || !PtInRect(r, {x, y})) {
        THgHintGrid::MouseDown(button, shift, x, y);
        return;
    }
    pressCol_ = cell.X;
    pressRow_ = cell.Y;
    pressHeading_ = HeadingIndexAt(x, y);
    pressing_ = true;
    // The handler may cancel the press by setting pressing_ to false, and the base then gets it.
    if (OnBeforeFixedCellClick)
        OnBeforeFixedCellClick(this, cell.X, cell.Y, pressHeading_, pressing_);
    if (!pressing_) {
        THgHintGrid::MouseDown(button, shift, x, y);
        return;
    }
    // An accepted press never reaches the base MouseDown.
    pressButton_ = button;
    UpdatePress(x, y);
}

void THyperGrid::MouseMove(TShiftState shift, int x, int y) {
    if (pressing_)
        UpdatePress(x, y);
    THgHintGrid::MouseMove(shift, x, y);
}

void THyperGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!pressing_) {
        THgHintGrid::MouseUp(button, shift, x, y);
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    // A click needs the pointer still over the pressed area and the same button; the event gets
    // the cell under the release point.
    const bool click = pressOver_ && button == pressButton_;
    if (click && OnFixedCellClick)
        OnFixedCellClick(this, cell.X, cell.Y, pressHeading_, button, shift, x, y);
    pressing_ = false;
    // With pressing_ already cleared, this call at (-1, -1) removes the pressed look.
    UpdatePress(-1, -1);
    pressInside_ = false;
    // Only a release that was not a click reaches the base grid.
    if (!click)
        THgHintGrid::MouseUp(button, shift, x, y);
}

} // namespace zeko
