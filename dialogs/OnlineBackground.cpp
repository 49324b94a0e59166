#include "dialogs/OnlineBackground.h"

#include "dialogs/OnlineLayout.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

namespace zeko::online {

namespace {

// A band of the picture across one axis and where it goes in the window.
struct TBand {
    int From, To;          // in the picture
    int WindowFrom, WindowTo;
};

// The bands along one axis: `ends` fixed pixels at both ends (the stripes), the
// block [blockFrom, blockTo) kept as it is at `place`, what lies between stretched.
std::array<TBand, 5> Bands(int pictureSize, int ends, int blockFrom, int blockTo, int place, int windowSize) {
    const int blockEnd = place + (blockTo - blockFrom);
    return {{{0, ends, 0, ends},
             {ends, blockFrom, ends, place},
             {blockFrom, blockTo, place, blockEnd},
             {blockTo, pictureSize - ends, blockEnd, windowSize - ends},
             {pictureSize - ends, pictureSize, windowSize - ends, windowSize}}};
}

// Where the panel block's top-left corner lies in a window of that size.
QPoint PanelBlockPlace(QSize window) {
    const QSize spare = (window - SmallestWindow()).expandedTo(QSize(0, 0));
    return {spare.width() / 2, StripeHeight + spare.height() / 2};
}

} // namespace

QSize SmallestWindow() { return {PanelBlock.width(), PanelBlock.height() + 2 * StripeHeight}; }

QPoint InWindow(QPoint inPicture, QSize window) {
    return inPicture - PanelBlock.topLeft() + PanelBlockPlace(window);
}

void DrawBackground(QPainter& painter, const QImage& picture, QSize window) {
    window = window.expandedTo(SmallestWindow());
    const QPoint place = PanelBlockPlace(window);
    const auto across = Bands(picture.width(), 0, PanelBlock.left(), PanelBlock.left() + PanelBlock.width(),
                              place.x(), window.width());
    const auto down = Bands(picture.height(), StripeHeight, PanelBlock.top(),
                            PanelBlock.top() + PanelBlock.height(), place.y(), window.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TBand& x : across)
        for (const TBand& y : down) {
            if (x.To <= x.From || y.To <= y.From || x.WindowTo <= x.WindowFrom || y.WindowTo <= y.WindowFrom)
                continue;
            painter.drawImage(QRect(x.WindowFrom, y.WindowFrom, x.WindowTo - x.WindowFrom, y.WindowTo - y.WindowFrom),
                              picture, QRect(x.From, y.From, x.To - x.From, y.To - y.From));
        }
    painter.restore();
}

} // namespace zeko::online
