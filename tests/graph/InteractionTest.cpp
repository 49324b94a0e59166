// The day graph under the mouse: the cursor, Shift-drag zoom, right-drag pan, the
// Y-maximum menu with the user's maximum, the views menu, legend boxes toggled by
// a double click and right-clicked.
#include "GraphFixture.h"

#include "platform/MainThread.h"
#include "platform/Notifier.h"
#include "platform/UserDialogs.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace zeko::graph {

using zeko::test::GraphTest;

namespace {

// Each test gets a pumped main-thread queue and scripted dialogs, installed here and removed in
// the destructor, with the graph put in single-graph mode first.
class GraphMouse : public GraphTest {
protected:
    GraphMouse() {
        SetMainThread(&queue_);
        SetDialogs(&dialogs_);
        G().SetSingleGraf(true);
    }
    // Uninstalls in the reverse order of the constructor. The members are still alive at this
    // point, because members are destroyed only after the destructor body has run.
    ~GraphMouse() override {
        SetDialogs(nullptr);
        SetMainThread(nullptr);
    }

    // The pixel column of a minute of the whole day.
    static int X(int minute) { return static_cast<int>(35 + minute * (920 - 65) / 1440.0); }
    // The row that every plot press in these tests uses. Legend-box clicks use the box's own
    // coordinates instead.
    static constexpr int PlotY = 300;

    // With equal fromX and toX this is a Shift-click without movement.
    void Zoom(int fromX, int toX) {
        G().MouseDown(mbLeft, {ssShift, ssLeft}, fromX, PlotY);
        G().MouseMove({ssShift, ssLeft}, toX, PlotY);
        G().MouseUp(mbLeft, {ssShift, ssLeft}, toX, PlotY);
    }
    // Sets the view directly and redraws, so each case starts from a known window without going
    // through the mouse.
    void ShowView(int start, int end) {
        G().ViewStart = start;
        G().ViewEnd = end;
        G().RedrawAll();
    }
    std::pair<int, int> View() { return {G().ViewStart, G().ViewEnd}; }
    // The captions of the menu that a right press at (x, y) pops up, which is then
    // closed; none when no menu comes.
    std::vector<std::string> MenuOfRightPress(int x, int y) {
        std::vector<std::string> captions;
        // The captions are read only if an event loop runs during MouseDown, as a modal popup's
        // loop does. Otherwise the timer is destroyed unfired at return, and the result stays
        // empty.
        QTimer reader;
        reader.setSingleShot(true);
        QObject::connect(&reader, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // Separators are QActions too, so they are recorded as "-" and keep the indexes in
                // step with the menu's actions.
                for (QAction* a : menu->actions())
                    captions.push_back(a->isSeparator() ? "-" : a->text().toStdString());
                // Closing the popup ends its loop, so MouseDown can return.
                menu->close();
            }
        });
        reader.start(0);
        G().MouseDown(mbRight, {ssRight}, x, y);
        return captions;
    }
    // Triggers the action without showing the menu. The index counts separators, since actions()
    // includes them.
    static void Choose(TPopupMenu* menu, int index) { menu->actions()[index]->trigger(); }
    // Series 1 with points around the cursor, so that its legend box is drawn.
    TRect SeriesOneBox() {
        G().Series[1].Add({705, 10});
        G().Series[1].Add({720, 20});
        // The legend box is recorded only by a redraw, so the redraw must come before SeriesBoxes
        // is read.
        G().RedrawAll();
        return G().SeriesBoxes[1];
    }

    // Messages posted to windows wait here until a test calls Pump.
    PumpedMainThread queue_;
    // Input queries are answered from AnswerInput. With no answer queued, the query is cancelled.
    ScriptedDialogs dialogs_;
    // Records the user messages, which tests count and read.
    ScopedLoggingNotifier notifier_;
};

} // namespace

// A click zooms to the hour from its minute: minute 600 gives 600..660. At minute 1430 the view is
// held to the day's end, giving 1380..1440.
TEST_F(GraphMouse, AShiftClickWithoutMovingZoomsToAnHour) {
    Zoom(X(600), X(600));
    EXPECT_EQ(View(), std::make_pair(600, 660));
    ShowView(0, 1440);
    Zoom(X(1430), X(1430));
    EXPECT_EQ(View(), std::make_pair(1380, 1440));
}

TEST_F(GraphMouse, AZoomDraggedBackwardsGivesTheSameView) {
    Zoom(X(600), X(750));
    const auto forwards = View();
    EXPECT_EQ(forwards, std::make_pair(600, 750));
    // A 150-minute view gives a 15-minute step.
    EXPECT_EQ(G().TimeStep, 15);
    ShowView(0, 1440);
    Zoom(X(750), X(600));
    EXPECT_EQ(View(), forwards);
    // The mouse up ends the zoom state.
    EXPECT_FALSE(G().Zooming);
}

// During the drag a yellow line is drawn at row 5, above the plot. When the drag shrinks from 700
// to 640, minute 670 is repainted in the back colour while minute 620 stays yellow.
TEST_F(GraphMouse, TheZoomLineFollowsTheMouseAboveThePlot) {
    G().MouseDown(mbLeft, {ssShift, ssLeft}, X(600), PlotY);
    G().MouseMove({ssShift, ssLeft}, X(700), PlotY);
    EXPECT_EQ(test::PixelAt(Picture(), X(650), 5), clYellow);
    G().MouseMove({ssShift, ssLeft}, X(640), PlotY);
    EXPECT_EQ(test::PixelAt(Picture(), X(670), 5), G().BackColor);
    EXPECT_EQ(test::PixelAt(Picture(), X(620), 5), clYellow);
}

// A 10-pixel move does nothing, while an 11-pixel move shifts a 120-minute view by 15 minutes.
// Dragging right moves it earlier (600..720 becomes 585..705). The whole day, or a view already at
// minute 1440 dragged left, stays put.
TEST_F(GraphMouse, ARightDragMovesTheWindowOneStepPerMoveBeyondTheThreshold) {
    struct Case {
        int start, end, dx;
        std::pair<int, int> view;
    } const cases[] = {
        {0, 1440, 11, {0, 1440}},   {0, 1440, -11, {0, 1440}},  {600, 720, 11, {585, 705}},
        {600, 720, -11, {615, 735}}, {600, 720, 10, {600, 720}}, {1320, 1440, -20, {1320, 1440}},
    };
    for (const Case& c : cases) {
        ShowView(c.start, c.end);
        G().MouseDown(mbRight, {ssRight}, 500, PlotY);
        G().MouseMove({ssRight}, 500 + c.dx, PlotY);
        EXPECT_EQ(View(), c.view) << c.start << " " << c.dx;
        // Ending each drag keeps one case's press from carrying into the next.
        G().MouseUp(mbRight, {ssRight}, 500 + c.dx, PlotY);
    }
}

TEST_F(GraphMouse, TheCursorFollowsAPressOrALeftDragInsideThePlotOnly) {
    G().MouseDown(mbLeft, {ssLeft}, X(600), PlotY);
    EXPECT_EQ(G().CursorX, X(600));
    G().MouseMove({ssLeft}, X(300), PlotY);
    EXPECT_EQ(G().CursorX, X(300));
    EXPECT_EQ(G().OldCursorX, X(600));
    // A move with no button down leaves the cursor where it is.
    G().MouseMove({}, X(400), PlotY);
    // Pixel 10 lies left of X(0) = 35 and pixel 950 lies right of X(1440) = 890, so neither moves
    // the cursor.
    G().MouseDown(mbLeft, {ssLeft}, 10, PlotY);
    G().MouseMove({ssLeft}, 950, PlotY);
    EXPECT_EQ(G().CursorX, X(300));
    G().SetCursorMinute(2000);  // held to 1439
    // X(1439) = 35 + 1439 * 855 / 1440, which is about 889.4 and truncates to 889.
    EXPECT_EQ(G().CursorX, 889);
}

// Real Qt events sent to the widget must reach MouseDown and MouseUp. A Shift press starts
// zooming, and its release at the same pixel zooms to an hour.
TEST_F(GraphMouse, TheWindowSystemsMouseReachesTheHandlers) {
    const QPointF at(X(600), PlotY);
    QMouseEvent press(QEvent::MouseButtonPress, at, G().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(g.get(), &press);
    EXPECT_EQ(G().CursorX, X(600));
    EXPECT_TRUE(G().Zooming);
    QMouseEvent release(QEvent::MouseButtonRelease, at, G().mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::ShiftModifier);
    QCoreApplication::sendEvent(g.get(), &release);
    EXPECT_EQ(View(), std::make_pair(600, 660));
}

TEST_F(GraphMouse, RightClicksPopUpTheMaximumMenuTheViewsMenuOrTellTheOwner) {
    G().AddView("ZEKO");
    // Pixel 20 is left of minute 0, so the press gives the Y-maximum menu.
    const std::vector<std::string> maxima = MenuOfRightPress(20, PlotY);
    ASSERT_EQ(maxima.size(), 16u);
    EXPECT_EQ(maxima[0], "Tech. maximum");
    EXPECT_EQ(maxima[3], "-");
    EXPECT_EQ(maxima[5], "Změnit uživ. maximum");
    // Pixel 950 is right of the day's end, so the press gives the views menu, here holding the one
    // added view.
    EXPECT_EQ(MenuOfRightPress(950, PlotY), (std::vector<std::string>{"&Upravit pohledy", "-", "ZEKO"}));

    const TRect box = SeriesOneBox();
    std::vector<std::pair<int, int>> clicked;
    G().OnAboveSeriesRightClick = [&](TFullOkno&, int kind, int number) { clicked.push_back({kind, number}); };
    // Inside a legend box no menu comes; the owner is told kind 1, series 1 instead.
    EXPECT_TRUE(MenuOfRightPress(box.Left + 5, box.Top + 5).empty());
    EXPECT_EQ(clicked, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(GraphMouse, TheMaximumPointerIsHeldToItsRangeAndSetsTheAxis) {
    EXPECT_EQ(G().UkazatelMaxima(), 0);
    G().Maxima[1] = 2000;
    G().Maxima[13] = 777;
    // A pointer of 0 is raised to 1 and one of 20 is lowered to 13. The axis then gets 2000 for a
    // stored 2000 and 800 for a stored 777.
    G().SetUkazatelMaxima(0);
    EXPECT_EQ(G().UkazatelMaxima(), 1);
    EXPECT_EQ(G().YMax, 2000);
    G().SetUkazatelMaxima(20);
    EXPECT_EQ(G().UkazatelMaxima(), 13);
    EXPECT_EQ(G().MaxChoice, 13);
    EXPECT_EQ(G().YMax, 800);
}

TEST_F(GraphMouse, ChoosingAMaximumTellsTheOwnerAndAUserMaximumOfZeroGivesOne) {
    std::vector<std::pair<int, int>> told;
    G().OnYAxisMaxChanged = [&](TFullOkno&, int userMax, uint8_t choice) { told.push_back({userMax, choice}); };
    G().Maxima[2] = 1234;
    // Menu index 1 is choice 2: indexes 0 to 2 are choices 1 to 3, index 3 is the separator, and
    // index 4 is choice 4, the user maximum.
    Choose(G().MaxMenu, 1);
    EXPECT_EQ(G().YMax, 1500);
    EXPECT_EQ(G().UkazatelMaxima(), 2);
    // With a user maximum of 0, choosing it gives an axis of 1.
    G().SetUzivatelskeMaximum(0);
    Choose(G().MaxMenu, 4);
    EXPECT_EQ(G().YMax, 1);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 2}, {0, 4}}));
}

TEST_F(GraphMouse, TheUserMaximumMustBeAWholeNumberOfAtLeastOne) {
    struct Case {
        const char* typed;
        int userMax;
        const char* message;
    } const cases[] = {
        {"0", 1000, "Uživatelské maximum musí být alespoň 1."},
        {"-5", 1000, "Uživatelské maximum musí být alespoň 1."},
        {"abc", 1000, "„abc“ není celé číslo!"},
        {"1500", 1500, nullptr},
        {"1", 1, nullptr},
    };
    for (const Case& c : cases) {
        // Every case starts from a user maximum of 1000 on pointer 1. A refused entry keeps both
        // and gives exactly one message; an accepted one switches to pointer 4.
        G().SetUzivatelskeMaximum(1000);
        G().SetUkazatelMaxima(1);
        // Clears the messages, so the count is per case.
        notifier_.Clear();
        dialogs_.AnswerInput(c.typed);
        Choose(G().MaxMenu, 5);
        EXPECT_EQ(G().UzivatelskeMaximum(), c.userMax) << c.typed;
        if (c.message) {
            ASSERT_EQ(notifier_.Count(), 1u) << c.typed;
            EXPECT_EQ(notifier_.Messages()[0].Text, c.message);
            EXPECT_EQ(G().UkazatelMaxima(), 1) << c.typed;
        } else {
            EXPECT_EQ(notifier_.Count(), 0u) << c.typed;
            EXPECT_EQ(G().UkazatelMaxima(), 4) << c.typed;
            EXPECT_EQ(G().YMax, G().NiceScale(c.userMax)) << c.typed;
        }
    }
    // The last case left the user maximum at 1, and the cancel keeps it.
    Choose(G().MaxMenu, 5);  // no answer: cancelled
    EXPECT_EQ(G().UzivatelskeMaximum(), 1);
    EXPECT_EQ(dialogs_.Log().back(), "InputQuery Uživatelské maximum osy y | Hodnota: -> cancel");
}

TEST_F(GraphMouse, TheViewsMenuPostsToItsWindow) {
    test::MessageRecorder owner("TViewOwner");
    G().AddView("ZEKO");
    G().AddView("Druhý");
    G().ViewMessage = 1500;
    // Index 0 is the edit request; with no window set, nothing is posted.
    Choose(G().ViewMenu, 0);  // no window: the edit request goes nowhere
    G().ViewWindow = &owner;
    // With the views "ZEKO" and "Druhý", index 1 is the separator and posts nothing. Index 0 posts
    // WParam 255, and index 3, the second view, posts WParam 0 with LParam 1.
    for (int index : {0, 1, 3})
        Choose(G().ViewMenu, index);
    // The posts are queued and arrive only when the queue is pumped.
    queue_.Pump();
    ASSERT_EQ(owner.got.size(), 2u);
    EXPECT_EQ(owner.got[0].Msg, 1500u);
    EXPECT_EQ(owner.got[0].WParam, 255u);
    EXPECT_EQ(owner.got[1].WParam, 0u);
    EXPECT_EQ(owner.got[1].LParam, 1);
    // A message number of -1 posts nothing and gives one user message instead.
    G().ViewMessage = -1;
    Choose(G().ViewMenu, 2);
    queue_.Pump();
    EXPECT_EQ(owner.got.size(), 2u);
    EXPECT_EQ(notifier_.Count(), 1u);
}

TEST_F(GraphMouse, ADoubleClickOnALegendBoxTogglesItsSeriesOnlyWhenAllowed) {
    const TRect box = SeriesOneBox();
    ASSERT_FALSE(IsRectEmpty(box));
    std::vector<std::pair<int, int>> toggled;
    G().OnSeriesVisibleChanged = [&](TFullOkno&, int kind, int number) { toggled.push_back({kind, number}); };
    // Sends a press flagged ssDouble, then DblClick, as the window system does.
    auto doubleClick = [&](int x, int y) {
        G().MouseDown(mbLeft, {ssLeft, ssDouble}, x, y);
        G().DblClick();
    };
    // CanDblClick is still unset here, so the series stays visible.
    doubleClick(box.Left + 5, box.Top + 5);
    EXPECT_TRUE(G().Series[1].Visible);
    G().CanDblClick = true;
    doubleClick(box.Right, box.Bottom);  // the edges belong to the box
    EXPECT_FALSE(G().Series[1].Visible);
    EXPECT_EQ(toggled, (std::vector<std::pair<int, int>>{{1, 1}}));
    // A pixel left of the box does nothing.
    doubleClick(box.Left - 1, box.Top);
    EXPECT_FALSE(G().Series[1].Visible);

    // With SetKresliUcinik(true) and two cos phi points, its box is drawn. Toggling that box does
    // not call OnSeriesVisibleChanged.
    G().SetKresliUcinik(true);
    G().CosPhiSeries.Add({705, 0.95});
    G().CosPhiSeries.Add({720, -0.9});
    G().RedrawAll();
    const TRect cosBox = G().CosPhiBox;
    ASSERT_FALSE(IsRectEmpty(cosBox));
    doubleClick(cosBox.Left + 5, cosBox.Top + 5);
    EXPECT_FALSE(G().CosPhiSeries.Visible);
    EXPECT_EQ(toggled.size(), 1u);
}

} // namespace zeko::graph
