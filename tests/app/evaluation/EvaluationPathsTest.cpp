// The program evaluates from month files and histories read once per evaluation;
// the results must be those of reading the files for every day and every record.
#include "EvaluationFixture.h"

#include "app/evaluation/StraightforwardSources.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace zeko;
using namespace zeko::test;

namespace {

class EvaluationPaths : public EvaluationTest {
protected:
    // December 2023 to April 2024: four inputs every quarter hour, a second record
    // in one quarter of each hour, records on the first and the last second of the
    // days that start at 0, 6 and 21, schedules that change within a month and
    // whose first records start only in January (December takes the earliest
    // after), holidays at New Year and in March, Easter Monday on 1 April. The
    // files of December, February and April are in time order, as a download
    // stores them; those of January and March have each hour's second record after
    // its quarters and the day-start records after the day, so that both ways of
    // finding a day's records are compared.
    void WriteFixture() {
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<uint16_t>((seed >> 16) % 500);
        };
        for (TDateTime date = EncodeDate(2023, 12, 1); date <= EncodeDate(2024, 4, 30); date += 1) {
            const DateParts d = DecodeDate(date);
            std::vector<std::array<int, 3>> stamps;  // hour, minute, second
            for (int hour = 0; hour < 24; ++hour) {
                for (int minute : {0, 15, 30, 45})
                    stamps.push_back({hour, minute, 0});
                stamps.push_back({hour, 5, 0});
            }
            for (int hour : {0, 6, 21}) {
                stamps.push_back({hour, 7, 30});
                stamps.push_back({hour, 7, 31});
            }
            if (d.Month % 2 == 0)
                std::sort(stamps.begin(), stamps.end());
            for (const auto& [hour, minute, second] : stamps)
                Add(d.Year, d.Month, d.Day, hour, minute, second, {next(), next(), next(), next()});
        }
        Save();
        AddShifts(At(2024, 1, 1), Shifts({360, 840}, {840, 1320}, {1320, 360}));
        AddShifts(At(2024, 3, 15, 12, 0, 0), Shifts({300, 780}, {780, 1260}, {1260, 300}));
        AddTariffZones(At(2024, 1, 1), {{0, 1, 1, 360, 1320}, {0, 2, 1, 1320, 360}, {1, 3, 1, 0, 0}});
        AddTariffZones(At(2024, 4, 1, 6, 0, 0),
                       {{0, 1, 1, 420, 600}, {0, 1, 2, 780, 900}, {0, 2, 1, 600, 780}, {1, 3, 1, 1200, 480},
                        {1, 2, 1, 480, 1200}});
        THolidayRecord holiday;
        SetHoliday(holiday, 2024, 2024, 12, 3, "");
        HolidayList.push_back(holiday);
        SetHoliday(holiday, 2000, 0, 1, 1, "Nový rok");
        HolidayList.push_back(holiday);
    }

    // `period`: the month period asked for, as the month window's request sets it.
    // Answers the results of the program's own sources.
    template <typename Evaluate>
    TOwnResults ExpectSameResults(Evaluate evaluate, TMonthPeriod period = {}) {
        TOwnResults straight, cached;
        TEvaluationSettings settings = settings_;
        settings.MonthPeriod = period;
        {
            TMonthFileReader records(ProgramDir());
            THistoryFileSchedules schedules(ProgramFile(TariffHistoryFile), ProgramFile(ShiftHistoryFile));
            TDayEvaluator days(records, schedules, settings);
            evaluate(TPeriodEvaluator(days, straight.Targets()));
        }
        {
            TEvaluationSession session(ProgramDir(), settings);
            evaluate(TPeriodEvaluator(session.Evaluator(), cached.Targets()));
        }
        EXPECT_EQ(straight.Day, cached.Day);
        EXPECT_EQ(straight.Period, cached.Period);
        EXPECT_EQ(straight.MonthInfo, cached.MonthInfo);
        EXPECT_EQ(straight.Month, cached.Month);
        EXPECT_EQ(straight.Year, cached.Year);
        EXPECT_GT(cached.Month.PeriodTotal, 0);
        return cached;
    }
};

} // namespace

TEST_F(EvaluationPaths, YearsOfTheOwnMeasurementAndOfAChannelStartingAtSix) {
    WriteFixture();
    for (const TVstupyInfo& channel : {MakeChannel(0, 0, 0), MakeChannel(1, 1, 6)}) {
        SCOPED_TRACE(channel.Id);
        const TOwnResults year =
            ExpectSameResults([&](TPeriodEvaluator e) { e.ComputeYear(1, 12, 2023, channel, 5); });
        // The own measurement's tariffs have quarters in them, so their cos phi
        // parts are compared too; another channel has none.
        const auto& parts = year.Year.YearTariffCosPhiParts;
        for (int k = 0; k < ScheduleCount; ++k) {
            EXPECT_EQ(parts[k + ScheduleCount] > 0, channel.Id == 0) << k;
            EXPECT_LE(parts[k], parts[k + ScheduleCount]) << k;
        }
    }
}

TEST_F(EvaluationPaths, PeriodsOfAveragedAndSummedQuantities) {
    WriteFixture();
    for (const TVstupyInfo& channel : {MakeChannel(2, 2, -3), MakeChannel(3, 4, 0)}) {
        SCOPED_TRACE(channel.Id);
        ExpectSameResults([&](TPeriodEvaluator e) {
            e.ComputeMonth(10, 3, 2024, channel);
        });
        ExpectSameResults([&](TPeriodEvaluator e) { e.ComputeYear(1, 12, 2023, channel, 5); });
    }
}

// 35 days from 15 December run over the year's end into the January file.
TEST_F(EvaluationPaths, CustomPeriodOverTheYearsEnd) {
    WriteFixture();
    for (const TVstupyInfo& channel : {MakeChannel(0, 0, 0), MakeChannel(1, 0, 21)}) {
        SCOPED_TRACE(channel.Id);
        ExpectSameResults([&](TPeriodEvaluator e) { e.ComputeMonth(15, 12, 2023, channel); }, {1, 35});
    }
}

// A month file in the order its records were stored, not in time order: the second
// half of March downloaded before the first, and an hour recorded twice (the clock
// set back) at other places of the ring. Days are read from it as from a file in
// time order.
TEST_F(EvaluationPaths, AMonthFileOutOfTimeOrder) {
    const auto addDays = [this](int first, int last) {
        for (int day = first; day <= last; ++day)
            for (int quarter = 0; quarter < 96; ++quarter)
                Add(2024, 3, day, quarter / 4, quarter % 4 * 15, 0,
                    {static_cast<uint16_t>(day * 7 + quarter), static_cast<uint16_t>(quarter), 3, 4});
    };
    addDays(16, 31);
    Save();
    records_.clear();
    addDays(1, 15);
    for (int minute : {0, 15, 30, 45}) {
        TRegulatorRecord repeated = ValueRecord(2024, 3, 10, 2, minute, 0, {900, 5, 6, 7});
        repeated.Index = 777;
        records_.push_back(repeated);
    }
    Save();
    for (const TVstupyInfo& channel : {MakeChannel(0, 0, 0), MakeChannel(1, 1, 6)}) {
        SCOPED_TRACE(channel.Id);
        const TOwnResults month = ExpectSameResults([&](TPeriodEvaluator e) { e.ComputeMonth(1, 3, 2024, channel); });
        EXPECT_EQ(std::count(month.Month.DayHasData.begin(), month.Month.DayHasData.end(), 1), 31);
        ExpectSameResults([&](TPeriodEvaluator e) { e.ComputeMonth(20, 2, 2024, channel); }, {1, 35});
    }
}
