// The main window resized as a user drags its corner, with the archive showing a day
// and the day, month and year tables filled, the four tiled ("Uspořádání oken /
// Dlaždice"): each step makes the window 40 x 30 pixels smaller or larger again and
// runs the event loop until everything the step marked has been painted. The archive
// is that of the table benchmark (two years of quarter-hour records of four inputs),
// and the program folder has a background picture. ZEKO_BENCH_PICTURES=<folder>
// keeps a picture of the main window after the steps of each benchmark.
//
// Time is the main thread's processor time of a step (the CPU column; the Time
// column is the wall clock). Counters, per step:
//   graph_paints  paints of the archive's graph
//   grid_paints   paints of the three tables' main grids together
//   paints        paints of every widget
#include "MainWindowBench.h"

#include "core/Calendar.h"
#include "core/ZekoMessages.h"
#include "graph/FullOkno.h"
#include "graph/archiv.h"
#include "platform/ProgramDir.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtJpeg.h"
#include "tables/MesicniTabulka.h"
#include "tables/RocniTabulka.h"
#include "tables/dennitabulka.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QPainter>

#include <cstdlib>

using namespace zeko;
using namespace zeko::bench;

namespace {

const QSize Drag(40, 30);

void WriteBackgroundPicture() {
    QImage logo(360, 200, QImage::Format_RGB888);
    QPainter p(&logo);
    p.fillRect(logo.rect(), QColor(5, 59, 149));
    p.fillRect(QRect(40, 40, 280, 120), QColor(212, 208, 200));
    p.end();
    std::string error;
    SaveJpegPicture(ProgramFile("logo.jpg"), logo, 90, error);
}

// Runs the event loop until something has been painted and then until a pass
// paints nothing more.
void PaintThrough(const PaintCounter& paints) {
    const int before = paints.Paints();
    while (paints.Paints() == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (int seen = -1; seen != paints.Paints();) {
        seen = paints.Paints();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// One step of the drag, for callgrind's --toggle-collect as well.
[[gnu::noinline]] void ResizeStep(QWidget& window, QSize size, const PaintCounter& paints) {
    window.resize(size);
    PaintThrough(paints);
}

// Opens the archive and the three tables filled with `day`.
void OpenFilled(Program& program, TDateTime day) {
    THlavniForm& form = program.Form();
    const auto date = static_cast<uintptr_t>(day);
    form.HandleMessage({WM_SHOW_ARCHIVE, date, 0});
    for (uint32_t msg : {WM_OPEN_DAY_TABLE, WM_OPEN_MONTH_TABLE, WM_OPEN_YEAR_TABLE})
        form.HandleMessage({msg, date, 0});
    QCoreApplication::processEvents();
}

// Steps the drag with the windows as `arrange` leaves them; `name` names the picture.
void RunResize(benchmark::State& state, const char* name, const std::function<void(Program&)>& arrange) {
    Program program(WriteBackgroundPicture);
    OpenFilled(program, EncodeDate(ArchiveFirstYear, 3, 5));
    arrange(program);
    THlavniForm& form = program.Form();
    PaintCounter all(qApp);
    PaintThrough(all);

    TTableWindows& tables = program.Tables();
    PaintCounter graph(tables.ArchiveForm()->Graph);
    PaintCounter day(tables.DayForm()->Tabulka->viewport());
    PaintCounter month(tables.MonthForm()->Tabulka->viewport());
    PaintCounter year(tables.YearForm()->Tabulka->viewport());
    const QSize sizes[] = {form.size() - Drag, form.size()};
    const int paintsBefore = all.Paints();
    int steps = 0;
    for (auto _ : state)
        ResizeStep(form, sizes[steps++ % 2], all);
    auto perStep = [steps](int paints) { return benchmark::Counter(double(paints) / steps); };
    state.counters["graph_paints"] = perStep(graph.Paints());
    state.counters["grid_paints"] = perStep(day.Paints() + month.Paints() + year.Paints());
    state.counters["paints"] = perStep(all.Paints() - paintsBefore);
    // A look at the windows as the steps leave them, into that folder.
    if (const char* folder = std::getenv("ZEKO_BENCH_PICTURES"))
        form.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

void BM_ResizeTiled(benchmark::State& state) {
    RunResize(state, "dlazdice", [](Program& program) { program.Form().cmDlazdice->trigger(); });
}

// The windows maximised as they open, the archive in front.
void BM_ResizeMaximisedArchive(benchmark::State& state) {
    RunResize(state, "archiv-maximalni", [](Program& program) {
        program.Form().MdiArea()->setActiveSubWindow(MdiChildOf(program.Tables().ArchiveForm()));
    });
}

BENCHMARK(BM_ResizeTiled)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(BM_ResizeMaximisedArchive)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

} // namespace
