// The program's windows on an 800 x 600 screen and at the default window size, as a
// technician sees them: each window opened maximised shows its content without
// scrolling where the screen has room for it, and a picture of each stays with the
// test pictures (`*-800.png`, `*-1024.png`).
#include "app/hlavni.h"

#include "dialogs/online.h"
#include "dialogs/zaznamyservis.h"
#include "grids/HgGrid.h"
#include "platform/qt/WindowPlacement.h"

#include "MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace zeko;

namespace {

struct TScreen {
    const char* name;  // the pictures' suffix
    int width, height;
};
// The default window (1023 x 767) lies on the larger screen.
constexpr TScreen Screens[] = {{"800", 800, 600}, {"1024", 1280, 1024}};

// Live values of a working site.
TOnlineValues SiteValues() {
    const TDateTime now = EncodeDate(2026, 3, 12) + EncodeTime(13, 50, 51);
    TOnlineValues v{.CosPhi = 0.9612, .ActivePower = 53.4, .ReactivePower = -15.2, .OutputCount = 12,
                    .FaultOutput = 1, .OutputStates = 0b1111, .TimeToRegulation = 29, .RegulationState = 12,
                    .RecordTime = 351, .RegulatorNow = now, .PcNow = now};
    v.OutputValues.fill(75);
    return v;
}

struct ScreenPictures : test::MainWindowTest {
    THlavniForm& StartOn(const TScreen& screen) {
        form.reset();
        SetScreenInfoForTest(TScreenInfo{screen.width, screen.height, 96, {{0, 0, screen.width, screen.height}}});
        THlavniForm& f = Start();
        QApplication::processEvents();
        return f;
    }
    static void Save(const QImage& image, const std::string& name) {
        QDir().mkpath(ZEKO_ARTEFACT_DIR);
        EXPECT_TRUE(image.save(QString::fromStdString(std::string(ZEKO_ARTEFACT_DIR) + "/" + name)));
    }
    // The main window with its open menu drawn where the menu shows.
    static QImage WithMenu(THlavniForm& f, QMenu* menu) {
        f.menuBar()->setActiveAction(menu->menuAction());
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible());
        QImage shot = f.grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(menu->pos() - f.mapToGlobal(QPoint(0, 0)), menu->grab());
        painter.end();
        menu->hide();
        return shot;
    }
    // The scroll bars of the child window that holds the form: none shows where the
    // form's content fits the child.
    static bool Scrolls(QWidget* form) {
        auto* child = qobject_cast<QMdiSubWindow*>(form->parentWidget()->parentWidget()->parentWidget());
        auto* scroller = child ? qobject_cast<QScrollArea*>(child->widget()) : nullptr;
        EXPECT_NE(scroller, nullptr);
        return scroller == nullptr || scroller->horizontalScrollBar()->maximum() > 0 ||
               scroller->verticalScrollBar()->maximum() > 0;
    }
};

} // namespace

// "Nuluj záznamy" stands apart from the two commands that load records.
TEST_F(ScreenPictures, TheServisMenuSetsTheResetApart) {
    for (const TScreen& screen : Screens) {
        SCOPED_TRACE(screen.name);
        THlavniForm& f = StartOn(screen);
        std::vector<std::string> items;
        for (const QAction* action : f.cmServis->actions())
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        EXPECT_EQ(items, (std::vector<std::string>{"Načti záznamy ze souboru", "-", "Nuluj záznamy", "-",
                                                    "Načti záznamy"}));
        Save(WithMenu(f, f.cmServis), "servis-" + std::string(screen.name) + ".png");
    }
}

// The live values, the empty record viewer and the day table, maximised: the live
// values whole on either screen.
TEST_F(ScreenPictures, TheWindowsMaximisedOnEitherScreen) {
    for (const TScreen& screen : Screens) {
        SCOPED_TRACE(screen.name);
        THlavniForm& f = StartOn(screen);
        const std::string suffix = "-" + std::string(screen.name) + ".png";

        f.cmOnline->trigger();
        QApplication::processEvents();
        auto* online = f.findChild<TOnlineForm*>();
        ASSERT_NE(online, nullptr);
        EXPECT_FALSE(Scrolls(online));
        online->Refresh(SiteValues());
        Save(f.grab().toImage(), "online-program" + suffix);
        f.MdiArea()->closeAllSubWindows();

        f.cmNactiZaznamyZeSouboru->trigger();
        QApplication::processEvents();
        // Empty, the viewer's grid has nothing to scroll to.
        ASSERT_NE(f.ServiceViewer(), nullptr);
        EXPECT_FALSE(f.ServiceViewer()->HyperGrid1->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(f.ServiceViewer()->HyperGrid1->verticalScrollBar()->isVisible());
        Save(f.grab().toImage(), "zaznamy-prazdne" + suffix);
        f.MdiArea()->closeAllSubWindows();

        f.cmDennitabulka->trigger();
        QApplication::processEvents();
        Save(f.grab().toImage(), "denni" + suffix);
        f.MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
}
