// The archive window: a stored day read into the graph (quarter-hour windows, the
// day's edges, the larger of two values, the power factor), its set-up and tool
// bar, WM_SHOW_ARCHIVE, a month file that cannot be read, and its pixels at the
// places the layout's formulas give.
#include "ArchiveFixture.h"

#include "core/PowerFactor.h"
#include "core/WindowHelpers.h"
#include "core/ZekoMessages.h"
#include "graph/MujKalendar.h"
#include "graph/kalendar.h"
#include "platform/Exceptions.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace zeko::graph {

using zeko::test::ArchiveTest;
using zeko::test::Date;
using zeko::test::PixelAt;

TEST_F(ArchiveTest, SetupPreparesThreeSeriesTheBandAndTheToolBar) {
    OsaKL = 80;
    OsaZAP = 70;
    TArchivForm& f = Open();
    EXPECT_TRUE(f.SetUpDone);
    EXPECT_TRUE(ArchiveOpen);
    // 1015 less 3 for the graph margin, and 680 less 28 for the tool bar and 3 for the margin: the
    // same sums TheGraphFillsTheWindowAtAnySize makes with GraphMargin and ToolBarHeight.
    EXPECT_EQ(Graph().width(), 1012);
    EXPECT_EQ(Graph().height(), 680 - 28 - 3);
    EXPECT_EQ(Graph().NumSeries, 3);
    // Series 1 to 4 are made visible although NumSeries is 3, so only three of them are drawn.
    // Slots 5 to 9 stay hidden and carry the unassigned caption.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(Graph().Series[i].Visible, i <= 4) << i;
    for (int i = 5; i <= 9; ++i)
        EXPECT_EQ(Graph().Captions[i], "Nepřiřazeno");
    EXPECT_TRUE(Graph().SingleGraf);
    EXPECT_TRUE(Graph().KresliUcinik);
    EXPECT_FLOAT_EQ(Graph().YMinUcinikKl, 0.8f);
    EXPECT_FLOAT_EQ(Graph().YMinUcinikZap, 0.7f);
    EXPECT_EQ(Graph().UkazatelMaxima(), 1);
    EXPECT_EQ(Graph().UzivatelskeMaximum(), 1000);
    EXPECT_EQ(Graph().ViewWindow, &f);
    EXPECT_EQ(Graph().Views, std::vector<std::string>{"ZEKO"});
    EXPECT_EQ(f.View.Name, "ZEKO");
    EXPECT_EQ(f.DialogInputs(), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_TRUE(f.SpeedLines->isChecked());
    EXPECT_TRUE(f.SpeedCosFi->isChecked());
    EXPECT_EQ(f.SpeedZoom->toolTip().toStdString(), "Nastav časovou osu na celý den");
    // Printing, saving and sending start disabled; opening the date dialog is the only one of
    // these buttons enabled.
    for (QToolButton* off : {f.PrintSetup, f.Print, f.SpeedSave, f.SpeedSend})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(f.SpeedOpen->isEnabled());
    EXPECT_TRUE(f.SpeedView->isHidden());
    // Resetting the form here, before the fixture's destructor does it, lets the test see
    // ArchiveOpen cleared by the form's own teardown.
    form_.reset();
    EXPECT_FALSE(ArchiveOpen);
}

// A point stands at the start minute of a window that runs from hh:mm:31 to 15 minutes later. For
// example, 10:22:30 still belongs to the window of 10:07 (minute 607), and 10:22:31 starts the one
// of 10:22.
TEST_F(ArchiveTest, EachRecordIsAPointAtTheStartOfItsQuarterHourWindow) {
    Add(2024, 3, 5, 0, 5, 0, {99, 0, 0, 0});     // still the day before
    Add(2024, 3, 5, 0, 7, 31, {10, 0, 0, 0});    // the day's first window
    Add(2024, 3, 5, 10, 22, 30, {20, 0, 0, 0});  // the last second of 10:07
    Add(2024, 3, 5, 10, 22, 31, {30, 0, 0, 0});
    // The day ends with the window of 23:52 (minute 1432), which runs to 00:07:30 of the next day.
    // So both of these records land in it, and 45, the larger, is kept.
    Add(2024, 3, 6, 0, 5, 0, {40, 0, 0, 0});     // the day's last window
    Add(2024, 3, 6, 0, 7, 30, {45, 0, 0, 0});
    Add(2024, 3, 6, 0, 7, 31, {99, 0, 0, 0});    // the next day
    Save();
    TArchivForm& f = Open();
    ASSERT_TRUE(f.ShowDay(Date(2024, 3, 5)));
    EXPECT_EQ(Minutes(Graph().Series[1]), (std::vector<int>{7, 607, 622, 1432}));
    EXPECT_EQ(ValueAt(Graph().Series[1], 1432), 45);
    EXPECT_EQ(Graph().GraphDate, Date(2024, 3, 5));
}

// Each window here holds two records, given in reverse order in the second window. Each input
// keeps its own larger value, so series 1 shows 80 and series 2 shows 7 in both windows, whichever
// record came later.
TEST_F(ArchiveTest, TwoRecordsOfOneWindowGiveOnePointWithTheLargerValue) {
    Add(2024, 3, 5, 10, 10, 0, {50, 7, 0, 0});
    Add(2024, 3, 5, 10, 20, 0, {80, 3, 0, 0});
    Add(2024, 3, 5, 11, 10, 0, {80, 3, 0, 0});
    Add(2024, 3, 5, 11, 20, 0, {50, 7, 0, 0});
    Save();
    Open().ShowDay(Date(2024, 3, 5));
    for (int minute : {607, 667}) {
        EXPECT_EQ(ValueAt(Graph().Series[1], minute), 80) << minute;
        EXPECT_EQ(ValueAt(Graph().Series[2], minute), 7) << minute;
    }
}

// Only statuses 2 and 0x0102 give a power-factor point, while 1 and 0 give none. The first case is
// 30 / √(30² + 40²) = 0.6. Every record is at hh:15, so its point lies in the window at hh:07.
TEST_F(ArchiveTest, ThePowerFactorOfEachRecordWithAStatusAboveOne) {
    struct Case {
        int hour;
        std::array<uint16_t, 4> values;
        uint16_t status;
        double cosPhi;  // NaN: no point
    } const cases[] = {
        {1, {30, 40, 0, 0}, 2, 0.6},    {2, {30, 10, 50, 0}, 0x0102, -0.6}, {3, {30, 0, 40, 0}, 2, 1.0},
        {4, {0, 0, 0, 0}, 2, 1.0},      {5, {30, 40, 0, 0}, 1, std::nan("")}, {6, {30, 40, 0, 0}, 0, std::nan("")},
    };
    for (const Case& c : cases)
        Add(2024, 3, 5, c.hour, 15, 0, c.values, c.status);
    Save();
    Open().ShowDay(Date(2024, 3, 5));
    for (const Case& c : cases) {
        const double shown = ValueAt(Graph().CosPhiSeries, c.hour * 60 + 7);
        if (std::isnan(c.cosPhi))
            EXPECT_TRUE(std::isnan(shown)) << c.hour;
        else
            EXPECT_DOUBLE_EQ(shown, c.cosPhi) << c.hour;
    }
    // Windows are 15 minutes apart, so with a gap limit of 17 neighbouring quarter hours are
    // joined. A missing quarter hour leaves 30 minutes between points and breaks the line.
    EXPECT_EQ(Graph().CosPhiSeries.GapLimit, 17);
}

TEST_F(ArchiveTest, TheDaySetsTheMaximaTheLegendTextsAndTheAxisFromZero) {
    Add(2024, 3, 5, 10, 15, 0, {1234, 55, 66, 77});
    Add(2024, 3, 5, 11, 15, 0, {1500, 5, 6, 7});
    Save();
    TArchivForm& f = Open();
    // A user maximum and a maximum indicator are set before the day is shown, so that the test can
    // check that showing a day resets them to 0 and 1.
    Graph().SetUzivatelskeMaximum(900);
    Graph().SetUkazatelMaxima(4);
    f.ShowDay(Date(2024, 3, 5));
    // No value is negative, so the axis has no range below zero.
    EXPECT_EQ(Graph().YZapMax, 0);
    EXPECT_EQ(Graph().NegativeRange, 0);
    EXPECT_EQ(f.LowestValue, 0);
    // Maxima 5 to 8 hold each input's largest value of the day. Input 1 gives 55 because it is
    // larger than its 5 of 11:15.
    EXPECT_EQ(Graph().Maxima[5], 1500);
    EXPECT_EQ(Graph().Maxima[6], 55);
    EXPECT_EQ(Graph().Maxima[8], 77);
    EXPECT_EQ(Graph().Maxima[1], 2000);
    EXPECT_EQ(Graph().UzivatelskeMaximum(), 0);
    EXPECT_EQ(Graph().UkazatelMaxima(), 1);
    EXPECT_EQ(Graph().YMax, 2000);
    EXPECT_EQ(Graph().PrintTechMax, 2000);
    EXPECT_EQ(Graph().Captions[1], "Činný");
    EXPECT_EQ(Graph().Captions[2], "Jalový");
    EXPECT_EQ(Graph().Units[1], "kWh");
    EXPECT_EQ(Graph().Units[2], "kVArh");
    // The maximum menu names the inputs by their captions; its ninth action carries the reactive
    // input's caption.
    EXPECT_EQ(Graph().MaxMenu->actions()[8]->text().toStdString(), "Jalový");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Graph().Series[k].GapLimit, 17) << k;
}

// The site's technical maximum of "Zeko.ini" is the axis every day starts with and
// the page's "Tech. max."; the regulated maxima stay as they were.
TEST_F(ArchiveTest, TheSitesTechnicalMaximumIsTheFirstChoiceOfTheAxis) {
    Add(2024, 3, 5, 10, 15, 0, {234, 55, 66, 77});
    Save();
    // The value 234 lies below the technical maximum of 300, so the axis keeps 300 rather than the
    // 2000 the regulated maxima keep.
    TechMaximum = 300;
    TArchivForm& f = Open();
    f.ShowDay(Date(2024, 3, 5));
    EXPECT_EQ(Graph().Maxima[1], 300);
    EXPECT_EQ(Graph().Maxima[2], 2000);
    EXPECT_EQ(Graph().Maxima[3], 2000);
    EXPECT_EQ(Graph().UkazatelMaxima(), 1);
    EXPECT_EQ(Graph().YMax, 300);
    EXPECT_EQ(Graph().PrintTechMax, 300);
}

TEST_F(ArchiveTest, TheDayStepsReadTheNeighbouringMonthFiles) {
    Add(2024, 3, 31, 12, 0, 0, {31, 0, 0, 0});
    // 00:05 of 1 April falls in the window of 23:52 of 31 March. Showing 31 March therefore reads
    // April's month file as well.
    Add(2024, 4, 1, 0, 5, 0, {32, 0, 0, 0});  // the last window of 31 March, in April's file
    Add(2024, 4, 1, 12, 0, 0, {41, 0, 0, 0});
    Save();
    TArchivForm& f = Open();
    f.ShowDay(Date(2024, 3, 30));
    // The record of 31 March at 12:00 is not in 30 March's day, so the series stays empty.
    EXPECT_EQ(Graph().Series[1].Count(), 0);
    f.SpeedRight->click();
    EXPECT_EQ(f.Day, Date(2024, 3, 31));
    // 12:00 lies in the window from 11:52:31, at minute 712; the April record adds minute 1432.
    EXPECT_EQ(Minutes(Graph().Series[1]), (std::vector<int>{712, 1432}));
    f.SpeedRight->click();
    EXPECT_EQ(f.Day, Date(2024, 4, 1));
    EXPECT_EQ(ValueAt(Graph().Series[1], 712), 41);
    f.SpeedLeft->click();
    EXPECT_EQ(ValueAt(Graph().Series[1], 712), 31);
    // Crossing the month files raises no notice.
    EXPECT_EQ(notifier_.Count(), 0u);
}

// The date button: the date dialog marks the days of the view's inputs and shows
// the day chosen; a cancelled dialog leaves the day shown.
TEST_F(ArchiveTest, TheDateButtonShowsTheDayChosenInTheDateDialog) {
    Add(2024, 3, 5, 10, 15, 0, {10, 0, 0, 0});
    Add(2024, 3, 17, 10, 15, 0, {17, 0, 0, 0});
    Save();
    TArchivForm& f = Open();
    f.ShowDay(Date(2024, 3, 5));
    TKalendarForm dialog;
    // The form uses the dialog through this global. It is cleared again before the dialog goes out
    // of scope.
    KalendarForm = &dialog;
    dialog.Kalendar->SetDay(1);
    dialog.Kalendar->SetYear(2024);
    dialog.Kalendar->SetMonth(3);
    auto answer = [&](int day, bool confirm) {
        // The single-shot timer runs inside the dialog's modal loop, which the button click
        // starts. It checks the dialog's input list and marked days, picks a day, then closes with
        // BitBtn1 to confirm or BitBtn2 to cancel.
        QTimer::singleShot(0, &dialog, [&dialog, day, confirm] {
            EXPECT_EQ(dialog.InputList, (std::vector<std::string>{"0", "1", "2", "3"}));
            EXPECT_TRUE(dialog.Kalendar->MarkedDays().test(5));
            EXPECT_TRUE(dialog.Kalendar->MarkedDays().test(17));
            dialog.Kalendar->SetDay(day);
            (confirm ? dialog.BitBtn1 : dialog.BitBtn2)->click();
        });
        f.SpeedOpen->click();
    };
    answer(17, true);
    EXPECT_EQ(f.Day, Date(2024, 3, 17));
    // 10:15 falls in the window from 10:07:31, at minute 607.
    EXPECT_EQ(ValueAt(Graph().Series[1], 607), 17);  // the window from 10:07:31
    // Cancelling leaves 17 March shown even though day 5 was picked in the dialog.
    answer(5, false);
    EXPECT_EQ(f.Day, Date(2024, 3, 17));
    KalendarForm = nullptr;
    EXPECT_EQ(notifier_.Count(), 0u);
}

TEST_F(ArchiveTest, ARequestForAnInputOutsideTheViewIsAnsweredAndChangesNothing) {
    Add(2024, 3, 5, 10, 15, 0, {10, 0, 0, 0});
    Add(2024, 3, 6, 10, 15, 0, {20, 0, 0, 0});
    Save();
    TArchivForm& f = Open();
    f.ShowDay(Date(2024, 3, 5));
    for (int channel : {0, 1, 2}) {
        const TDateTime day = channel == 1 ? Date(2024, 3, 6) : Date(2024, 3, 5);
        // The message travels through the main-thread queue, with the day in the first parameter
        // and the channel in the second. It takes effect only when the queue is pumped.
        PostToWindow(ArchiveWindowClass, WM_SHOW_ARCHIVE, static_cast<uintptr_t>(day), channel);
        queue_.Pump();
        EXPECT_EQ(f.Day, day) << channel;
    }
    for (int channel : {3, 4}) {
        // Channels 3 and 4 go to the handler directly. Each is refused with one notice, which is
        // why exactly two notices are expected.
        f.HandleMessage({WM_SHOW_ARCHIVE, static_cast<uintptr_t>(Date(2024, 3, 6)), channel});
        EXPECT_EQ(f.Day, Date(2024, 3, 5));
    }
    ASSERT_EQ(notifier_.Count(), 2u);
    EXPECT_EQ(notifier_.Messages()[0].Text, "Tento vstup není obsažen v žádném pohledu!");
    EXPECT_EQ(ValueAt(Graph().Series[1], 607), 10);
}

TEST_F(ArchiveTest, AMonthFileThatCannotBeReadIsReportedAndTheShownDayStays) {
    Add(2024, 2, 20, 10, 15, 0, {10, 0, 0, 0});
    Save();
    // Writing a file below Mesic03.zek makes that path a folder, so March's month file cannot be
    // read.
    dir_.Write("ROK2024/Mesic03.zek/blocked", "");  // a folder where the file should be
    TArchivForm& f = Open();
    ASSERT_TRUE(f.ShowDay(Date(2024, 2, 20)));
    // The failed load is caught by the message handler: the day, the graph date and February's
    // points stay as they were, and one error naming the file is shown.
    f.HandleMessage({WM_SHOW_ARCHIVE, static_cast<uintptr_t>(Date(2024, 3, 5)), 0});
    EXPECT_EQ(f.Day, Date(2024, 2, 20));
    EXPECT_EQ(Graph().GraphDate, Date(2024, 2, 20));
    EXPECT_EQ(ValueAt(Graph().Series[1], 607), 10);
    ASSERT_EQ(notifier_.Count(), 1u);
    EXPECT_NE(notifier_.Messages()[0].Text.find("Mesic03.zek"), std::string::npos) << notifier_.Messages()[0].Text;
    EXPECT_EQ(notifier_.Messages()[0].Type, TMsgDlgType::mtError);
    // Called directly, LoadDay does not catch the read error; the EInOutError reaches the caller.
    EXPECT_THROW(
        {
            f.Day = Date(2024, 3, 1);
            f.LoadDay();
        },
        EInOutError);
}

TEST_F(ArchiveTest, TheStyleButtonsTheWholeDayAndTheBandSwitch) {
    TArchivForm& f = Open();
    f.SpeedStep->click();
    EXPECT_EQ(Graph().GrafStyl, Step);
    f.SpeedBar->click();
    EXPECT_EQ(Graph().GrafStyl, Bar);
    // The style buttons act as one group: choosing bars unchecks lines.
    EXPECT_FALSE(f.SpeedLines->isChecked());
    f.SpeedLines->click();
    EXPECT_EQ(Graph().GrafStyl, Line);

    Graph().ViewStart = 600;
    Graph().ViewEnd = 720;
    Graph().RedrawAll();
    f.SpeedZoom->click();
    EXPECT_EQ(Graph().ViewStart, 0);
    EXPECT_EQ(Graph().ViewEnd, 1440);

    // With a single graph the split stays at the bottom whether the band is on or off. Only the
    // upper frame's bottom margin changes, from 35 without the band to 100 with it.
    const int height = Graph().height();
    f.SpeedCosFi->click();
    EXPECT_FALSE(Graph().KresliUcinik);
    EXPECT_FALSE(f.SpeedCosFi->isChecked());
    EXPECT_EQ(Graph().SplitY, height);
    EXPECT_EQ(Graph().UpperFrame.Bottom, 35);
    f.SpeedCosFi->click();
    EXPECT_TRUE(Graph().KresliUcinik);
    EXPECT_TRUE(f.SpeedCosFi->isChecked());
    EXPECT_EQ(Graph().SplitY, height);
    EXPECT_EQ(Graph().UpperFrame.Bottom, 100);
}

TEST_F(ArchiveTest, OpenedFromTheMenuItShowsTodayWithTheCursorOnItsLastQuarterHour) {
    SetNowOverride(EncodeDate(2024, 3, 5) + EncodeTime(15, 0, 0));
    Add(2024, 3, 5, 10, 15, 0, {10, 0, 0, 0});
    Add(2024, 3, 5, 14, 40, 0, {20, 0, 0, 0});
    Save();
    form_ = std::make_unique<TArchivForm>(MdiClient);
    // Set up with a day, the form takes today's date from the overridden clock of 15:00 on 5
    // March.
    form_->Setup(true);
    EXPECT_EQ(form_->Day, Date(2024, 3, 5));
    EXPECT_EQ(Graph().Series[1].Count(), 2);
    // 877 minutes is 14:37, the window holding the 14:40 record. The plot spans 931 − 65 = 866
    // pixels from x 35, so the cursor is at round(877 × 866 / 1440 + 35) = 562.
    EXPECT_EQ(Graph().CursorX, static_cast<int>(std::nearbyint(877 * (931 - 65) / 1440.0 + 35)));  // 14:37
}

// Restored, cascaded or tiled, the window is smaller than the area it was set up
// for: the graph follows it, its split at the bottom and its cursor on the minute
// it stood at, down to a size that keeps the tool bar whole.
TEST_F(ArchiveTest, TheGraphFillsTheWindowAtAnySize) {
    Add(2024, 3, 5, 10, 15, 0, {1000, 500, 0, 0});
    Save();
    TArchivForm& f = Open();
    f.ShowDay(Date(2024, 3, 5));
    Graph().SetCursorMinute(600);
    const int cursor = Graph().CursorX;
    f.show();
    f.resize(688, 452);
    EXPECT_EQ(Graph().width(), 688 - TArchivForm::GraphMargin);
    EXPECT_EQ(Graph().height(), 452 - TArchivForm::ToolBarHeight - TArchivForm::GraphMargin);
    EXPECT_EQ(Graph().SplitY, Graph().height());
    // The band's centre line stays 50 pixels above the graph's bottom, as in the default size.
    EXPECT_EQ(Graph().CosPhiY, Graph().height() - 50);
    EXPECT_LT(Graph().CursorX, cursor);
    // The cursor keeps minute 600 and only moves left with the narrower plot, allowing a pixel of
    // rounding.
    EXPECT_NEAR(Graph().CursorX, Graph().MinuteToX(600), 1);
    EXPECT_EQ(f.ToolBar1->geometry(), QRect(0, 452 - TArchivForm::ToolBarHeight, 688, TArchivForm::ToolBarHeight));
    // The series is drawn in the new size: its hold at 1000 where the formulas put it.
    const double yScale = (Graph().height() - 20 - 100) / 2000.0;
    const int y = static_cast<int>(std::nearbyint(Graph().height() - 100 - 1000 * yScale));
    EXPECT_EQ(PixelAt(Graph().Buffer.Image(), Graph().MinuteToX(607) + 5, y), 0x0000E0);

    // With the lower graph the split keeps its place from the middle.
    Graph().SetSingleGraf(false);
    // With the lower graph shown, the split's distance from the middle is kept across a resize,
    // not its absolute position.
    const int fromMiddle = Graph().SplitY - Graph().height() / 2;
    f.resize(900, 600);
    EXPECT_EQ(Graph().SplitY - Graph().height() / 2, fromMiddle);

    // The least size keeps the whole tool bar and at least 200 pixels of graph.
    const QSize least = f.minimumSizeHint();
    EXPECT_GE(least.width(), f.ToolBar1->sizeHint().width());
    EXPECT_GE(least.height(), TArchivForm::ToolBarHeight + 200);
}

TEST_F(ArchiveTest, TheLayoutDrawsAtTheCoordinatesOfItsFormulas) {
    Add(2024, 3, 5, 10, 15, 0, {1000, 500, 0, 0});    // inductive
    Add(2024, 3, 5, 14, 15, 0, {1000, 100, 600, 0});  // capacitive
    Save();
    TArchivForm& f = Open();
    f.ShowDay(Date(2024, 3, 5));
    const QImage picture = Graph().Buffer.Image();
    // Graph 1012 × 649, graph part Round(1012 × 0.92) = 931, single layout with
    // the band: plot from x 35 to 901, y 20 to 649 − 100, zero line at 549.
    const double pixelsPerMinute = (931 - 35 - 30) / 1440.0;
    const double yScale = (649 - 20 - 100) / 2000.0;
    auto x = [&](int minute) { return static_cast<int>(std::nearbyint(minute * pixelsPerMinute + 35)); };
    const int cosPhiY = 649 - 50;
    EXPECT_EQ(PixelAt(picture, 35, 300), clLime);       // the value axis
    EXPECT_EQ(PixelAt(picture, 600, 549), clLime);      // the time axis on the zero line
    EXPECT_EQ(PixelAt(picture, 35, cosPhiY), clLime);   // the band's axis
    EXPECT_EQ(PixelAt(picture, 20, 300), clGray);
    const int y = static_cast<int>(std::nearbyint(549 - 1000 * yScale));
    EXPECT_EQ(PixelAt(picture, x(607) + 5, y), 0x0000E0);  // series 1's hold at 1000
    // Three pixels above the hold is the grey background, so the hold is at most a few pixels
    // thick.
    EXPECT_EQ(PixelAt(picture, x(607) + 5, y - 3), clGray);
    // An inductive factor is drawn above the centre line and a capacitive one below it, each 30
    // pixels per unit away from 1. The hold lies one row under the rounded position.
    const int inductive = static_cast<int>(std::nearbyint(cosPhiY - (1 - SignedCosPhi(1000, 500, 0)) * 30)) + 1;
    const int capacitive = static_cast<int>(std::nearbyint(cosPhiY + (1 + SignedCosPhi(1000, 100, 600)) * 30)) + 1;
    EXPECT_EQ(PixelAt(picture, x(607) + 5, inductive), 0x0000E0);
    // The 14:15 record's point is at minute 847. There the band shows the capacitive lime, and
    // nothing at the inductive row.
    EXPECT_EQ(PixelAt(picture, x(847) + 5, capacitive), clLime);
    EXPECT_EQ(PixelAt(picture, x(847) + 5, inductive), clGray);
    // The legend's box of series 1 beside the plot.
    Graph().SetCursorMinute(610);
    EXPECT_EQ(PixelAt(Graph().Buffer.Image(), 931 - 30 + 5, 20 + 3), clBlack);
    EXPECT_EQ(PixelAt(Graph().Buffer.Image(), 931 - 30 + 7, 20 + 3 + 25), Graph().BoxColor);
}

TEST_F(ArchiveTest, AFullDayShowsALegendBoxForEachSeriesAndThePowerFactor) {
    // Quarter q is stamped at 00:15 plus 15q minutes, so it lands in the window at 7 + 15q; q 95
    // at midnight is the day's last window, 1432. The sine spans one period over the day, keeping
    // active power between 300 and 1500. The supplied input starts at quarter 40 while the
    // reactive one drops to 60, so the factor changes sign.
    for (int q = 0; q < 96; ++q) {
        const TDateTime at = Date(2024, 3, 5) + EncodeTime(0, 15, 0) + q / 96.0;
        const DateParts d = DecodeDate(at);
        const TimeParts t = DecodeTime(at);
        const double wave = std::sin(q * 3.14159 / 48);
        const auto active = static_cast<uint16_t>(900 + 600 * wave);
        const auto reactive = static_cast<uint16_t>(q < 40 ? 350 + 150 * wave : 60);
        const auto supplied = static_cast<uint16_t>(q < 40 ? 0 : 200 + 100 * std::cos(q * 0.2));
        Add(d.Year, d.Month, d.Day, t.Hour, t.Minute, 0, {active, reactive, supplied, 0});
    }
    Save();
    TArchivForm& f = Open();
    f.ShowDay(Date(2024, 3, 5));
    Graph().SetCursorMinute(11 * 60 + 7);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(IsRectEmpty(Graph().SeriesBoxes[i])) << i;
    EXPECT_TRUE(IsRectEmpty(Graph().SeriesBoxes[4]));  // the fourth input is not drawn
    EXPECT_FALSE(IsRectEmpty(Graph().CosPhiBox));
    // Every record has the default status 0x0102, so each of the 96 windows gives a power-factor
    // point.
    EXPECT_EQ(Graph().CosPhiSeries.Count(), 96);
    // Caption above, value and unit below: the unit beside the stripe is not
    // painted over by the value.
    const TRect box = Graph().SeriesBoxes[2];
    const QImage& picture = Graph().Buffer.Image();
    // In series 2's box the unit stands at the right in black, the value left of it in the series'
    // blue, and the caption in the top 14 rows.
    EXPECT_FALSE(IsRectEmpty(test::InkBox(picture, {box.Right - 45, box.Top + 15, box.Right - 6, box.Bottom - 1}, clBlack)));
    EXPECT_FALSE(IsRectEmpty(test::InkBox(picture, {box.Left + 1, box.Top + 15, box.Right - 45, box.Bottom - 1}, clBlue)));
    EXPECT_FALSE(IsRectEmpty(test::InkBox(picture, {box.Left + 1, box.Top + 1, box.Right - 6, box.Top + 14}, clBlack)));
    f.show();
    // The shown window must carry the buffer's pixels: the value axis at x 35 and the grey left of
    // it.
    const QImage shown = f.Picture();  // the window as painted: the graph puts its buffer on it
    EXPECT_EQ(PixelAt(shown, 35, 300), clLime);
    EXPECT_EQ(PixelAt(shown, 20, 300), clGray);
    KeepPicture(shown, "archiv");
}

} // namespace zeko::graph
