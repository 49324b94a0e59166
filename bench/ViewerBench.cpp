// The record-file viewer opening a month file as the user opens it: "Otevři
// soubor", the file chosen, the progress box with its "Přerušit", the lines made,
// the grid filled and painted once. A usual month holds 2,976 quarter-hour records;
// a whole ring, 75,325 records, can land in one month file when the regulator's
// clock was set back.
//
// Time is the main thread's processor time of one opening (the CPU column).
// Counters, in MB:
//   peak_mb  how far the process's resident memory rose above what it held before
//            the opening, at its highest (the kernel's high-water mark, reset first)
//   kept_mb  the resident memory the listed file holds once it is shown
//   file_mb  the size of the month file
#include "core/RecordSamples.h"
#include "dialogs/info.h"
#include "dialogs/zaznamyservis.h"
#include "grids/HgGrid.h"
#include "platform/Notifier.h"
#include "platform/UserDialogs.h"
#include "platform/qt/RadioGroup.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QRadioButton>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

using namespace zeko;

namespace {

constexpr int UsualMonthRecords = 31 * 96;
constexpr int WholeRingRecords = 75325;
constexpr double Megabyte = 1024.0 * 1024.0;

// Records of March 2024 in ring order from ring place 0. A whole ring in one month
// file means a clock set back: the second half of the file is stamped before the
// first, so the order by date differs from the file's.
std::string MonthFile(const test::TempDir& folder, int records) {
    const int64_t march = ToSeconds(EncodeDate(2024, 3, 1));
    const int64_t step = records > UsualMonthRecords ? 70 : 900;
    TRecordList list;
    for (int i = 0; i < records; ++i) {
        const int half = records > UsualMonthRecords && i >= records / 2 ? records / 2 : 0;
        const TDateTime t = FromSeconds(march + int64_t(i - half) * step + (half ? step / 2 : 0));
        const DateParts d = DecodeDate(t);
        const TimeParts tm = DecodeTime(t);
        TRegulatorRecord r = test::MakeRecord(d.Year - 2000, d.Month, d.Day, tm.Hour, tm.Minute, tm.Second,
                                              static_cast<uint16_t>(i % 500), static_cast<uint32_t>(i));
        r.Counts[1] = static_cast<uint16_t>(i % 300);
        r.Status = static_cast<uint16_t>(i % 3600);
        r.Constants = {2.5f, 2.5f, 1.25f, 1.0f};
        list.push_back(r);
    }
    const std::string name = "ROK2024/Mesic03-" + std::to_string(records) + ".zek";
    folder.Write(name, test::BytesOf(list));
    return folder / name;
}

// A field of /proc/self/status in kB, as MB.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    double kb = 0;
    while (status >> name) {
        if (name == field + ":" && status >> kb)
            return kb / 1024.0;
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Memory freed before goes back to the system, and the high-water mark starts again
// from what the process holds now.
double ResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusMegabytes("VmRSS");
}

// The viewer as the main window lays it out in its maximised child at the default
// size, shown, with the program's progress box.
class Viewer {
public:
    Viewer() {
        // Large blocks mapped on their own and given back when freed, as in a
        // program that opens its first large file; the allocator would otherwise
        // keep them in its heap once it had freed one, and each opening after the
        // first would count what the one before left there.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        test::QtApp();
        SetDialogs(&dialogs_);
        InfoForm = new TInfoForm;
    }
    ~Viewer() {
        form_.reset();
        delete InfoForm;
        InfoForm = nullptr;
        SetDialogs(nullptr);
    }
    // A new window, its former one and every line of it gone.
    TZaznamyServisForm& Fresh() {
        form_.reset();
        form_ = std::make_unique<TZaznamyServisForm>();
        form_->resize(1270, 880);
        form_->LayOutInWindow();
        form_->show();
        QApplication::processEvents();
        return *form_;
    }
    void Open(const std::string& path) {
        dialogs_.AnswerFile(path);
        form_->Otevri->click();
    }
    int Rows() const { return form_->HyperGrid1->RowCount(); }

private:
    ScriptedDialogs dialogs_;
    ScopedLoggingNotifier notifier_;
    std::unique_ptr<TZaznamyServisForm> form_;
};

void BM_OpenMonthFile(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    test::TempDir folder(true);
    const std::string path = MonthFile(folder, records);
    Viewer viewer;
    double peak = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        viewer.Fresh();
        const double before = ResetPeak();
        state.ResumeTiming();
        viewer.Open(path);
        state.PauseTiming();
        peak += StatusMegabytes("VmHWM") - before;
        malloc_trim(0);
        kept += StatusMegabytes("VmRSS") - before;
        if (viewer.Rows() != records)
            state.SkipWithError("not every record listed");
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = benchmark::Counter(peak / double(state.iterations()));
    state.counters["kept_mb"] = benchmark::Counter(kept / double(state.iterations()));
    state.counters["file_mb"] = benchmark::Counter(double(records) * RecordSize / Megabyte);
}

// A viewer listing a whole ring.
struct WholeRingShown {
    WholeRingShown() : form(viewer.Fresh()) { viewer.Open(MonthFile(folder, WholeRingRecords)); }
    test::TempDir folder{true};
    Viewer viewer;
    TZaznamyServisForm& form;
};

// "Dle data" and back to "Dle souboru" on a whole ring, each shown again.
void BM_SortWholeRing(benchmark::State& state) {
    WholeRingShown shown;
    TZaznamyServisForm& form = shown.form;
    for (auto _ : state) {
        form.Rgp_Razeni->Button(1)->click();
        form.Rgp_Razeni->Button(0)->click();
    }
}

// The current row moved to the last line of a whole ring and back to the first, as
// Ctrl+End and Ctrl+Home move it, the grid scrolled and painted each time.
void BM_LastRowAndBack(benchmark::State& state) {
    WholeRingShown shown;
    TZaznamyServisForm& form = shown.form;
    for (auto _ : state) {
        form.HyperGrid1->SetRow(WholeRingRecords - 1);
        form.HyperGrid1->repaint();
        form.HyperGrid1->SetRow(0);
        form.HyperGrid1->repaint();
    }
    if (form.HyperGrid1->TopRow() != 0)
        state.SkipWithError("the first row not shown");
}

BENCHMARK(BM_OpenMonthFile)
    ->Arg(UsualMonthRecords)
    ->Iterations(20)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMonthFile)->Arg(WholeRingRecords)->Iterations(2)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWholeRing)->Iterations(2)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastRowAndBack)->Iterations(2)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace
