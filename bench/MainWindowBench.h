#pragma once
// What the benchmarks that drive the program's main window share: the program as
// it starts (offscreen, at its default size on a screen of 1280 x 1024) in a
// program folder holding a generated archive, the main thread's processor time and
// a count of a widget's paints.
#include "app/TableWindows.h"
#include "app/hlavni.h"
#include "core/ProgramGlobals.h"
#include "core/ZekoMessages.h"
#include "dialogs/info.h"
#include "platform/Notifier.h"
#include "platform/qt/QtMainThread.h"
#include "platform/qt/WindowPlacement.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include "GeneratedArchive.h"

#include <QEvent>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace zeko::bench {

constexpr int ArchiveFirstYear = 2024;
constexpr int ArchiveYears = 2;

// The offscreen platform's note on every window shown says nothing of the windows.
inline QtMessageHandler& StandardHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}
inline void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QStringLiteral("propagateSizeHints")) && StandardHandler())
        StandardHandler()(type, context, text);
}

inline double ThreadProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Counts the paints of a widget (of every widget when it watches the application),
// and of them those that came once `filled` held.
class PaintCounter : public QObject {
public:
    PaintCounter(QObject* widget, std::function<bool()> filled = [] { return true; })
        : filled_(std::move(filled)) {
        widget->installEventFilter(this);
    }
    int Paints() const { return paints_; }
    int FilledPaints() const { return filledPaints_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints_;
            if (filled_())
                ++filledPaints_;
        }
        return false;
    }

private:
    std::function<bool()> filled_;
    int paints_ = 0, filledPaints_ = 0;
};

// The program as it starts, in a program folder holding the archive, its ports
// mapped to a device that does not exist (so it talks to no line). `prepare` may
// put more into the folder before the main window is made.
class Program {
public:
    static constexpr int Ports = 8;

    explicit Program(const std::function<void()>& prepare = {}) {
        test::QtApp();
        if (!StandardHandler())
            StandardHandler() = qInstallMessageHandler(QuietPlatformNotes);
        SetScreenInfoForTest(TScreenInfo{1280, 1024, 96, {{0, 0, 1280, 1024}}});
        mainThread_.reset(InstallQtMainThread());
        for (int n = 1; n <= Ports; ++n)
            ::setenv(PortVariable(n).c_str(), (folder_ / "no-port").c_str(), 1);
        WriteQuarterHourRecords(ArchiveFirstYear, ArchiveYears);
        WriteScheduleHistories(ArchiveFirstYear);
        if (prepare)
            prepare();
        form_ = std::make_unique<THlavniForm>();
        InfoForm = new TInfoForm(form_.get());
        form_->show();
        form_->FormCreate();
    }
    ~Program() {
        InfoForm = nullptr;
        form_.reset();
        SetScreenInfoForTest(std::nullopt);
        for (int n = 1; n <= Ports; ++n)
            ::unsetenv(PortVariable(n).c_str());
    }

    THlavniForm& Form() { return *form_; }
    TTableWindows& Tables() { return form_->Tables(); }

    // Posts the request as a table window's button does and runs the event loop
    // until the window has been painted with its result.
    [[gnu::noinline]] void Request(uint32_t msg, TDateTime date, PaintCounter& paints) {
        const int before = paints.FilledPaints();
        PostMessageTo(FindWindowByClass(MainWindowClass), msg, static_cast<uintptr_t>(date), 0);
        while (paints.FilledPaints() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    static std::string PortVariable(int n) { return "ZEKO_COM" + std::to_string(n); }

    test::TempDir folder_{true};
    ScopedLoggingNotifier notifier_;
    std::unique_ptr<QtMainThread> mainThread_;
    std::unique_ptr<THlavniForm> form_;
};

} // namespace zeko::bench
