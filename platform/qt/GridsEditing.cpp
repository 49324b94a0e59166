// The in-place editor of the grids and the grid's side of editing: showing,
// placing and hiding the editor, and taking its text.
#include "platform/qt/Grids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

#include "platform/qt/EditMenu.h"
#include "platform/qt/QtInput.h"

namespace zeko {
namespace {

// The multi-line text control: whatever it would paste by itself (its own menu, a
// key) goes to the editor as typed text.
class TEditorTextBox : public QPlainTextEdit {
public:
    // The box's parent is the editor, so Qt deletes the box along with it.
    explicit TEditorTextBox(TInplaceEdit* editor) : QPlainTextEdit(editor), editor_(editor) {}

protected:
    // Drops and pastes are offered only for data that has text, and only while the editor may take
    // text (not read-only and the grid allows changes); anything else is refused before
    // insertFromMimeData runs.
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source->hasText() && editor_->MayReceiveText();
    }
    // Text goes through ReceiveText instead of straight into the document, so the editor's own
    // checks apply; data with no text is dropped silently.
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText())
            editor_->ReceiveText(source->text());
    }

private:
    TInplaceEdit* editor_;
};

} // namespace

// ================================================================ TInplaceEdit

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : QWidget(grid->viewport()), grid_(grid) {
    // The editor starts hidden; the grid shows it through Move once it knows the cell.
    hide();
    // A font change restyles whichever text control is built at the time.
    font_.OnChange = [this] { ApplyLook(); };
    // No control exists yet, so the first build starts with empty text and a zero selection.
    BuildTextControl();
}

TInplaceEdit::~TInplaceEdit() = default;

// After BuildTextControl exactly one of multi_ and line_ is set; the result is null only before
// the first build.
QWidget* TInplaceEdit::TextControl() const {
    if (multi_)
        return multi_;
    return line_;
}

// Replaces the text control with the kind that multiline_ asks for, carrying over the text and the
// selection of the old one.
void TInplaceEdit::BuildTextControl() {
    // Text and selection are read before the old control is deleted; on the first build there is
    // none, so they start empty and at zero.
    const std::string text = line_ || multi_ ? Text() : std::string();
    const int start = line_ || multi_ ? SelStart() : 0;
    const int length = line_ || multi_ ? SelLength() : 0;
    delete line_;
    delete multi_;
    line_ = nullptr;
    multi_ = nullptr;
    QWidget* control;
    if (multiline_) {
        multi_ = new TEditorTextBox(this);
        multi_->setFrameShape(QFrame::NoFrame);
        multi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multi_->document()->setDocumentMargin(0);
        // The multi-line box gets its mouse events on its viewport, so the viewport is filtered as
        // well as the box.
        multi_->viewport()->installEventFilter(this);
        QObject::connect(multi_, &QPlainTextEdit::textChanged, this, [this] { TextControlChanged(); });
        control = multi_;
    } else {
        line_ = new QLineEdit(this);
        line_->setFrame(false);
        line_->setTextMargins(0, 0, 0, 0);
        line_->setContentsMargins(0, 0, 0, 0);
        QObject::connect(line_, &QLineEdit::textChanged, this, [this] { TextControlChanged(); });
        control = line_;
    }
    control->installEventFilter(this);
    setFocusProxy(control);
    // While settingText_ is set, TextControlChanged ignores the change, so carrying the text over
    // neither marks the editor modified nor writes to the cell.
    settingText_ = true;
    if (multi_)
        multi_->setPlainText(QString::fromStdString(text));
    else
        line_->setText(QString::fromStdString(text));
    settingText_ = false;
    // Look and placement come after the text is set; the selection is restored last, after the
    // control is shown.
    ApplyLook();
    PlaceTextControl();
    control->show();
    // SetSelStart clamps to the new text's length, so a stale selection cannot point past its end.
    SetSelStart(start);
    SetSelLength(length);
}

void TInplaceEdit::ApplyLook() {
    QWidget* control = TextControl();
    if (!control)
        return;
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, ToQColor(color_));
    pal.setColor(QPalette::Window, ToQColor(color_));
    pal.setColor(QPalette::Text, ToQColor(font_.Color()));
    control->setPalette(pal);
    control->setFont(ToQFont(font_));
    // Only right-justify and center have their own mapping; every other alignment is treated as
    // left.
    const Qt::Alignment h = alignment_ == taRightJustify ? Qt::AlignRight
                            : alignment_ == taCenter     ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    if (line_) {
        line_->setAlignment(h | Qt::AlignVCenter);
        line_->setReadOnly(readOnly_);
        // A maxLength_ of 0 means no limit, which QLineEdit gets as 32767; the multi-line box has
        // no limit of its own and is trimmed in TextControlChanged instead.
        line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    } else {
        QTextOption option = multi_->document()->defaultTextOption();
        option.setAlignment(h);
        multi_->document()->setDefaultTextOption(option);
        multi_->setReadOnly(readOnly_);
    }
    update();
}

void TInplaceEdit::PlaceTextControl() {
    QWidget* control = TextControl();
    if (!control)
        return;
    // An empty format rect falls back to the whole editor.
    TRect r = IsRectEmpty(formatRect_) ? ClientRect() : formatRect_;
    // Negative widths and heights are clamped to zero, since the rect can be inverted for a very
    // small editor.
    control->setGeometry(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
}

std::string TInplaceEdit::Text() const {
    if (multi_)
        return multi_->toPlainText().toStdString();
    // Before any control exists the text is empty.
    return line_ ? line_->text().toStdString() : std::string();
}

void TInplaceEdit::SetText(const std::string& text) {
    // Equal text is not set again, so no textChanged signal fires; any other text does fire it,
    // and it counts as a user change unless the caller sets settingText_.
    if (Text() == text)
        return;
    if (multi_)
        multi_->setPlainText(QString::fromStdString(text));
    else
        line_->setText(QString::fromStdString(text));
}

// Shows text from the grid without marking the editor modified or writing back to the cell.
void TInplaceEdit::ShowGridText(const std::string& text) {
    if (Text() == text)
        return;
    settingText_ = true;
    SetText(text);
    settingText_ = false;
}

int TInplaceEdit::TextLength() const {
    // Lengths and positions are counted in UTF-16 units, the units the Qt cursors use.
    return static_cast<int>(multi_ ? multi_->toPlainText().size() : line_->text().size());
}

int TInplaceEdit::SelStart() const {
    if (multi_)
        return multi_->textCursor().selectionStart();
    // With no selection the start is the cursor position.
    return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
}

int TInplaceEdit::SelLength() const {
    if (multi_) {
        const QTextCursor c = multi_->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return line_->hasSelectedText() ? line_->selectionLength() : 0;
}

// Moves the cursor and drops any selection; the start is clamped to the text, e.g. 9 on a
// 5-character text gives 5.
void TInplaceEdit::SetSelStart(int start) {
    start = std::clamp(start, 0, TextLength());
    if (multi_) {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        multi_->setTextCursor(c);
    } else {
        line_->setCursorPosition(start);
    }
}

// Selects from the current start. A negative length selects to the end, and the length is clamped
// to what remains: with 10 characters and start 3, both -1 and 20 give 7.
void TInplaceEdit::SetSelLength(int length) {
    const int start = SelStart();
    const int size = TextLength();
    if (length < 0)
        length = size - start;
    length = std::clamp(length, 0, size - start);
    if (multi_) {
        QTextCursor c = multi_->textCursor();
        // The anchor is set first, then the cursor moves with KeepAnchor, so the selection runs
        // forward from start.
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    } else if (length > 0) {
        line_->setSelection(start, length);
    } else {
        // A zero length in the single-line control only places the cursor.
        line_->setCursorPosition(start);
    }
}

void TInplaceEdit::SelectAll() {
    if (multi_)
        multi_->selectAll();
    else
        line_->selectAll();
}

// Deselecting leaves the cursor at the end of the text.
void TInplaceEdit::Deselect() { SetSelStart(TextLength()); }

void TInplaceEdit::SetMaxLength(int length) {
    // Negative limits become 0, meaning no limit.
    maxLength_ = std::max(0, length);
    ApplyLook();
}

void TInplaceEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    ApplyLook();
}

void TInplaceEdit::SetAlignment(TAlignment value) {
    alignment_ = value;
    ApplyLook();
}

void TInplaceEdit::SetMultiline(bool value) {
    if (multiline_ == value)
        return;
    // Focus is read before the rebuild because deleting the old control takes focus away; it is
    // handed to the new control afterwards.
    const bool focused = HasFocus();
    multiline_ = value;
    BuildTextControl();
    if (focused)
        SetFocus();
}

void TInplaceEdit::SetColor(TColor color) {
    color_ = color;
    ApplyLook();
}

TRect TInplaceEdit::ClientRect() const { return {0, 0, width(), height()}; }

void TInplaceEdit::SetFormatRect(const TRect& r) {
    formatRect_ = r;
    PlaceTextControl();
}

TPoint TInplaceEdit::ClientToScreen(TPoint p) const {
    const QPoint g = mapToGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

// Loads the current cell's text and limit with settingText_ set, so loading counts as no change.
// startText_ keeps the text for Escape to restore, and all of it is selected for overtyping.
void TInplaceEdit::UpdateContents() {
    settingText_ = true;
    const std::string text = grid_->GetEditText(grid_->Col(), grid_->Row());
    // The limit is applied before the text is set.
    SetMaxLength(grid_->GetEditLimit());
    SetText(text);
    settingText_ = false;
    startText_ = text;
    modified_ = false;
    SelectAll();
}

// The cell rect is in viewport coordinates, the editor's parent; the format rect is recomputed for
// the new size.
void TInplaceEdit::UpdateLoc(const TRect& cellRect) {
    setGeometry(cellRect.Left, cellRect.Top, std::max(0, cellRect.Width()), std::max(0, cellRect.Height()));
    BoundsChanged();
}

void TInplaceEdit::Move(const TRect& cellRect) {
    UpdateLoc(cellRect);
    // Raising keeps the editor above anything else on the viewport.
    show();
    raise();
}

// Insets the text by 2 pixels on the left, top and right, e.g. an 80×20 cell gives the rect
// 2,2–78,20, a 76×18 control.
void TInplaceEdit::BoundsChanged() { SetFormatRect({2, 2, width() - 2, height()}); }

void TInplaceEdit::Hide() {
    // Focus goes back to the grid only if the editor had it, so hiding the editor never leaves
    // focus on a hidden widget.
    const bool focused = HasFocus();
    hide();
    if (focused)
        grid_->setFocus();
}

void TInplaceEdit::SetFocus() {
    if (QWidget* c = TextControl())
        c->setFocus();
}

bool TInplaceEdit::HasFocus() const {
    const QWidget* f = QApplication::focusWidget();
    // True when the editor or any of its children, such as the text control, has focus.
    return f && (f == this || isAncestorOf(f));
}

// Decides which keys leave the editor for the grid; a key passed on is cleared so the text control
// ignores it.
void TInplaceEdit::KeyDown(uint16_t& key, TShiftState shift) {
    // Left and Right pass to the grid only at the very start or end, with no selection and without
    // Shift, so they still move and select inside the text.
    const bool atStart = SelStart() == 0 && SelLength() == 0;
    const bool atEnd = SelLength() == 0 && SelStart() == TextLength();
    bool toGrid = false;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    // Multi-line text keeps the vertical keys for moving between lines.
    case VK_NEXT: toGrid = !multiline_; break;
    case VK_TAB: toGrid = grid_->Options().Contains(goTabs) && !shift.Contains(ssAlt); break;
    case VK_LEFT: toGrid = atStart && !shift.Contains(ssShift); break;
    case VK_RIGHT: toGrid = atEnd && !shift.Contains(ssShift); break;
    case VK_HOME:
    case VK_END: toGrid = shift.Contains(ssCtrl); break;
    default: break;
    }
    if (toGrid) {
        grid_->KeyDown(key, shift);
        key = 0;
    }
}

void TInplaceEdit::KeyPress(char32_t& key) {
    // The grid hears every key typed into its editor first: its OnKeyPress may drop
    // or replace it, and Enter is the grid's.
    grid_->KeyPress(key);
    switch (key) {
    case 0: break;
    // Return is never typed into the text.
    case CH_RETURN: key = 0; break;
    case CH_ESCAPE:  // gives the cell its text back and ends editing
        SetText(startText_);
        SelectAll();
        if (!grid_->Options().Contains(goAlwaysShowEditor))
            grid_->HideEditor();
        key = 0;
        break;
    // Tab is never typed into the text.
    case CH_TAB: key = 0; break;
    default:
        // Only keys that edit the text are refused, with a beep, when the grid forbids changes or
        // the editor is read-only; navigation still works.
        if (EditsText(key) && (!grid_->CanEditModify() || readOnly_)) {
            MessageBeep();
            key = 0;
        }
        break;
    }
}

void TInplaceEdit::Change() {
    // The whole text is written to the current cell on every change, not only when editing ends.
    grid_->SetEditText(grid_->Col(), grid_->Row(), Text());
    grid_->EditChanged();
}

// Runs on every textChanged signal; the changes the code makes itself are skipped through
// settingText_.
void TInplaceEdit::TextControlChanged() {
    if (settingText_)
        return;
    // The multi-line box has no length limit, so over-long text is cut, e.g. limit 5 and "abcdefg"
    // leaves "abcde", with the cursor at the end; the cut is made under settingText_ so it does
    // not run this again.
    if (multi_ && maxLength_ > 0) {
        const QString t = multi_->toPlainText();
        if (t.size() > maxLength_) {
            settingText_ = true;
            multi_->setPlainText(t.left(maxLength_));
            multi_->moveCursor(QTextCursor::End);
            settingText_ = false;
        }
    }
    modified_ = true;
    Change();
}

// Inserts at the cursor, replacing any selection; nothing happens while read-only.
void TInplaceEdit::InsertText(const std::string& text) {
    if (readOnly_)
        return;
    if (multi_)
        multi_->insertPlainText(QString::fromStdString(text));
    else
        line_->insert(QString::fromStdString(text));
}

// Treats a key as if it were typed: KeyPress may drop or replace it, Backspace deletes the
// character before the cursor, and control characters other than Return are dropped.
void TInplaceEdit::TypeKey(char32_t key) {
    KeyPress(key);
    if (key == 0 || readOnly_)
        return;
    if (key == CH_BACK) {
        if (multi_)
            multi_->textCursor().deletePreviousChar();
        else
            line_->backspace();
    } else if (key >= 32 || key == CH_RETURN) {
        InsertText(QString::fromUcs4(&key, 1).toStdString());
    }
}

// The same test that canInsertFromMimeData and the context menu use.
bool TInplaceEdit::MayReceiveText() const { return !readOnly_ && grid_->CanEditModify(); }

// The point is in the text control's coordinates; any selection is cleared.
void TInplaceEdit::PlaceCursorAt(QPoint point) {
    if (multi_) {
        multi_->setTextCursor(multi_->cursorForPosition(point));
        return;
    }
    line_->deselect();
    line_->setCursorPosition(line_->cursorPositionAt(point));
}

void TInplaceEdit::ShowContextMenu(QPoint globalPos) {
    // Cut and delete are offered only while the text may change.
    QMenu* menu = CreateEditMenu(line_, MayReceiveText(),
                                 {[this] { line_->cut(); }, [this] { ReceiveClipboardText(); },
                                  [this] { line_->del(); }, [this] { SelectAll(); }});
    // The menu deletes itself once closed, and popup returns without waiting for a choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// Fills the editor with its color, which shows in the inset around the text control.
void TInplaceEdit::Paint(TCanvas& canvas) {
    canvas.Brush().SetColor(color_);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(ClientRect());
}

void TInplaceEdit::paintEvent(QPaintEvent*) {
    TWidgetPaint paint(canvas_, this);
    Paint(canvas_);
}

// Only re-places the control; the format rect itself is recomputed by UpdateLoc.
void TInplaceEdit::resizeEvent(QResizeEvent*) { PlaceTextControl(); }

// The editor's own mouse, in the inset outside the text control, reaches the same handlers.
void TInplaceEdit::mousePressEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }
void TInplaceEdit::mouseMoveEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }
void TInplaceEdit::mouseReleaseEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }
void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e) { DeliverMouse(*e, e->position().toPoint()); }

// Runs the grid's key chain on a key meant for the text control: KeyDown, then KeyPress, then
// sending the event on. The result is always true, so the original event never reaches the control
// directly.
bool TInplaceEdit::HandleTextKey(QKeyEvent* event) {
    uint16_t key = VirtualKeyOf(*event);
    const TShiftState shift = ShiftStateOf(event->modifiers());
    char32_t ch = CharOf(*event);
    // Reset before KeyDown, so that a handler can set it during KeyDown to drop the character of
    // this key.
    dropKeyPress_ = false;
    if (key != 0)
        KeyDown(key, shift);
    if (dropKeyPress_) {
        dropKeyPress_ = false;
        return true;
    }
    if (ch != 0) {
        const char32_t typed = ch;
        KeyPress(ch);
        // KeyPress cleared the character, so it is swallowed.
        if (ch == 0)
            return true;
        if (ch != typed || key == 0) {
            // Changed by the hook, or the key itself was consumed: type it ourselves.
            if (!readOnly_ && (ch >= 32 || ch == CH_RETURN))
                InsertText(QString::fromUcs4(&ch, 1).toStdString());
            return true;
        }
    }
    // A key that KeyDown cleared, or one with no virtual key, is not sent on.
    if (key == 0)
        return true;
    // The single-line paste shortcut goes through ReceiveClipboardText so the editor's checks
    // apply; the multi-line box pastes through insertFromMimeData.
    if (line_ && event->matches(QKeySequence::Paste)) {
        ReceiveClipboardText();
        return true;
    }
    // forwarding_ lets the resent event pass the filter, which would otherwise send it back into
    // HandleTextKey.
    forwarding_ = true;
    QCoreApplication::sendEvent(TextControl(), event);
    forwarding_ = false;
    return true;
}

bool TInplaceEdit::eventFilter(QObject* watched, QEvent* event) {
    if (forwarding_)
        return false;
    QWidget* control = TextControl();
    // Events on anything but the text control or its viewport take the base path.
    const bool onControl = watched == control || (multi_ && watched == multi_->viewport());
    if (!onControl)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: return HandleTextKey(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        uint16_t key = VirtualKeyOf(*k);
        KeyUp(key, ShiftStateOf(k->modifiers()));
        // A key release is swallowed only if KeyUp cleared it.
        return key == 0;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // The handlers see the text control's mouse in the editor's coordinates;
        // the control then handles it as usual.
        auto* m = static_cast<QMouseEvent*>(event);
        DeliverMouse(*m, mapFromGlobal(m->globalPosition().toPoint()));
        return HandleArrivingText(static_cast<QWidget*>(watched), event, *this);
    }
    case QEvent::ContextMenu:
        if (multi_)
            return false;  // the box's own menu pastes through the editor
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default: return HandleArrivingText(static_cast<QWidget*>(watched), event, *this);
    }
}

// ---------------------------------------------------------------- editor

bool TCustomGrid::CanEditShow() {
    // The editor may show only with editing on, no row selection, editor mode on, outside design,
    // and a current cell that is neither fixed nor beyond the counts.
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ &&
           !componentState_.Contains(csDesigning) && Col() >= cols_.fixed && Row() >= rows_.fixed &&
           Col() < ColCount() && Row() < RowCount();
}

// The base grid accepts every key and every change; other grids override these.
bool TCustomGrid::CanEditAcceptKey(char32_t) { return true; }

bool TCustomGrid::CanEditModify() { return true; }

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// The base grid has no cell text: it reads empty and ignores writes.
std::string TCustomGrid::GetEditText(int, int) { return {}; }

void TCustomGrid::SetEditText(int, int, const std::string&) {}

void TCustomGrid::SetEditorMode(bool value) {
    if (value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor() {
    // Editor mode stays on even if CanEditShow refuses; UpdateEdit then only keeps the editor
    // hidden.
    editorMode_ = true;
    UpdateEdit();
}

// Hides the editor when it may not show; otherwise creates it if needed, loads the current cell,
// places it and hands it focus if the grid had it.
void TCustomGrid::UpdateEdit() {
    if (!editorMode_ || !CanEditShow()) {
        if (editor_ && editor_->Visible())
            editor_->Hide();
        return;
    }
    if (!editor_) {
        // Created on first use; the grid's font and color are copied only at creation.
        editor_ = CreateEditor();
        editor_->Font().Assign(font_);
        editor_->SetColor(color_);
    }
    // Focus is read before Move shows the editor; focus moves into the editor only if the grid had
    // it.
    const bool gridFocused = Focused();
    // The contents first: the layout of a descendant depends on the cell's column.
    editor_->UpdateContents();
    editor_->Move(CellRect(Col(), Row()));
    if (gridFocused)
        editor_->SetFocus();
}

void TCustomGrid::HideEditor() {
    editorMode_ = false;
    if (editor_ && editor_->Visible())
        editor_->Hide();
}

// Reloads and re-places a visible editor; its contents are taken from the cell again.
void TCustomGrid::InvalidateEditor() {
    if (editor_ && editor_->Visible())
        UpdateEdit();
}

void TCustomGrid::UpdateText() {
    // Writes the editor's text to the current cell while editor mode is on.
    if (editor_ && editorMode_)
        SetEditText(Col(), Row(), editor_->Text());
}

// Moves a visible editor to its cell and leaves its contents as they are.
void TCustomGrid::UpdateEditorPlace() {
    if (!editor_ || !editor_->Visible())
        return;
    const TRect r = CellRect(Col(), Row());
    // A cell scrolled out of view takes its editor out of view with it.
    editor_->UpdateLoc(IsRectEmpty(r) ? Bounds(-1000, -1000, ColWidths(Col()), RowHeights(Row())) : r);
}

} // namespace zeko
