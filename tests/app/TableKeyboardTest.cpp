// The keyboard stays with the table the user works in: after a request from one of
// its buttons, a progress box or a message box the table is still in front with its
// control focused, Tab stays inside it, and the Alt letters of its buttons press them
// also where a menu has the same letter. The keys come through the application's
// shortcut path (Qt Test), the boxes are real modal ones closed by a key.
#include "app/hlavni.h"

#include "app/TableWindows.h"
#include "core/ProgramGlobals.h"
#include "core/RecordSamples.h"
#include "core/RecordSaving.h"
#include "core/ZekoMessages.h"
#include "dialogs/TypUnit.h"
#include "dialogs/info.h"
#include "graph/MujKalendar.h"
#include "graph/kalendar.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtNotifier.h"
#include "tables/MesicniTabulka.h"
#include "tables/dennitabulka.h"
#include "MainWindowFixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

using namespace zeko;

namespace {

// Presses a key in each modal window as it comes up and is active, in order: the
// first key in the first one, and so on; a box's text is kept.
class ModalKeys {
public:
    ModalKeys() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || keys_.empty() || QApplication::activeWindow() != modal || modal == last_)
                return;
            last_ = modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                texts.push_back(box->text().toStdString());
            const QKeyCombination key = keys_.front();
            keys_.pop_front();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr && modal->isAncestorOf(focus) ? focus : modal, key.key(),
                            key.keyboardModifiers());
        });
        timer_.start(5);
    }
    ModalKeys& Then(QKeyCombination key) {
        keys_.push_back(key);
        return *this;
    }
    bool Done() const { return keys_.empty() && QApplication::activeModalWidget() == nullptr; }

    std::vector<std::string> texts;

private:
    QTimer timer_;
    std::deque<QKeyCombination> keys_;
    QPointer<QWidget> last_;
};

struct TableKeyboard : test::MainWindowTest {
    TableKeyboard() {
        TRecordList records;
        for (int day : {4, 5, 6})
            records.push_back(test::MakeRecord(24, 3, day, 12, 0, 0, 25));
        SaveRecords(records, "");
        THlavniForm& f = Start();
        InfoForm = new TInfoForm(&f);
        TypForm = new TTypForm(&f);
        KalendarForm = new TKalendarForm(&f);
        SetNotifier(&boxes);
        f.activateWindow();
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return QApplication::activeWindow() == &f; }));
        // The live values come first, as at a start with the regulator answering.
        f.cmOnlineClick();
    }
    ~TableKeyboard() override {
        SetNotifier(nullptr);
        InfoForm = nullptr;
        TypForm = nullptr;
        KalendarForm = nullptr;
    }

    THlavniForm& Main() { return *form; }
    QMdiSubWindow* ActiveChild() { return Main().MdiArea()->activeSubWindow(); }
    TDenniTabulkaForm& DayTable(TDateTime day) {
        Main().cmDennitabulkaClick();
        TDenniTabulkaForm* table = Main().Tables().DayForm();
        Main().HandleMessage({WM_SHOW_DAY_TABLE, static_cast<uintptr_t>(day), 0});
        return *table;
    }
    // A key into the control that has the keyboard, as the user types it.
    static void Type(QKeyCombination key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }
    // Once the boxes are answered and the requests done; then, as a window manager
    // does when a box has gone, the main window is activated if it is not.
    bool Settled(const ModalKeys& keys, const std::function<bool()>& done = [] { return true; }) {
        const bool settled = test::ProcessEventsUntil([&] { return keys.Done() && !TableRequestRunning() && done(); });
        Main().activateWindow();
        test::ProcessEventsUntil([] { return false; }, 50);
        return settled;
    }
    // The table in front with the control that had the keyboard before.
    void ExpectKept(QWidget* table, QWidget* control) {
        EXPECT_EQ(QApplication::activeWindow(), &Main());
        EXPECT_EQ(ActiveChild(), MdiChildOf(table)) << (ActiveChild() ? ActiveChild()->windowTitle().toStdString() : "");
        EXPECT_EQ(QApplication::focusWidget(), control)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }

    QtNotifier boxes;
};

} // namespace

// The box of a request ("Předchozí" to a day whose month has no file) and that of a
// failed export ("XL&S" without a spreadsheet program), each closed with a key:
// the day table is still in front with the button focused, and Tab moves on inside it.
TEST_F(TableKeyboard, AfterTheBoxOfARequestOrAnExportTheTableKeepsFrontAndFocus) {
    TDenniTabulkaForm& table = DayTable(EncodeDate(2024, 3, 4));
    table.Day = EncodeDate(2024, 2, 2);
    const struct {
        QPushButton* button;
        Qt::Key close;
        const char* text;
    } cases[] = {
        {table.Btn_Predchozi, Qt::Key_Return, "Soubor pro daný měsíc není k dispozici!"},
        {table.Btn_ExportXLS, Qt::Key_Escape, "Nepodařilo se provést propojení s programem Excel.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.button->setFocus();
        ModalKeys keys;
        keys.Then(c.close);
        Type(Qt::Key_Space);
        ASSERT_TRUE(Settled(keys));
        ASSERT_EQ(keys.texts, std::vector<std::string>{c.text});
        ExpectKept(&table, c.button);
        Type(Qt::Key_Tab);
        EXPECT_EQ(ActiveChild(), MdiChildOf(&table));
        EXPECT_TRUE(table.isAncestorOf(QApplication::focusWidget()));
    }
}

// A request that succeeds, without any box, keeps the keyboard just as well: the
// table's letters work after it (Alt+A "D&alší").
TEST_F(TableKeyboard, AfterARequestTheTableKeepsItsControlAndLetters) {
    TDenniTabulkaForm& table = DayTable(EncodeDate(2024, 3, 4));
    table.Btn_Dalsi->setFocus();
    Type(Qt::Key_Space);
    ModalKeys none;
    ASSERT_TRUE(Settled(none, [&] { return table.Day == EncodeDate(2024, 3, 5); }));
    ExpectKept(&table, table.Btn_Dalsi);
    Type(QKeyCombination(Qt::AltModifier, Qt::Key_A));
    ASSERT_TRUE(Settled(none, [&] { return table.Day == EncodeDate(2024, 3, 6); }));
    ExpectKept(&table, table.Btn_Dalsi);
}

// "Výběr data" of the month table: the measurement chosen with Return, the date with
// "&Potvrď"'s letter, the month evaluated under the progress box; then the month table
// is in front with "Výběr data" focused.
TEST_F(TableKeyboard, AfterTheDateChoiceAndTheProgressBoxTheMonthTableKeepsFrontAndFocus) {
    Main().cmMesicniTabulkaClick();
    TMesicniTabulkaForm& table = *Main().Tables().MonthForm();
    TMujKalendar& calendar = *KalendarForm->Kalendar;
    calendar.SetDay(1);
    calendar.SetYear(2024);
    calendar.SetMonth(3);
    QTest::mouseClick(table.Btn_VyberData, Qt::LeftButton);
    ModalKeys keys;
    keys.Then(Qt::Key_Return).Then(QKeyCombination(Qt::AltModifier, Qt::Key_P));
    ASSERT_TRUE(Settled(keys, [&] { return table.FirstDay == EncodeDate(2024, 3, 1); }));
    EXPECT_FALSE(InfoForm->isVisible());
    ExpectKept(&table, table.Btn_VyberData);
}

// The active table's letters press its buttons also where a menu has the same
// letter: Alt+P "&Předchozí" rather than opening the menu "&Program", Alt+S "XL&S"
// rather than "&Servis". With the live values in front Alt+P opens the menu.
TEST_F(TableKeyboard, TheActiveTablesLettersPressItsButtonsBeforeTheMenus) {
    TDenniTabulkaForm& table = DayTable(EncodeDate(2024, 3, 6));
    table.Btn_Dalsi->setFocus();
    ModalKeys none;
    Type(QKeyCombination(Qt::AltModifier, Qt::Key_P));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(Settled(none, [&] { return table.Day == EncodeDate(2024, 3, 5); }));
    EXPECT_EQ(QApplication::focusWidget(), table.Btn_Dalsi);

    ModalKeys keys;
    keys.Then(Qt::Key_Return);
    Type(QKeyCombination(Qt::AltModifier, Qt::Key_S));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(Settled(keys));
    EXPECT_EQ(keys.texts, std::vector<std::string>{"Nepodařilo se provést propojení s programem Excel.."});

    Main().cmOnlineClick();
    ASSERT_NE(ActiveChild(), MdiChildOf(&table));
    Type(QKeyCombination(Qt::AltModifier, Qt::Key_P));
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return QApplication::activePopupWidget() == Main().cmProgram; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(table.Day, EncodeDate(2024, 3, 5));
}
