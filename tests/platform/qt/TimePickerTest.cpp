// The time picker keeps room for its whole time and its arrows, whatever width its
// form gives it and whatever font it is shown in.
#include "platform/qt/TimePicker.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include "QtTestApp.h"

namespace zeko {
namespace {

TEST(TimePicker, ItsTimeStaysWholeInALargerFont) {
    QWidget form;
    auto* picker = new TTimePicker(&form);
    picker->SetTime(EncodeTime(22, 44, 59));
    picker->setGeometry(10, 10, 20, 21);  // narrower than anything it shows
    form.show();
    const auto timeWhole = [&] {
        const QLineEdit* field = picker->findChild<QLineEdit*>();
        return field != nullptr && field->text() == "22:44:59" && picker->width() >= picker->sizeHint().width() &&
               field->width() >= field->fontMetrics().horizontalAdvance(field->text());
    };
    EXPECT_TRUE(timeWhole());
    const int before = picker->width();
    QFont larger = form.font();
    larger.setPixelSize(2 * QFontInfo(larger).pixelSize());
    form.setFont(larger);  // the picker follows its form's font
    EXPECT_GT(picker->width(), before);
    EXPECT_TRUE(timeWhole());
}

} // namespace
} // namespace zeko
