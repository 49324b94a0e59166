// The day graph of the archive's size at the program's default window size
// (1012 × 649): a whole day of four series of 1440 points each and the power
// factor, redrawn in full in each style, the cursor moved (the legend, the
// markers and the time redrawn), and saved as its picture.
#include "graph/FullOkno.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

using namespace zeko;

namespace {

std::unique_ptr<graph::TFullOkno> WholeDay(graph::TFullOknoStyle style) {
    test::QtApp();
    auto g = std::make_unique<graph::TFullOkno>(nullptr);
    g->Init(1012, 649);
    g->SetNumSeries(4);
    g->SetSingleGraf(true);
    g->SetKresliUcinik(true);
    g->SetYMax(2000);
    for (int m = 0; m < 1440; ++m) {
        for (int k = 1; k <= 4; ++k)
            g->Series[k].Add({m, 900 + 500 * std::sin(m / 229.0 + k) + 37 * std::sin(m * 0.7 * k)});
        g->CosPhiSeries.Add({m, 0.9 + 0.1 * std::sin(m / 90.0)});
    }
    g->GrafStyl = style;
    g->RedrawAll();
    return g;
}

void Redraw(benchmark::State& state, graph::TFullOknoStyle style) {
    auto g = WholeDay(style);
    for (auto _ : state) {
        g->FullRedraw = true;
        g->Redraw();
    }
}
BENCHMARK_CAPTURE(Redraw, Lines, graph::Line)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, Steps, graph::Step)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, Bars, graph::Bar)->Unit(benchmark::kMillisecond);

void CursorMove(benchmark::State& state) {
    auto g = WholeDay(graph::Line);
    int x = g->UpperFrame.Left;
    for (auto _ : state) {
        x = x + 7 > g->GraphWidth - g->UpperFrame.Right ? g->UpperFrame.Left : x + 7;
        g->SetCursorX(x);
    }
}
BENCHMARK(CursorMove)->Unit(benchmark::kMicrosecond);

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

// The picture of the day as the archive saves it (2200 × 1650, JPEG, the graph
// on the screen redrawn afterwards). peak_mb: how far one export raises the
// process's peak memory above what it held before (the peak is reset first); the
// largest of the exports.
void Picture(benchmark::State& state) {
    auto g = WholeDay(graph::Line);
    g->HeaderTitle = "Denní průběh";
    g->HeaderSubtitle = "pondělí  15.04.2024";
    test::TempDir folder;
    const std::string file = folder / "graf.jpg";
    double raised = 0;
    for (auto _ : state) {
        // What earlier exports freed goes back to the system first, as it would
        // have long gone by the time a technician saves the next picture.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS");
        if (!g->Print(1, "kW", true, true, file))
            state.SkipWithError("the picture was not saved");
        raised = std::max(raised, double(StatusKb("VmHWM") - before));
    }
    state.counters["peak_mb"] = raised / 1024;
}
BENCHMARK(Picture)->Unit(benchmark::kMillisecond);

} // namespace
