// The table windows' buttons at the ends of the calendar the program keeps: a
// request for a day before 31 December 1899 cannot be carried (day 0 asks the user
// for a date), nor one after the year 9999, so the user is told that the date is
// none, and nothing is posted.
#include "tables/MesicniTabulka.h"
#include "tables/RocniTabulka.h"
#include "tables/dennitabulka.h"

#include "TableFixture.h"

#include <QPushButton>

namespace zeko::test {
namespace {

class CalendarEnds : public TableTest {};

TEST_F(CalendarEnds, AStepPastEitherEndIsToldAndNeitherPostedNorAskedFor) {
    main_.answer = false;
    TDenniTabulkaForm& day = DayWindow();
    TMesicniTabulkaForm& month = MonthWindow();
    TRocniTabulkaForm& year = YearWindow();
    const struct {
        QPushButton* button;
        TDateTime shown;
        const char* says;
    } cases[] = {
        {day.Btn_Predchozi, Date(1899, 12, 31), "„30.12.1899“ není platné datum!"},
        {month.Btn_Predchozi, Date(1900, 1, 1), "„01.12.1899“ není platné datum!"},
        {year.Btn_Predchozi, Date(1900, 1, 1), "„01.01.1899“ není platné datum!"},
        {day.Btn_Dalsi, Date(9999, 12, 31), "Datum leží mimo roky 1 až 9999!"},
        {month.Btn_Dalsi, Date(9999, 12, 1), "„01.01.10000“ není platné datum!"},
        {year.Btn_Dalsi, Date(9999, 1, 1), "„01.01.10000“ není platné datum!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        day.Day = month.FirstDay = year.FirstMonth = c.shown;
        notifier_.Clear();
        main_.got.clear();
        c.button->click();
        Pump();
        EXPECT_TRUE(main_.got.empty());
        ASSERT_EQ(notifier_.Count(), 1u);
        EXPECT_EQ(notifier_.Messages()[0].Text, c.says);
        EXPECT_EQ(notifier_.Messages()[0].Type, TMsgDlgType::mtError);
        // The window still stands where it stood.
        EXPECT_EQ(month.FirstDay, c.shown);
        EXPECT_EQ(year.FirstMonth, c.shown);
    }
    // The first day itself is a day like any other.
    notifier_.Clear();
    day.Day = Date(1900, 1, 1);
    ExpectRequest(day.Btn_Predchozi, WM_SHOW_DAY_TABLE, Date(1899, 12, 31));
    EXPECT_EQ(notifier_.Count(), 0u);
}

} // namespace
} // namespace zeko::test
