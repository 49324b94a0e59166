/*
 * Builds a print preview dialog around a QPrintPreviewWidget. The caller supplies two functions.
 * The first gets a painter opened on the printer, plus the printer as a paged device. The second
 * prints, and its result decides whether the dialog closes as accepted. The preview widget asks
 * for pages through paintRequested whenever it redraws, so the paint function can run more than
 * once. A toolbar drives printing, zooming and page stepping, and a label between the page buttons
 * shows the current page and the page count.
 */
#include "platform/report/ReportPreview.h"

#include "platform/qt/Canvas.h"
#include "platform/qt/WindowPlacement.h"

#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace zeko {

TReportPreview::TReportPreview(QPrinter& printer, std::function<void(QPainter&, QPagedPaintDevice&)> paint,
                               std::function<bool()> print, QWidget* parent)
    : QDialog(parent), paint_(std::move(paint)), print_(std::move(print)) {
    setObjectName("NahledTisku");
    setWindowTitle("Náhled tisku");
    auto* bar = new QToolBar(this);
    bar->setObjectName("NahledTiskuNastroje");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pages_ = new QPrintPreviewWidget(&printer, this);
    pages_->setObjectName("NahledTiskuStranky");
    // Each repaint opens a new QPainter on the target printer. It ends when the lambda returns, so
    // the painter lives only for this one call of paint_.
    connect(pages_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        paint_(painter, *target);
    });
    // Keeps the page label current whenever the preview widget reports a change of its state.
    connect(pages_, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPageNumber(); });

    QAction* printAction = bar->addAction("Tisk", this, [this] { PrintPages(); });
    printAction->setObjectName("NahledTiskuTisk");
    bar->addSeparator();
    bar->addAction("Celá strana", pages_, &QPrintPreviewWidget::fitInView);
    bar->addAction("Na šířku", pages_, &QPrintPreviewWidget::fitToWidth);
    bar->addAction("Zvětšit", pages_, [this] { pages_->zoomIn(); });
    bar->addAction("Zmenšit", pages_, [this] { pages_->zoomOut(); });
    bar->addSeparator();
    // Steps one page back through setCurrentPage, then refreshes the label straight after the
    // step.
    bar->addAction("Předchozí", pages_, [this] {
        pages_->setCurrentPage(pages_->currentPage() - 1);
        ShowPageNumber();
    });
    pageNumber_ = new QLabel(bar);
    pageNumber_->setObjectName("NahledTiskuStrana");
    pageNumber_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageNumber_);
    bar->addAction("Další", pages_, [this] {
        pages_->setCurrentPage(pages_->currentPage() + 1);
        ShowPageNumber();
    });
    bar->addSeparator();
    bar->addAction("Zavřít", this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(pages_, 1);
    // Centred, and made smaller on a screen smaller than that.
    const QSize wanted(900, 700);
    // The dialog is centred on the first work area. With no work area known, it is centred on a
    // rectangle of the wanted size at the origin.
    const std::vector<TRect>& areas = ScreenInfo().WorkAreas;
    const QRect area = areas.empty() ? QRect(QPoint(0, 0), wanted) : ToQRect(areas.front());
    PlaceOnWorkArea(this, QRect(area.center() - QPoint(wanted.width() / 2, wanted.height() / 2), wanted));
}

// print_ tells whether the pages were printed. Only then does the dialog close as accepted;
// otherwise it stays open on the preview.
void TReportPreview::PrintPages() {
    if (print_())
        accept();
}

void TReportPreview::ShowPageNumber() {
    // Shows the current page and the total, for example page 2 of 5.
    pageNumber_->setText(QString("Strana %1 z %2").arg(pages_->currentPage()).arg(pages_->pageCount()));
}

} // namespace zeko
