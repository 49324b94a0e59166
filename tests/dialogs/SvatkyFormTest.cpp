/*
 * Tests for the holiday dialog, TSvatkyForm, and for the history date list. Each test fills the
 * global lists HolidayList and HolidayList2, then builds and shows the form with Open. It sends
 * keys through Qt events, checks the grid rows, and calls StoreRows to see what goes back into the
 * lists. The lists must be filled before Open, because the form built there is what shows them.
 * The last two tests cover FillDateList, which clamps the index and enables buttons, and the
 * ascending sort by valid-from.
 */
#include "dialogs/Svatkyformunit.h"

#include "grids/HgGrid.h"
#include "platform/FormatSettings.h"
#include "platform/qt/Grids.h"
#include "support/QtApp.h"

#include "TextRoutes.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zeko;
namespace col = SvatkyColumns;

namespace {

// Argument order is from-year, to-year, day, month, text. The tests use 0 for a year to mean no
// limit ("Neomezeno"), and day and month both 0 for Easter Monday.
THolidayRecord Holiday(uint16_t from, uint16_t to, uint8_t day, uint8_t month, const std::string& text) {
    THolidayRecord h;
    SetHoliday(h, from, to, day, month, text);
    return h;
}

struct HolidayDialog : ::testing::Test {
    // The lists are globals shared by every test, so they are cleared on entry and exit. QtApp
    // runs first so that a QApplication exists before any widget is made.
    HolidayDialog() {
        test::QtApp();
        HolidayList.clear();
        HolidayList2.clear();
    }
    ~HolidayDialog() override {
        HolidayList.clear();
        HolidayList2.clear();
    }
    // The dialog shown, with the focus in its grid on a cell.
    TSvatkyForm& Open(int col = 0, int row = 1) {
        // A second call replaces the form, and the unique_ptr destroys the previous one.
        form = std::make_unique<TSvatkyForm>();
        form->show();
        form->activateWindow();
        // The window must be active before focus is set; otherwise focusWidget stays null and keys
        // fall back to the grid.
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return form->isActiveWindow(); }));
        form->Tabulka->setFocus();
        EXPECT_TRUE(form->Tabulka->Focused());
        // Focus is only moved when the requested row exists; with both lists empty, RowCount is 2,
        // so row 1 is still focused.
        if (form->Tabulka->RowCount() > row)
            form->Tabulka->FocusCell(col, row);
        return *form;
    }
    // Keys as the keyboard gives them to whatever has the focus.
    void Type(const QString& text) {
        for (QChar c : text) {
            // Keys go to whatever widget Qt reports as focused. This is an open cell editor once
            // one exists, and the grid otherwise.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form->Tabulka;
            // '\b' becomes Key_Backspace. Other characters map to their uppercase code point as
            // the key, so 'a' gives Qt::Key_A (0x41), while the event text keeps the lowercase
            // 'a'.
            const int key = c == QChar('\b') ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
    void Press(int key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form->Tabulka;
        // Return carries the text "\r" as a keyboard gives it; other keys carry no text.
        // processEvents then lets any posted work run before the test checks state.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "");
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
    }
    const std::string& Cell(int c, int r) const { return form->Tabulka->Cells(c, r); }

    std::unique_ptr<TSvatkyForm> form;
};

} // namespace

TEST_F(HolidayDialog, WithBothListsEmptyOnlyTheHeadingsShowAndNothingIsWrittenBack) {
    TSvatkyForm& f = Open();
    EXPECT_EQ(f.windowTitle().toStdString(), "Definice dnů pracovního volna");
    EXPECT_EQ(f.size(), QSize(TSvatkyForm::ClientWidth, TSvatkyForm::ClientHeight));
    // The grid keeps one row below its heading row, of no height and not editable.
    EXPECT_EQ(f.Tabulka->FixedRows(), 1);
    EXPECT_EQ(f.Tabulka->RowHeights(0), 32);
    ASSERT_EQ(f.Tabulka->RowCount(), 2);
    EXPECT_EQ(f.Tabulka->RowHeights(1), 0);
    // Typing into the zero-height placeholder row must neither open the editor nor change the
    // cell.
    Type("2");
    EXPECT_FALSE(f.Tabulka->EditorMode());
    EXPECT_EQ(Cell(0, 1), "");
    // Storing with both lists empty adds nothing, and Edited stays false.
    f.StoreRows();
    EXPECT_TRUE(HolidayList.empty());
    EXPECT_TRUE(HolidayList2.empty());
    EXPECT_FALSE(f.Edited());

    const char* captions[] = {"Typ", "Den", "Měsíc", "Platnost od roku", "Platnost do roku", "Popis"};
    const int widths[] = {26, 29, 42, 64, 64, 251};
    for (int c = 0; c < col::Count; ++c) {
        EXPECT_EQ(f.Tabulka->Columns().Items(c)->Caption(), captions[c]);
        EXPECT_GE(f.Tabulka->ColWidths(c), widths[c]);  // wider where the fonts are
        EXPECT_EQ(f.Tabulka->Columns().Items(c)->ColumnHAlignment(), c == col::Popis ? taLeftJustify : taCenter);
    }
    // mkpath creates the artefact folder when it is missing; the screenshot is only saved, and its
    // result is not checked.
    QDir().mkpath(ZEKO_ARTEFACT_DIR);
    f.grab().save(QString(ZEKO_ARTEFACT_DIR) + "/svatky-empty.png");
}

TEST_F(HolidayDialog, RowsShowBothListsAndEasterMondayByItsName) {
    HolidayList = {Holiday(2000, 0, 28, 10, "Den vzniku samostatného státu"),
                   Holiday(1990, 2030, 0, 0, "Velikonoční pondělí")};
    HolidayList2 = {Holiday(0, 0, 24, 12, "Štědrý den")};
    TSvatkyForm& f = Open();
    ASSERT_EQ(f.Tabulka->RowCount(), 4);
    // The first list's rows come first, then the second list's, each row in the order of its list.
    const std::vector<std::vector<std::string>> rows = {
        {"S", "28", "10", "2000", "Neomezeno", "Den vzniku samostatného státu"},
        {"S", "Po", "3/4", "1990", "2030", "Velikonoční pondělí"},
        {"S", "24", "12", "Neomezeno", "Neomezeno", "Štědrý den"},
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(f.Tabulka->Rows(static_cast<int>(r) + 1), rows[r]) << "row " << r + 1;
        EXPECT_TRUE(f.IsEditableRow(static_cast<int>(r) + 1));
    }
    EXPECT_FALSE(f.IsEditableRow(0));
    // Data rows are 20 high, unlike the placeholder row's 0 when there is no data.
    EXPECT_EQ(f.Tabulka->RowHeights(1), 20);
    // Every text whole in its cell, and every column inside the grid.
    TCanvas measure;
    measure.SetFont(f.Tabulka->Font());
    int right = 0;
    for (int c = 0; c < col::Count; ++c) {
        for (int r = 1; r < f.Tabulka->RowCount(); ++r)
            EXPECT_LE(measure.TextWidth(Cell(c, r)) + 4, f.Tabulka->ColWidths(c)) << Cell(c, r);
        // Column widths plus one grid line each must fit the client width, so the grid needs no
        // horizontal scrolling.
        right += f.Tabulka->ColWidths(c) + f.Tabulka->GridLineWidth();
    }
    EXPECT_LE(right, f.Tabulka->ClientWidth());
    f.grab().save(QString(ZEKO_ARTEFACT_DIR) + "/svatky.png");
}

// Each row goes back into the record it came from: the rows of the second list
// never into the first (where they would count as holidays) nor past its end.
TEST_F(HolidayDialog, RowsAreWrittenBackIntoTheirOwnListsAndNeverBeyondThem) {
    // Rows 1 and 2 come from HolidayList, and row 3 from HolidayList2.
    HolidayList = {Holiday(2000, 0, 28, 10, "Den vzniku"), Holiday(1990, 2030, 0, 0, "Velikonoční pondělí")};
    HolidayList2 = {Holiday(0, 0, 24, 12, "Štědrý den")};
    TSvatkyForm& f = Open();
    f.Tabulka->SetCells(col::Do, 1, "2010");
    f.Tabulka->SetCells(col::Od, 2, "2001");
    f.Tabulka->SetCells(col::Od, 3, "2005");
    f.StoreRows();
    ASSERT_EQ(HolidayList.size(), 2u);
    ASSERT_EQ(HolidayList2.size(), 1u);
    EXPECT_EQ(HolidayList[0].ToYear, 2010);
    EXPECT_EQ(HolidayList[0].Day, 28);
    EXPECT_EQ(HolidayList[0].Month, 10);
    // Easter Monday goes back with day and month 0.
    EXPECT_EQ(HolidayList[1].FromYear, 2001);
    EXPECT_EQ(HolidayList[1].Day, 0);
    EXPECT_EQ(HolidayList[1].Month, 0);
    EXPECT_EQ(HolidayList[1].ToYear, 2030);
    EXPECT_EQ(HolidayList2[0].FromYear, 2005);
    EXPECT_EQ(HolidayList2[0].Description, "Štědrý den");
    // After StoreRows, the second list's entry still does not count as a holiday.
    EXPECT_FALSE(IsHoliday(24, 12, 2024));
}

TEST_F(HolidayDialog, CellsStandForTheirNumbers) {
    const struct {
        const char* text;
        uint16_t number;
    } cases[] = {{"Neomezeno", 0}, {"Po", 0}, {"3/4", 0}, {"", 0}, {"2024", 2024}, {"0", 0},
                 {"70000", 65535}, {"-3", 0}, {"12a", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HolidayCellToNumber(c.text), c.number) << c.text;
    EXPECT_EQ(YearText(0), "Neomezeno");
    EXPECT_EQ(YearText(2024), "2024");
}

TEST_F(HolidayDialog, AZeroToYearBecomesUnlimitedWhenEnterLeavesTheCell) {
    HolidayList = {Holiday(2000, 2020, 28, 10, "Den vzniku")};
    TSvatkyForm& f = Open(col::Do, 1);
    // A digit in a year cell opens the editor. Return commits it, and the 0 is shown as
    // "Neomezeno".
    Type("0");
    ASSERT_TRUE(f.Tabulka->EditorMode());
    Press(Qt::Key_Return);
    EXPECT_FALSE(f.Tabulka->EditorMode());
    EXPECT_EQ(Cell(col::Do, 1), "Neomezeno");
    EXPECT_TRUE(f.Edited());
    EXPECT_EQ(f.Tabulka->Col(), col::Popis);  // Enter moves on to the right
    f.StoreRows();
    EXPECT_EQ(HolidayList[0].ToYear, 0);
}

TEST_F(HolidayDialog, DeleteInAYearCellMakesItUnlimited) {
    HolidayList = {Holiday(2000, 2020, 28, 10, "Den vzniku")};
    TSvatkyForm& f = Open(col::Od, 1);
    // Delete in a year cell sets it to no limit at once, with no editor.
    Press(Qt::Key_Delete);
    EXPECT_EQ(Cell(col::Od, 1), "Neomezeno");
    EXPECT_TRUE(f.Edited());
    f.Tabulka->FocusCell(col::Den, 1);
    // Delete outside the year columns leaves the cell as it was, here the day 28.
    Press(Qt::Key_Delete);
    EXPECT_EQ(Cell(col::Den, 1), "28");
}

// In the rows of the lists only the year cells take keys, and only digits and
// backspace: letters are swallowed also once the editor is open.
TEST_F(HolidayDialog, OnlyDigitsReachTheYearCells) {
    HolidayList = {Holiday(2000, 2020, 28, 10, "Den vzniku")};
    TSvatkyForm& f = Open(col::Od, 1);
    // Letters are dropped and digits kept in order: "1a9x9B5" becomes "1995".
    Type("1a9x9B5");
    EXPECT_EQ(Cell(col::Od, 1), "1995");
    Type("\b");
    EXPECT_EQ(Cell(col::Od, 1), "199");
    Press(Qt::Key_Return);
    EXPECT_TRUE(f.Edited());
    // Outside the year columns, neither a digit nor a letter changes the cell.
    for (int c : {col::Typ, col::Den, col::Mesic, col::Popis}) {
        f.Tabulka->FocusCell(c, 1);
        const std::string before = Cell(c, 1);
        Type("7q");
        EXPECT_EQ(Cell(c, 1), before) << "column " << c;
    }
}

// Text pasted, dropped or middle-clicked into a year cell's editor passes the
// cell's key filter as typed keys do: only its digits arrive.
TEST_F(HolidayDialog, TextBroughtToAYearCellBringsOnlyItsDigits) {
    HolidayList = {Holiday(2000, 2020, 28, 10, "Den vzniku")};
    TSvatkyForm& f = Open(col::Od, 1);
    for (test::TextRoute route : test::AllTextRoutes) {
        QLineEdit* line = test::CellEditor(*f.Tabulka, col::Od, 1, "");
        ASSERT_NE(line, nullptr);
        // Each route brings "1a9x9B5" before position 0 of the editor.
        test::BringText(line, route, "1a9x9B5", test::PointBefore(line, 0));
        EXPECT_EQ(Cell(col::Od, 1), "1995") << test::RouteName(route);
    }
}

TEST_F(HolidayDialog, ConfirmAndCancelGiveTheirResults) {
    // Each pair holds a pointer to the button member and the modal result it must give.
    for (auto [button, result] : {std::pair{&TSvatkyForm::Btn_OK, ModalResults::Ok},
                                  std::pair{&TSvatkyForm::Btn_Zrus, ModalResults::Cancel}}) {
        TSvatkyForm f;
        QPushButton* b = f.*button;
        // A zero-delay timer fires only once ShowModal's event loop is running, so the click lands
        // inside the modal loop.
        QTimer::singleShot(0, b, [b] { b->click(); });
        EXPECT_EQ(f.ShowModal(), result);
    }
}

// ---------------------------------------------------------------- date lists

TEST(DateList, TheIndexStaysInsideTheListAndTheRecordButtonsFollowIt) {
    test::QtApp();
    // A slash short-date format is set, yet the items checked below use dots, so the list does not
    // follow this setting.
    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    const THistoryList three = {THistoryRecord::Of(EncodeDate(2024, 1, 1), TShiftTable{}),
                                THistoryRecord::Of(EncodeDate(2024, 3, 1) + EncodeTime(6, 30, 0), TShiftTable{}),
                                THistoryRecord::Of(EncodeDate(2024, 7, 1), TShiftTable{})};
    const struct {
        size_t records;
        int index, expected;
        bool buttons;
    } cases[] = {{3, 5, 2, true}, {3, 3, 2, true}, {3, 1, 1, true}, {3, 0, 0, true},
                 {0, 0, -1, false}, {0, 2, -1, false}, {3, -1, -1, false}};
    for (const auto& c : cases) {
        QComboBox list;
        // The "stale" item must be gone afterwards, since the count must equal the number of
        // records.
        list.addItem("stale");
        QPushButton zmenit, smazat;
        // Each case takes the first c.records records of the three.
        const THistoryList history(three.begin(), three.begin() + static_cast<long>(c.records));
        int index = c.index;
        FillDateList(list, history, index, {&zmenit, &smazat});
        SCOPED_TRACE(std::to_string(c.records) + " records, index " + std::to_string(c.index));
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(list.currentIndex(), c.expected);
        ASSERT_EQ(list.count(), static_cast<int>(c.records));
        EXPECT_EQ(zmenit.isEnabled(), c.buttons);
        EXPECT_EQ(smazat.isEnabled(), c.buttons);
    }
    QComboBox list;
    int index = 0;
    FillDateList(list, three, index);
    EXPECT_EQ(list.itemText(0).toStdString(), "01.01.2024");
    // A record with a time of day shows its date, a space, then the time, which contains "30".
    EXPECT_EQ(list.itemText(1).toStdString().substr(0, 11), "01.03.2024 ");
    EXPECT_NE(list.itemText(1).toStdString().find("30"), std::string::npos);
    // A damaged file's valid-from that is no date is listed as the number it is.
    const THistoryList damaged = {THistoryRecord::Of(1e300, TShiftTable{})};
    FillDateList(list, damaged, index);
    EXPECT_EQ(list.count(), 1);
    EXPECT_FALSE(list.itemText(0).isEmpty());
}

TEST(DateList, HistoriesSortByValidFrom) {
    THistoryList history = {THistoryRecord::Of(EncodeDate(2024, 3, 1), TShiftTable{}),
                            THistoryRecord::Of(EncodeDate(2024, 1, 1), TShiftTable{}),
                            THistoryRecord::Of(EncodeDate(2024, 1, 1) + EncodeTime(12, 0, 0), TShiftTable{})};
    // CompareDates returns 1, -1 or 0 by valid-from. SortHistory orders ascending and counts the
    // time of day, so noon on January 1 falls between midnight that day and March 1.
    EXPECT_EQ(CompareDates(history[0], history[1]), 1);
    EXPECT_EQ(CompareDates(history[1], history[0]), -1);
    EXPECT_EQ(CompareDates(history[1], history[1]), 0);
    SortHistory(history);
    EXPECT_EQ(history[0].ValidFrom, EncodeDate(2024, 1, 1));
    EXPECT_EQ(history[1].ValidFrom, EncodeDate(2024, 1, 1) + EncodeTime(12, 0, 0));
    EXPECT_EQ(history[2].ValidFrom, EncodeDate(2024, 3, 1));
}
