/*
 * Runs the main window's day, month and year table requests. Each Run function drops a request
 * that comes while another is running or that carries no valid date. RunRequest then places the
 * work in a TRequestScope, which disables the main form and shows the progress box. It turns a
 * std::exception into text and shows that text only after the scope has enabled the form again.
 * The month and year requests fill the window's fields, evaluate in a fresh session with a
 * progress that steps the host after each day, then take the schedule tables valid at the period's
 * start from that same session before handing the fields to the host.
 */
#include "app/evaluation/TableRequests.h"

#include "app/evaluation/DayTimeGrid.h"
#include "core/Calendar.h"
#include "platform/ConversionTexts.h"
#include "platform/Exceptions.h"
#include "platform/FormatPatterns.h"
#include "platform/Notifier.h"
#include "platform/ProgramDir.h"

#include <algorithm>
#include <exception>

namespace zeko {

namespace {

// Set for the life of a request scope and read first by each Run function. A request delivered by
// the message loop during an evaluation therefore returns at once.
bool requestRunning = false;

// The main form stays disabled, and the progress box shown, for the time of the
// request, however it ends.
class TRequestScope {
public:
    // A progress box is shown only when there are positive steps; the day request passes 0.
    TRequestScope(TEvaluationHost& host, int progressSteps) : host_(host), progress_(progressSteps > 0) {
        requestRunning = true;
        // Disabled first: showing the box lets pending input through.
        host_.SetMainFormEnabled(false);
        if (progress_)
            host_.ShowProgress(TableProgressText, progressSteps);
    }
    // Runs both when the work ends and while an exception unwinds past the scope, so the form is
    // enabled again and the flag cleared either way.
    ~TRequestScope() {
        if (progress_)
            host_.CloseProgress();
        host_.SetMainFormEnabled(true);
        requestRunning = false;
    }
    // A copy would enable the form and clear the flag a second time in its own destructor.
    TRequestScope(const TRequestScope&) = delete;
    TRequestScope& operator=(const TRequestScope&) = delete;

private:
    TEvaluationHost& host_;
    bool progress_;
};

class THostProgress : public TEvaluationProgress {
public:
    explicit THostProgress(TEvaluationHost& host) : host_(host) {}
    // ComputeMonth calls this after each day row, so each evaluated day advances the bar by one.
    void DayDone() override { host_.StepProgress(); }

private:
    TEvaluationHost& host_;
};

// Runs the work inside a request scope; a failure is shown once the main form is
// enabled again.
template <typename Work>
void RunRequest(TEvaluationHost& host, int progressSteps, Work work) {
    // Kept outside the scope so that the message box opens after the destructor has enabled the
    // main form.
    std::string failure;
    {
        TRequestScope scope(host, progressSteps);
        try {
            work();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty())
        MessageDlg(failure, TMsgDlgType::mtError);
}

double LastRequestDay() {
    // Computed once, on the first call.
    static const double last = EncodeDate(MaxYear, 12, 31);
    return last;
}

// The date of a message's WParam; false for 0 (the user is to be asked) and for a
// day number that is no date of the calendar.
bool RequestDate(uintptr_t WParam, DateParts& date) {
    // The bound is 31 December of MaxYear as a whole day number. A WParam above it has no date
    // that DecodeDate could give.
    if (WParam == 0 || WParam > static_cast<uintptr_t>(LastRequestDay()))
        return false;
    date = DecodeDate(static_cast<TDateTime>(WParam));
    return true;
}

uint16_t RequestChannelId(intptr_t LParam) {
    // Only the low 16 bits of LParam are kept.
    return static_cast<uint16_t>(LParam);
}

// The tariffs and shifts valid at the start of the period, from the histories the
// evaluation has read, so that a history error is shown once per request.
void SelectScheduleTables(TScheduleLookup& schedules, TDateTime start, TTableFields& fields) {
    fields.Tariffs = schedules.TariffTableAt(start);
    fields.Shifts = schedules.ShiftTableAt(start);
}

} // namespace

std::optional<uintptr_t> RequestDay(TDateTime date) {
    // DateOf drops the time of day. Example: 0.5 gives 0, which is refused.
    const double day = DateOf(date);
    if (day >= 1 && day <= LastRequestDay())
        return static_cast<uintptr_t>(day);
    std::string refusal;
    try {
        refusal = NotADateText(DateToStr(date));
    } catch (const EConvertError& beyondTheYears) {
        refusal = beyondTheYears.what();
    }
    MessageDlg(refusal, TMsgDlgType::mtError);
    return std::nullopt;
}

bool TableRequestRunning() {
    return requestRunning;
}

void RunDayTableRequest(TEvaluationHost& host, uintptr_t WParam, intptr_t LParam) {
    DateParts date;
    if (requestRunning || !RequestDate(WParam, date))
        return;
    // Read before the scope, so the request evaluates with the settings as they were when it
    // arrived.
    const TEvaluationSettings settings = ProgramEvaluationSettings();
    RunRequest(host, 0, [&] {
        // An empty result shows no window.
        if (auto fields = ComputeDayTable(date.Day, date.Month, date.Year, RequestChannelId(LParam), settings))
            host.ShowDayTable(*fields);
    });
}

void RunMonthTableRequest(TEvaluationHost& host, uintptr_t WParam, intptr_t LParam,
                          const TMonthWindowPeriod& window) {
    DateParts date;
    if (requestRunning || !RequestDate(WParam, date))
        return;
    TMonthTableFields fields;
    fields.FirstDay = EncodeDate(date.Year, date.Month, date.Day);
    fields.PartialMonth = window.PartialMonth;
    // The progress box gets the same number of steps as there are days. Example: a partial month
    // with 0 days gives 1.
    fields.PeriodDays = window.PartialMonth == 0
                            ? static_cast<uint8_t>(DaysInMonth(date.Month, date.Year))
                            : static_cast<uint8_t>(std::clamp<int>(window.PeriodDays, 1, MaxPeriodDays));
    fields.Channel = ChannelOfId(RequestChannelId(LParam));
    fields.DayStartHour = NormalDayStartHour(fields.Channel.DayStartHour);
    int month = date.Month, year = date.Year;
    // Slot 0 holds the day, the rest hold months. Example: 15.11.2023 gives {15, 11, 12, 1}, with
    // NextMonth rolling over the year.
    fields.PeriodMonths[0] = static_cast<uint8_t>(date.Day);
    for (size_t k = 1; k < fields.PeriodMonths.size(); ++k) {
        fields.PeriodMonths[k] = static_cast<uint8_t>(month);
        NextMonth(month, year, month, year);
    }
    TEvaluationSettings settings = ProgramEvaluationSettings();
    // Setting the window's period here makes ComputeMonth without a period argument use it.
    settings.MonthPeriod = {fields.PartialMonth, fields.PeriodDays};
    RunRequest(host, fields.PeriodDays, [&] {
        THostProgress progress(host);
        TEvaluationSession session(ProgramDir(), settings);
        TPeriodEvaluator(session.Evaluator(), ProgramResults(), &progress)
            .ComputeMonth(date.Day, date.Month, date.Year, fields.Channel);
        // Reads back the row count the evaluation actually used after clamping.
        fields.PeriodDays = MonthPeriodInfo.DayRows;
        // Uses the same session's schedules, so the histories read during the evaluation are not
        // read again.
        SelectScheduleTables(session.Schedules(), DayWindowStart(fields.FirstDay, fields.DayStartHour), fields);
        host.ShowMonthTable(fields);
    });
}

void RunYearTableRequest(TEvaluationHost& host, uintptr_t WParam, intptr_t LParam) {
    DateParts date;
    if (requestRunning || !RequestDate(WParam, date))
        return;
    TYearTableFields fields;
    fields.FirstMonth = EncodeDate(date.Year, date.Month, 1);
    fields.StartMonth = static_cast<uint16_t>(date.Month);
    fields.StartYear = static_cast<uint16_t>(date.Year);
    // A year table always starts on the first day of its first month.
    fields.StartDay = 1;
    fields.Channel = ChannelOfId(RequestChannelId(LParam));
    fields.DayStartHour = NormalDayStartHour(fields.Channel.DayStartHour);
    const int months = std::clamp<int>(YearMonthCount, 1, MaxYearMonths);
    const TEvaluationSettings settings = ProgramEvaluationSettings();
    // The bar gets YearProgressStepsPerMonth steps per month, while the evaluation steps it once
    // per evaluated day.
    RunRequest(host, months * YearProgressStepsPerMonth, [&] {
        THostProgress progress(host);
        TEvaluationSession session(ProgramDir(), settings);
        TPeriodEvaluator(session.Evaluator(), ProgramResults(), &progress)
            .ComputeYear(fields.StartDay, date.Month, date.Year, fields.Channel, months);
        SelectScheduleTables(session.Schedules(), DayWindowStart(fields.FirstMonth, fields.DayStartHour), fields);
        host.ShowYearTable(fields);
    });
}

} // namespace zeko
