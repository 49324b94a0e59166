// The table windows' buttons at the start of the calendar the program keeps: a
// request for a day before 31 December 1899 cannot be carried (day 0 asks the user
// for a date), so the user is told that the date is none, and nothing is posted.
#include "tables/MesicniTabulka.h"
#include "tables/RocniTabulka.h"
#include "tables/dennitabulka.h"

#include "TableFixture.h"

#include <QPushButton>

namespace zeko::test {
namespace {

class CalendarStart : public TableTest {};

TEST_F(CalendarStart, AStepBeforeTheFirstDayIsToldAndNeitherPostedNorAskedFor) {
    main_.answer = false;
    TDenniTabulkaForm& day = DayWindow();
    TMesicniTabulkaForm& month = MonthWindow();
    TRocniTabulkaForm& year = YearWindow();
    day.Day = Date(1899, 12, 31);
    month.FirstDay = Date(1900, 1, 1);
    year.FirstMonth = Date(1900, 1, 1);
    const struct {
        QPushButton* button;
        const char* says;
    } cases[] = {
        {day.Btn_Predchozi, "„30.12.1899“ není platné datum!"},
        {month.Btn_Predchozi, "„01.12.1899“ není platné datum!"},
        {year.Btn_Predchozi, "„01.01.1899“ není platné datum!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        notifier_.Clear();
        main_.got.clear();
        c.button->click();
        Pump();
        EXPECT_TRUE(main_.got.empty());
        ASSERT_EQ(notifier_.Count(), 1u);
        EXPECT_EQ(notifier_.Messages()[0].Text, c.says);
        EXPECT_EQ(notifier_.Messages()[0].Type, TMsgDlgType::mtError);
    }
    // The first day itself is a day like any other.
    notifier_.Clear();
    day.Day = Date(1900, 1, 1);
    ExpectRequest(day.Btn_Predchozi, WM_SHOW_DAY_TABLE, Date(1899, 12, 31));
    EXPECT_EQ(notifier_.Count(), 0u);
}

} // namespace
} // namespace zeko::test
