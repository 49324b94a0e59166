#pragma once
// Text that reaches a text control by another way than its keys: a middle click
// (the primary selection), a drop and an input method's committed text. Each is
// handed to the control's receiver, which takes it as if its characters had been
// typed one after the other, so that the key filters, the mask, read-only and "no
// direct input" hold for it as for the keyboard. The clipboard's paste (keys and
// context menu) goes to the same receiver from the controls themselves.
#include <QPoint>
#include <QString>

class QEvent;
class QWidget;

namespace zeko {

class TTextReceiver {
public:
    virtual ~TTextReceiver() = default;
    // Whether text may arrive at all; nothing arrives while it may not.
    virtual bool MayReceiveText() const = 0;
    // The characters of the text, each typed as its key would type it; control
    // characters (a pasted line break) are left out, since they would be commands
    // rather than text.
    void ReceiveText(const QString& text);
    // The clipboard's text, pasted by a key or the context menu.
    void ReceiveClipboardText();
    // The cursor to the place under a point of the control, no text selected.
    virtual void PlaceCursorAt(QPoint point) = 0;

protected:
    // One character of arriving text, through the control's key filters.
    virtual void TypeArrivingCharacter(char32_t c) = 0;
};

// Whether a character of arriving text is typed at all.
bool IsTypedCharacter(char32_t c);

// Takes an event of `control` that brings text to the receiver, and answers true;
// false for any other event, which the control handles as usual. A middle click
// and a drop put the text where they point.
bool HandleArrivingText(QWidget* control, QEvent* event, TTextReceiver& receiver);

} // namespace zeko
