#include "platform/qt/MenuBarLayoutHold.h"

#include "support/QtApp.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zeko {
namespace {

std::unique_ptr<QMainWindow> WindowWithMenus() {
    test::QtApp();
    auto window = std::make_unique<QMainWindow>();
    for (const char* title : {"&Program", "&Nastavení", "&Servis"})
        window->menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Položka"));
    window->resize(400, 200);
    window->show();
    return window;
}

std::vector<QRect> ItemPlaces(QMenuBar* bar) {
    std::vector<QRect> places;
    for (QAction* item : bar->actions())
        places.push_back(bar->actionGeometry(item));
    return places;
}

// A window disabled and enabled while its bar's layout is held: its menus follow
// the window, the bar paints them as a bar that laid itself out again does, and
// once the hold ends the bar hears of its menus' changes again.
TEST(MenuBarLayoutHold, TheBarPaintsItsMenusAsTheyStandAndHearsOfThemAfterwards) {
    auto held = WindowWithMenus();
    auto free = WindowWithMenus();
    QMenuBar* bar = held->menuBar();
    const QImage enabledLook = bar->grab().toImage();
    const std::vector<QRect> places = ItemPlaces(bar);
    {
        const TMenuBarLayoutHold hold(held.get());
        held->setEnabled(false);
    }
    free->setEnabled(false);
    for (QAction* item : bar->actions())
        EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(bar->grab().toImage(), free->menuBar()->grab().toImage());
    {
        const TMenuBarLayoutHold hold(held.get());
        held->setEnabled(true);
    }
    for (QAction* item : bar->actions())
        EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(ItemPlaces(bar), places);
    EXPECT_EQ(bar->grab().toImage(), enabledLook);
    QAction* first = bar->actions().front();
    first->setText(QStringLiteral("&Program a mnohem delší název"));
    EXPECT_GT(bar->actionGeometry(first).width(), places.front().width());
}

} // namespace
} // namespace zeko
