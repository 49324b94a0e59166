/*
 * Makes a one-line edit masked when TEditMask is set, and plain when it is not. Typing and erasing
 * ask the mask for an Edit, made of a replacement, its start and a cursor, and Apply makes that
 * edit as a replacement of the selection. Without a mask, or when read-only, each operation goes
 * to TCustomEdit. The edit shows the masked text, and Text gives the mask's stored form of it.
 * Leaving the edit runs ValidateEdit through PassesExitCheck, which brings the focus back when a
 * place is blank.
 */
#include "platform/qt/MaskEdit.h"

#include "platform/ConversionTexts.h"
#include "platform/Exceptions.h"
#include "platform/Notifier.h"
#include "platform/Utf8.h"
#include "platform/qt/FocusReturn.h"
#include "platform/qt/Grids.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace zeko {
namespace {

QString FromU32(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::u32string ToU32(const QString& text) { return text.toStdU32String(); }

bool IsHistoryKey(QKeyEvent* event) {
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

} // namespace

TCustomMaskEdit::TCustomMaskEdit(QWidget* parent) : TCustomEdit(parent) {}

// The value is read under the old mask before it is replaced, so the stored text is fitted onto
// the new places rather than the old literals. Signals are blocked and the modified flag is
// restored, so that changing the mask does not count as an edit.
void TCustomMaskEdit::SetEditMask(const std::string& mask) {
    const std::string kept = Text();
    editMask_ = mask;
    mask_ = TEditMask(mask);
    const bool modified = Modified();
    const QSignalBlocker quiet(this);
    setText(IsMasked() ? FromU32(mask_.Fit(Utf8ToUtf32(kept))) : QString::fromStdString(kept));
    SetModified(modified);
}

std::u32string TCustomMaskEdit::Shown() const { return ToU32(text()); }

std::string TCustomMaskEdit::Text() const {
    if (!IsMasked())
        return TCustomEdit::Text();
    return Utf32ToUtf8(mask_.Stored(Shown()));
}

// Goes past the override, so it gives the text as shown.
std::string TCustomMaskEdit::EditText() const { return TCustomEdit::Text(); }

void TCustomMaskEdit::SetText(const std::string& text) {
    TCustomEdit::SetText(IsMasked() ? Utf32ToUtf8(mask_.Fit(Utf8ToUtf32(text))) : text);
}

size_t TCustomMaskEdit::SelStart() const {
    // With nothing selected the selection is empty at the cursor, so Type and Erase work at the
    // cursor.
    return static_cast<size_t>(hasSelectedText() ? selectionStart() : cursorPosition());
}

size_t TCustomMaskEdit::SelLength() const { return static_cast<size_t>(hasSelectedText() ? selectionLength() : 0); }

void TCustomMaskEdit::Apply(const TEditMask::Edit& edit) {
    if (!edit.Replacement.empty()) {
        // Replacing a selection is an edit of the user's: it marks the edit
        // modified and can be undone.
        setSelection(static_cast<int>(edit.Start), static_cast<int>(edit.Replacement.size()));
        insert(FromU32(edit.Replacement));
    }
    setCursorPosition(static_cast<int>(edit.Cursor));
}

void TCustomMaskEdit::TypeCharacter(char32_t ch) {
    if (!IsMasked() || isReadOnly()) {
        TCustomEdit::TypeCharacter(ch);
        return;
    }
    // No Edit means the character fits no place: the text stays and a beep sounds.
    if (const auto edit = mask_.Type(Shown(), SelStart(), SelLength(), ch))
        Apply(*edit);
    else
        MessageBeep();
}

void TCustomMaskEdit::Erase(bool backward) { Apply(mask_.Erase(Shown(), SelStart(), SelLength(), backward)); }

void TCustomMaskEdit::CutToClipboard() {
    if (!IsMasked()) {
        TCustomEdit::CutToClipboard();
        return;
    }
    if (!hasSelectedText() || !CanPasteOrCut())
        return;
    // The shown text, literals included, goes to the clipboard before the places are blanked.
    QGuiApplication::clipboard()->setText(selectedText());
    Erase(false);
}

void TCustomMaskEdit::DeleteSelection() {
    if (!IsMasked()) {
        TCustomEdit::DeleteSelection();
        return;
    }
    if (hasSelectedText() && CanPasteOrCut())
        Erase(false);
}

void TCustomMaskEdit::EditKey(QKeyEvent* event) {
    if (!IsMasked() || isReadOnly()) {
        TCustomEdit::EditKey(event);
        return;
    }
    event->accept();
    // Backspace or Delete with Ctrl or Alt falls through to the path below, where any change it
    // makes is undone.
    const bool noModifier = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (noModifier && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        Erase(event->key() == Qt::Key_Backspace);
        return;
    }
    const char32_t typed = CharOf(*event);
    if (EditsText(typed) && typed != CH_BACK) {
        TypeCharacter(typed);
        return;
    }
    // Anything else moves the cursor, selects, copies or goes back in the history,
    // whose states are all whole masked texts; a key that would edit the text
    // otherwise (deleting words, say) is undone.
    const QString before = text();
    {
        // Signals are blocked, so an edit that is undone sends none.
        const QSignalBlocker quiet(this);
        TCustomEdit::EditKey(event);
        if (!IsHistoryKey(event) && text() != before) {
            const bool modified = Modified();
            const int cursor = cursorPosition();
            // setText resets the modified flag and the cursor, so both are put back.
            setText(before);
            SetModified(modified);
            setCursorPosition(cursor);
        }
    }
    // A change the base key made is undone above, so only undo or redo leaves the text changed
    // here.
    if (text() != before)
        Change();
}

void TCustomMaskEdit::ValidateEdit() {
    if (!IsMasked())
        return;
    const size_t missing = mask_.MissingPlace(Shown());
    // npos means that every required place is filled.
    if (missing == std::u32string::npos)
        return;
    // The cursor moves before the throw, so it waits at the blank place.
    setCursorPosition(static_cast<int>(missing));
    throw EConvertError(IncompleteText(EditText()));
}

bool TCustomMaskEdit::PassesExitCheck(const std::function<void()>& check) {
    std::string message;
    // Only EConvertError is caught; any other exception leaves this function.
    try {
        check();
        return true;
    } catch (const EConvertError& error) {
        message = error.what();
    }
    // The message is captured by value because the lambda runs after this function has returned.
    ReturnFocusAfterRefusal(this, [this, message] {
        // Entering selects the text; the cursor goes back to a place left blank.
        if (IsMasked() && mask_.MissingPlace(Shown()) != std::u32string::npos)
            setCursorPosition(static_cast<int>(mask_.MissingPlace(Shown())));
        ShowException(EConvertError(message));
    });
    return false;
}

bool TCustomMaskEdit::ErrorPending() const { return FocusReturningTo(this); }

void TCustomMaskEdit::DoExit() {
    // When the check refuses, the base exit is never run.
    if (PassesExitCheck([this] { ValidateEdit(); }))
        TCustomEdit::DoExit();
}

} // namespace zeko
