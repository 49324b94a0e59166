/*
 * Exercises the TInfoForm progress box and the TTypForm measurement choice through their public
 * controls. Each use of the box is a Start, with text and optionally a step count and an abort
 * button, followed by Finish; the tests check that each Start undoes what the previous one changed
 * in size, visibility and abort state. Paced stepping is checked by counting paint events of the
 * bar against elapsed time. The choice dialog is checked by clicking its buttons from a zero-delay
 * timer that runs inside ShowModal's event loop.
 */
#include "dialogs/TypUnit.h"
#include "dialogs/info.h"

#include "controls/DataComboBox.h"
#include "support/QtApp.h"
#include "LayoutProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zeko;

namespace {

// sendEvent delivers the key press synchronously to the widget, with no matching release.
void PressAltF4(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST(InfoForm, AbortFlagIsClearedAtEachShowAndTheBoxIsRestoredForTheNextUser) {
    test::QtApp();
    TInfoForm box;
    EXPECT_EQ(box.Label1->text().toStdString(), "Provádí se výpočet tabulky...");
    // With a step count and true, the bar and the abort button appear and the box grows above
    // ClientHeight; the plain Start further down shows neither.
    box.Start("Načítají se záznamy...", 10, true);
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.ProgressBar->isVisible());
    EXPECT_TRUE(box.Btn_Prerusit->isVisible());
    EXPECT_GT(box.height(), TInfoForm::ClientHeight);
    EXPECT_EQ(test::LayoutFaults(&box), std::vector<std::string>{});
    box.StepIt();
    EXPECT_EQ(box.ProgressBar->value(), 1);
    box.Btn_Prerusit->click();
    EXPECT_TRUE(box.Aborted());
    box.Finish();
    EXPECT_FALSE(box.isVisible());

    box.Start("Zapisuje se nastavení regulátoru...");
    EXPECT_FALSE(box.Aborted());
    EXPECT_EQ(box.height(), TInfoForm::ClientHeight);
    EXPECT_FALSE(box.ProgressBar->isVisible());
    EXPECT_FALSE(box.Btn_Prerusit->isVisible());
    EXPECT_FALSE(box.ProgressBar1->isVisible());
    box.Finish();
}

// Each user's text is shown whole (centred text wider than its label loses both its
// ends), and the box is as it was for the next, shorter text.
TEST(InfoForm, EveryUsersTextIsWhole) {
    test::QtApp();
    TInfoForm box;
    QDir().mkpath(ZEKO_ARTEFACT_DIR);
    for (const char* text : {"Zapisuje se nastavení regulátoru...", "Provádí se výpočet tabulky...",
                             "Načítají se záznamy...", "Připravuje se tisková sestava..."}) {
        SCOPED_TRACE(text);
        box.Start(text);
        // Lets pending layout and resize events run before the label is measured.
        QApplication::processEvents();
        const QRect needed = box.Label1->fontMetrics().boundingRect(box.Label1->text());
        EXPECT_GE(box.Label1->contentsRect().width(), needed.width());
        EXPECT_TRUE(box.rect().contains(box.Label1->geometry()));
        EXPECT_GE(box.width(), TInfoForm::ClientWidth);
        if (std::string(text).starts_with("Zapisuje"))
            box.grab().save(QString(ZEKO_ARTEFACT_DIR) + "/info-zapis.png");
        box.Finish();
    }
    // After the longer texts, a shorter one brings the width back to ClientWidth.
    box.Start("Načítají se záznamy...");
    EXPECT_EQ(box.width(), TInfoForm::ClientWidth);
    box.Finish();
}

// The 456 days of a year's evaluation come faster than the eye can follow the bar:
// it is painted at most once per pace and loses no step.
TEST(InfoForm, PacedStepsPaintTheBarAsOftenAsTheEyeSeesAndLoseNoStep) {
    test::QtApp();
    TInfoForm box;
    box.Start("Provádí se výpočet tabulky...", 450);
    int paints = 0;
    // Counts the bar's paint events and returns false, so each paint still reaches the bar.
    struct PaintCount : QObject {
        int& paints;
        explicit PaintCount(int& p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } filter(paints);
    box.ProgressBar->installEventFilter(&filter);
    QElapsedTimer clock;
    clock.start();
    for (int day = 0; day < 300; ++day)
        box.StepItPaced();
    const qint64 elapsed = clock.elapsed();
    // At most one paint per PaceMs of elapsed time, plus one for a paint at the start.
    EXPECT_LE(paints, elapsed / TInfoForm::PaceMs + 1) << elapsed << " ms";
    // Sleeping past one pace makes the next step paint; 301 shows that the 300 earlier steps were
    // all counted even where they were not painted.
    QThread::msleep(TInfoForm::PaceMs + 5);
    box.StepItPaced();
    EXPECT_EQ(box.ProgressBar->value(), 301);
    for (int day = 0; day < 200; ++day)
        box.StepItPaced();
    QThread::msleep(TInfoForm::PaceMs + 5);
    // 300 + 1 + 200 + 1 = 502 steps, capped at the 450 given to Start.
    box.StepItPaced();
    EXPECT_EQ(box.ProgressBar->value(), 450);  // no further than its end
    box.Finish();
}

TEST(InfoForm, UserCannotCloseTheBox) {
    test::QtApp();
    TInfoForm box;
    box.Start("Provádí se výpočet tabulky...");
    PressAltF4(&box);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
    EXPECT_TRUE(box.isVisible());
    box.Finish();
    EXPECT_FALSE(box.isVisible());
}

TEST(TypForm, ConfirmGivesOkAndTheChosenChannelAbortGivesAbort) {
    test::QtApp();
    TTypForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Výběr měření");
    EXPECT_FALSE(form.CasRadio->isVisibleTo(&form));
    form.MereniCombo->ClearAll();
    for (int id = 0; id < 4; ++id) {
        form.MereniCombo->addItem(QString("Kanál %1").arg(id));
        form.MereniCombo->AddValue(id, id);
    }
    form.MereniCombo->setCurrentIndex(2);
    form.show();
    EXPECT_EQ(test::LayoutFaults(&form), std::vector<std::string>{});  // "Zvolte typ požadovaného měření:" whole
    QDir().mkpath(ZEKO_ARTEFACT_DIR);
    EXPECT_TRUE(form.grab().save(ZEKO_ARTEFACT_DIR "/typ.png"));
    // A zero-delay timer fires only once ShowModal's event loop runs, so the clicks reach the
    // dialog while it is modal.
    QTimer::singleShot(0, &form, [&] {
        PressAltF4(&form);  // swallowed: the dialog stays
        form.BitBtn1->click();
    });
    EXPECT_EQ(form.ShowModal(), ModalResults::Ok);
    // Values were added equal to their indexes, so index 2 reads back as "2".
    EXPECT_EQ(form.MereniCombo->Actual(), "2");
    QTimer::singleShot(0, &form, [&] { form.BitBtn2->click(); });
    EXPECT_EQ(form.ShowModal(), ModalResults::Abort);
}
