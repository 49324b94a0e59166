#pragma once
// The window the user works in and the control that has his keyboard, kept over a
// time in which the program takes them from him: a form disabled while it works
// loses its focus control, and a message box, a progress box or a modal dialog
// hands the activation back as the window manager sees fit (to none under some, to
// the main window under others, whose MDI area then gives the keyboard to the first
// child in its focus chain and brings that child to the front).
#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace zeko {

class TKeptFocus {
public:
    // The control of `window` that has the keyboard (or gets it when the window is
    // activated), the MDI child that holds it, or else the active child of the
    // window's MDI area, as they are now. Nothing for no window.
    explicit TKeptFocus(QWidget* window);
    // The child active in its area, the control focused and the window active
    // again; what has gone, is hidden or disabled meanwhile is left as it is, and
    // a window that another modal dialog blocks is not activated.
    void Restore() const;

private:
    QPointer<QWidget> window_;
    QPointer<QMdiSubWindow> child_;
    QPointer<QWidget> focus_;
};

// Kept when made, given back when it ends.
class TFocusGivenBack {
public:
    explicit TFocusGivenBack(QWidget* window) : kept_(window) {}
    ~TFocusGivenBack() { kept_.Restore(); }
    TFocusGivenBack(const TFocusGivenBack&) = delete;
    TFocusGivenBack& operator=(const TFocusGivenBack&) = delete;

private:
    TKeptFocus kept_;
};

// The active window; while none is (an activation under way, as right after a
// dialog has closed), the window of `fallback`.
QWidget* ActiveWindowOr(QWidget* fallback);

} // namespace zeko
