/*
 * Runs the day, month and year table requests against a fixture directory of month files and
 * watches what they ask of the main window through a recording host. The host logs enabling,
 * progress boxes and shown tables in call order; progress steps are only counted, so the logs stay
 * short. The fixture gives channel id 1 a day start of 6 o'clock and installs its device list
 * before any request runs. Messages the requests report are collected by a notifier, so each test
 * can count them and read their text and type.
 */
#include "EvaluationFixture.h"

#include "app/evaluation/TableRequests.h"
#include "platform/Notifier.h"

#include <filesystem>
#include <functional>
#include <optional>

using namespace zeko;
using namespace zeko::test;

namespace {

// Keeps what the main window would do, in order.
struct RecordingHost : TEvaluationHost {
    // Host calls in the order they arrive; an expected log also fixes that order.
    std::vector<std::string> log;
    // Counted rather than logged, so a month of 31 steps or a year of 396 does not flood the log.
    int steps = 0;
    // Lets a test act in the middle of an evaluation, as it does when a request arrives during
    // one.
    std::function<void()> onStep;
    // The last fields each table window received; an empty optional means that table was never
    // shown.
    std::optional<TDayTableFields> day;
    std::optional<TMonthTableFields> month;
    std::optional<TYearTableFields> year;

    void SetMainFormEnabled(bool enabled) override { log.push_back(enabled ? "enable" : "disable"); }
    void ShowProgress(const std::string& text, int count) override {
        log.push_back("progress " + text + " " + std::to_string(count));
    }
    void StepProgress() override {
        ++steps;
        if (onStep)
            onStep();
    }
    void CloseProgress() override { log.push_back("close"); }
    void ShowDayTable(const TDayTableFields& f) override {
        log.push_back("day");
        day = f;
    }
    void ShowMonthTable(const TMonthTableFields& f) override {
        log.push_back("month");
        month = f;
    }
    void ShowYearTable(const TYearTableFields& f) override {
        log.push_back("year");
        year = f;
    }
};

using Log = std::vector<std::string>;

// Requests take the date as an integer day number, and 0 has its own meaning there, so the encoded
// date is only cast.
uintptr_t DayNumber(int y, int m, int d) {
    return static_cast<uintptr_t>(EncodeDate(y, m, d));
}

} // namespace

class TableRequests : public EvaluationTest {
protected:
    // Channel 2 (id 1) starts its day at -18 hours, that is at 6.
    TableRequests() {
        dir_.Write("Zarizeni.ini", "[ZEKO]\r\nPocatekDne_v2=-18\r\n");
        devices_.LoadFromIni(ProgramFile("Zarizeni.ini"));
        // Installed globally so the requests find channel id 1 and its day start.
        Devices = &devices_;
    }

    TSeznamZarizeni devices_;
    RecordingHost host_;
    // Catches the requests' messages for the counts below.
    ScopedLoggingNotifier messages_;
};

TEST_F(TableRequests, DayOfAChannelWithItsDayTypeAndSchedules) {
    // Two tariff tables that differ in one entry, so the table handed to the window shows which
    // history entry was picked.
    const TTariffTable early = TariffTable({{0, 1, 1, 0, 720}}), late = TariffTable({{0, 2, 1, 0, 720}});
    AddTariffs(At(2024, 1, 1), early);
    // Takes effect at noon on 1 April, so a request for 1 April still gets the earlier table,
    // while 2 April gets the later one.
    AddTariffs(At(2024, 4, 1, 12, 0, 0), late);
    AddShifts(At(2024, 3, 1), Shifts({0, 720}));
    Add(24, 4, 1, 6, 15, 0, {0, 100, 0, 0});  // Easter Monday 2024
    Add(24, 4, 2, 12, 0, 0, {50, 0, 0, 0});
    Save();
    // Turned off to show that the day type of 1 for 1 April does not depend on it.
    PouzivejSvatky = false;
    RunDayTableRequest(host_, DayNumber(2024, 4, 1), 1);
    EXPECT_EQ(host_.log, (Log{"disable", "day", "enable"}));
    ASSERT_TRUE(host_.day);
    EXPECT_EQ(host_.day->Day, EncodeDate(2024, 4, 1));
    EXPECT_EQ(host_.day->Channel.Id, 1);
    EXPECT_EQ(host_.day->DayStartHour, 6);
    EXPECT_EQ(host_.day->DayType, 1);  // a holiday, whether or not holidays are used
    EXPECT_EQ(host_.day->Tariffs, early);
    EXPECT_EQ(host_.day->Shifts, Shifts({0, 720}));
    // The record at 6:15 lands in the first quarter of a day that starts at 6, and the expected
    // total is a quarter of its value: 100 gives 25.
    EXPECT_EQ(DayResult.DayQuarterValues[0][0], 100);
    EXPECT_EQ(DayResult.DayTotal(), 25);
    EXPECT_EQ(messages_.Count(), 0u);

    // Cleared so the second request is checked on its own.
    host_.log.clear();
    RunDayTableRequest(host_, DayNumber(2024, 4, 2), 0);
    EXPECT_EQ(host_.day->DayType, 0);
    // Channel 0 keeps the default day start, so the noon record on 2 April is simply in its day.
    EXPECT_EQ(host_.day->Channel.Id, 0);
    EXPECT_EQ(host_.day->Tariffs, late);
}

TEST_F(TableRequests, DayWithoutRecordsKeepsTheWindowAndSaysSo) {
    RunDayTableRequest(host_, DayNumber(2024, 4, 1), 0);
    // No table is shown, yet the main form is disabled and enabled again around the failed
    // attempt.
    EXPECT_EQ(host_.log, (Log{"disable", "enable"}));
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_EQ(messages_.Messages()[0].Text, "Soubor pro daný měsíc není k dispozici!");
    EXPECT_EQ(messages_.Messages()[0].Type, TMsgDlgType::mtError);
}

// The message tells a missing month file from a day without records in an existing
// one, also when the day runs into the next month, whose file is the one there.
TEST_F(TableRequests, ADayWithoutRecordsInAnExistingMonthFileSaysTheDayHasNone) {
    Add(24, 4, 10, 10, 15, 0, {100, 0, 0, 0});
    Save();
    struct Case {
        uintptr_t day;
        const char* text;
    } cases[] = {
        {DayNumber(2024, 4, 2), "Pro daný den nejsou k dispozici žádné záznamy!"},
        {DayNumber(2024, 3, 31), "Pro daný den nejsou k dispozici žádné záznamy!"},  // until 1 April 0:07:31
        {DayNumber(2024, 3, 30), "Soubor pro daný měsíc není k dispozici!"},
        {DayNumber(2024, 5, 2), "Soubor pro daný měsíc není k dispozici!"},
    };
    // Each case starts from an empty message list, so exactly one message per request is expected.
    for (const Case& c : cases) {
        messages_.Clear();
        RunDayTableRequest(host_, c.day, 0);
        ASSERT_EQ(messages_.Count(), 1u) << c.day;
        EXPECT_EQ(messages_.Messages()[0].Text, c.text) << c.day;
    }
}

TEST_F(TableRequests, DateZeroAsksTheUserWhichIsNotThereYet) {
    RunDayTableRequest(host_, 0, 1);
    RunMonthTableRequest(host_, 0, 1, {});
    RunYearTableRequest(host_, 0, 1);
    // Nothing reaches the window or the user: not even the disable and enable pair.
    EXPECT_TRUE(host_.log.empty());
    EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TableRequests, MonthWithProgressPerDay) {
    Add(24, 12, 20, 12, 0, 0, 40);
    Save();
    // The pair in the last argument is presumably the period choice; {0, 5} yields the 31 steps of
    // a whole month period from 15 December.
    RunMonthTableRequest(host_, DayNumber(2024, 12, 15), 0, {0, 5});
    EXPECT_EQ(host_.log, (Log{"disable", "progress Provádí se výpočet tabulky... 31", "month", "close", "enable"}));
    EXPECT_EQ(host_.steps, 31);
    ASSERT_TRUE(host_.month);
    EXPECT_EQ(host_.month->FirstDay, EncodeDate(2024, 12, 15));
    // Expected month numbers of a period running from 15 December into the following year.
    EXPECT_EQ(host_.month->PeriodMonths, (std::array<uint8_t, 4>{15, 12, 1, 2}));
    EXPECT_EQ(host_.month->PartialMonth, 0);
    EXPECT_EQ(host_.month->PeriodDays, 31);
    EXPECT_EQ(host_.month->Shifts, StartShiftTable());
    // The record of 20 December lies five days after the first day, 15 December, so it is index 5;
    // its value 40 gives a total of 10.
    EXPECT_EQ(MonthResult.DayTotal[5], 10);
    EXPECT_EQ(MonthResult.PeriodTotal, 10);

    host_.steps = 0;
    // With the custom period of 35 days the progress steps and period length both follow the
    // requested count.
    RunMonthTableRequest(host_, DayNumber(2024, 12, 15), 0, {1, 35});
    EXPECT_EQ(host_.steps, 35);
    EXPECT_EQ(host_.month->PeriodDays, 35);
    EXPECT_EQ(MonthPeriodInfo, (TMonthPeriodInfo{31, 35, 31, 1}));

    // A custom period holds 1 to 35 days.
    host_.steps = 0;
    // Below the range: 0 days becomes 1, and 40 days above it becomes 35.
    RunMonthTableRequest(host_, DayNumber(2024, 12, 15), 0, {1, 0});
    EXPECT_EQ(host_.steps, 1);
    EXPECT_EQ(host_.month->PeriodDays, 1);
    RunMonthTableRequest(host_, DayNumber(2024, 12, 15), 0, {1, 40});
    EXPECT_EQ(host_.month->PeriodDays, 35);
}

TEST_F(TableRequests, YearOfThirteenMonthsFromTheFirstOfTheMonth) {
    Add(23, 11, 1, 12, 0, 0, 40);
    Add(24, 11, 30, 12, 0, 0, 80);
    Add(24, 12, 1, 12, 0, 0, 120);
    Save();
    YearMonthCount = 13;
    YearCustomPeriod = 1;
    // A year request from 20 November starts its first month on 1 November 2023.
    RunYearTableRequest(host_, DayNumber(2023, 11, 20), 0);
    // The box announces 13 times 30, that is 390 steps, while the loop steps once per real day: 30
    // + 31 + 31 + 29 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30 = 396.
    EXPECT_EQ(host_.log, (Log{"disable", "progress Provádí se výpočet tabulky... 390", "year", "close", "enable"}));
    EXPECT_EQ(host_.steps, 396);
    ASSERT_TRUE(host_.year);
    EXPECT_EQ(host_.year->FirstMonth, EncodeDate(2023, 11, 1));
    EXPECT_EQ(host_.year->StartMonth, 11);
    EXPECT_EQ(host_.year->StartYear, 2023);
    EXPECT_EQ(host_.year->StartDay, 1);
    // The record of 1 November 2023 (40) and the one of 30 November 2024 (80) fall in the first
    // and thirteenth months; the one of 1 December 2024 lies past the 13 months, so index 13 stays
    // 0.
    EXPECT_EQ(YearResult.MonthTotal[0], 10);
    EXPECT_EQ(YearResult.MonthTotal[12], 20);
    EXPECT_EQ(YearResult.MonthTotal[13], 0);
    EXPECT_EQ(YearMonthCount, 13);
    EXPECT_EQ(YearCustomPeriod, 1);
    // Set back to 12 and 0, as these globals outlive the test.
    YearMonthCount = 12;
    YearCustomPeriod = 0;
}

// A month file that cannot be read ends the evaluation; the box closes and the main
// form comes back before the failure is shown.
TEST_F(TableRequests, FailureClosesTheProgressBoxAndEnablesTheMainForm) {
    // A folder stands where the March month file should be, so the file cannot be read.
    dir_.Write("ROK2024/Mesic03.zek/x", "");
    RunYearTableRequest(host_, DayNumber(2024, 1, 1), 0);
    // For 2024 the box announces 12 times 30, that is 360 steps; the failure closes it before
    // enabling the form, and no table is logged.
    EXPECT_EQ(host_.log, (Log{"disable", "progress Provádí se výpočet tabulky... 360", "close", "enable"}));
    RunMonthTableRequest(host_, DayNumber(2024, 3, 1), 0, {});
    // The day request opens no progress box, so its part of the log is only disable and enable.
    RunDayTableRequest(host_, DayNumber(2024, 3, 5), 0);
    EXPECT_EQ(host_.log, (Log{"disable", "progress Provádí se výpočet tabulky... 360", "close", "enable",
                              "disable", "progress Provádí se výpočet tabulky... 31", "close", "enable", "disable",
                              "enable"}));
    EXPECT_FALSE(host_.year || host_.month || host_.day);
    ASSERT_EQ(messages_.Count(), 3u);
    EXPECT_EQ(messages_.Messages()[0].Type, TMsgDlgType::mtError);
    EXPECT_NE(messages_.Messages()[0].Text.find("Mesic03.zek"), std::string::npos);
    // After a failure the request is no longer marked as running, so the next one is not dropped.
    EXPECT_FALSE(TableRequestRunning());
}

// A month file the evaluation cannot read is told in Czech with its place and why,
// once per request, and stays as it was; no window gets half a result.
TEST_F(TableRequests, AnUnreadableMonthFileIsToldInCzechAndLeftAsItIs) {
    const std::string month = "ROK2024/Mesic03.zek";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> stillThere;
        std::string cause;
    };
    const Case cases[] = {
        {"a folder", [&] { dir_.Write(month + "/x", ""); }, [&] { return dir_.Exists(month + "/x"); },
         "Na místě souboru je složka"},
        {"an I/O error", [&] { dir_.WriteUnreadable(month); }, [&] { return dir_.StillUnreadable(month); },
         "Chyba čtení nebo zápisu na disku nebo zařízení"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without what the previous case left in the year folder.
        std::filesystem::remove_all(dir_ / "ROK2024");
        c.make();
        messages_.Clear();
        // A fresh host, so the optionals tell only about this case's requests.
        host_ = RecordingHost{};
        RunDayTableRequest(host_, DayNumber(2024, 3, 5), 0);
        RunMonthTableRequest(host_, DayNumber(2024, 3, 1), 0, {});
        ASSERT_EQ(messages_.Count(), 2u);
        for (const auto& m : messages_.Messages()) {
            EXPECT_EQ(m.Type, TMsgDlgType::mtError);
            EXPECT_EQ(m.Text, "Nelze číst soubor " + dir_ / month + ": " + c.cause);
        }
        EXPECT_FALSE(host_.day || host_.month);
        // The failing read leaves the broken folder or unreadable file in place.
        EXPECT_TRUE(c.stillThere());
    }
}

// The evaluation and the tables handed to the window read the histories once per
// request, so their error is shown once (it was shown up to three times).
TEST_F(TableRequests, AHistoryErrorIsShownOncePerRequest) {
    Add(24, 3, 5, 12, 0, 0, 40);
    Save();
    // A file path made into a folder, so the tariff history cannot be read, while the shift
    // history holds 7 bytes that end in the middle of a record.
    dir_.Write(std::string(TariffHistoryFile) + "/x", "");  // a folder: cannot be read
    dir_.Write(ShiftHistoryFile, "damaged");
    RunDayTableRequest(host_, DayNumber(2024, 3, 5), 0);
    // Each request adds exactly one message, not one per reading of the histories.
    EXPECT_EQ(messages_.Count(), 1u);
    RunMonthTableRequest(host_, DayNumber(2024, 3, 1), 0, {});
    EXPECT_EQ(messages_.Count(), 2u);
    RunYearTableRequest(host_, DayNumber(2024, 1, 1), 0);
    EXPECT_EQ(messages_.Count(), 3u);
    // One box names both files and what is wrong with each.
    for (const auto& m : messages_.Messages())
        EXPECT_EQ(m.Text, "Chyba při načítání historie tarifů/směn!\n" + dir_ / TariffHistoryFile +
                              "\nSoubor nelze přečíst. Je to složka, ne soubor.\n" + dir_ / ShiftHistoryFile +
                              "\nPoškozený záznam na pozici 0 (vynecháno bajtů:\u00a07): soubor končí uprostřed "
                              "záznamu.\nPoškozená místa nebyla použita.");
    // The requests still show their tables despite the history errors, and the year table falls
    // back to the starting shift table.
    ASSERT_TRUE(host_.day && host_.month && host_.year);
    EXPECT_EQ(host_.year->Shifts, StartShiftTable());
}

TEST_F(TableRequests, RequestArrivingWhileOneEvaluatesIsDropped) {
    bool running = false;
    // During the month's first progress step a day request is started from inside the running
    // evaluation.
    host_.onStep = [&] {
        running = TableRequestRunning();
        RunDayTableRequest(host_, DayNumber(2024, 3, 5), 0);
    };
    RunMonthTableRequest(host_, DayNumber(2024, 3, 1), 0, {});
    EXPECT_TRUE(running);
    // The log holds no second disable and no day entry: the nested request was dropped without
    // touching the window.
    EXPECT_EQ(host_.log, (Log{"disable", "progress Provádí se výpočet tabulky... 31", "month", "close", "enable"}));
}
