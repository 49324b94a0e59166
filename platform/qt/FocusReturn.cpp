/*
 * Keeps one process-wide pointer to the control that the focus is being returned to.
 * ReturnFocusAfterRefusal sets that pointer and queues the return. The three queries compare other
 * controls against it while the queued call is still pending. Being a QPointer, it becomes null by
 * itself if the control is destroyed.
 */
#include "platform/qt/FocusReturn.h"

#include <QPointer>
#include <QWidget>

namespace zeko {
namespace {

QPointer<QWidget>& Returning() {
    static QPointer<QWidget> control;
    return control;
}

} // namespace

void ReturnFocusAfterRefusal(QWidget* control, std::function<void()> report) {
    Returning() = control;
    QMetaObject::invokeMethod(
        control,
        [control, report = std::move(report)] {
            const bool windowShown = control->window()->isVisible();
            if (windowShown && control->isEnabled() && control->isVisible())
                control->setFocus(Qt::OtherFocusReason);
            // The pointer is cleared only if no later refusal has pointed it at another control in
            // the meantime.
            if (Returning() == control)
                Returning() = nullptr;
            if (windowShown)
                report();
        },
        Qt::QueuedConnection);
}

bool FocusReturningTo(const QWidget* control) { return Returning() == control; }

bool FocusReturningPast(const QWidget* control) {
    const QWidget* returning = Returning();
    return returning && returning != control && !control->isAncestorOf(returning) &&
           returning->window() == control->window();
}

bool FocusLeavesWindow(const QWidget* control, const QWidget* now) {
    return !now || now->window() != control->window();
}

} // namespace zeko
