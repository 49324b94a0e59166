#include "platform/qt/Forms.h"

#include "platform/qt/KeptFocus.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace zeko {

TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent) {}

int TDialogForm::ShowModal() {
    // Closed, it gives the keyboard back to the window and the control that had it.
    const TFocusGivenBack focus(ActiveWindowOr(parentWidget()));
    modalResult_ = ModalResults::None;
    const int result = exec();
    return modalResult_ != ModalResults::None ? modalResult_ : (result == QDialog::Accepted ? ModalResults::Ok : ModalResults::Cancel);
}

void TDialogForm::SetModalResult(int result) {
    modalResult_ = result;
    done(result == ModalResults::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void TDialogForm::reject() {
    if (swallowUserClose_)
        return;
    modalResult_ = ModalResults::Cancel;
    QDialog::reject();
}

bool IsAltF4(const QKeyEvent* event) {
    return event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier);
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
    if (swallowUserClose_ && (IsAltF4(event) || event->key() == Qt::Key_Escape)) {
        event->accept();
        return;
    }
    // A button without auto-default leaves Return to its dialog.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr && button->isEnabled()) {
            event->accept();
            button->click();
            return;
        }
    QDialog::keyPressEvent(event);
}

void TDialogForm::showEvent(QShowEvent* event) {
    // Before QDialog makes the first auto-default button of the focus chain its
    // default, which it does right after the show.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->window() == this)
            button->setAutoDefault(false);
    QDialog::showEvent(event);
}

void TDialogForm::closeEvent(QCloseEvent* event) {
    // A spontaneous close comes from the window manager (its button, Alt+F4).
    if (swallowUserClose_) {
        if (event->spontaneous()) {
            event->ignore();
            return;
        }
        // The program's own Close: past the swallowed reject().
        event->accept();
        QDialog::done(QDialog::Rejected);
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace zeko
