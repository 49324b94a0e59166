#pragma once
// What a Return does to a dialog's push buttons: the key given to a control with the
// focus as the keyboard gives it (Qt Test), and the buttons of its window that
// were clicked, by name.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace zeko::test {

inline std::vector<std::string> ButtonsPressedByReturn(QWidget* control) {
    std::vector<std::string> pressed;
    std::vector<QMetaObject::Connection> links;
    for (QPushButton* button : control->window()->findChildren<QPushButton*>())
        links.push_back(QObject::connect(button, &QAbstractButton::clicked,
                                         [&pressed, button] { pressed.push_back(button->objectName().toStdString()); }));
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Return);
    QApplication::processEvents();
    for (const QMetaObject::Connection& link : links)
        QObject::disconnect(link);
    return pressed;
}

} // namespace zeko::test
