/*
 * Filters out ActionChanged events of a window's direct-child menu bar from construction until
 * destruction.
 */
#include "platform/qt/MenuBarLayoutHold.h"

#include <QEvent>
#include <QMenuBar>

namespace zeko {

TMenuBarLayoutHold::TMenuBarLayoutHold(QWidget* window) {
    QMenuBar* bar = window ? window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // A native bar is left alone: the desktop's menu must still hear of each change.
    if (!bar || bar->isNativeMenuBar())
        return;
    bar_ = bar;
    bar->installEventFilter(this);
}

TMenuBarLayoutHold::~TMenuBarLayoutHold() {
    if (bar_)
        bar_->removeEventFilter(this);
}

bool TMenuBarLayoutHold::eventFilter(QObject* watched, QEvent* event) {
    return watched == bar_ && event->type() == QEvent::ActionChanged;
}

} // namespace zeko
