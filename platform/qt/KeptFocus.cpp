/*
 * Keeps a window's focused control and the MDI child that holds it, in guarded pointers that
 * become null if those widgets are destroyed, and later gives them back. Restore first makes the
 * child active in its area, then focuses the control, then activates the window. The control is
 * focused after the child, so that the focus the child's activation hands out is replaced by the
 * kept control.
 */
#include "platform/qt/KeptFocus.h"

#include "platform/qt/MdiChild.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zeko {

namespace {

bool Usable(const QWidget* w) { return w != nullptr && w->isVisible() && w->isEnabled(); }

} // namespace

// Any widget of a form may be passed: only its top-level window is kept.
TKeptFocus::TKeptFocus(QWidget* window) : window_(window != nullptr ? window->window() : nullptr) {
    if (!window_)
        return;
    focus_ = window_->focusWidget();
    child_ = MdiChildOf(focus_);
    // With no focused control, or one outside any child, the area's active child is kept instead.
    if (!child_)
        if (const auto* area = window_->findChild<QMdiArea*>())
            child_ = area->activeSubWindow();
}

void TKeptFocus::Restore() const {
    if (!window_ || !window_->isVisible())
        return;
    // A child that has been hidden or moved to another window is left as it is.
    if (child_ && child_->mdiArea() != nullptr && child_->isVisible() && child_->window() == window_ &&
        child_->mdiArea()->activeSubWindow() != child_)
        child_->mdiArea()->setActiveSubWindow(child_);
    // In a window that is not active the control is noted as the one that gets the
    // keyboard when the window is activated.
    if (Usable(focus_) && focus_->window() == window_ && window_->focusWidget() != focus_)
        focus_->setFocus(Qt::OtherFocusReason);
    const QWidget* modal = QApplication::activeModalWidget();
    // Activating a window that another modal widget blocks would take the activation from that
    // dialog, so it is done only when no modal widget is active or the window itself is the modal
    // one.
    if (QApplication::activeWindow() != window_ && (modal == nullptr || modal == window_))
        window_->activateWindow();
}

QWidget* ActiveWindowOr(QWidget* fallback) {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback != nullptr ? fallback->window() : nullptr;
}

} // namespace zeko
