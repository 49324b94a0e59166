#pragma once
// The context menu of a one-line edit, as the system's edit control has it: undo,
// cut, copy, paste, delete and select all, each action named ("edit-undo",
// "edit-cut", "edit-copy", "edit-paste", "edit-delete", "select-all"). The edit
// says whether anything may change its text; cut, paste and delete are its own
// (a masked edit blanks places, a paste is typed through the key filters), and so
// is selecting all. The caller owns the menu.
#include <functional>

class QLineEdit;
class QMenu;

namespace zeko {

struct TEditMenuCommands {
    std::function<void()> Cut, Paste, Delete, SelectAll;
};

QMenu* CreateEditMenu(QLineEdit* edit, bool mayChange, const TEditMenuCommands& commands);

} // namespace zeko
