// When the edits and the grids are entered and left: the focus moving to another
// control of their window leaves them; another window taking the activation (a
// message box, another program) does not, and its window coming back does not
// enter them again. A refused text takes the focus back past the control it had
// reached, which is neither entered nor left.
#include "platform/FormatSettings.h"
#include "platform/Notifier.h"
#include "platform/qt/Grids.h"
#include "platform/qt/MaskEdit.h"

#include "RealMessageBoxes.h"
#include "support/QtApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace zeko;
using zeko::test::ProcessEventsUntil;

namespace {

struct FocusMoves : ::testing::Test {
    FocusMoves() {
        zeko::test::QtApp();
        window.resize(300, 200);
        first = Edit("first", 10);
        second = Edit("second", 40);
        grid = new TStringGrid(&window);
        grid->setObjectName("grid");
        grid->setGeometry(10, 70, 200, 100);
        grid->OnEnter = [this](TCustomGrid*) { ++entered["grid"]; };
        grid->OnExit = [this](TCustomGrid*) { ++left["grid"]; };
        elsewhere.resize(100, 50);
        Activate(window);
    }

    TCustomMaskEdit* Edit(const char* name, int y) {
        auto* edit = new TCustomMaskEdit(&window);
        edit->setObjectName(name);
        edit->setGeometry(10, y, 120, 21);
        edit->OnEnter = [this, name](TCustomEdit*) { ++entered[name]; };
        edit->OnExit = [this, name](TCustomEdit*) { ++left[name]; };
        return edit;
    }
    // As the window manager activates a window the user clicks.
    void Activate(QWidget& w) {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(ProcessEventsUntil([&] { return w.isActiveWindow(); }));
    }
    void Focus(QWidget* control) {
        control->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(ProcessEventsUntil([&] { return control->hasFocus(); }));
    }
    void Tab(QWidget* from) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
        QApplication::sendEvent(from, &tab);
    }

    ScopedLoggingNotifier notifier;
    QWidget window;
    QWidget elsewhere;
    TCustomMaskEdit* first;
    TCustomMaskEdit* second;
    TStringGrid* grid;
    std::map<std::string, int> entered, left;
};

} // namespace

TEST_F(FocusMoves, AnotherWindowTakingTheActivationNeitherLeavesNorEntersAControl) {
    for (QWidget* control : {static_cast<QWidget*>(first), static_cast<QWidget*>(grid)}) {
        const std::string name = control->objectName().toStdString();
        SCOPED_TRACE(name);
        Focus(control);
        ASSERT_EQ(entered[name], 1);
        Activate(elsewhere);
        EXPECT_EQ(left[name], 0);
        Activate(window);
        EXPECT_TRUE(control->hasFocus());
        EXPECT_EQ(entered[name], 1);
        EXPECT_EQ(left[name], 0);
        // Another control of the window: that is leaving.
        Focus(second);
        EXPECT_EQ(left[name], 1);
        EXPECT_EQ(entered[name], 1);
    }
}

TEST_F(FocusMoves, TheFocusMovedWhileTheWindowWasBehindLeavesTheControlWhenItComesBack) {
    for (QWidget* control : {static_cast<QWidget*>(first), static_cast<QWidget*>(grid)}) {
        const std::string name = control->objectName().toStdString();
        SCOPED_TRACE(name);
        Focus(control);
        const int secondEntered = entered["second"];
        Activate(elsewhere);
        second->setFocus();  // the window is behind: it takes no focus yet
        EXPECT_EQ(left[name], 0);
        Activate(window);
        EXPECT_TRUE(second->hasFocus());
        EXPECT_EQ(left[name], 1);
        EXPECT_EQ(entered["second"], secondEntered + 1);
    }
}

TEST_F(FocusMoves, AWindowShownAgainEntersItsControlAfresh) {
    for (QWidget* control : {static_cast<QWidget*>(first), static_cast<QWidget*>(grid)}) {
        const std::string name = control->objectName().toStdString();
        SCOPED_TRACE(name);
        Focus(control);
        window.hide();
        EXPECT_TRUE(ProcessEventsUntil([&] { return !control->hasFocus(); }));
        EXPECT_EQ(left[name], 0);  // a window that closes runs no exit check
        Activate(elsewhere);
        Activate(window);
        EXPECT_TRUE(control->hasFocus());
        EXPECT_EQ(entered[name], 2);
        Focus(second);
    }
}

// The real box takes the activation from the window, as on a desktop: one refusal
// is one box, the focus comes back, and the control the Tab had reached, whose own
// check would refuse as well, is neither entered nor left.
TEST_F(FocusMoves, ARefusedTextShowsOneBoxAndTheFocusComesBackPastTheNextControl) {
    for (TCustomMaskEdit* edit : {first, second}) {
        edit->SetEditMask("00:00;1;_");
        edit->SetText("");
    }
    Focus(first);
    test::RealMessageBoxes boxes;
    Tab(first);
    ASSERT_TRUE(ProcessEventsUntil([&] { return boxes.Count() > 0 && !boxes.BoxOpen(); }));
    Activate(window);
    EXPECT_TRUE(ProcessEventsUntil([&] { return first->hasFocus(); }));
    test::RunQueuedEvents();
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(entered["second"], 0);
    EXPECT_EQ(left["second"], 0);
    EXPECT_EQ(left["first"], 0);
    // Mended, the text lets the focus go.
    first->SetText("12:30");
    Tab(first);
    EXPECT_TRUE(ProcessEventsUntil([&] { return second->hasFocus(); }));
    EXPECT_EQ(left["first"], 1);
    EXPECT_EQ(entered["second"], 1);
    EXPECT_EQ(boxes.Count(), 1u);
}

// A click on a button that closes the window: its press takes the focus from a
// refused text, its release closes the window before the refusal is told. A window
// that is gone has nothing to tell.
TEST_F(FocusMoves, TheRefusalOfAWindowClosedMeanwhileIsNotTold) {
    first->SetEditMask("00:00;1;_");
    first->SetText("");
    auto* close = new QPushButton("Zruš", &window);
    close->setGeometry(150, 10, 80, 24);
    close->show();
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::hide);
    Focus(first);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(window.isHidden());
    test::RunQueuedEvents();
    EXPECT_EQ(notifier.Count(), 0u);
    EXPECT_EQ(left["first"], 0);
}
