#pragma once
// TMenuBarLayoutHold: while it lives, a window's menu bar does not lay its items
// out again for each of its menus that changes. Disabling a window disables its
// menus, and each menu tells the bar, which then measures every item's text and
// takes every item's shortcut anew; the enabled state moves no item, and the bar
// paints each item as its menu stands when it paints. A bar shown by the desktop
// in a menu of its own still hears of every change.
#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

namespace zeko {

class TMenuBarLayoutHold : public QObject {
public:
    explicit TMenuBarLayoutHold(QWidget* window);
    ~TMenuBarLayoutHold() override;
    TMenuBarLayoutHold(const TMenuBarLayoutHold&) = delete;
    TMenuBarLayoutHold& operator=(const TMenuBarLayoutHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMenuBar> bar_;
};

} // namespace zeko
