#pragma once
// How the live-values window lays its background picture over a window of any
// size: the panel block of the picture (OnlineLayout.h) as it is, centred; the
// stripes at the top and the bottom edge; the gradient between them stretched or
// squeezed to fill the rest. The labels move with the panel block.
#include <QPoint>
#include <QSize>

class QImage;
class QPainter;

namespace zeko::online {

// The smallest window that shows the panel block and both stripes whole.
QSize SmallestWindow();
// Where a point of the panel block lies in a window of that size.
QPoint InWindow(QPoint inPicture, QSize window);
// Draws the picture over the whole window.
void DrawBackground(QPainter& painter, const QImage& picture, QSize window);

} // namespace zeko::online
