#pragma once
// The program's own message boxes (QtNotifier) for the lifetime of the scope: every
// box is counted, its text kept, and its first button pressed once it is up. A box
// takes the activation from the window the user works in, as on a desktop, which
// the logging notifier of the other tests never does.
#include "platform/Notifier.h"
#include "platform/qt/QtNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>

#include <string>
#include <vector>

namespace zeko::test {

class RealMessageBoxes : public Notifier, public QObject {
public:
    // Past this many boxes no more are shown, only counted: a runaway of boxes, each
    // opened inside the one before, ends, and the test says how many there were.
    static constexpr size_t MostBoxes = 20;

    RealMessageBoxes() : before_(&CurrentNotifier()) {
        SetNotifier(this);
        qApp->installEventFilter(this);
    }
    ~RealMessageBoxes() override {
        qApp->removeEventFilter(this);
        SetNotifier(before_);
    }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override {
        texts_.push_back(text);
        if (texts_.size() > MostBoxes)
            return FirstButton(buttons);
        return boxes_.MessageDlg(text, type, buttons);
    }

    size_t Count() const { return texts_.size(); }
    const std::vector<std::string>& Texts() const { return texts_; }
    bool BoxOpen() const { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

protected:
    // The press waits in the event queue behind what showing the box set off.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && !box->buttons().isEmpty()) {
            QAbstractButton* first = box->buttons().front();
            QMetaObject::invokeMethod(first, [first] { first->click(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    Notifier* before_;
    QtNotifier boxes_;
    std::vector<std::string> texts_;
};

} // namespace zeko::test
