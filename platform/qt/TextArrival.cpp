/*
 * Routes text from a middle click, a drop or an input method into a TTextReceiver, placing the
 * cursor first where the event points; ReceiveText then checks MayReceiveText once and types each
 * character that is not a control character.
 */
#include "platform/qt/TextArrival.h"

#include "platform/qt/PrimarySelection.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace zeko {
namespace {

bool TakesDrop(const QDropEvent& event, const TTextReceiver& receiver) {
    // Mime data that is null or holds no text is refused, as is a receiver that takes none.
    return event.mimeData() && event.mimeData()->hasText() && receiver.MayReceiveText();
}

// A drop is always a copy: the source keeps what the filters may have left out.
void AcceptAsCopy(QDropEvent& event) {
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

} // namespace

// The same rule as CharOf for keys: 10 (a line break) and 127 are dropped, while 'a' (97) is kept.
bool IsTypedCharacter(char32_t c) { return c >= 32 && c != 127; }

void TTextReceiver::ReceiveText(const QString& text) {
    if (!MayReceiveText())
        return;
    // toStdU32String joins surrogate pairs, so a character outside the BMP arrives as one call.
    for (const char32_t c : text.toStdU32String())
        if (IsTypedCharacter(c))
            TypeArrivingCharacter(c);
}

void TTextReceiver::ReceiveClipboardText() { ReceiveText(QGuiApplication::clipboard()->text()); }

bool HandleArrivingText(QWidget* control, QEvent* event, TTextReceiver& receiver) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton)
            return false;
        const QString text = PrimarySelectionText();
        if (!text.isEmpty() && receiver.MayReceiveText()) {
            receiver.PlaceCursorAt(mouse->position().toPoint());
            receiver.ReceiveText(text);
        }
        // The click is taken even with no selection or no room for text, so the control never acts
        // on its own middle release.
        mouse->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Refusing at DragEnter keeps Qt from sending the later moves and the drop.
        if (TakesDrop(*drag, receiver))
            AcceptAsCopy(*drag);
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!TakesDrop(*drop, receiver)) {
            drop->ignore();
            return true;
        }
        receiver.PlaceCursorAt(drop->position().toPoint());
        receiver.ReceiveText(drop->mimeData()->text());
        AcceptAsCopy(*drop);
        return true;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString committed = input->commitString();
        if (committed.isEmpty())
            return false;
        // What is still being composed is the control's to show; only the
        // committed text is typed.
        QInputMethodEvent composing(input->preeditString(), input->attributes());
        // The copy carries no committed text, so the control shows the composition, and if it
        // comes back through here it is answered false.
        QCoreApplication::sendEvent(control, &composing);
        receiver.ReceiveText(committed);
        input->accept();
        return true;
    }
    default: return false;
    }
}

} // namespace zeko
