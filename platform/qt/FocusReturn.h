#pragma once
// Which focus changes enter and leave a control, as the class library's forms had
// them. A control is left when the focus goes to another control of its window;
// another window taking the activation (a message box, another program) leaves it
// its window's control, and the window coming back does not enter it again.
//
// A control whose exit check refuses its text takes the focus back. The control
// the focus reached meanwhile was never the user's: it neither enters nor exits,
// so that its own check cannot refuse in turn and send the focus away again.
#include <functional>

class QWidget;

namespace zeko {

// Once the focus change under way has ended: the focus back in `control` (when
// it can take it), then `report` (the refusal's message), unless the window was
// closed meanwhile (by its cancel button, say).
void ReturnFocusAfterRefusal(QWidget* control, std::function<void()> report);
// The focus is on its way back to `control`: its refusal has not been told yet.
bool FocusReturningTo(const QWidget* control);
// The focus is on its way back to another control of the window of `control`.
bool FocusReturningPast(const QWidget* control);
// The focus moving to `now` goes to another window, or to none: `control` stays
// its window's control.
bool FocusLeavesWindow(const QWidget* control, const QWidget* now);

} // namespace zeko
