// "Uspořádání oken": the archive and the three tables cascaded and tiled in main
// windows of 800 x 600, the default size and 1280 x 1024, each child checked against
// its restored size and the area; pictures of both arrangements.
#include "app/hlavni.h"

#include "app/TableWindows.h"
#include "core/ProgramGlobals.h"
#include "core/ZekoMessages.h"
#include "dialogs/online.h"
#include "graph/archiv.h"
#include "graph/FullOkno.h"
#include "platform/qt/MdiChild.h"
#include "support/QtApp.h"
#include "tables/MesicniTabulka.h"
#include "tables/RocniTabulka.h"
#include "tables/dennitabulka.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zeko;

namespace {

struct Screen {
    QSize window;  // the main window's size
    const char* tag;  // of the pictures; none: no pictures
};
const Screen Screens[] = {{{800, 600}, "800"}, {{1023, 767}, "1024"}, {{1280, 1024}, nullptr}};

QScrollArea* ScrollerOf(const QMdiSubWindow* child) { return qobject_cast<QScrollArea*>(child->widget()); }
QWidget* FormOf(const QMdiSubWindow* child) { return ScrollerOf(child)->widget(); }

struct ChildArrangement : test::MainWindowTest {
    // A day of quarter hours, so that the archive's legend shows values at its
    // cursor whatever the size of its tile.
    ChildArrangement() { SaveQuarterHoursOfADay(); }
    // The main window at `size` on a screen that holds it, with the archive showing
    // the day of the fixture's records and the three tables open: the day table
    // filled, the others empty.
    THlavniForm& OpenArchiveAndTables(QSize size) {
        const QSize screen = size.expandedTo({1280, 1024});
        SetScreenInfoForTest(TScreenInfo{screen.width(), screen.height(), 96, {{0, 0, screen.width(), screen.height()}}});
        WriteWindowSize(size);
        THlavniForm& f = Start();
        // On the largest screen the window's frame takes a few pixels of it.
        EXPECT_LE(size.width() - f.width(), 10);
        const auto day = static_cast<uintptr_t>(EncodeDate(2024, 3, 5));
        f.HandleMessage({WM_SHOW_ARCHIVE, day, 0});
        PostMessageTo(&f, WM_OPEN_DAY_TABLE, day, 0);
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return f.Tables().DayForm() != nullptr; }));
        f.cmMesicniTabulkaClick();
        f.cmRocniTabulkaClick();
        QApplication::processEvents();
        return f;
    }
    void Picture(THlavniForm& f, const char* name, const char* tag) {
        if (tag == nullptr)
            return;
        QDir().mkpath(ZEKO_ARTEFACT_DIR);
        EXPECT_TRUE(f.grab().save(QString(ZEKO_ARTEFACT_DIR "/") + name + "-" + tag + ".png"));
    }
};

std::string Name(const QMdiSubWindow* child) { return child->windowTitle().toStdString(); }

// A child's form shows whole along an axis where the child is smaller than
// `limit`, and the child is no larger there than its form needs (its size
// hint: the archive's design size, the tables' grids and buttons packed together).
void ExpectWholeWhereItFits(const QMdiSubWindow* child, QSize limit) {
    const QScrollArea* scroller = ScrollerOf(child);
    const QWidget* form = scroller->widget();
    const QSize view = scroller->viewport()->size();
    const QSize least = form->minimumSize().expandedTo(form->minimumSizeHint());
    const QSize hint = form->sizeHint();
    if (child->width() < limit.width()) {
        EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0) << Name(child);
        EXPECT_GE(view.width(), least.width()) << Name(child);
        if (hint.isValid()) {
            EXPECT_EQ(view.width(), hint.width()) << Name(child);
        }
    }
    if (child->height() < limit.height()) {
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0) << Name(child);
        EXPECT_GE(view.height(), least.height()) << Name(child);
        if (hint.isValid()) {
            EXPECT_EQ(view.height(), hint.height()) << Name(child);
        }
    }
}

TEST_F(ChildArrangement, CascadedEachChildHasItsRestoredSizeOneCaptionBelowTheOneBeneath) {
    for (const Screen& screen : Screens) {
        SCOPED_TRACE(screen.window.width());
        THlavniForm& f = OpenArchiveAndTables(screen.window);
        QMdiArea& area = *f.MdiArea();
        QMdiSubWindow* active = area.activeSubWindow();
        f.cmKaskada->trigger();
        QApplication::processEvents();

        const QRect room = area.viewport()->rect();
        const QList<QMdiSubWindow*> children = area.subWindowList(QMdiArea::StackingOrder);
        ASSERT_EQ(children.size(), 4);
        EXPECT_EQ(area.activeSubWindow(), active);
        EXPECT_EQ(children.back(), active);  // still in front
        const int step = children.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        EXPECT_GE(step, 15);
        for (int i = 0; i < children.size(); ++i) {
            const QMdiSubWindow* child = children[i];
            SCOPED_TRACE(Name(child));
            EXPECT_FALSE(child->isMaximized());
            EXPECT_EQ(child->pos(), QPoint(i * step, i * step));
            EXPECT_TRUE(room.contains(child->geometry())) << testing::PrintToString(child->geometry());
            const QSize limit = room.size() - QSize(i * step, i * step);
            if (Name(child) == "Archiv") {
                EXPECT_EQ(child->size(), QSize(TArchivForm::DesignWidth, TArchivForm::DesignHeight).boundedTo(limit));
                // The graph fills the window: no scroll bars, the tool bar at its bottom.
                const auto& archive = *static_cast<TArchivForm*>(FormOf(child));
                EXPECT_EQ(archive.Graph->width(), archive.width() - TArchivForm::GraphMargin);
                EXPECT_EQ(archive.ToolBar1->geometry().bottom(), archive.height() - 1);
            } else {
                EXPECT_FALSE(static_cast<TTableForm*>(FormOf(child))->WholeArea());
            }
            EXPECT_GE(child->width(), 300);  // never a small box with its caption cut
            ExpectWholeWhereItFits(child, limit);
        }
        Picture(f, "kaskada", screen.tag);
        form.reset();
    }
}

TEST_F(ChildArrangement, TiledEachChildShowsItsFormFromTheTopLeft) {
    for (const Screen& screen : Screens) {
        SCOPED_TRACE(screen.window.width());
        THlavniForm& f = OpenArchiveAndTables(screen.window);
        QMdiArea& area = *f.MdiArea();
        // Scrolled away before: tiling shows each form from its left edge again.
        f.cmKaskada->trigger();
        QApplication::processEvents();
        for (QMdiSubWindow* child : area.subWindowList())
            ScrollerOf(child)->horizontalScrollBar()->setValue(50);
        f.cmDlazdice->trigger();
        QApplication::processEvents();

        const QRect room = area.viewport()->rect();
        const QList<QMdiSubWindow*> children = area.subWindowList();
        ASSERT_EQ(children.size(), 4);
        int covered = 0;
        for (const QMdiSubWindow* child : children) {
            SCOPED_TRACE(Name(child));
            EXPECT_FALSE(child->isMaximized());
            EXPECT_TRUE(room.contains(child->geometry())) << testing::PrintToString(child->geometry());
            for (const QMdiSubWindow* other : children) {
                if (other != child) {
                    EXPECT_FALSE(child->geometry().intersects(other->geometry())) << Name(other);
                }
            }
            covered += child->width() * child->height();
            const QScrollArea* scroller = ScrollerOf(child);
            EXPECT_EQ(scroller->horizontalScrollBar()->value(), 0);
            EXPECT_EQ(scroller->verticalScrollBar()->value(), 0);
            // No blank margin of the whole area's layout before the content.
            EXPECT_LE(FormOf(child)->childrenRect().left(), TTableForm::TableLeft);
            if (Name(child) == "Archiv") {
                // The legend shows the values at the cursor in boxes as wide as
                // their texts need.
                const graph::TFullOkno& graph = *static_cast<TArchivForm*>(FormOf(child))->Graph;
                for (int i = 1; i <= 3; ++i) {
                    EXPECT_FALSE(IsRectEmpty(graph.SeriesBoxes[i])) << i;
                    EXPECT_GE(graph.SeriesBoxes[i].Width(), graph.LegendWidthNeeded()) << i;
                }
            } else {
                const auto& table = *static_cast<TTableForm*>(FormOf(child));
                EXPECT_FALSE(table.WholeArea());
                // The packed grid and the panel beside it, no wider than they need.
                EXPECT_EQ(table.Tabulka->x(), table.Margin);
                EXPECT_EQ(table.Tabulka->ScrollBars(), ssNone);
                EXPECT_EQ(table.Panel1->x(), table.Tabulka->geometry().right() + 1 + TTableForm::TableLeft);
            }
        }
        EXPECT_EQ(covered, room.width() * room.height());
        Picture(f, "dlazdice", screen.tag);

        // Maximised again, a table lays its grid out for the whole area as before.
        auto* day = f.Tables().DayForm();
        const QRect tiled = MdiChildOf(day)->geometry();
        MdiChildOf(day)->showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(day->WholeArea());
        EXPECT_EQ(day->Panel1->x(), TTableForm::TableLeft + day->AvailableWidth + day->Margin);
        EXPECT_EQ(day->AvailableWidth, day->MdiClientRect.Right - day->Panel1->width() - TTableForm::TableLeft -
                                           2 * day->Margin);
        // And restored, it goes back to its tile, as the user left it.
        MdiChildOf(day)->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(MdiChildOf(day)->geometry(), tiled);
        EXPECT_FALSE(day->WholeArea());
        form.reset();
    }
}

// The live values and the archive show every text whole: their forms lay
// themselves out in their windows, which are at least as large as the forms need.
void ExpectFormWhole(const QMdiSubWindow* child) {
    const QScrollArea* scroller = ScrollerOf(child);
    const QWidget* form = scroller->widget();
    const QSize view = scroller->viewport()->size();
    EXPECT_GE(view.width(), form->minimumSizeHint().width());
    EXPECT_GE(view.height(), form->minimumSizeHint().height());
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
    if (const auto* archive = qobject_cast<const TArchivForm*>(form)) {
        const graph::TFullOkno& graph = *archive->Graph;
        for (int i = 1; i <= 3; ++i)
            EXPECT_GE(graph.SeriesBoxes[i].Width(), graph.LegendWidthNeeded()) << i;
    } else {
        for (const QLabel* label : form->findChildren<const QLabel*>())
            if (label->isVisibleTo(form)) {
                EXPECT_TRUE(QRect(QPoint(), view).contains(label->geometry())) << label->text().toStdString();
            }
    }
}

// The five children, the live values in front: tiled, none is smaller than it
// needs. Where the area cannot hold them all (on an 800 x 600 screen the live values
// and the archive fit neither side by side nor one above the other), the archive,
// behind the live values, is left out, restored behind the tiles.
TEST_F(ChildArrangement, TiledNoChildIsSmallerThanWhatItShowsWhole) {
    for (const Screen& screen : Screens) {
        SCOPED_TRACE(screen.window.width());
        THlavniForm& f = OpenArchiveAndTables(screen.window);
        f.cmOnline->trigger();
        QApplication::processEvents();
        QMdiArea& area = *f.MdiArea();
        f.cmDlazdice->trigger();
        QApplication::processEvents();

        const QRect room = area.viewport()->rect();
        const QList<QMdiSubWindow*> children = area.subWindowList(QMdiArea::StackingOrder);
        ASSERT_EQ(children.size(), 5);
        const bool small = screen.window.width() == 800;
        QList<QMdiSubWindow*> tiled;
        for (QMdiSubWindow* child : children) {
            SCOPED_TRACE(Name(child));
            EXPECT_FALSE(child->isMaximized());
            if (small && Name(child) == "Archiv") {
                EXPECT_EQ(child, children.front());  // behind every tile
                continue;
            }
            tiled.push_back(child);
            EXPECT_TRUE(room.contains(child->geometry())) << testing::PrintToString(child->geometry());
            EXPECT_GE(child->width(), child->minimumSizeHint().width());
            EXPECT_GE(child->height(), child->minimumSizeHint().height());
            if (qobject_cast<TOnlineForm*>(FormOf(child)) || qobject_cast<TArchivForm*>(FormOf(child)))
                ExpectFormWhole(child);
        }
        ASSERT_EQ(tiled.size(), small ? 4 : 5);
        int covered = 0;
        for (const QMdiSubWindow* child : tiled) {
            for (const QMdiSubWindow* other : tiled) {
                if (other != child) {
                    EXPECT_FALSE(child->geometry().intersects(other->geometry())) << Name(child) << " " << Name(other);
                }
            }
            covered += child->width() * child->height();
        }
        EXPECT_EQ(covered, room.width() * room.height());
        // The live values, in front, at the top left.
        EXPECT_EQ(Name(area.activeSubWindow()), "Aktuální hodnoty");
        EXPECT_EQ(area.activeSubWindow()->pos(), QPoint(0, 0));
        Picture(f, "dlazdice-pet", screen.tag ? screen.tag : "1280");
        form.reset();
    }
}

} // namespace
