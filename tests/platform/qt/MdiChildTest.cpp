#include "platform/qt/MdiChild.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "QtTestApp.h"
#include "QtPrinters.h"

namespace zeko {
namespace {

// A form that paints a picture of its own beside its controls.
class PictureForm : public QWidget {
public:
    QSize minimumSizeHint() const override { return {700, 100}; }
};

struct MdiChildTest : ::testing::Test {
    MdiChildTest() {
        area.resize(400, 300);
        area.show();
    }
    // The scroll bars of the child that holds `form`, after the layout settled.
    std::pair<QScrollBar*, QScrollBar*> Bars(QWidget* form) {
        QApplication::processEvents();
        auto* scroller = qobject_cast<QScrollArea*>(MdiChildOf(form)->widget());
        return {scroller->horizontalScrollBar(), scroller->verticalScrollBar()};
    }
    QMdiArea area;
};

TEST_F(MdiChildTest, AChildSmallerThanItsFormsControlsScrollsToThem) {
    auto* form = new QWidget;
    form->setWindowTitle("Tabulka");
    auto* far = new QWidget(form);
    far->setGeometry(500, 400, 50, 50);
    QMdiSubWindow* child = AddMdiChild(&area, form);
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(child->windowTitle(), "Tabulka");
    EXPECT_EQ(MdiChildOf(form), child);
    EXPECT_EQ(MdiChildOf(far), child);
    auto [horizontal, vertical] = Bars(form);
    EXPECT_GE(form->width(), 550);
    EXPECT_GE(form->height(), 450);
    EXPECT_GT(horizontal->maximum(), 0);
    EXPECT_GT(vertical->maximum(), 0);

    // A control moved, or added, later counts as well.
    far->move(10, 10);
    std::tie(horizontal, vertical) = Bars(form);
    EXPECT_EQ(horizontal->maximum(), 0);
    EXPECT_EQ(vertical->maximum(), 0);
    auto* late = new QWidget(form);
    late->setGeometry(0, 600, 10, 10);
    late->show();
    std::tie(horizontal, vertical) = Bars(form);
    EXPECT_EQ(horizontal->maximum(), 0);
    EXPECT_GT(vertical->maximum(), 0);

    // Closing the child frees the form.
    bool gone = false;
    QObject::connect(form, &QObject::destroyed, [&] { gone = true; });
    child->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone);
}

TEST_F(MdiChildTest, AFormsOwnPictureCountsAsContent) {
    auto* form = new PictureForm;
    AddMdiChild(&area, form);
    auto [horizontal, vertical] = Bars(form);
    EXPECT_GT(horizontal->maximum(), 0);
    EXPECT_EQ(vertical->maximum(), 0);
}

// Restored from maximised, a child takes its design size, or the size that shows its
// form's controls whole, never more than the area has room for.
TEST_F(MdiChildTest, ARestoredChildHasItsDesignSizeOrItsContentsSize) {
    struct Case {
        const char* what;
        QSize area;
        QSize design;
        QSize expected;  // empty: the content with the child's frame around it
    };
    const Case cases[] = {
        {"a design size", {1000, 700}, {696, 480}, {696, 480}},
        {"a design size larger than the area", {640, 400}, {958, 706}, {640, 400}},
        {"no design size", {1000, 700}, {}, {}},
        {"no design size, content larger than the area", {300, 200}, {}, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area.resize(c.area);
        QApplication::processEvents();
        auto* form = new QWidget;
        (new QWidget(form))->setGeometry(0, 0, 420, 260);
        QMdiSubWindow* child = AddMdiChild(&area, form, c.design);
        QApplication::processEvents();
        ASSERT_TRUE(child->isMaximized());
        child->showNormal();
        QApplication::processEvents();
        if (c.expected.isValid()) {
            EXPECT_EQ(child->size(), c.expected);
        } else {
            EXPECT_EQ(child->widget()->size(), QSize(420, 260));
            auto [horizontal, vertical] = Bars(form);
            EXPECT_EQ(horizontal->maximum(), 0);
            EXPECT_EQ(vertical->maximum(), 0);
        }
        delete child;
    }
}

// Restored, the children lie cascaded, each with every edge inside the area, not
// where a free spot below the others would put them half out of sight.
TEST_F(MdiChildTest, RestoredChildrenLieCascadedInsideTheArea) {
    area.resize(640, 400);
    QApplication::processEvents();
    std::vector<QMdiSubWindow*> children;
    for (const QSize design : {QSize(600, 360), QSize(300, 200), QSize(300, 200), QSize(640, 400)})
        children.push_back(AddMdiChild(&area, new QWidget, design));
    QApplication::processEvents();
    for (QMdiSubWindow* child : children)
        child->showNormal();
    QApplication::processEvents();
    const QRect room = area.viewport()->rect();
    for (QMdiSubWindow* child : children)
        EXPECT_TRUE(room.contains(child->geometry())) << testing::PrintToString(child->geometry());
    EXPECT_EQ(children[0]->pos(), QPoint(0, 0));
    EXPECT_GT(children[2]->y(), children[1]->y());
    EXPECT_GT(children[2]->x(), children[1]->x());
    EXPECT_EQ(children[3]->pos(), QPoint(0, 0));  // the area's size: at its corner
    for (QMdiSubWindow* child : children)
        delete child;
}

// A form whose content grows while its window is maximised.
class GrowingForm : public QWidget {
public:
    QSize sizeHint() const override { return hint; }
    QSize hint{300, 200};
};

// A form that lays its controls out in whatever size it gets.
class FollowingForm : public QWidget {
public:
    QSize minimumSizeHint() const override { return {250, 150}; }
};

TEST_F(MdiChildTest, CascadedChildrenStepByACaptionAndStayInsideTheArea) {
    area.resize(640, 400);
    QApplication::processEvents();
    std::vector<QMdiSubWindow*> children;
    for (const QSize design : {QSize(600, 360), QSize(300, 200), QSize(640, 400)})
        children.push_back(AddMdiChild(&area, new QWidget, design));
    auto* grown = new GrowingForm;
    children.push_back(AddMdiChild(&area, grown));
    grown->hint = {350, 250};
    QApplication::processEvents();
    area.setActiveSubWindow(children[1]);
    CascadeMdiChildren(&area);
    QApplication::processEvents();

    const QList<QMdiSubWindow*> stacked = area.subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stacked.size(), 4);
    EXPECT_EQ(stacked.back(), children[1]);  // the active one stays in front
    EXPECT_EQ(area.activeSubWindow(), children[1]);
    const int step = children[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, children[0]);
    const QRect room = area.viewport()->rect();
    for (int i = 0; i < stacked.size(); ++i) {
        const QMdiSubWindow* child = stacked[i];
        EXPECT_FALSE(child->isMaximized());
        EXPECT_EQ(child->pos(), QPoint(i * step, i * step)) << i;
        EXPECT_TRUE(room.contains(child->geometry())) << testing::PrintToString(child->geometry());
    }
    // A design size, smaller where the area ends; a form's content as it is now.
    const auto limit = [&](const QMdiSubWindow* child) {
        return room.size() - QSize(step, step) * static_cast<int>(stacked.indexOf(child));
    };
    EXPECT_EQ(children[0]->size(), QSize(600, 360).boundedTo(limit(children[0])));
    EXPECT_EQ(children[1]->size(), QSize(300, 200));
    EXPECT_EQ(children[2]->size(), limit(children[2]));  // the area's size, one step in
    EXPECT_EQ(children[3]->widget()->size(), QSize(350, 250));
    for (QMdiSubWindow* child : children)
        delete child;
}

// Tiles share the area without a gap or an overlap, the window in front at the top
// left; a minimised child stays an icon.
TEST_F(MdiChildTest, TilesShareTheAreaAndLeaveMinimisedChildren) {
    area.resize(640, 401);
    QApplication::processEvents();
    std::vector<QMdiSubWindow*> children;
    auto* large = new QWidget;
    (new QWidget(large))->setGeometry(0, 0, 900, 700);  // scrolls in any tile
    children.push_back(AddMdiChild(&area, large, {300, 200}));
    for (int i = 1; i < 6; ++i)
        children.push_back(AddMdiChild(&area, new QWidget, {300, 200}));
    QApplication::processEvents();
    for (QMdiSubWindow* child : children)
        child->showNormal();
    children[2]->showMinimized();
    area.setActiveSubWindow(children[4]);
    QApplication::processEvents();
    ASSERT_TRUE(children[2]->isMinimized());
    auto [horizontal, vertical] = Bars(large);
    horizontal->setValue(horizontal->maximum());
    vertical->setValue(vertical->maximum());
    ASSERT_GT(horizontal->value(), 0);
    TileMdiChildren(&area);
    QApplication::processEvents();

    EXPECT_TRUE(children[2]->isMinimized());
    // The scrolled form shows from its top left again.
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(children[4]->pos(), QPoint(0, 0));
    const QRect room = area.viewport()->rect();
    int covered = 0;
    for (const QMdiSubWindow* child : children) {
        if (child == children[2])
            continue;
        EXPECT_FALSE(child->isMaximized());
        EXPECT_TRUE(room.contains(child->geometry())) << testing::PrintToString(child->geometry());
        for (const QMdiSubWindow* other : children) {
            if (other != child && other != children[2]) {
                EXPECT_FALSE(child->geometry().intersects(other->geometry()));
            }
        }
        covered += child->width() * child->height();
    }
    EXPECT_EQ(covered, room.width() * room.height());
    // Five tiles in three columns: two, two and one.
    std::vector<int> lefts;
    for (const QMdiSubWindow* child : children)
        if (child != children[2])
            lefts.push_back(child->x());
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(std::unique(lefts.begin(), lefts.end()) - lefts.begin(), 3);
    for (QMdiSubWindow* child : children)
        delete child;
}

// A form that needs `least` at least.
class LeastForm : public QWidget {
public:
    explicit LeastForm(QSize least) : least_(least) {}
    QSize minimumSizeHint() const override { return least_; }

private:
    QSize least_;
};

// No tile is smaller than its child's least size: two children that the area cannot
// hold side by side or one above the other, the one in front is tiled with the
// small ones and the other, maximised before, is restored and lies behind the tiles.
TEST_F(MdiChildTest, NoTileIsSmallerThanItsChildNeedsAChildThatCannotBeHeldIsLeftBehind) {
    area.resize(640, 401);
    QApplication::processEvents();
    auto* behind = new LeastForm({400, 300});
    QMdiSubWindow* left = AddMdiChild(&area, behind, {420, 330}, TChildContent::FollowsWindow);
    std::vector<QMdiSubWindow*> small;
    for (int i = 0; i < 2; ++i)
        small.push_back(AddMdiChild(&area, new LeastForm({100, 80}), {300, 200}, TChildContent::FollowsWindow));
    auto* front = new LeastForm({400, 300});
    QMdiSubWindow* tiled = AddMdiChild(&area, front, {420, 330}, TChildContent::FollowsWindow);
    QApplication::processEvents();
    ASSERT_TRUE(tiled->isMaximized());
    TileMdiChildren(&area);
    QApplication::processEvents();

    EXPECT_EQ(area.activeSubWindow(), tiled);
    EXPECT_EQ(tiled->pos(), QPoint(0, 0));
    const QRect room = area.viewport()->rect();
    for (QMdiSubWindow* child : {tiled, small[0], small[1]}) {
        EXPECT_FALSE(child->isMaximized());
        EXPECT_TRUE(room.contains(child->geometry())) << testing::PrintToString(child->geometry());
        EXPECT_GE(child->width(), LeastMdiChildSize(child).width());
        EXPECT_GE(child->height(), LeastMdiChildSize(child).height());
        const auto* scroller = qobject_cast<QScrollArea*>(child->widget());
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
    }
    EXPECT_GE(tiled->width(), 400 + tiled->contentsMargins().left() + tiled->contentsMargins().right());
    // Restored to its own size and behind every tile.
    EXPECT_FALSE(left->isMaximized());
    EXPECT_EQ(left->size(), QSize(420, 330));
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).front(), left);

    // A larger area holds all four; made smaller again, it leaves the one behind
    // out where it was tiled, moved inside the area.
    area.resize(1000, 700);
    QApplication::processEvents();
    TileMdiChildren(&area);
    QApplication::processEvents();
    EXPECT_GE(left->x() + left->width(), 640);
    area.resize(640, 401);
    QApplication::processEvents();
    TileMdiChildren(&area);
    QApplication::processEvents();
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).front(), left);
    EXPECT_TRUE(area.viewport()->rect().contains(left->geometry())) << testing::PrintToString(left->geometry());
    for (QMdiSubWindow* child : area.subWindowList())
        delete child;
}

// Restored, a form sized by its content gets the content's size of the moment;
// one the user has moved or sized keeps what the user gave it.
TEST_F(MdiChildTest, ARestoredChildFollowsItsContentUnlessItWasMovedOrSized) {
    area.resize(800, 600);
    QApplication::processEvents();
    auto* form = new GrowingForm;
    QMdiSubWindow* child = AddMdiChild(&area, form);
    QApplication::processEvents();
    form->hint = {420, 330};
    child->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(child->widget()->size(), QSize(420, 330));

    child->setGeometry(30, 40, 500, 300);
    child->showMaximized();
    QApplication::processEvents();
    form->hint = {200, 100};
    child->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(child->geometry(), QRect(30, 40, 500, 300));
    delete child;
}

TEST_F(MdiChildTest, AFormThatFollowsItsWindowShrinksWithItDownToItsMinimum) {
    area.resize(800, 600);
    QApplication::processEvents();
    auto* form = new FollowingForm;
    (new QWidget(form))->setGeometry(0, 0, 700, 500);  // laid out for the maximised window
    QMdiSubWindow* child = AddMdiChild(&area, form, {400, 300}, TChildContent::FollowsWindow);
    QApplication::processEvents();
    child->showNormal();
    QApplication::processEvents();
    auto [horizontal, vertical] = Bars(form);
    EXPECT_EQ(form->size(), child->widget()->size());
    EXPECT_EQ(horizontal->maximum(), 0);
    EXPECT_EQ(vertical->maximum(), 0);
    child->resize(200, 120);
    std::tie(horizontal, vertical) = Bars(form);
    EXPECT_EQ(form->size(), QSize(250, 150));
    EXPECT_GT(horizontal->maximum(), 0);
    delete child;
}

TEST(MdiChild, AWidgetOutsideAnyChildHasNone) {
    QWidget alone;
    EXPECT_EQ(MdiChildOf(&alone), nullptr);
    EXPECT_EQ(MdiChildOf(nullptr), nullptr);
}

} // namespace
} // namespace zeko
