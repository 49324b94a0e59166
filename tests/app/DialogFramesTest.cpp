// The dialogs whose border has no border icons ask the window manager for a title
// bar alone: no system menu, no minimise, maximise, close or help button. Where
// the manager honours the request the user sees none; close and Alt+F4 are
// swallowed by the dialogs anyway.
#include "dialogs/Smenyunit.h"
#include "dialogs/Tarifyunit.h"
#include "dialogs/TypUnit.h"
#include "dialogs/info.h"
#include "graph/kalendar.h"
#include "platform/qt/QtNotifier.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace zeko;

namespace {

// What the flags ask of the window manager, or the flag that asks for too much.
std::string FrameFaults(const QWidget& dialog) {
    const Qt::WindowFlags flags = dialog.windowFlags();
    std::string faults;
    if (flags.testFlag(Qt::FramelessWindowHint) || !flags.testFlag(Qt::CustomizeWindowHint) ||
        !flags.testFlag(Qt::WindowTitleHint))
        faults += " no title bar of its own;";
    const struct {
        Qt::WindowType flag;
        const char* name;
    } icons[] = {{Qt::WindowSystemMenuHint, "system menu"},
                 {Qt::WindowMinimizeButtonHint, "minimise"},
                 {Qt::WindowMaximizeButtonHint, "maximise"},
                 {Qt::WindowCloseButtonHint, "close"},
                 {Qt::WindowContextHelpButtonHint, "help"}};
    for (const auto& icon : icons)
        if (flags.testFlag(icon.flag))
            faults += std::string(" ") + icon.name + ";";
    return faults;
}

} // namespace

TEST(DialogFrames, DialogsWithoutBorderIconsAskForNone) {
    test::QtApp();
    test::TempDir dir(true);
    std::vector<std::pair<std::string, std::unique_ptr<QWidget>>> dialogs;
    dialogs.emplace_back("Výběr data", std::make_unique<TKalendarForm>());
    dialogs.emplace_back("Tarify", std::make_unique<TTarifyForm>());
    dialogs.emplace_back("Směny", std::make_unique<TSmenyForm>());
    dialogs.emplace_back("Výběr měření", std::make_unique<TTypForm>());
    dialogs.emplace_back("progress box", std::make_unique<TInfoForm>());
    for (const auto& [name, dialog] : dialogs)
        EXPECT_EQ(FrameFaults(*dialog), "") << name;

    // The input box of the user's maximum of the day graph's axis, as it is shown:
    // not sizeable either, and wide enough for its caption in a bold title font.
    QtNotifier boxes;
    std::string faults = "not shown";
    QTimer::singleShot(0, [&faults] {
        if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            faults = FrameFaults(*box);
            if (box->minimumSize() != box->maximumSize())
                faults += " sizeable;";
            QFont bold = box->font();
            bold.setBold(true);
            if (QFontMetrics(bold).horizontalAdvance(box->windowTitle()) >= box->width())
                faults += " caption cut;";
            box->reject();
        }
    });
    std::string value = "120";
    EXPECT_FALSE(boxes.InputQuery("Uživatelské maximum osy y", "Hodnota:", value));
    EXPECT_EQ(faults, "") << "input box";
    EXPECT_EQ(value, "120");
}
