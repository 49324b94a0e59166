// Text that reaches an edit or a grid's cell editor by another way than its keys (a
// paste by keys or menu, a middle click, a drop, an input method) is typed through
// the same key filter, mask and read-only rules as the keys.
#include "platform/Keys.h"
#include "platform/qt/Grids.h"
#include "platform/qt/MaskEdit.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "TextRoutes.h"

namespace zeko {
namespace {

using test::AllTextRoutes;
using test::BringText;
using test::PointBefore;
using test::RouteName;
using test::TextRoute;

// Digits only, as the dialogs' number edits filter their keys.
void DigitsOnly(char32_t& key) {
    if (EditsText(key) && key != CH_BACK && (key < U'0' || key > U'9'))
        key = 0;
}

// A line break in the text would be Enter, a key the filter lets through.
constexpr const char* Arriving = "a3\r\nb4";

struct TextArrival : ::testing::Test {
    TextArrival() {
        test::QtApp();
        host.resize(400, 200);
        edit = new TCustomEdit(&host);
        edit->setGeometry(10, 10, 120, 21);
        edit->OnKeyPress = [](TCustomEdit*, char32_t& key) { DigitsOnly(key); };
        masked = new TCustomMaskEdit(&host);
        masked->setGeometry(10, 40, 120, 21);
        masked->SetEditMask("!99/99/9999;1; ");
        grid = new TStringGrid(&host);
        grid->setGeometry(10, 70, 300, 120);
        grid->SetOptions(grid->Options() + goEditing);
        grid->OnKeyPress = [](TCustomGrid*, char32_t& key) { DigitsOnly(key); };
        host.show();
        host.activateWindow();
        test::ProcessEventsUntil([&] { return host.isActiveWindow(); });
    }
    QLineEdit* EditorOn(const std::string& text) { return test::CellEditor(*grid, 1, 1, text); }

    QWidget host;
    TCustomEdit* edit;
    TCustomMaskEdit* masked;
    TStringGrid* grid;
};

TEST_F(TextArrival, AnEditsKeyFilterHoldsForTextByEveryRoute) {
    for (TextRoute route : AllTextRoutes) {
        edit->SetText("12");
        BringText(edit, route, Arriving, PointBefore(edit, 1));
        EXPECT_EQ(edit->Text(), "1342") << RouteName(route);
    }
}

TEST_F(TextArrival, AReadOnlyEditTakesNothingByAnyRoute) {
    for (TCustomEdit* readOnly : {edit, static_cast<TCustomEdit*>(masked)}) {
        readOnly->SetText("12.03.2026");
        const std::string shown = readOnly->Text();
        readOnly->setReadOnly(true);
        for (TextRoute route : AllTextRoutes) {
            BringText(readOnly, route, "77", PointBefore(readOnly, 1));
            EXPECT_EQ(readOnly->Text(), shown) << RouteName(route);
        }
    }
}

// Enter in a pasted text presses no default button: the line break is left out.
TEST_F(TextArrival, ALineBreakInTheTextPressesNoButton) {
    QDialog dialog;
    auto* field = new TCustomEdit(&dialog);
    field->setGeometry(10, 10, 120, 21);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setGeometry(10, 40, 80, 24);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    dialog.show();
    for (TextRoute route : AllTextRoutes) {
        field->SetText("");
        BringText(field, route, "1\r\n2\t", PointBefore(field, 0));
        EXPECT_EQ(field->Text(), "12") << RouteName(route);
    }
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TextArrival, TextIsTypedIntoTheMasksPlaces) {
    for (TextRoute route : AllTextRoutes) {
        masked->SetText("");
        BringText(masked, route, "x1y2", PointBefore(masked, 0));
        EXPECT_EQ(masked->Text(), "12.  .    ") << RouteName(route);
    }
}

TEST_F(TextArrival, AGridEditorHoldsItsGridsKeyFilterForTextByEveryRoute) {
    for (TextRoute route : AllTextRoutes) {
        QLineEdit* line = EditorOn("12");
        ASSERT_NE(line, nullptr);
        BringText(line, route, Arriving, PointBefore(line, 1));
        EXPECT_EQ(grid->Cells(1, 1), "1342") << RouteName(route);
        EXPECT_TRUE(grid->EditorMode()) << RouteName(route);  // no Enter ended the edit
    }
}

TEST_F(TextArrival, AGridEditorThatMayNotChangeItsCellTakesNothing) {
    struct ReadOnlyGrid : TStringGrid {
        using TStringGrid::TStringGrid;
        bool CanEditModify() override { return false; }
    };
    delete grid;
    grid = new ReadOnlyGrid(&host);
    grid->setGeometry(10, 70, 300, 120);
    grid->SetOptions(grid->Options() + goEditing);
    grid->show();
    for (TextRoute route : AllTextRoutes) {
        QLineEdit* line = EditorOn("12");
        ASSERT_NE(line, nullptr);
        BringText(line, route, "34", PointBefore(line, 1));
        EXPECT_EQ(grid->Cells(1, 1), "12") << RouteName(route);
    }
    for (TextRoute route : AllTextRoutes) {
        grid->InplaceEditor()->SetReadOnly(true);
        QLineEdit* line = qobject_cast<QLineEdit*>(grid->InplaceEditor()->TextControl());
        BringText(line, route, "34", PointBefore(line, 1));
        EXPECT_EQ(grid->Cells(1, 1), "12") << RouteName(route);
    }
}

// A drag that proposes a move is dropped as a copy: what the filters left out stays
// in the drag's source, which a move would empty.
TEST_F(TextArrival, ADropIsTakenAsACopyWhateverTheDragProposed) {
    for (QWidget* target : {static_cast<QWidget*>(edit), static_cast<QWidget*>(EditorOn("12"))}) {
        ASSERT_NE(target, nullptr);
        QMimeData mime;
        mime.setText("a34");
        const QPoint at = target->rect().center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    }
    EXPECT_NE(edit->Text().find("34"), std::string::npos);
    EXPECT_NE(grid->Cells(1, 1).find("34"), std::string::npos);
}

TEST_F(TextArrival, AMultiLineGridEditorHoldsItsGridsKeyFilterToo) {
    EditorOn("");
    grid->InplaceEditor()->SetMultiline(true);
    auto* box = qobject_cast<QPlainTextEdit*>(grid->InplaceEditor()->TextControl());
    ASSERT_NE(box, nullptr);
    for (TextRoute route : AllTextRoutes) {
        box->clear();
        // The mouse, the drops and the menu are the text area's; the keys and the
        // input method the box's.
        const bool keys = route == TextRoute::CtrlV || route == TextRoute::ShiftInsert || route == TextRoute::InputMethod;
        BringText(keys ? box : box->viewport(), route, Arriving, QPoint(2, 2));
        EXPECT_EQ(grid->Cells(1, 1), "34") << RouteName(route);
    }
}

} // namespace
} // namespace zeko
