#include "platform/qt/MdiChild.h"

#include "platform/qt/MdiTiling.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace zeko {

namespace {

// How many children step down before the next starts at the top again.
constexpr int CascadeDepth = 8;

// Keeps the form at least as large as its content, so that the scroll area around
// it shows scroll bars for what lies beyond the child window rather than shrinking
// the form over its controls.
class TContentExtent : public QObject {
public:
    explicit TContentExtent(QWidget* form) : QObject(form), form_(form) {
        form->installEventFilter(this);
        for (QObject* child : form->children())
            Watch(child);
        Update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == form_)
                Watch(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched != form_)
                Update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Watch(QObject* child) {
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    void Update() {
        const QRect children = form_->childrenRect();
        QSize extent = form_->minimumSizeHint().expandedTo(QSize(0, 0));
        if (!children.isEmpty())
            extent = extent.expandedTo(QSize(children.right() + 1, children.bottom() + 1));
        form_->setMinimumSize(extent);
    }

    QWidget* form_;
};

// `at` moved as little as needed for a child of `size` to lie inside `room`.
QPoint InsideRoom(QPoint at, QSize size, QSize room) {
    return {std::clamp(at.x(), 0, std::max(0, room.width() - size.width())),
            std::clamp(at.y(), 0, std::max(0, room.height() - size.height()))};
}

// The step of a cascade: the height of a caption.
int CascadeStep(const QMdiSubWindow* child) {
    return child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
}

// The restored size of a child and the geometry it was last given as a normal
// window, which a restore from maximised gives back.
class TChildPlacement : public QObject {
    Q_OBJECT
public:
    TChildPlacement(QMdiArea* area, QMdiSubWindow* child, QWidget* form, QSize designSize)
        : QObject(child), area_(area), child_(child), form_(form), designSize_(designSize) {
        connect(child, &QMdiSubWindow::windowStateChanged, this, &TChildPlacement::StateChanged);
    }

    // The outer size of the child when restored: the design size, or the form's
    // content with the child's frame and title bar around it; at most the room
    // (the area's), so that no edge of a restored child lies out of reach.
    QSize RestoredSize() const { return RestoredSize(area_->viewport()->size()); }
    QSize RestoredSize(QSize room) const {
        QSize size = designSize_;
        if (!size.isValid()) {
            const QSize hint = form_->sizeHint();
            const QSize least = form_->minimumSize().grownBy(child_->contentsMargins());
            size = hint.isValid() ? hint.grownBy(child_->contentsMargins()) : least;
            // Content wider (taller) than the room scrolls: the bar takes room of its own.
            if (!room.isEmpty()) {
                const int bar = child_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, child_);
                if (least.width() > room.width())
                    size.rheight() += bar;
                if (least.height() > room.height())
                    size.rwidth() += bar;
            }
        }
        if (!room.isEmpty())
            size = size.boundedTo(room);
        return size.expandedTo(child_->minimumSizeHint());
    }

    void Assign(const QRect& geometry) {
        child_->setGeometry(geometry);
        assigned_ = child_->geometry();
    }

private:
    // A form sized by its content gets its content's size again when restored,
    // unless the window was moved or sized since it was last given one.
    void StateChanged(Qt::WindowStates before, Qt::WindowStates now) {
        if (designSize_.isValid() || !(before & Qt::WindowMaximized) ||
            (now & (Qt::WindowMaximized | Qt::WindowMinimized)) || child_->geometry() != assigned_)
            return;
        const QSize size = RestoredSize();
        Assign(QRect(InsideRoom(assigned_.topLeft(), size, area_->viewport()->size()), size));
    }

    QMdiArea* area_;
    QMdiSubWindow* child_;
    QWidget* form_;
    QSize designSize_;
    QRect assigned_;
};

TChildPlacement* PlacementOf(const QMdiSubWindow* child) {
    return child->findChild<TChildPlacement*>(QString(), Qt::FindDirectChildrenOnly);
}

// Where the child lies when restored: each child one caption lower and further
// right than the one before, as cascaded windows lie, but never with an edge
// beyond the area.
QPoint RestoredPlace(const QMdiArea* area, const QMdiSubWindow* child, QSize size) {
    const auto others = static_cast<int>(area->subWindowList().size()) - 1;
    const int offset = std::max(0, others % CascadeDepth) * CascadeStep(child);
    return InsideRoom({offset, offset}, size, area->viewport()->size());
}

// The children an arrangement moves, the one at the back first.
QList<QMdiSubWindow*> ArrangedChildren(const QMdiArea* area) {
    QList<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : area->subWindowList(QMdiArea::StackingOrder))
        if (!child->isHidden() && !child->isMinimized())
            children.push_back(child);
    return children;
}

// The child's state and its area's size told to the form, at once and again once
// the events that change them are handled.
class TChildFollower : public QObject {
public:
    TChildFollower(QWidget* form, QMdiSubWindow* child, std::function<void(bool, QSize)> follow)
        : QObject(form), child_(child), follow_(std::move(follow)) {
        connect(child, &QMdiSubWindow::windowStateChanged, this, &TChildFollower::Changed);
        child->mdiArea()->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            Changed();
        return false;
    }

private:
    void Changed() {
        Tell();
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                Tell();
            },
            Qt::QueuedConnection);
    }
    void Tell() {
        if (QMdiArea* area = child_->mdiArea())
            follow_(child_->isMaximized(), area->viewport()->size());
    }

    QMdiSubWindow* child_;
    std::function<void(bool, QSize)> follow_;
    bool pending_ = false;
};

} // namespace

QMdiSubWindow* AddMdiChild(QMdiArea* area, QWidget* form, QSize designSize, TChildContent content) {
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(form);
    if (content == TChildContent::AtFixedPlaces)
        new TContentExtent(form);
    QMdiSubWindow* child = area->addSubWindow(scroller);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(form->windowTitle());
    auto* placement = new TChildPlacement(area, child, form, designSize);
    // The geometry a child has when it is maximised is the one it gets back when restored.
    const QSize size = placement->RestoredSize();
    placement->Assign(QRect(RestoredPlace(area, child, size), size));
    child->showMaximized();
    return child;
}

QMdiSubWindow* MdiChildOf(const QWidget* form) {
    for (QWidget* w = form ? form->parentWidget() : nullptr; w != nullptr; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w))
            return child;
    return nullptr;
}

void FollowMdiChild(QWidget* form, std::function<void(bool maximised, QSize area)> follow) {
    if (QMdiSubWindow* child = MdiChildOf(form); child != nullptr && child->mdiArea() != nullptr)
        new TChildFollower(form, child, std::move(follow));
}

void CascadeMdiChildren(QMdiArea* area) {
    QMdiSubWindow* active = area->activeSubWindow();
    const QList<QMdiSubWindow*> children = ArrangedChildren(area);
    for (QMdiSubWindow* child : children)
        child->showNormal();
    const QSize room = area->viewport()->size();
    int index = 0;
    for (QMdiSubWindow* child : children) {
        const int offset = index++ % CascadeDepth * CascadeStep(child);
        TChildPlacement* placement = PlacementOf(child);
        const QSize limit = room - QSize(offset, offset);
        const QSize size = (placement ? placement->RestoredSize(limit) : child->size().boundedTo(limit))
                               .expandedTo(child->minimumSizeHint());
        const QRect geometry(InsideRoom({offset, offset}, size, room), size);
        if (placement)
            placement->Assign(geometry);
        else
            child->setGeometry(geometry);
        child->raise();
    }
    if (active != nullptr)
        area->setActiveSubWindow(active);
}

QSize LeastMdiChildSize(const QMdiSubWindow* child) {
    QSize least = child->minimumSizeHint();
    if (const auto* scroller = qobject_cast<const QScrollArea*>(child->widget()); scroller && scroller->widget()) {
        const QSize form = scroller->widget()->minimumSizeHint();
        if (form.isValid())
            least = least.expandedTo(form.grownBy(child->contentsMargins()));
    }
    return least;
}

void TileMdiChildren(QMdiArea* area) {
    QList<QMdiSubWindow*> children = ArrangedChildren(area);
    std::reverse(children.begin(), children.end());  // the one in front first
    if (children.isEmpty())
        return;
    // Restored first: a maximised child has no frame around its form.
    for (QMdiSubWindow* child : children)
        child->showNormal();
    std::vector<QSize> least;
    for (const QMdiSubWindow* child : children)
        least.push_back(LeastMdiChildSize(child));
    const std::vector<TTile> tiles = PlanTiles(area->viewport()->size(), least);
    QList<QMdiSubWindow*> leftOut = children;
    for (const TTile& tile : tiles) {
        QMdiSubWindow* child = children[tile.Child];
        leftOut.removeOne(child);
        child->setGeometry(tile.Geometry);
        if (auto* scroller = qobject_cast<QScrollArea*>(child->widget())) {
            scroller->horizontalScrollBar()->setValue(0);
            scroller->verticalScrollBar()->setValue(0);
        }
    }
    // A child left out keeps its place, moved inside the area (which may have become
    // smaller since), behind the tiles.
    const QSize room = area->viewport()->size();
    for (QMdiSubWindow* child : leftOut) {
        const QSize size = child->size().boundedTo(room).expandedTo(child->minimumSizeHint());
        const QRect geometry(InsideRoom(child->pos(), size, room), size);
        if (TChildPlacement* placement = PlacementOf(child))
            placement->Assign(geometry);
        else
            child->setGeometry(geometry);
        child->lower();
    }
    if (leftOut.contains(area->activeSubWindow()))
        area->setActiveSubWindow(children[tiles.front().Child]);
}

} // namespace zeko

#include "MdiChild.moc"
