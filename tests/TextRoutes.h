#pragma once
// Text brought to a text control by every way a desktop has besides typing it: the
// clipboard's paste by its keys and by the context menu, a middle click that pastes
// the primary selection, a drop, and an input method's committed text. Each sends
// the events the desktop sends to the control: the keys and mouse buttons as
// pressed, a drag's enter, move and drop to the widget that takes drops there, the
// menu the control opens itself. The middle click pastes the platform's primary
// selection; on the offscreen platform, which keeps none, the stand-in of
// PrimarySelection.h, read by the same release of the middle button.
#include "platform/qt/Grids.h"
#include "platform/qt/PrimarySelection.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace zeko::test {

enum class TextRoute { CtrlV, ShiftInsert, ContextMenu, MiddleClick, Drop, InputMethod };

inline constexpr TextRoute AllTextRoutes[] = {TextRoute::CtrlV,       TextRoute::ShiftInsert, TextRoute::ContextMenu,
                                              TextRoute::MiddleClick, TextRoute::Drop,        TextRoute::InputMethod};

inline const char* RouteName(TextRoute route) {
    switch (route) {
    case TextRoute::CtrlV: return "Ctrl+V";
    case TextRoute::ShiftInsert: return "Shift+Insert";
    case TextRoute::ContextMenu: return "context menu";
    case TextRoute::MiddleClick: return "middle click";
    case TextRoute::Drop: return "drop";
    case TextRoute::InputMethod: return "input method";
    }
    return "?";
}

// The point in a one-line edit where the cursor goes before character `position`.
inline QPoint PointBefore(QLineEdit* edit, int position) {
    const int y = edit->height() / 2;
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, y)) >= position)
            return {x, y};
    return {edit->width() - 1, y};
}

// The grid's editor opened on a cell with `text` in it; its one-line text control,
// or none when no editor opens there.
inline QLineEdit* CellEditor(TCustomGrid& grid, int col, int row, const std::string& text) {
    grid.setFocus();
    grid.FocusCell(col, row);
    grid.ShowEditor();
    TInplaceEdit* editor = grid.InplaceEditor();
    if (!editor || !editor->Visible())
        return nullptr;
    editor->SetText(text);
    return qobject_cast<QLineEdit*>(editor->TextControl());
}

inline void SendMouse(QWidget* control, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, control->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}

inline void Click(QWidget* control, Qt::MouseButton button, QPoint at) {
    SendMouse(control, QEvent::MouseButtonPress, button, at);
    SendMouse(control, QEvent::MouseButtonRelease, button, at);
}

inline void PressKey(QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(control, &event);
}

// The menu's paste, as the user chooses it from the menu the control opened.
inline void PasteFromContextMenu(QWidget* control, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste"))
            action->trigger();
    menu->close();
}

// As the window hands a drag on: to the widget under the point that takes drops,
// the control or the nearest of its parents.
inline void DropText(QWidget* control, const QString& text, QPoint at) {
    QWidget* target = control;
    while (target && !target->acceptDrops()) {
        at = target->mapToParent(at);
        target = target->isWindow() ? nullptr : target->parentWidget();
    }
    if (!target)
        return;
    QMimeData mime;
    mime.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return;
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return;
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Brings `text` to the control (an edit, or a grid editor's text control) by one
// route; a middle click or a drop put it at `at`, the other routes where a left
// click at `at` put the cursor first.
inline void BringText(QWidget* control, TextRoute route, const QString& text, QPoint at) {
    switch (route) {
    case TextRoute::CtrlV:
    case TextRoute::ShiftInsert:
        QApplication::clipboard()->setText(text);
        Click(control, Qt::LeftButton, at);
        if (route == TextRoute::CtrlV)
            PressKey(control, Qt::Key_V, Qt::ControlModifier);
        else
            PressKey(control, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case TextRoute::ContextMenu:
        QApplication::clipboard()->setText(text);
        Click(control, Qt::LeftButton, at);
        PasteFromContextMenu(control, at);
        break;
    case TextRoute::MiddleClick:
        SetPrimarySelectionText(text);
        Click(control, Qt::MiddleButton, at);
        break;
    case TextRoute::Drop: DropText(control, text, at); break;
    case TextRoute::InputMethod: {
        // The desktop's input method gives its text only to a control that takes it.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(control, &query);
        if (!query.value(Qt::ImEnabled).toBool())
            break;
        Click(control, Qt::LeftButton, at);
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(control, &event);
        break;
    }
    }
    QApplication::processEvents();
}

} // namespace zeko::test
