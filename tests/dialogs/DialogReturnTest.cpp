// What Return does in each dialog: in a control that gives it no meaning of its own
// it presses no button the user did not aim it at, only the dialog's default button
// where the dialog has one; on a button it presses that button.
#include "controls/DataComboBox.h"
#include "controls/ToolEdit.h"
#include "core/Holidays.h"
#include "core/ProgramGlobals.h"
#include "core/Zeko.h"
#include "dialogs/Smenyunit.h"
#include "dialogs/Svatkyformunit.h"
#include "dialogs/Tarifyunit.h"
#include "dialogs/TypUnit.h"
#include "dialogs/nastaveni.h"
#include "grids/HgGrid.h"
#include "platform/qt/Grids.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TimePicker.h"
#include "ReturnPresses.h"
#include "ScheduleFixture.h"
#include "support/QtApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace zeko;

namespace {

using Pressed = std::vector<std::string>;

std::string NameOf(const QWidget* w) { return w->objectName().toStdString(); }

using TariffEditorReturn = test::ScheduleFixture<TTarifyForm>;
using ShiftEditorReturn = test::ScheduleFixture<TSmenyForm>;

} // namespace

// In the history list, the date and time edits, the day types and the holiday switch
// Return adds no record and closes nothing; in the grid it opens the band editor;
// on a button it presses that button.
TEST_F(TariffEditorReturn, PressesOnlyTheButtonItIsAimedAt) {
    TTarifyForm& f = Open();
    QRadioButton* workdays = f.DnyRadio->findChildren<QRadioButton*>().front();
    for (QWidget* control :
         std::initializer_list<QWidget*>{f.Cmb_Datumy, f.Dedt_Datum, f.Dtp_Cas, workdays, f.Chk_Svatky})
        EXPECT_EQ(test::ButtonsPressedByReturn(control), Pressed{}) << NameOf(control);
    EXPECT_TRUE(f.History.empty());
    EXPECT_TRUE(f.isVisible());
    f.TabTarify->FocusCell(1, 1);
    EXPECT_EQ(test::ButtonsPressedByReturn(f.TabTarify), Pressed{});
    EXPECT_TRUE(f.CasEdit->hasFocus());
    Press(Qt::Key_Escape);
    EXPECT_EQ(test::ButtonsPressedByReturn(f.Btn_Pridat), Pressed{"Btn_Pridat"});
    EXPECT_EQ(f.History.size(), 1u);
}

// In the history list and the date and time edits Return adds no record; in the
// grid it opens the shift's editors, in the name and the abbreviation it moves on;
// on "&Potvrď" it ends the editing.
TEST_F(ShiftEditorReturn, PressesOnlyTheButtonItIsAimedAt) {
    ShiftNamesEdit = ShiftNames;
    ShiftAbbrevsEdit = ShiftAbbrevs;
    TSmenyForm& f = Open();
    for (QWidget* control : std::initializer_list<QWidget*>{f.Cmb_Datumy, f.Dedt_Datum, f.Dtp_Cas})
        EXPECT_EQ(test::ButtonsPressedByReturn(control), Pressed{}) << NameOf(control);
    EXPECT_TRUE(f.History.empty());
    f.TabSmeny->FocusCell(1, 2);
    EXPECT_EQ(test::ButtonsPressedByReturn(f.TabSmeny), Pressed{});
    ASSERT_TRUE(f.Editing());
    EXPECT_EQ(test::ButtonsPressedByReturn(f.NazevEdit), Pressed{});
    EXPECT_TRUE(f.ZkratkaEdit->hasFocus());
    EXPECT_EQ(test::ButtonsPressedByReturn(f.ZkratkaEdit), Pressed{});
    EXPECT_TRUE(f.CasEdit->hasFocus());
    EXPECT_EQ(test::ButtonsPressedByReturn(f.BitBtn1), Pressed{"BitBtn1"});
    EXPECT_FALSE(f.Editing());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.History.empty());
}

// Return in any edit or list of any page moves on and presses no button.
TEST(SettingsDialogReturn, PressesNoButtonFromAnEditOrAList) {
    test::QtApp();
    TZEKO current, edited;
    ScopedLoggingNotifier notifier;
    TNastaveniForm f(edited, current);
    f.LoadControls();
    f.show();
    int tried = 0;
    for (int page = 0; page < f.PageControl1->count(); ++page) {
        f.PageControl1->setCurrentIndex(page);
        for (QWidget* control : f.PageControl1->widget(page)->findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->isEnabled() ||
                !(qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)))
                continue;
            EXPECT_EQ(test::ButtonsPressedByReturn(control), Pressed{}) << NameOf(control);
            ++tried;
        }
    }
    EXPECT_GE(tried, 20);
    EXPECT_TRUE(f.isVisible());
}

// The measurement choice confirms with Return in its list; on "&Zruš" Return cancels.
TEST(TypFormReturn, ConfirmsFromTheListAndCancelsOnZrus) {
    test::QtApp();
    TTypForm f;
    f.MereniCombo->addItem("Kanál 0");
    f.MereniCombo->AddValue(0, 0);
    f.show();
    EXPECT_EQ(test::ButtonsPressedByReturn(f.MereniCombo), Pressed{"BitBtn1"});
    f.show();
    EXPECT_EQ(test::ButtonsPressedByReturn(f.BitBtn2), Pressed{"BitBtn2"});
}

// In the holiday grid Return moves to the next cell, with or without holidays to
// edit; it presses no button.
TEST(HolidayDialogReturn, MovesInTheGridAndPressesNoButton) {
    test::QtApp();
    for (bool withHoliday : {false, true}) {
        HolidayList.clear();
        if (withHoliday)
            HolidayList.push_back({0, 0, 1, 5, "Svátek práce"});
        TSvatkyForm f;
        f.show();
        f.Tabulka->FocusCell(0, f.Tabulka->RowCount() - 1);
        EXPECT_EQ(test::ButtonsPressedByReturn(f.Tabulka), Pressed{}) << withHoliday;
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(test::ButtonsPressedByReturn(f.Btn_Zrus), Pressed{"Btn_Zrus"});
    }
    HolidayList.clear();
}
