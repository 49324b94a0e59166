#pragma once
// A user at the program's real save dialog and message boxes (QtNotifier), as long
// as the scope lasts: each time the save dialog is up, the next of `names` is typed
// key by key over what its file name field shows selected, and Return pressed; past
// the last name the dialog is cancelled. A message box is read and answered with
// Return, which presses its default button.
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace zeko::test {

class SaveDialogUser {
public:
    explicit SaveDialogUser(QStringList names) : names_(std::move(names)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start(20);
    }

    // How many times the save dialog came up.
    int Dialogs() const { return dialogs_; }
    // The texts of the message boxes, in their order.
    const QStringList& Messages() const { return messages_; }

private:
    static void Press(QWidget* target, int key, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    }

    void Act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_ << box->text();
            Press(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return, "\r");
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (name == nullptr || dialogs_ >= names_.size())
                return dialog->reject();
            name->setFocus();
            for (const QChar c : names_[dialogs_])
                Press(name, 0, c);
            ++dialogs_;
            Press(name, Qt::Key_Return, "\r");
        }
    }

    QStringList names_;
    int dialogs_ = 0;
    QStringList messages_;
    QTimer timer_;
};

} // namespace zeko::test
