// The date edit: its text and date, four-digit years, the keys that change the
// date, its drop-down calendar and dialog, and when it tells of a change.
#include "controls/PickDate.h"
#include "controls/ToolEdit.h"

#include "ControlsTestSupport.h"
#include "RealMessageBoxes.h"
#include "TextRoutes.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/Notifier.h"
#include "support/QtApp.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace zeko;

namespace {

// Short form for the many dates below.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// Renders a date as day.month.year without padding, so failed comparisons print readable dates
// instead of floating-point numbers.
std::string Text(TDateTime date) {
    if (date == NullDate)
        return "NullDate";
    const DateParts p = DecodeDate(date);
    return std::to_string(p.Day) + "." + std::to_string(p.Month) + "." + std::to_string(p.Year);
}

// Shared format settings are reset and the current time is pinned to 12 March 2026 at 10:00, so
// "today" in every test is that day. A second plain edit is created only to take the focus away
// from the date edit.
struct DateEditFixture : test::ControlHost {
    DateEditFixture() {
        FormatSettings() = TFormatSettings();
        SetNowOverride(D(2026, 3, 12) + 10.0 / 24);
        edit = Make();
        edit->OnChange = [this](TCustomEdit*) { ++changes; };
        edit->OnPopupDateChange = [this](TCustomDateEdit*, TDateTime date) { popupDates.push_back(date); };
        other = new TCustomEdit(&host);
        other->setGeometry(20, 120, 100, 21);
        other->show();
        edit->setFocus();
        // Set to zero last, so tests count only changes they cause themselves.
        changes = 0;
    }
    // Undoes the process-wide time override and format settings, so later tests see the real clock
    // and defaults.
    ~DateEditFixture() override {
        SetNowOverride(std::nullopt);
        FormatSettings() = TFormatSettings();
    }
    TDateEdit* Make() {
        auto* e = new TDateEdit(&host);
        e->setGeometry(20, 20, 121, 21);
        e->SetNumGlyphs(2);
        e->show();
        return e;
    }
    // Null when the edit uses the dialog style, since it then has no drop-down.
    TPopupCalendar* Popup() const { return dynamic_cast<TPopupCalendar*>(edit->Popup()); }
    void ClickButton() { QTest::mouseClick(edit->Button(), Qt::LeftButton, {}, QPoint(5, 5)); }
    // Searches rows 1 to 6 of the drop-down's grid and clicks, 3 pixels inside its top-left
    // corner, the first cell whose text is the day, in row order. A day that no cell shows is
    // reported as a test failure.
    void ClickDay(int day) {
        TLocCalendar* grid = Popup()->Calendar();
        for (int row = 1; row < 7; ++row)
            for (int col = 0; col < 7; ++col)
                if (grid->CellText(col, row) == std::to_string(day)) {
                    const TRect r = grid->CellRect(col, row);
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 3, r.Top + 3));
                    return;
                }
        ADD_FAILURE() << "no cell for day " << day;
    }

    ScopedLoggingNotifier notifier;
    TDateEdit* edit;
    TCustomEdit* other;
    int changes = 0;
    std::vector<TDateTime> popupDates;
};

} // namespace

TEST_F(DateEditFixture, AnEmptyEditShowsTwoDotsAndReadsNoDate) {
    // The empty text still holds the two separators of the mask, with the blanks char in each
    // digit place.
    EXPECT_EQ(edit->Text(), "  .  .    ");
    EXPECT_EQ(edit->EditMask(), "!99/99/9999;1; ");
    EXPECT_EQ(edit->DateFormat(), "DD/MM/YYYY");
    EXPECT_EQ(edit->Date(), NullDate);
    // With this set, an empty edit reads as the pinned today.
    edit->SetDefaultToday(true);
    EXPECT_EQ(edit->Date(), D(2026, 3, 12));
    EXPECT_EQ(edit->GlyphKind(), gkDefault);
    EXPECT_EQ(edit->NumGlyphs(), 2);
    EXPECT_EQ(edit->Glyph().Width(), 28);
    EXPECT_EQ(edit->ButtonWidth(), 21);
    EXPECT_EQ(edit->CalendarStyle(), csPopup);
    EXPECT_EQ(edit->DialogTitle(), "Vyberte datum");
    EXPECT_EQ(edit->WeekendColor(), clRed);
    EXPECT_EQ(edit->DataAvailableColor(), clBlack);
}

TEST_F(DateEditFixture, WrittenDatesShowAndReadBack) {
    struct Case {
        TDateTime value;
        const char* text;
        TDateTime read;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values with no valid day number, such as NaN or a large negative one, show an empty edit and
    // read back as no date.
    const Case cases[] = {
        {D(2026, 3, 12), "12.03.2026", D(2026, 3, 12)},
        {D(2026, 3, 12) + 0.75, "12.03.2026", D(2026, 3, 12)},  // the time of day is not shown
        {NullDate, "  .  .    ", NullDate},
        {nan, "  .  .    ", NullDate},                          // no day number: no date
        {-700000, "  .  .    ", NullDate},
    };
    for (const Case& c : cases) {
        edit->SetDate(c.value);
        EXPECT_EQ(edit->Text(), c.text) << c.text;
        EXPECT_EQ(edit->Date(), c.read) << c.text;
    }
    // Writing no date then shows today's date instead of the empty mask.
    edit->SetDefaultToday(true);
    edit->SetDate(NullDate);
    EXPECT_EQ(edit->Text(), "12.03.2026");
}

TEST_F(DateEditFixture, StoredDatesNeverComeBackACenturyOff) {
    // Two-digit years would read 1990 back as 2090; every date edit shows four.
    FormatSettings().ShortDateFormat = "dd.mm.yy";  // a system that writes two digits
    TDateEdit* fresh = Make();
    // Each date shown through a four-digit mask reads back as the same date, even though the
    // system format writes two digits.
    for (TDateTime date : {D(1990, 5, 1), D(1999, 12, 31), D(2069, 1, 1), D(2100, 2, 28), D(1899, 12, 30) + 1}) {
        fresh->SetDate(date);
        EXPECT_EQ(fresh->Date(), date) << fresh->Text();
    }
    EXPECT_EQ(fresh->DateFormat(), "DD/MM/YYYY");
    // Two digits only when asked for, and then the hazard is plain to see.
    fresh->SetYearDigits(dyTwo);
    fresh->SetDate(D(1990, 5, 1));
    // With two digits, 1 May 1990 shows as 90 and reads back as 2090.
    EXPECT_EQ(fresh->Text(), "01.05.90");
    EXPECT_EQ(fresh->Date(), D(2090, 5, 1));
    fresh->SetYearDigits(dyFour);
    EXPECT_EQ(fresh->EditMask(), "!99/99/9999;1; ");
}

TEST_F(DateEditFixture, KeypadAndTodayKeysChangeTheDate) {
    struct Case {
        TDateTime from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TDateTime to;
    };
    // From an empty edit the keypad keys count from the pinned today: 12 March gives 13 and 11
    // March. The cases also cross a month end, a leap day and a year end.
    const Case cases[] = {
        {NullDate, Qt::Key_Plus, Qt::KeypadModifier, D(2026, 3, 13)},  // tomorrow from an empty edit
        {NullDate, Qt::Key_Minus, Qt::KeypadModifier, D(2026, 3, 11)},
        {D(2026, 2, 28), Qt::Key_Plus, Qt::KeypadModifier, D(2026, 3, 1)},
        {D(2024, 3, 1), Qt::Key_Minus, Qt::KeypadModifier, D(2024, 2, 29)},
        {D(2026, 12, 31), Qt::Key_Plus, Qt::KeypadModifier, D(2027, 1, 1)},
        {D(2020, 6, 6), Qt::Key_T, Qt::NoModifier, D(2026, 3, 12)},
        {D(2020, 6, 6), Qt::Key_T, Qt::ShiftModifier, D(2026, 3, 12)},
        {D(2020, 6, 6), Qt::Key_Plus, Qt::NoModifier, D(2020, 6, 6)},  // the main keyboard's plus is swallowed
        {D(2020, 6, 6), Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier, D(2020, 6, 6)},
    };
    for (const Case& c : cases) {
        edit->SetDate(c.from);
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(Text(edit->Date()), Text(c.to)) << Text(c.from) << " key " << c.key;
        // Whatever key was pressed, the text keeps all 10 mask places.
        EXPECT_EQ(edit->Text().size(), 10u);
    }
    // Without direct input the keypad and today keys leave the date alone.
    edit->SetDirectInput(false);
    edit->SetDate(D(2020, 6, 6));
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(edit, Qt::Key_T);
    EXPECT_EQ(edit->Date(), D(2020, 6, 6));
}

// Pasted, dropped or middle-clicked text is typed into the places; its "t" and "+"
// are characters the mask refuses, not the keys' today and next day. Without
// direct input, or read-only, nothing arrives.
TEST_F(DateEditFixture, ArrivingTextGoesThroughTheMaskAndIsNoCommand) {
    // Each route puts "t+x2099" before the year; the t, + and x are refused by the mask and only
    // 2099 fills the year, turning 5 January 2025 into 5 January 2099.
    for (test::TextRoute route : test::AllTextRoutes) {
        edit->SetDate(D(2025, 1, 5));
        test::BringText(edit, route, "t+x2099", test::PointBefore(edit, 6));
        EXPECT_EQ(edit->Text(), "05.01.2099") << test::RouteName(route);
    }
    // First without direct input, then read-only with direct input: in both the year 2025 stays.
    for (bool directInput : {false, true}) {
        edit->SetDirectInput(directInput);
        edit->SetReadOnly(directInput);
        for (test::TextRoute route : test::AllTextRoutes) {
            edit->SetDate(D(2025, 1, 5));
            test::BringText(edit, route, "2099", test::PointBefore(edit, 6));
            EXPECT_EQ(edit->Text(), "05.01.2025") << test::RouteName(route) << (directInput ? " read-only" : "");
        }
    }
}

TEST_F(DateEditFixture, ChangeIsToldOncePerDifferentDate) {
    edit->SetDate(D(2026, 3, 12));
    changes = 0;
    QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(changes, 1);
    QTest::keyClick(edit, Qt::Key_T);  // back to today: different
    EXPECT_EQ(changes, 2);
    QTest::keyClick(edit, Qt::Key_T);  // today again: the same
    EXPECT_EQ(changes, 2);
    // From the drop-down: a different day once, the same day or a rejection never.
    ClickButton();
    ASSERT_TRUE(edit->PopupVisible());
    ClickDay(20);
    EXPECT_FALSE(edit->PopupVisible());
    EXPECT_EQ(edit->Date(), D(2026, 3, 20));
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(edit->Modified());
    // Clicking the day already held counts nothing.
    ClickButton();
    ClickDay(20);
    EXPECT_EQ(changes, 3);
    ClickButton();
    // Escape after paging closes the drop-down without taking the paged date.
    QTest::keyClick(edit->Popup(), Qt::Key_PageDown);  // the calendar moves, the edit waits
    QTest::keyClick(edit->Popup(), Qt::Key_Escape);
    EXPECT_EQ(edit->Date(), D(2026, 3, 20));
    EXPECT_EQ(changes, 3);
}

TEST_F(DateEditFixture, TheDropDownShowsTheEditsDateAndTakesTheKeys) {
    edit->SetDate(D(2026, 1, 31));
    popupDates.clear();
    ClickButton();
    ASSERT_TRUE(edit->PopupVisible());
    TPopupCalendar* popup = Popup();
    // The drop-down opens on the edit's date and reports it through the popup event.
    EXPECT_EQ(popup->Calendar()->CalendarDate(), D(2026, 1, 31));
    EXPECT_EQ(popup->Title()->Caption(), "leden, 2026");
    ASSERT_FALSE(popupDates.empty());
    EXPECT_EQ(popupDates.back(), D(2026, 1, 31));
    for (TZcTimerSpeedButton* button : popup->Buttons())
        EXPECT_TRUE(button->Enabled());
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TDateTime shown;
    };
    // Paging from 31 January lands on 28 February, the last day there, and later steps keep day
    // 28: PageUp then gives 28 January, not 31.
    const Step steps[] = {
        {Qt::Key_PageDown, {}, D(2026, 2, 28)},
        {Qt::Key_PageDown, Qt::ControlModifier, D(2027, 2, 28)},
        {Qt::Key_PageUp, {}, D(2027, 1, 28)},
        {Qt::Key_Right, {}, D(2027, 1, 29)},
        {Qt::Key_Minus, Qt::KeypadModifier, D(2027, 1, 28)},
        {Qt::Key_Up, {}, D(2027, 1, 21)},
        {Qt::Key_T, {}, D(2026, 3, 12)},
    };
    for (const Step& s : steps) {
        QTest::keyClick(popup, s.key, s.modifiers);  // the open popup has the keyboard
        EXPECT_EQ(Text(popup->Calendar()->CalendarDate()), Text(s.shown)) << s.key;
        EXPECT_EQ(edit->Date(), D(2026, 1, 31)) << "the edit waits";
    }
    // The popup event reports the calendar's date as it moves, while the edit keeps 31 January
    // until Return.
    EXPECT_EQ(popupDates.back(), D(2026, 3, 12));
    EXPECT_EQ(popup->Title()->Caption(), "březen, 2026");
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(edit->PopupVisible());
    EXPECT_EQ(edit->Date(), D(2026, 3, 12));
}

TEST_F(DateEditFixture, AnUnreadableTextOpensTheCalendarOnToday) {
    edit->setCursorPosition(0);
    // Typed over the day and month places, 31 February cannot be read as a date.
    QTest::keyClicks(edit, "3102");  // 31 February
    ClickButton();
    EXPECT_EQ(Popup()->Calendar()->CalendarDate(), D(2026, 3, 12));
    QTest::keyClick(Popup(), Qt::Key_Escape);
    // Closing with Escape leaves the unreadable text untouched.
    EXPECT_EQ(edit->Text(), "31.02.    ");
}

TEST_F(DateEditFixture, TheTitleButtonsStepMonthsAndYears) {
    edit->SetDate(D(2024, 2, 29));
    ClickButton();
    TPopupCalendar* popup = Popup();
    // A year on from 29 February 2024 has no leap day, so the calendar falls back to 28 February
    // 2025.
    QTest::mouseClick(popup->Button(cbNextYear), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(popup->Calendar()->CalendarDate(), D(2025, 2, 28));
    QTest::mouseClick(popup->Button(cbPrevMonth), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(popup->Calendar()->CalendarDate(), D(2025, 1, 28));
    EXPECT_TRUE(edit->PopupVisible());  // buttons do not close the drop-down
    // Double-clicking the title jumps to the pinned today.
    QTest::mouseDClick(popup->Title(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(popup->Calendar()->CalendarDate(), D(2026, 3, 12));
}

TEST_F(DateEditFixture, TheAcceptEventMayChangeOrRefuseTheDate) {
    // The handler refuses 20 March and moves every other chosen day one later.
    edit->OnAcceptDate = [](TCustomDateEdit*, TDateTime& date, bool& accept) {
        if (date == D(2026, 3, 20))
            accept = false;
        else
            date += 1;
    };
    ClickButton();
    ClickDay(20);
    // The refused day leaves the edit with no date.
    EXPECT_EQ(edit->Date(), NullDate);
    ClickButton();
    ClickDay(5);
    // Day 5 was accepted as changed by the handler, so 6 March is written.
    EXPECT_EQ(edit->Date(), D(2026, 3, 6));
}

TEST_F(DateEditFixture, CheckOnExitKeepsTheFocusOnAnInvalidDate) {
    edit->SetCheckOnExit(true);
    int exits = 0;
    edit->OnExit = [&](TCustomEdit*) { ++exits; };
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "31022026");
    ASSERT_EQ(edit->Text(), "31.02.2026");
    other->setFocus();
    // Leaving with 31 February brings a message and the focus back to the edit.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return notifier.Count() > 0 && edit->hasFocus(); }));
    EXPECT_EQ(notifier.Messages()[0].Text, "„31.02.2026“ není platné datum!");
    // A refused exit does not fire the exit event.
    EXPECT_EQ(exits, 0);
    // A valid date is written again in full on leaving.
    edit->SetText("");
    edit->setCursorPosition(0);
    // Typing the dots after single digits moves on to the next place, leaving a blank in each.
    QTest::keyClicks(edit, "5.3.");
    ASSERT_EQ(edit->Text(), "5 .3 .    ");
    other->setFocus();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return other->hasFocus(); }));
    // Leaving pads day and month to two digits and fills the blank year with this year.
    EXPECT_EQ(edit->Text(), "05.03.2026");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(notifier.Count(), 1u);
}

// A button that takes the date, clicked while the edit holds an impossible one, with
// the program's own boxes (they take the activation from the window, as on a
// desktop): each click tells the refusal once, leaving the edit for the button
// included, the focus comes back to the edit and the button takes nothing.
TEST_F(DateEditFixture, AButtonTakingAnImpossibleDateTellsItOncePerClick) {
    edit->SetCheckOnExit(true);
    auto* take = new QPushButton("Přidat", &host);
    take->setGeometry(160, 20, 80, 24);
    take->show();
    int taken = 0;
    QObject::connect(take, &QPushButton::clicked, [&] {
        if (edit->ConfirmDate())
            ++taken;
    });
    edit->setFocus();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return edit->hasFocus(); }));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "31022026");
    test::RealMessageBoxes boxes;
    // Two clicks, each of which must raise exactly one box; a second box from losing the focus to
    // the button would show in the count.
    for (size_t click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        QTest::mouseClick(take, Qt::LeftButton);
        // Waits until this click's box was shown and closed again.
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return boxes.Count() >= click && !boxes.BoxOpen(); }));
        // The window manager gives the window the activation back.
        host.activateWindow();
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return host.isActiveWindow() && edit->hasFocus(); }));
        // Events queued by the returning focus must not raise a further box.
        test::RunQueuedEvents();
        EXPECT_EQ(boxes.Count(), click);
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>(2, "„31.02.2026“ není platné datum!"));
    EXPECT_EQ(taken, 0);
    // Mended, the button takes it without a word.
    edit->setCursorPosition(0);
    // Overwrites the day places, turning 31 February into 28 February.
    QTest::keyClicks(edit, "28");
    QTest::mouseClick(take, Qt::LeftButton);
    test::RunQueuedEvents();
    EXPECT_EQ(taken, 1);
    // The mended date brings no third box.
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(edit->Date(), D(2026, 2, 28));
}

TEST_F(DateEditFixture, ABlankYearIsThisYearNot1999) {
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "1203");
    ASSERT_EQ(edit->Text(), "12.03.    ");
    // A blank year reads as the year of the current time, not as a fixed one.
    EXPECT_EQ(edit->Date(), D(2026, 3, 12));
    SetNowOverride(D(2068, 6, 1));
    // The year is taken at each read: moving the pinned time to 2068 changes the date without
    // retyping.
    EXPECT_EQ(edit->Date(), D(2068, 3, 12));
    // Checking writes the year read into the text.
    edit->CheckValidDate();
    EXPECT_EQ(edit->Text(), "12.03.2068");
    edit->SetText("  .03.    ");
    // A missing day cannot be filled this way, so the check throws and the date reads as none.
    EXPECT_THROW(edit->CheckValidDate(), EConvertError);
    EXPECT_EQ(edit->Date(), NullDate);
}

TEST_F(DateEditFixture, BlanksCharAndLocaleRebuildTheMaskKeepingTheDate) {
    edit->SetDate(D(2026, 3, 12));
    // Any char below a space becomes a space.
    edit->SetBlanksChar('\t');  // below a space: a space
    EXPECT_EQ(edit->BlanksChar(), ' ');
    edit->SetBlanksChar('_');
    // The blanks char is the last field of the mask, and the date held survives the rebuild.
    EXPECT_EQ(edit->EditMask(), "!99/99/9999;1;_");
    EXPECT_EQ(edit->Date(), D(2026, 3, 12));
    edit->SetDate(NullDate);
    EXPECT_EQ(edit->Text(), "__.__.____");
    edit->SetDate(D(2026, 3, 12));
    FormatSettings().DateSeparator = '/';
    QEvent localeChange(QEvent::LocaleChange);
    // A locale change event rebuilds the text with the new separator.
    QCoreApplication::sendEvent(edit, &localeChange);
    EXPECT_EQ(edit->Text(), "12/03/2026");
}

TEST_F(DateEditFixture, CalendarSettingsReachTheDropDown) {
    edit->SetCalendarHints({"a|", "", "c|", "d|", "fifth|"});
    // Hints are cut to four lines when set.
    EXPECT_EQ(edit->CalendarHints().size(), 4u);  // a fifth line goes at once
    TPopupCalendar* popup = Popup();
    EXPECT_EQ(popup->Button(cbPrevYear)->Hint(), "a|");
    // An empty line keeps the button's own hint.
    EXPECT_EQ(popup->Button(cbPrevMonth)->Hint(), "Předchozí měsíc|");  // an empty line leaves it
    EXPECT_EQ(popup->Button(cbNextYear)->Hint(), "d|");
    // These settings are passed on to the drop-down's calendar already created.
    edit->SetStartOfWeek(Sun);
    edit->SetWeekends({Sat, Sun});
    edit->SetWeekendColor(clGreen);
    edit->SetDataAvailableColor(clPurple);
    edit->SetPopupColor(clWhite);
    EXPECT_EQ(popup->Calendar()->StartOfWeek(), Sun);
    EXPECT_EQ(popup->Calendar()->Weekends(), (TDaysOfWeek{Sat, Sun}));
    EXPECT_EQ(popup->Calendar()->WeekendColor(), clGreen);
    EXPECT_EQ(popup->Calendar()->DataAvailableColor(), clPurple);
    EXPECT_EQ(popup->Calendar()->Color(), clWhite);
    EXPECT_EQ(edit->PopupColor(), clWhite);
}

TEST_F(DateEditFixture, DialogStyleAndBackKeepThePopupEvents) {
    edit->SetCalendarStyle(csDialog);
    // The dialog style removes the drop-down.
    EXPECT_EQ(edit->Popup(), nullptr);
    EXPECT_EQ(edit->CalendarStyle(), csDialog);
    edit->SetCalendarStyle(csPopup);
    // Switching back creates a drop-down again, and the popup event set in the fixture still
    // reaches the test.
    ASSERT_NE(Popup(), nullptr);
    popupDates.clear();
    edit->SetDate(D(2026, 5, 5));
    ClickButton();
    ASSERT_FALSE(popupDates.empty());
    EXPECT_EQ(popupDates.back(), D(2026, 5, 5));
    ClickDay(6);
    EXPECT_EQ(edit->Date(), D(2026, 5, 6));
}

TEST_F(DateEditFixture, DialogStyleRunsTheSelectDateDialog) {
    edit->SetCalendarStyle(csDialog);
    edit->SetDate(D(2026, 5, 5));
    // The dialog takes the edit's date; Page Down and Enter choose a month later.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TSelectDateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Date(), D(2026, 5, 5));
        QTest::keyClick(dialog->Calendar, Qt::Key_PageDown);
        QTest::keyClick(dialog->Calendar, Qt::Key_Return);
    });
    ClickButton();
    EXPECT_EQ(edit->Date(), D(2026, 6, 5));
    EXPECT_EQ(changes, 2);  // the date written before, the chosen one
    // Escape ends the dialog without taking the paged month.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TSelectDateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog->Calendar, Qt::Key_PageDown);
        QTest::keyClick(dialog->Calendar, Qt::Key_Escape);
    });
    ClickButton();
    // The date of the first dialog stays.
    EXPECT_EQ(edit->Date(), D(2026, 6, 5));
}

TEST_F(DateEditFixture, PicturesOfTheEditAndItsDropDown) {
    edit->SetDate(D(2026, 3, 12));
    const QImage face = edit->grab().toImage();
    test::SaveArtefact(face, "dateedit.png");
    // The calendar leaf stands on the button at the right, inside the border.
    const TRect button = FromQRect(edit->ButtonHolder()->geometry());
    EXPECT_FALSE(IsRectEmpty(test::InkBox(face, button, clBlack)));
    // Right edge two pixels short of the width, leaving room for the border.
    EXPECT_EQ(button.Right, edit->width() - 2);
    ClickButton();
    TPopupCalendar* popup = Popup();
    ASSERT_EQ(popup->size(), QSize(PopupCalendarWidth, PopupCalendarHeight));
    const QImage picture = popup->grab().toImage();
    test::SaveArtefact(picture, "popupcalendar.png");
    // The title, whole, between the month buttons.
    const TRect title = FromQRect(QRect(popup->Title()->mapTo(popup, QPoint(0, 0)), popup->Title()->size()));
    // Ink is what differs from the title's most common colour, so the box is measured against its
    // background.
    const TRect ink = test::InkBoxOver(picture, title, clBlack, test::MostCommonColor(picture, title));
    ASSERT_FALSE(IsRectEmpty(ink));
    // Strictly inside on both sides: the title text is not cut by the month buttons.
    EXPECT_GT(ink.Left, title.Left);
    EXPECT_LT(ink.Right, title.Right);
    // Every week row of the calendar lies inside the popup.
    TLocCalendar* grid = popup->Calendar();
    const QPoint gridAt = grid->mapTo(popup, QPoint(0, 0));
    // The bottom of the last week row, row 6, must lie on the popup's last pixel row or above it.
    EXPECT_LE(gridAt.y() + grid->CellRect(0, 6).Bottom, PopupCalendarHeight - 1);
    QTest::keyClick(popup, Qt::Key_Escape);
}
