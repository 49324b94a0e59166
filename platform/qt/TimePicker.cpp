#include "platform/qt/TimePicker.h"

#include <QEvent>

namespace zeko {

TTimePicker::TTimePicker(QWidget* parent) : QTimeEdit(parent) {
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setWrapping(true);
    KeepTimeWhole();
}

void TTimePicker::changeEvent(QEvent* event) {
    QTimeEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        KeepTimeWhole();
}

// The width the time and the arrows take, as the edit measures it for its format.
void TTimePicker::KeepTimeWhole() { setMinimumWidth(sizeHint().width()); }

TDateTime TTimePicker::Time() const {
    const QTime t = time();
    return EncodeTime(t.hour(), t.minute(), t.second());
}

void TTimePicker::SetTime(TDateTime value) {
    const TimeParts parts = DecodeTime(TimeOf(value));
    setTime(QTime(parts.Hour, parts.Minute, parts.Second));
}

} // namespace zeko
