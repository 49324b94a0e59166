/*
 * Provides a grid's in-place cell editor that can add a push button and a combo arrow beside the
 * text, a drop-down item list and a floating suggestion window. UpdateContents picks the controls
 * from the current column's ControlType, and BoundsChanged lays out their rectangles, the font,
 * the colour and the read-only state. Paint draws them. Key and mouse handlers either open, steer
 * and close the list or fall through to TInplaceEdit. TextChanged computes a suggestion from the
 * column items or the grid's OnGetSuggestion, and AcceptSuggestion or CloseUp(true) writes a value
 * back into the grid cell. droppedDown_, tracking_ and the two pressed flags hold the shared
 * interaction state.
 */
#include "grids/HgEdit.h"

#include <QMouseEvent>

#include <algorithm>

#include "grids/HgGrid.h"
#include "platform/TextFiles.h"
#include "platform/TickClock.h"

namespace zeko {

namespace {

// Upper-cases through QString so that non-ASCII letters fold too; TextChanged compares both sides
// with it to make suggestions case-insensitive.
std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

} // namespace

// ================================================================ ThgHintWindow

ThgHintWindow::ThgHintWindow() {
    // The hint window takes the system tooltip colours for its background and text.
    SetColor(clInfoBk);
    Font().SetColor(clInfoText);
}

void ThgHintWindow::Paint(TCanvas& canvas) {
    TRect r = ClientRect();
    // Only the area one pixel inside the client rectangle is filled, so the outermost pixel ring
    // is left as drawn by the window itself.
    InflateRect(r, -1, -1);
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(r);
    r = ClientRect();
    // The text starts 2 px in from the top-left, and the clear brush below keeps DrawText from
    // painting a background over the fill.
    r.Left += 2;
    r.Top += 2;
    canvas.SetFont(Font());
    canvas.Font().SetColor(clInfoText);
    canvas.Brush().SetStyle(bsClear);
    canvas.DrawText(Caption(), r, HintTextFlags);
}

TSize ThgHintWindow::FittingSize() {
    TCanvas& c = Canvas();
    c.SetFont(Font());
    // Width is the single-line text width plus 8 px. DT_CALCRECT then makes DrawText measure into
    // m instead of drawing and return the needed height. The larger of the two widths wins, and 6
    // px is added to the height; for example, a text 50 px wide with a measured height of 13 gives
    // 58 x 19.
    const int width = c.TextWidth(Caption()) + 8;
    TRect m{2, 2, width, 2};
    const int h = c.DrawText(Caption(), m, DT_CALCRECT | HintTextFlags);
    return {std::max(width, m.Width()), h + 6};
}

void ThgHintWindow::KeepOnScreen(TRect& r) const {
    const TSize screen = ScreenSize();
    // Moves the rectangle up or left when it runs past the bottom or right screen edge, then
    // clamps it at 0, always keeping its size. Example: on a 1080 px high screen, top 1070 and
    // height 19 give bottom 1089, so top becomes 1061 and bottom 1080.
    const int w = r.Width(), h = r.Height();
    if (r.Bottom > screen.cy)
        r.Top = screen.cy - h;
    if (r.Right > screen.cx)
        r.Left = screen.cx - w;
    r.Left = std::max(0, r.Left);
    r.Top = std::max(0, r.Top);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
}

void ThgHintWindow::ActivateHint(TRect r, const std::string& text) {
    // activating_ makes CaptionChanged skip its own resize while the caption is set, because this
    // method sizes and places the window itself right after.
    activating_ = true;
    SetCaption(text);
    activating_ = false;
    const TSize size = FittingSize();
    // Only the top-left of the given rectangle is used; the size always comes from FittingSize.
    r = Bounds(r.Left, r.Top, size.cx, size.cy);
    KeepOnScreen(r);
    SetBoundsRect(r);
    ShowNoActivate();
}

void ThgHintWindow::CaptionChanged() {
    // Runs when the caption changes on a visible window, as ShowSuggestion does. The window is
    // resized to fit the new text with its top-left kept, and shown again without taking focus.
    if (activating_)
        return;
    const TSize size = FittingSize();
    const TRect b = BoundsRect();
    hide();
    SetBoundsRect(Bounds(b.Left, b.Top, size.cx, size.cy));
    ShowNoActivate();
}

// ================================================================ TPopupListbox

TPopupListbox::TPopupListbox(QWidget* owner)
    : QListWidget(owner) {
    // A window that never takes activation, as the suggestion window: the editor
    // keeps the focus and its window stays active, so that the list is not closed
    // by the editor's loss of focus the moment it shows.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // DropDown sets the list width itself, so no horizontal scroll bar is wanted.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    hide();
}

void TPopupListbox::SetItems(const std::vector<std::string>& items) {
    // Old items are removed first. Each new item takes itemHeight_ as its height; the width of 0
    // leaves the width to the view.
    clear();
    for (const std::string& s : items) {
        auto* item = new QListWidgetItem(QString::fromStdString(s), this);
        item->setSizeHint(QSize(0, itemHeight_));
    }
}

std::string TPopupListbox::ItemText(int index) const {
    const QListWidgetItem* i = item(index);
    // Yields an empty string for an index with no item.
    return i ? i->text().toStdString() : std::string();
}

void TPopupListbox::SetItemIndex(int index) {
    // Any index outside the items, including the -1 that IndexOfExact gives for no match, leaves
    // the list with no current row and no selection.
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
}

void TPopupListbox::SetItemHeight(int height) {
    // The height is stored for items added later by SetItems and applied at once to the existing
    // ones.
    itemHeight_ = height;
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(0, height));
}

int TPopupListbox::IndexOfExact(const std::string& text) const {
    const QString t = QString::fromStdString(text);
    // Returns the first item whose whole text equals the given text ignoring case, or -1.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().compare(t, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TPopupListbox::SetLook(TColor color, const TFont& font) {
    // The colour becomes the palette base and the font colour the palette text, so the list
    // matches the editor it drops from.
    font_.Assign(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    pal.setColor(QPalette::Text, ToQColor(font.Color()));
    setPalette(pal);
    setFont(ToQFont(font));
}

void TPopupListbox::SearchKey(char32_t& key) {
    // Type-ahead search over the items. Backspace and Escape reset the search text and leave the
    // key unchanged for the caller.
    if (key == CH_BACK || key == CH_ESCAPE) {
        searchText_.clear();
        return;
    }
    // Control characters and DEL are ignored without touching the search text.
    if (key < 32 || key == 127)
        return;
    const uint32_t now = GetTickCount();
    // A pause longer than SearchPauseMs since the last key starts a fresh search.
    if (TicksBetween(lastKeyTime_, now) > SearchPauseMs)
        searchText_.clear();
    lastKeyTime_ = now;
    const QString search = QString::fromStdString(searchText_);
    // Once the text holds SearchLimit characters it stops growing, but the search below still runs
    // on it.
    if (search.size() < SearchLimit)
        searchText_ = (search + QString::fromUcs4(&key, 1)).toStdString();
    const QString wanted = QString::fromStdString(searchText_);
    // The first item that starts with the search text, ignoring case, becomes current; with no
    // match the current row stays as it was. For example, typing "b" then "r" within the pause
    // selects the first item starting with "Br".
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            break;
        }
    // Setting the key to 0 consumes it so the edit never sees it.
    key = 0;
}

void TPopupListbox::NavigateKey(uint16_t key) {
    // One page is the number of whole rows that fit, less one, and never below 1; for example, a
    // height of 115 with 11 px items gives 10 - 1 = 9.
    const int page = std::max(1, height() / std::max(1, itemHeight_) - 1);
    // currentRow is -1 when nothing is selected, so Down then lands on row 0 after the clamp.
    int row = currentRow();
    switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count() - 1; break;
    // Keys other than these leave the list unchanged.
    default: return;
    }
    // An empty list has no row to select, and the clamp would have no valid range.
    if (count() > 0)
        setCurrentRow(std::clamp(row, 0, count() - 1));
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first so that the clicked row is already current when OnMouseUp reads
    // it.
    QListWidget::mouseReleaseEvent(event);
    if (OnMouseUp) {
        // Event positions are relative to the viewport; they are mapped to the list widget's own
        // coordinates, which is what the editor's hit test in SetEditorControls expects.
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        OnMouseUp(p.x(), p.y());
    }
}

// ================================================================ THgInplaceEdit

THgInplaceEdit::THgInplaceEdit(THyperGrid* grid)
    : TInplaceEdit(grid), hyperGrid_(grid), buttonWidth_(GetScrollBarWidth()), comboWidth_(GetScrollBarWidth()),
      suggestionWindow_(std::make_unique<ThgHintWindow>()) {
    setCursor(Qt::ArrowCursor);  // over the button, the arrow and the margins
}

THgInplaceEdit::~THgInplaceEdit() = default;

ThgColumn* THgInplaceEdit::CurrentColumn() const {
    try {
        // Maps the grid's current column to its item, skipping hidden items. Any EhgException,
        // such as a column with no item, gives nullptr, and callers then fall back to defaults.
        return hyperGrid_->ColumnFromGridIndex(hyperGrid_->Col());
    } catch (const EhgException&) {
        return nullptr;
    }
}

bool THgInplaceEdit::ColumnReadOnly() const {
    const ThgColumn* c = CurrentColumn();
    // Only the column's own flag counts here; the grid's OnGetReadOnly is consulted only in
    // BoundsChanged.
    return c && c->ReadOnly();
}

void THgInplaceEdit::UpdateContents() {
    // The controls are chosen from the column before the base loads the cell text. That text is
    // then kept in originalText_ so that DoExit can tell whether it changed.
    EditorControls controls;
    if (const ThgColumn* c = CurrentColumn()) {
        if (c->ControlType().Contains(hgctlButton))
            controls.Include(ecButton);
        if (c->ControlType().Contains(hgctlComboBox))
            controls.Include(ecArrow);
    }
    SetEditorControls(controls);
    TInplaceEdit::UpdateContents();
    originalText_ = Text();
}

void THgInplaceEdit::SetEditorControls(EditorControls value) {
    // Repeating the same set does nothing, which avoids a repaint.
    if (value == editorControls_)
        return;
    editorControls_ = value;
    if (value.Contains(ecArrow)) {
        // The list is created on first use and kept afterwards, even when a later column has no
        // arrow; only activeList_ is cleared then, which makes DropDown a no-op.
        if (!listBox_) {
            listBox_ = std::make_unique<TPopupListbox>(this);
            listBox_->SetItemHeight(11);
            // A release inside the list accepts the current item; a release outside it closes the
            // list without accepting.
            listBox_->OnMouseUp = [this](int x, int y) {
                CloseUp(PtInRect({0, 0, listBox_->width(), listBox_->height()}, {x, y}));
            };
        }
        activeList_ = listBox_.get();
    } else {
        activeList_ = nullptr;
    }
    update();
}

void THgInplaceEdit::BoundsChanged() {
    // The text area sits 2 px in from the left, top and right. The grid's attributes for a
    // selected, focused cell then set the editor's font and colour, so it looks like the cell it
    // covers.
    editRect_ = {2, 2, Width() - 2, Height()};
    clientArea_ = ClientRect();
    THyperGrid& g = *hyperGrid_;
    ThgColumn* column = CurrentColumn();
    editCol_ = g.Col();
    editRow_ = g.Row();
    if (column) {
        TBevelCut inner = bvNone, outer = bvNone;
        THgDrawInfo info;
        TFont font;
        TColor color = clWindow;
        ThgCellStates states;
        g.GetCellAttributes(editCol_, editRow_, inner, outer, info, font, color, states,
                            TGridDrawState{gdSelected, gdFocused}, column);
        Font().Assign(font);
        SetColor(color);
        g.DrawCellImage(editCol_, editRow_, Canvas(), false, editRect_, -1);
    }
    const bool custom = column && column->ButtonStyle() == hgbstCustom && !column->ButtonPicture().Empty();
    // A custom button with a picture is 4 px wider than the picture; every other button is as wide
    // as a scroll bar.
    buttonWidth_ = custom ? column->ButtonPicture().Width() + 4 : GetScrollBarWidth();
    comboWidth_ = GetScrollBarWidth();
    TRect format = editRect_;
    if (editorControls_.Contains(ecButton)) {
        // The button is flush with the editor's right and top edges, and the arrow sits just left
        // of the button when both are shown. The format rectangle loses each width so text never
        // runs under them. Example: editor width 100, scroll bar 17, both controls: button
        // 83..100, arrow 66..83, text right edge 98 - 34 = 64.
        buttonRect_ = {editRect_.Right + 2 - buttonWidth_, editRect_.Top - 2, editRect_.Right + 2, editRect_.Bottom};
        format.Right -= buttonWidth_;
    }
    if (editorControls_.Contains(ecArrow)) {
        const int right = editorControls_.Contains(ecButton) ? buttonRect_.Left : editRect_.Right + 2;
        arrowRect_ = {right - comboWidth_, editRect_.Top - 2, right, editRect_.Bottom};
        format.Right -= comboWidth_;
    }
    SetFormatRect(format);
    bool readOnly = column && column->ReadOnly();
    // OnGetReadOnly may override the column's flag for this one cell.
    if (g.OnGetReadOnly)
        g.OnGetReadOnly(&g, editCol_, editRow_, readOnly);
    // A combo restricted to its drop-down list also becomes read-only, so the text can only change
    // through the list.
    const bool listOnly = column && column->ControlType().Contains(hgctlComboBox) && column->DropDownList();
    SetReadOnly(readOnly || listOnly);
    SetMaxLength(column ? column->MaxTextLength() : 0);
}

// ---------------------------------------------------------------- painting

void THgInplaceEdit::PaintButton(TCanvas& canvas) {
    const ThgColumn* column = CurrentColumn();
    // With no column the button is drawn as an ellipsis button.
    const ThgButtonStyle style = column ? column->ButtonStyle() : hgbstEllipsis;
    // A pressed button draws its face flat and moves its content 1 px right and down.
    const int shift = buttonPressed_ ? 1 : 0;
    TRect r = buttonRect_;
    switch (style) {
    case hgbstEllipsis: {
        DrawEdge(canvas, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | (buttonPressed_ ? BF_FLAT : 0));
        // Three 2x2 dots, 4 px apart and centred on the button; for example, centre x 91 puts the
        // dots at x 86, 90 and 94.
        const int cx = (buttonRect_.Left + buttonRect_.Right) / 2 + shift;
        const int cy = (buttonRect_.Top + buttonRect_.Bottom) / 2 + shift;
        canvas.Brush().SetColor(clBlack);
        canvas.Brush().SetStyle(bsSolid);
        for (int i = -1; i <= 1; ++i)
            canvas.FillRect(Bounds(cx - 1 + 4 * i, cy - 1, 2, 2));
        break;
    }
    case hgbstDropDown:
        DrawFrameControl(canvas, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (buttonPressed_ ? DFCS_PUSHED | DFCS_FLAT : 0));
        break;
    case hgbstCustom: {
        if (column && column->DrawButtonface()) {
            DrawEdge(canvas, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | (buttonPressed_ ? BF_FLAT : 0));
        } else {
            // Without a drawn face, the button area is filled with the editor colour so the
            // picture sits on the cell background.
            canvas.Brush().SetColor(Color());
            canvas.FillRect(r);
        }
        if (!column || column->ButtonPicture().Empty())
            break;
        const TPicture& picture = column->ButtonPicture();
        const int h = buttonRect_.Bottom - buttonRect_.Top;
        // The picture starts 2 px below the top by default, and is centred in the button height or
        // set 2 px above the bottom by ButtonVAlignment.
        int y = buttonRect_.Top + 2;
        if (column->ButtonVAlignment() == hgvaCenter)
            y = buttonRect_.Top + 2 + (h - picture.Height()) / 2;
        else if (column->ButtonVAlignment() == hgvaBottom)
            y = buttonRect_.Bottom - 2 - picture.Height();
        canvas.Draw(buttonRect_.Left + 2 + shift, y + shift, picture.Graphic());
        break;
    }
    }
}

void THgInplaceEdit::Paint(TCanvas& canvas) {
    // Order matters: the base draws the text, the cell image goes over the client area, and the
    // button and arrow go on top of both.
    TInplaceEdit::Paint(canvas);
    TRect area = clientArea_;
    hyperGrid_->DrawCellImage(editCol_, editRow_, canvas, true, area, -1);
    if (editorControls_.Contains(ecButton))
        PaintButton(canvas);
    if (editorControls_.Contains(ecArrow)) {
        uint32_t state = DFCS_SCROLLCOMBOBOX;
        // The arrow looks disabled when there is no list to drop.
        if (!activeList_)
            state |= DFCS_INACTIVE;
        if (arrowPressed_)
            state |= DFCS_PUSHED | DFCS_FLAT;
        DrawFrameControl(canvas, arrowRect_, DFC_SCROLL, state);
    }
}

// ---------------------------------------------------------------- keys

void THgInplaceEdit::KeyDown(uint16_t& key, TShiftState shift) {
    // Enter without Ctrl takes a visible suggestion into the cell. The key is not consumed, so the
    // same Enter still reaches the checks below and may close an open list or go to the base.
    if (key == VK_RETURN && !shift.Contains(ssCtrl) && suggestionWindow_->Visible()) {
        AcceptSuggestion();
        suggestionWindow_->hide();
    }
    // Shift+Enter, with no other modifier, works as a click on the button.
    if (editorControls_.Contains(ecButton) && key == VK_RETURN && shift == TShiftState{ssShift}) {
        hyperGrid_->DoButtonClick(hyperGrid_->Col(), hyperGrid_->Row());
        key = 0;
        DropKeyPress();
        return;
    }
    if (editorControls_.Contains(ecArrow)) {
        const bool alt = shift.Contains(ssAlt);
        // With the list open and no Alt held, Enter accepts the current item and Escape closes
        // without accepting.
        if (droppedDown_ && !alt && (key == VK_RETURN || key == VK_ESCAPE)) {
            CloseUp(key == VK_RETURN);
            key = 0;
            DropKeyPress();
            return;
        }
        // Alt+Up and Alt+Down open a closed list and close an open one, accepting its item.
        if (alt && (key == VK_UP || key == VK_DOWN)) {
            if (droppedDown_)
                CloseUp(true);
            else
                DropDown();
            key = 0;
            DropKeyPress();
            return;
        }
        // While the list is open every other key goes to the list and is consumed, even keys
        // NavigateKey ignores, so none reaches the edit.
        if (droppedDown_ && activeList_) {
            activeList_->NavigateKey(key);
            key = 0;
            return;
        }
    }
    TInplaceEdit::KeyDown(key, shift);
}

void THgInplaceEdit::KeyPress(char32_t& key) {
    // While the list is open, typed characters drive the list's type-ahead instead of the edit
    // text.
    if (editorControls_.Contains(ecArrow) && droppedDown_ && activeList_) {
        activeList_->SearchKey(key);
        key = 0;
        return;
    }
    TInplaceEdit::KeyPress(key);
}

// ---------------------------------------------------------------- mouse

bool THgInplaceEdit::OverList(int x, int y) const {
    // Only an open list is hit; the point is carried from editor coordinates through the screen
    // into the list's coordinates.
    if (!droppedDown_ || !activeList_)
        return false;
    const TPoint s = ClientToScreen({x, y});
    const QPoint l = activeList_->mapFromGlobal(QPoint(s.X, s.Y));
    return activeList_->rect().contains(l);
}

bool THgInplaceEdit::OverButton(int x, int y) const {
    // A control counts only while it is shown, since its rectangle may still hold an old layout.
    return editorControls_.Contains(ecButton) && PtInRect(buttonRect_, {x, y});
}

bool THgInplaceEdit::OverArrow(int x, int y) const {
    return editorControls_.Contains(ecArrow) && PtInRect(arrowRect_, {x, y});
}

void THgInplaceEdit::TrackButton(int x, int y) {
    // The pressed look follows the pointer, and only a rectangle whose state changed is repainted;
    // StopTracking passes (-1, -1) to clear both.
    const bool onButton = OverButton(x, y);
    const bool onArrow = OverArrow(x, y);
    if (onButton != buttonPressed_) {
        buttonPressed_ = onButton;
        update(ToQRect(buttonRect_));
    }
    if (onArrow != arrowPressed_) {
        arrowPressed_ = onArrow;
        update(ToQRect(arrowRect_));
    }
}

void THgInplaceEdit::StopTracking() {
    if (!tracking_)
        return;
    TrackButton(-1, -1);
    tracking_ = false;
}

void THgInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const bool onButton = OverButton(x, y);
    const bool onArrow = OverArrow(x, y);
    // A left press on the button or arrow with the list closed starts tracking, and on the arrow
    // also drops the list. With the list open, such a press only closes it without accepting. The
    // base handler runs in every case.
    if (button == mbLeft && (onButton || onArrow)) {
        if (!droppedDown_) {
            tracking_ = true;
            TrackButton(x, y);
            if (onArrow && activeList_)
                DropDown();
        } else {
            CloseUp(false);
        }
    }
    TInplaceEdit::MouseDown(button, shift, x, y);
}

void THgInplaceEdit::MouseMove(TShiftState shift, int x, int y) {
    if (tracking_) {
        TrackButton(x, y);
        // Tracking ends here and the base MouseMove is skipped for this move.
        if (OverList(x, y)) {
            // Dragging from the arrow into the list selects there.
            StopTracking();
            const TPoint s = ClientToScreen({x, y});
            const QPoint l = activeList_->viewport()->mapFromGlobal(QPoint(s.X, s.Y));
            if (QListWidgetItem* item = activeList_->itemAt(l))
                activeList_->setCurrentItem(item);
            return;
        }
    }
    TInplaceEdit::MouseMove(shift, x, y);
    // When the grid's hint follows the mouse, moves over the editor point it at the current cell.
    if (hyperGrid_->HintFollowsMouse())
        hyperGrid_->SetHintCell({hyperGrid_->Col(), hyperGrid_->Row()});
}

void THgInplaceEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The pressed flag is read before StopTracking clears it, so a release over the button, where
    // tracking last left it pressed, still counts as a click.
    const bool buttonWasPressed = buttonPressed_;
    StopTracking();
    if (button == mbLeft && editorControls_.Contains(ecButton) && buttonWasPressed)
        hyperGrid_->DoButtonClick(hyperGrid_->Col(), hyperGrid_->Row());
    else if (button == mbLeft && OverList(x, y))
        CloseUp(true);  // the release of a drag into the list reaches the editor here
    TInplaceEdit::MouseUp(button, shift, x, y);
}

// ---------------------------------------------------------------- the list

void THgInplaceEdit::DropDown() {
    // Does nothing when the list is already open or the column has no arrow.
    if (droppedDown_ || !activeList_)
        return;
    ThgColumn* column = CurrentColumn();
    suggestionWindow_->hide();
    // The cell value, not the edit text, picks the preselected item below, matched
    // case-insensitively after trimming.
    const std::string text = TrimBlanks(hyperGrid_->Cells(hyperGrid_->Col(), hyperGrid_->Row()));
    activeList_->SetLook(Color(), Font());
    activeList_->SetItems(column ? column->Items() : std::vector<std::string>{});
    // The list is as wide as the text area less the button. With ComboMaxWidth it grows to the
    // widest item text.
    int w = BothEdgesWidth(editRect_);
    if (editorControls_.Contains(ecButton))
        w -= buttonWidth_;
    const bool maxWidth = column && column->ComboMaxWidth();
    if (maxWidth) {
        TCanvas measure;
        measure.SetFont(Font());
        for (const std::string& item : column->Items())
            w = std::max(w, measure.TextWidth(item));
    }
    const int dropCount = column ? column->DropDownCount() : 8;
    const int ih = activeList_->ItemHeight();
    int h;
    // Fewer items than DropDownCount fit without scrolling; for example, 3 items of 11 px give 37
    // px, while 20 items with a count of 8 give 92 px plus 16 px of width for the scroll bar when
    // ComboMaxWidth is set. Without a column the count is 8.
    if (activeList_->ItemCount() < dropCount) {
        h = activeList_->ItemCount() * ih + 4;
    } else {
        h = dropCount * ih + 4;
        if (maxWidth)
            w += 16;  // room for the scroll bar
    }
    if (maxWidth && w > Width())
        w += 4;
    activeList_->SetItemIndex(activeList_->IndexOfExact(text));
    const TPoint p = ClientToScreen({editRect_.Left, editRect_.Top});
    int y = p.Y + BothEdgesHeight(editRect_);
    // A list that would pass the bottom of the screen opens above the editor instead.
    if (y + h > ScreenSize().cy)
        y = p.Y - h;
    // At least 1 x 1 px, so an empty list still gets valid geometry.
    activeList_->setGeometry(p.X, y, std::max(1, w), std::max(1, h));
    activeList_->show();
    droppedDown_ = true;
    update();
}

void THgInplaceEdit::CloseUp(bool accept) {
    // The suggestion is hidden even when no list is open, which DoExit and CancelMode use.
    suggestionWindow_->hide();
    if (!droppedDown_)
        return;
    // The chosen item is read before the list is hidden. With no current item the value is empty,
    // and accepting then writes an empty string into the cell.
    const int index = activeList_ ? activeList_->ItemIndex() : -1;
    const std::string value = index >= 0 ? activeList_->ItemText(index) : std::string();
    if (activeList_)
        activeList_->hide();
    droppedDown_ = false;
    update();
    // A value is written only if the grid still allows editing and the column is not read-only;
    // DoComboSelection then reports it.
    if (accept && hyperGrid_->CanEditModify() && !ColumnReadOnly()) {
        hyperGrid_->SetCells(hyperGrid_->Col(), hyperGrid_->Row(), value);
        hyperGrid_->DoComboSelection(hyperGrid_->Col(), hyperGrid_->Row());
    }
}

// ---------------------------------------------------------------- suggestions

void THgInplaceEdit::TextChanged() {
    const ThgColumn* column = CurrentColumn();
    std::string suggestion;
    // Combo columns with AutoSuggest search their own items: the first item that StartsWith
    // matches against the trimmed typed text, both upper-cased, is the suggestion. Other cells ask
    // OnGetSuggestion, and with neither source the window is left as it is.
    if (editorControls_.Contains(ecArrow) && column && column->AutoSuggest()) {
        const std::string typed = Upper(TrimBlanks(Text()));
        if (!typed.empty())
            for (const std::string& item : column->Items())
                if (StartsWith(typed, Upper(item))) {
                    suggestion = item;
                    break;
                }
        // The comparison is exact, case included, so a full match typed in another case still
        // shows the item's own spelling.
        if (suggestion == Text())
            suggestion.clear();  // typed in full: nothing left to suggest
    } else if (hyperGrid_->OnGetSuggestion) {
        hyperGrid_->OnGetSuggestion(hyperGrid_, hyperGrid_->Col(), hyperGrid_->Row(), Text(), suggestion);
    } else {
        return;
    }
    ShowSuggestion(suggestion);  // an empty one hides the window
}

void THgInplaceEdit::ShowSuggestion(const std::string& suggestion) {
    // A blank suggestion hides the window.
    if (TrimBlanks(suggestion).empty()) {
        suggestionWindow_->hide();
        return;
    }
    // An open window only changes its caption, and CaptionChanged refits it in place.
    if (suggestionWindow_->Visible()) {
        suggestionWindow_->SetCaption(suggestion);
        return;
    }
    suggestionWindow_->Canvas().SetFont(suggestionWindow_->Font());
    // The window sits 4 px in and one text line plus 8 px above the text area, so it does not
    // cover what is being typed. ActivateHint sets its real size.
    const int lift = suggestionWindow_->Canvas().TextHeight("Wg") + 8;
    const TPoint p = ClientToScreen({editRect_.Left + 4, editRect_.Top - lift});
    suggestionWindow_->ActivateHint(Bounds(p.X, p.Y, 0, 0), suggestion);
}

void THgInplaceEdit::AcceptSuggestion() {
    // Only a shown suggestion is taken. The window is not hidden here; KeyDown and CloseUp hide
    // it.
    if (!suggestionWindow_->Visible())
        return;
    const std::string text = suggestionWindow_->Caption();
    SetText(text);
    hyperGrid_->SetCells(hyperGrid_->Col(), hyperGrid_->Row(), text);
    // Only combo columns report the taken text as a combo selection.
    if (editorControls_.Contains(ecArrow))
        hyperGrid_->DoComboSelection(hyperGrid_->Col(), hyperGrid_->Row());
}

// ---------------------------------------------------------------- focus

void THgInplaceEdit::DoExit() {
    // The edited event uses the cell from the last BoundsChanged and fires only when the text
    // differs from what UpdateContents loaded.
    if (Text() != originalText_)
        hyperGrid_->DoCellEdited(editCol_, editRow_);
    TInplaceEdit::DoExit();
    // The list closes last and never writes its item on exit.
    CloseUp(false);
}

void THgInplaceEdit::CancelMode(QWidget* sender) {
    StopTracking();
    // Mode cancels from the editor itself, its children or its own list leave the list and
    // suggestion alone. Any other sender takes a shown suggestion into the cell and closes the
    // list without accepting.
    const bool own = sender == this || isAncestorOf(sender) || (listBox_ && sender == listBox_.get());
    if (!own) {
        AcceptSuggestion();
        CloseUp(false);
    }
    TInplaceEdit::CancelMode(sender);
}

} // namespace zeko
