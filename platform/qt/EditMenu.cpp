/*
 * Builds an edit's context menu, with each action's enabled state read from the edit once, when
 * the menu is made. Undo and copy call the line edit directly; cut, paste, delete and select all
 * run the caller's commands. Each handler is connected with the edit as context, so it stops
 * firing once the edit is gone.
 */
#include "platform/qt/EditMenu.h"

#include "platform/qt/QtText.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

namespace zeko {

QMenu* CreateEditMenu(QLineEdit* edit, bool mayChange, const TEditMenuCommands& commands) {
    auto* menu = new QMenu(edit);
    const bool selected = edit->hasSelectedText();
    auto add = [&](const char* name, const char* text, bool enabled, std::function<void()> handler) {
        QAction* action = menu->addAction(U(text));
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, edit, std::move(handler));
    };
    add("edit-undo", "&Zpět", edit->isUndoAvailable() && mayChange, [edit] { edit->undo(); });
    menu->addSeparator();
    add("edit-cut", "Vyj&mout", selected && mayChange, commands.Cut);
    // Copy stays disabled unless the echo mode is Normal, so text shown masked is never copied.
    add("edit-copy", "&Kopírovat", selected && edit->echoMode() == QLineEdit::Normal, [edit] { edit->copy(); });
    // Paste is enabled only while the clipboard holds non-empty text.
    add("edit-paste", "&Vložit", mayChange && !QGuiApplication::clipboard()->text().isEmpty(), commands.Paste);
    add("edit-delete", "&Odstranit", selected && mayChange, commands.Delete);
    menu->addSeparator();
    add("select-all", "Vybrat &vše", !edit->text().isEmpty(), commands.SelectAll);
    return menu;
}

} // namespace zeko
