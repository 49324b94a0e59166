// A maximised table window lays its grids and buttons out for the area it has now:
// after the main window is sized, and when the area maximises it as the table comes
// to the front while another child is maximised.
#include "app/hlavni.h"

#include "app/TableWindows.h"
#include "core/ProgramGlobals.h"
#include "core/ZekoMessages.h"
#include "platform/qt/MdiChild.h"
#include "tables/MesicniTabulka.h"
#include "tables/RocniTabulka.h"
#include "tables/dennitabulka.h"
#include "MainWindowFixture.h"
#include "support/QtApp.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>

using namespace zeko;

namespace {

struct MaximisedTable : test::MainWindowTest {
    // A day of quarter hours for the day table.
    MaximisedTable() { SaveQuarterHoursOfADay(); }
    THlavniForm& StartAt(QSize size) {
        WriteWindowSize(size);
        THlavniForm& f = Start();
        QApplication::processEvents();
        return f;
    }
    // The three tables, opened as the menu opens them, the day one in front.
    static std::vector<TTableForm*> OpenTables(THlavniForm& f) {
        f.cmRocniTabulka->trigger();
        f.cmMesicniTabulka->trigger();
        f.cmDennitabulka->trigger();
        QApplication::processEvents();
        return {f.Tables().DayForm(), f.Tables().MonthForm(), f.Tables().YearForm()};
    }
};

std::string Name(const TTableForm* form) { return form->objectName().toStdString(); }

// The events of a change handled: the table maximised and laid out for the area's
// size.
bool Settled(const TTableForm* form, const QMdiArea& area) {
    return test::ProcessEventsUntil([&] {
        return form != nullptr && MdiChildOf(form)->isMaximized() && form->WholeArea() &&
               form->MdiClientRect.Right == area.viewport()->width() &&
               form->MdiClientRect.Bottom == area.viewport()->height();
    });
}

const QScrollArea* ScrollerOf(const TTableForm* form) {
    return qobject_cast<const QScrollArea*>(MdiChildOf(form)->widget());
}

// Laid out for the whole area it has now: the buttons a margin from its right edge,
// the grid centred in the room beside them, everything inside the area (no scroll
// bar of the window), the shift grid under the day grid whole.
void ExpectLaidOutForTheArea(const TTableForm* form, const QMdiArea& area) {
    ASSERT_NE(form, nullptr);
    SCOPED_TRACE(Name(form));
    ASSERT_TRUE(Settled(form, area));
    const QSize room = area.viewport()->size();
    EXPECT_EQ(form->Panel1->geometry().right() + 1, room.width() - form->Margin);
    const QRect grid = form->Tabulka->geometry();
    EXPECT_LE(std::abs(grid.left() + grid.width() / 2 - (form->Margin + form->AvailableWidth / 2)), 1);
    EXPECT_GE(grid.left(), form->Margin);
    EXPECT_LT(grid.right(), form->Panel1->x());
    EXPECT_EQ(ScrollerOf(form)->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(ScrollerOf(form)->verticalScrollBar()->maximum(), 0);
    if (auto* day = dynamic_cast<const TDenniTabulkaForm*>(form)) {
        EXPECT_LT(day->Tabulka1->geometry().bottom(), room.height());
        EXPECT_EQ(day->Tabulka1->y(), grid.bottom() + 1 + 2);
    }
}

TEST_F(MaximisedTable, LaysItselfOutAgainWhenTheMainWindowIsSized) {
    THlavniForm& f = StartAt({1280, 1024});
    const std::vector<TTableForm*> tables = OpenTables(f);
    const TDateTime day = EncodeDate(2024, 3, 5);
    PostMessageTo(&f, WM_SHOW_DAY_TABLE, static_cast<uintptr_t>(day), 0);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return f.Tables().DayForm()->Day == day; }));
    ExpectLaidOutForTheArea(f.Tables().DayForm(), *f.MdiArea());

    // Smaller, larger, back to the default size: each maximised table follows.
    for (const QSize size : {QSize(900, 650), QSize(1280, 1024), QSize(1023, 767)}) {
        SCOPED_TRACE(testing::PrintToString(size.width()));
        f.resize(size);
        QApplication::processEvents();
        for (TTableForm* table : tables) {
            // Each in front in turn, as the window menu brings it.
            f.MdiArea()->setActiveSubWindow(MdiChildOf(table));
            QApplication::processEvents();
            ExpectLaidOutForTheArea(table, *f.MdiArea());
        }
    }
}

// Tiled, then one table maximised: each other one that comes to the front comes
// maximised, as the area gives it, and laid out for the area; so does one opened
// anew.
TEST_F(MaximisedTable, ComingToTheFrontWhileAnotherIsMaximisedItTakesTheWholeArea) {
    THlavniForm& f = StartAt({1280, 1024});
    OpenTables(f);
    f.cmDlazdice->trigger();
    QApplication::processEvents();
    TMesicniTabulkaForm* month = f.Tables().MonthForm();
    MdiChildOf(month)->showMaximized();
    QApplication::processEvents();
    ExpectLaidOutForTheArea(month, *f.MdiArea());

    // The month table's "Roční tab." and the menu's "Denní tabulka".
    QPushButton* toYear = month->findChild<QPushButton*>("Btn_RokTab");
    ASSERT_NE(toYear, nullptr);
    toYear->click();
    QApplication::processEvents();
    ExpectLaidOutForTheArea(f.Tables().YearForm(), *f.MdiArea());
    f.cmDennitabulka->trigger();
    QApplication::processEvents();
    ExpectLaidOutForTheArea(f.Tables().DayForm(), *f.MdiArea());

    // Closed and opened again while the year table is maximised.
    MdiChildOf(f.Tables().DayForm())->close();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return f.Tables().DayForm() == nullptr; }));
    f.cmDennitabulka->trigger();
    QApplication::processEvents();
    ExpectLaidOutForTheArea(f.Tables().DayForm(), *f.MdiArea());
}

} // namespace
