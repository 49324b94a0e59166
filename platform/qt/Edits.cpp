#include "platform/qt/Edits.h"

#include "platform/qt/GraphicControl.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include "platform/qt/EditMenu.h"
#include "platform/qt/FocusReturn.h"

namespace zeko {

TCustomEdit::TCustomEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

std::string TCustomEdit::Text() const { return text().toStdString(); }

void TCustomEdit::SetText(const std::string& text) {
    // Writing the same text again leaves the edit alone, Modified included.
    const QString next = QString::fromStdString(text);
    if (next != this->text())
        setText(next);
}

void TCustomEdit::SetAlignment(TAlignment value) {
    alignment_ = value;
    const Qt::Alignment horizontal =
        value == taRightJustify ? Qt::AlignRight : value == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void TCustomEdit::SetEditRect(const TRect& r) {
    setTextMargins(r.Left, r.Top, std::max(0, ClientWidth() - r.Right), 0);
}

int TCustomEdit::MinHeight() const {
    constexpr int BorderHeight = 1;  // the system's thin border
    return QFontMetrics(font()).height() + 4 * BorderHeight + 1;
}

bool TCustomEdit::RaiseToMinHeight() {
    const int least = MinHeight();
    if (height() >= least)
        return false;
    resize(width(), least);
    return true;
}

void TCustomEdit::Change() {
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TCustomEdit::KeyPress(char32_t& key) {
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TCustomEdit::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TCustomEdit::DoExit() {
    if (OnExit)
        OnExit(this);
}

void TCustomEdit::keyPressEvent(QKeyEvent* event) {
    passToForm_ = false;
    uint16_t key = VirtualKeyOf(*event);
    const char32_t typed = CharOf(*event);
    char32_t ch = typed;
    if (key != 0)
        KeyDown(key, ShiftStateOf(event->modifiers()));
    const bool keyConsumed = key == 0;
    if (ch != 0)
        KeyPress(ch);
    if (passToForm_) {
        event->ignore();
        return;
    }
    if (typed != 0) {
        if (ch == 0) {
            event->accept();
            return;
        }
        // A replaced character, or one whose key KeyDown consumed, is typed here.
        if (ch != typed || keyConsumed) {
            if (EditsText(ch) && ch != CH_BACK)
                TypeCharacter(ch);
            event->accept();
            return;
        }
    } else if (keyConsumed) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        if (event->matches(QKeySequence::Paste))
            ReceiveClipboardText();
        else
            CutToClipboard();
        event->accept();
        return;
    }
    EditKey(event);
}

void TCustomEdit::TypeCharacter(char32_t ch) {
    if (!isReadOnly())
        insert(QString::fromUcs4(&ch, 1));
}

// A popup (a menu, a drop-down) takes the keyboard for a while without the focus
// leaving the edit, as the class library's drop-downs never took it: that is no
// exit and no entering. Nor is another window taking the activation, its own
// message box included (platform/qt/FocusReturn.h).
void TCustomEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason || entered_ || FocusReturningPast(this))
        return;
    entered_ = true;
    if (autoSelect_ && !LeftButtonHeld())
        SelectAll();
    DoEnter();
}

void TCustomEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        // A window that closes leaves its edits without an exit; shown again, it
        // enters them afresh.
        if (window()->isHidden())
            entered_ = false;
        return;
    }
    Leave();
}

void TCustomEdit::Leave() {
    if (!entered_)
        return;
    entered_ = false;
    DoExit();
}

void TCustomEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        EnabledChanged();
}

void TCustomEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    Resized();
}

void TCustomEdit::CutToClipboard() {
    if (CanPasteOrCut())
        cut();
}

void TCustomEdit::DeleteSelection() {
    if (CanPasteOrCut())
        del();
}

QMenu* TCustomEdit::CreateContextMenu() {
    return CreateEditMenu(this, MayReceiveText(),
                          {[this] { CutToClipboard(); }, [this] { ReceiveClipboardText(); },
                           [this] { DeleteSelection(); }, [this] { SelectAll(); }});
}

void TCustomEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TCustomEdit::TypeArrivingCharacter(char32_t c) {
    const QScopedValueRollback typing(typingText_, true);
    KeyPress(c);
    if (IsTypedCharacter(c))
        TypeCharacter(c);
}

void TCustomEdit::PlaceCursorAt(QPoint point) {
    deselect();
    setCursorPosition(cursorPositionAt(point));
}

bool TCustomEdit::event(QEvent* event) {
    // The focus went to another control while the window was in the background.
    if (event->type() == QEvent::WindowActivate && entered_ && window()->focusWidget() != this)
        Leave();
    return HandleArrivingText(this, event, *this) || QLineEdit::event(event);
}

} // namespace zeko
