#pragma once
// The program's MDI child windows: a form in a maximised child of the main
// window's MDI area that frees itself when closed. A child smaller than the form's
// content scrolls it instead of cutting it off: the content reaches to the far
// edges of the form's child controls, or as far as the form's minimumSizeHint
// asks (a picture it paints itself). A form that lays its controls out in whatever
// size its window gives it scrolls only below its minimumSizeHint.
//
// Restored from maximised (the middle button at the right of the menu bar), a child
// has its design size, the outer size of its window; a form without one gets the
// size that shows its content whole (its sizeHint when it has one), again at each
// restore while nobody has moved or sized the window meanwhile, since the content
// may have grown. Neither is larger than the MDI area.
#include <QSize>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace zeko {

// How a form's controls meet the size of its window.
enum class TChildContent {
    AtFixedPlaces,   // a smaller window scrolls to the controls' far edges
    FollowsWindow,   // the form lays them out in any size down to its minimumSizeHint
};

// Adds `form` to `area` with the form's window title, maximised; `designSize` is
// the child's size when restored (empty: the size of the form's content).
QMdiSubWindow* AddMdiChild(QMdiArea* area, QWidget* form, QSize designSize = {},
                           TChildContent content = TChildContent::AtFixedPlaces);
// The child window that holds `form` (or any widget inside one); null outside.
QMdiSubWindow* MdiChildOf(const QWidget* form);

// Tells `follow` whether the child that holds `form` is maximised and how large its
// area is, whenever either may have changed: when the child's state changes (the
// area also maximises a child on its own, as it brings it to the front while
// another is maximised, and says so before it is done: it is told again once the
// events of the change are handled) and when the area is sized. Ends with the form.
void FollowMdiChild(QWidget* form, std::function<void(bool maximised, QSize area)> follow);

// Every child that is not minimised restored to its size as a restore gives it,
// one caption's height lower and further right than the one beneath it, the top one
// last and still in front; a child that the area cannot hold whole there is made
// smaller, so that every caption shows and no edge lies beyond the area.
void CascadeMdiChildren(QMdiArea* area);
// The least size of a child: its form whole at its minimumSizeHint (a form that
// lays itself out in its window), with the child's frame and title around it, or
// what the child window itself needs.
QSize LeastMdiChildSize(const QMdiSubWindow* child);

// The area shared among the children that are not minimised, in columns, the one
// in front at the top left, none smaller than its least size (MdiTiling.h); each
// shows its form from the top left. A child left out of the tiling (the area cannot
// hold it beside the others nearer the front) is restored if it was maximised and
// keeps its place, moved inside the area, behind the tiles.
void TileMdiChildren(QMdiArea* area);

} // namespace zeko
