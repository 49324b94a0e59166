#include "platform/report/ReportPreview.h"

#include "platform/qt/Canvas.h"
#include "platform/qt/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include "QtTestApp.h"

namespace zeko {
namespace {

// The preview takes the room a page wants, and no more than the screen has: whole,
// its frame and its buttons included, on an 800 x 600 screen as on a larger one.
TEST(ReportPreview, ThePreviewLiesWholeOnTheScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(screen.width());
        SetScreenInfoForTest(TScreenInfo{screen.width(), screen.height(), 96, {{0, 0, screen.width(), screen.height()}}});
        QPrinter printer;
        TReportPreview preview(
            printer, [](QPainter& p, QPagedPaintDevice&) { p.drawText(100, 100, QString::fromUtf8("Denní výpis")); },
            [] { return true; });
        preview.show();
        QApplication::processEvents();
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(preview.frameGeometry()));
        if (screen.width() > 1000) {
            EXPECT_EQ(preview.size(), QSize(900, 700));
        }
        QDir().mkpath(ZEKO_ARTEFACT_DIR);
        EXPECT_TRUE(preview.grab().save(QString(ZEKO_ARTEFACT_DIR "/nahled-%1.png").arg(screen.width())));
    }
    SetScreenInfoForTest(std::nullopt);
}

} // namespace
} // namespace zeko
