// Keys, mouse and focus of the grids: moving the current cell, selecting, sizing
// and moving columns and rows.
#include "platform/qt/Grids.h"
#include "platform/qt/FocusReturn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace zeko {

namespace {

// The zone around a column or row boundary in which a press starts sizing.
constexpr int SizingZone = 4;

// True when w is outer or one of its descendants; false when either is null.
bool IsInside(const QWidget* outer, const QWidget* w) { return w && outer && (w == outer || outer->isAncestorOf(w)); }

} // namespace

// ---------------------------------------------------------------- keys

void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key == 0)
        return;
    // Shift extends the selection only when range selection is on.
    const bool extend = shift.Contains(ssShift) && options_.Contains(goRangeSelect);
    // A page is at least one row, even with no row visible.
    const int page = std::max(1, VisibleRowCount());
    const bool rowSelect = options_.Contains(goRowSelect);
    int col = Col(), row = Row();
    switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT:
        // With row selection, Left and Right scroll the columns instead of moving the current
        // column.
        if (rowSelect)
            SetLeftCol(LeftCol() - 1);
        else
            --col;
        break;
    case VK_RIGHT:
        if (rowSelect)
            SetLeftCol(LeftCol() + 1);
        else
            ++col;
        break;
    case VK_PRIOR:
        // The current row and the top row both move by a page, so the current row keeps its place
        // on screen.
        row -= page;
        SetTopRow(TopRow() - page);
        break;
    case VK_NEXT:
        row += page;
        SetTopRow(TopRow() + page);
        break;
    case VK_HOME:
        // Home goes to the first non-fixed column, and with Ctrl also to the first non-fixed row;
        // End goes to the last ones.
        col = cols_.fixed;
        if (shift.Contains(ssCtrl))
            row = rows_.fixed;
        break;
    case VK_END:
        col = ColCount() - 1;
        if (shift.Contains(ssCtrl))
            row = RowCount() - 1;
        break;
    case VK_TAB:
        if (!options_.Contains(goTabs) || shift.Contains(ssAlt))
            return;
        // Along the row, then on to the next (previous) row.
        if (!shift.Contains(ssShift)) {
            // E.g. with one fixed column, Tab at the last column of row 3 goes to column 1 of row
            // 4; at the last cell the cell stays, but the key is still taken.
            if (col < ColCount() - 1)
                ++col;
            else if (row < RowCount() - 1) {
                ++row;
                col = cols_.fixed;
            }
        } else if (col > cols_.fixed) {
            --col;
        } else if (row > rows_.fixed) {
            --row;
            col = ColCount() - 1;
        }
        // Tab moves the cell without extending the selection.
        FocusCell(col, row);
        key = 0;
        return;
    case VK_F2:
        // F2 is taken only by a grid that edits; otherwise it stays for others.
        if (options_.Contains(goEditing)) {
            ShowEditor();
            key = 0;
        }
        return;
    // Other keys are left for the editor or the form.
    default: return;
    }
    if (col != Col() || row != Row())
        FocusCell(col, row, extend);
    key = 0;
}

void TCustomGrid::KeyPress(char32_t& key) {
    // A character typed into the grid opens the editor and is typed into it; the
    // editor hands it back here (OnKeyPress) before it takes it.
    if (options_.Contains(goEditing) && !editorMode_ && EditsText(key) && CanEditAcceptKey(key)) {
        ShowEditor();
        // The editor may still refuse to show (see CanEditShow); the key then goes on to
        // OnKeyPress as usual.
        if (editor_ && editor_->Visible()) {
            editor_->SelectAll();
            // TypeKey calls the editor's KeyPress, which calls this again; editor mode is on by
            // then, so the editor is not opened twice.
            editor_->TypeKey(key);
            key = 0;
            return;
        }
    }
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (key == 0)
        return;
    // Return opens and closes the editor of a grid that edits; in any other grid it
    // is the form's, whose default button confirms a dialog.
    if (key == CH_RETURN && options_.Contains(goEditing)) {
        // With goAlwaysShowEditor, Return is taken but the editor stays open.
        if (!options_.Contains(goAlwaysShowEditor))
            SetEditorMode(!editorMode_);
        key = 0;
    }
}

void TCustomGrid::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TCustomGrid::keyPressEvent(QKeyEvent* event) {
    const bool taken = DeliverKey(*event);
    // The grid has no use for Esc: it goes on to the form, whose cancel button
    // closes a dialog; nor for a Return that neither the grid nor its handlers took.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (plain && (event->key() == Qt::Key_Escape || (returnKey && !taken))) {
        // An ignored event goes on to the parent widgets.
        event->ignore();
        return;
    }
    event->accept();
}

void TCustomGrid::keyReleaseEvent(QKeyEvent* event) { DeliverKeyUp(*event); }

bool TCustomGrid::focusNextPrevChild(bool next) {
    // Returning false keeps Tab in the grid, where it arrives as a key.
    if (options_.Contains(goTabs))
        return false;  // Tab moves between cells
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Walks the focus chain, skipping the grid's own children (the editor) and widgets that are
// hidden, disabled or have no Tab focus; if the walk comes back to the grid, focus stays where it
// is.
void TCustomGrid::SelectNextControl(bool forward) {
    QWidget* next = forward ? nextInFocusChain() : previousInFocusChain();
    while (next && next != this &&
           (IsInside(this, next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible()))
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    if (next && next != this)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// ---------------------------------------------------------------- mouse

GridAxis& TCustomGrid::DragAxis() {
    // Columns while sizing or moving columns; rows in every other state.
    return gridState_ == GridState::ColSizing || gridState_ == GridState::ColMoving ? cols_ : rows_;
}

int TCustomGrid::ColSizingAt(int x, int y) const {
    // Column boundaries are found only in the fixed title rows.
    if (y < 0 || y >= FixedHeight())
        return -1;
    return cols_.BoundaryAt(x, VertLineWidth(), ClientWidth(), SizingZone);
}

int TCustomGrid::RowSizingAt(int x, int y) const {
    // Row boundaries are found only in the fixed title columns.
    if (x < 0 || x >= FixedWidth())
        return -1;
    return rows_.BoundaryAt(y, HorzLineWidth(), ClientHeight(), SizingZone);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Focused() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    if (button != mbLeft)
        return;
    pressPoint_ = {x, y};
    // A boundary in the titles sizes its column (row).
    const int sizedCol = options_.Contains(goColSizing) ? ColSizingAt(x, y) : -1;
    // A column boundary wins; rows are checked only when there is none.
    const int sizedRow = sizedCol < 0 && options_.Contains(goRowSizing) ? RowSizingAt(x, y) : -1;
    if (sizedCol >= 0 || sizedRow >= 0) {
        const bool cols = sizedCol >= 0;
        gridState_ = cols ? GridState::ColSizing : GridState::RowSizing;
        sizingIndex_ = cols ? sizedCol : sizedRow;
        // The origin is the press position minus the current size, so the size during the drag is
        // position minus origin: a 64-pixel column pressed at x=200 gives 136, and x=220 then
        // makes it 84.
        sizingOrigin_ = (cols ? x : y) - DragAxis().Size(sizingIndex_);
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    // A negative X means the press is on no cell.
    if (cell.X < 0)
        return;
    // A title moves its column (row) when dragged.
    const bool colTitle = cell.Y < rows_.fixed && cell.X >= cols_.fixed;
    const bool rowTitle = cell.X < cols_.fixed && cell.Y >= rows_.fixed;
    if (colTitle || rowTitle) {
        if (options_.Contains(colTitle ? goColMoving : goRowMoving)) {
            gridState_ = colTitle ? GridState::ColMoving : GridState::RowMoving;
            // Both start at the pressed title, so a click without a drag moves nothing.
            moveFrom_ = moveTo_ = colTitle ? cell.X : cell.Y;
        }
        return;
    }
    // The fixed corner cells do nothing.
    if (cell.X < cols_.fixed || cell.Y < rows_.fixed)
        return;
    const bool wasCurrent = cell.X == Col() && cell.Y == Row();
    FocusCell(cell.X, cell.Y, shift.Contains(ssShift) && options_.Contains(goRangeSelect));
    if (options_.Contains(goRangeSelect) && !options_.Contains(goRowSelect))
        gridState_ = GridState::Selecting;
    // A second single press on the current cell opens the editor; a double click is left to
    // DblClick.
    if (wasCurrent && options_.Contains(goEditing) && !editorMode_ && !shift.Contains(ssDouble))
        ShowEditor();
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
    switch (gridState_) {
    case GridState::Selecting: {
        const TGridCoord cell = MouseCoord(x, y);
        if (cell.X >= cols_.fixed && cell.Y >= rows_.fixed && (cell.X != Col() || cell.Y != Row()))
            FocusCell(cell.X, cell.Y, true);
        break;
    }
    case GridState::ColSizing:
    case GridState::RowSizing: {
        // The size is applied and laid out on every move; SizesChanged follows only at release.
        DragAxis().SetSize(sizingIndex_, (gridState_ == GridState::ColSizing ? x : y) - sizingOrigin_);
        LayoutChanged();
        break;
    }
    case GridState::ColMoving:
    case GridState::RowMoving: {
        // Along the titles, whatever the other coordinate.
        const GridAxis& axis = DragAxis();
        const int to = axis.Find(&axis == &cols_ ? x : y, LineWidth(axis), ClientExtent(axis));
        // Positions on fixed lines or on no line keep the last valid target.
        if (to >= axis.fixed)
            moveTo_ = to;
        break;
    }
    // Outside a drag only the cursor changes, to show where sizing could start.
    case GridState::Normal: {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (options_.Contains(goColSizing) && ColSizingAt(x, y) >= 0)
            shape = Qt::SplitHCursor;
        else if (options_.Contains(goRowSizing) && RowSizingAt(x, y) >= 0)
            shape = Qt::SplitVCursor;
        viewport()->setCursor(shape);
        break;
    }
    }
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The axis is read before the state is reset, since DragAxis depends on gridState_.
    const GridState state = gridState_;
    GridAxis& axis = DragAxis();
    gridState_ = GridState::Normal;
    if (state == GridState::ColSizing || state == GridState::RowSizing)
        SizesChanged(axis);
    if ((state == GridState::ColMoving || state == GridState::RowMoving) && moveTo_ != moveFrom_)
        MoveLine(axis, moveFrom_, moveTo_);
    // All drag indices go back to -1 before OnMouseUp runs.
    sizingIndex_ = moveFrom_ = moveTo_ = -1;
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TCustomGrid::Click() {
    if (OnClick)
        OnClick(this);
}

void TCustomGrid::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
    // The editor opens only if the press that began the double click was on the current cell.
    if (options_.Contains(goEditing) && MouseCoord(pressPoint_.X, pressPoint_.Y) == TGridCoord{Col(), Row()})
        ShowEditor();
}

void TCustomGrid::MouseEnter() {}

void TCustomGrid::MouseLeave() {}

void TCustomGrid::mousePressEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }
void TCustomGrid::mouseMoveEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }
void TCustomGrid::mouseReleaseEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }
void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }

bool TCustomGrid::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::Enter: MouseEnter(); break;
    case QEvent::Leave: MouseLeave(); break;
    default: break;
    }
    // Enter and Leave are only noted; every event still goes to the base class.
    return QAbstractScrollArea::viewportEvent(e);
}

void TCustomGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The scroll range comes first, then the Resize hook, then the editor's place for the new
    // size.
    UpdateScrollRange();
    Resize();
    UpdateEditorPlace();
}

void TCustomGrid::Resize() {}

// ---------------------------------------------------------------- focus

bool TCustomGrid::Focused() const {
    const QWidget* f = QApplication::focusWidget();
    // True also while the editor or any other child has focus.
    return f && IsInside(this, f);
}

// The grid and its editor are entered and left as an edit is
// (platform/qt/FocusReturn.h): not when another window takes the activation.
void TCustomGrid::FocusChanged(QWidget* old, QWidget* now) {
    // Nothing is tracked while the grid is being destroyed.
    if (componentState_.Contains(csDestroying))
        return;
    if (FocusLeavesWindow(this, now)) {
        // A window that closes leaves the grid without an exit; shown again, it
        // enters it afresh.
        if (window()->isHidden())
            entered_ = editorEntered_ = false;
    } else {
        // Exits are always reported; while focus is returning past the grid, entries are not.
        const bool returning = FocusReturningPast(this);
        if (editor_) {
            const bool editorHas = IsInside(editor_, now);
            // The editor is entered and left on its own, and its exit comes before the grid's.
            if (editorEntered_ && !editorHas) {
                editorEntered_ = false;
                editor_->DoExit();
            }
            if (!editorEntered_ && editorHas && !returning) {
                editorEntered_ = true;
                editor_->DoEnter();
            }
        }
        const bool isIn = IsInside(this, now);
        if (entered_ && !isIn) {
            entered_ = false;
            DoExit();
        }
        if (!entered_ && isIn && !returning) {
            entered_ = true;
            DoEnter();
        }
    }
    // Modes end for the editor when focus goes anywhere outside it, and for the grid when focus
    // goes to any other widget outside the editor.
    if (now && editor_ && !IsInside(editor_, now))
        editor_->CancelMode(now);
    if (now && now != this && !IsInside(editor_, now))
        CancelMode(now);
}

void TCustomGrid::DoEnter() {
    if (OnEnter)
        OnEnter(this);
    // A grid with goAlwaysShowEditor and editing opens its editor whenever it is entered.
    if (options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing))
        ShowEditor();
    InvalidateGrid();
}

void TCustomGrid::DoExit() {
    if (OnExit)
        OnExit(this);
    // Repainted so the grid's look can follow having focus or not.
    InvalidateGrid();
}

} // namespace zeko
