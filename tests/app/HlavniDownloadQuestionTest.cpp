// Another port chosen, or the window closed, while records are being read, with the
// real message box of the program against the simulated regulator: the download
// goes on while the question is open, and on "Ano" every record read until then is
// stored, and no read position goes to the regulator.
#include "app/hlavni.h"

#include "core/ProgramGlobals.h"
#include "core/RecordStore.h"
#include "core/RegisterTables.h"
#include "core/Telegram.h"
#include "platform/qt/QtNotifier.h"

#include "MainWindowFixture.h"
#include "support/RegsimProcess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace zeko;

namespace {

// Processes events until `done` holds; false after a generous deadline.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < timeoutMs) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

// Whole records in the month files of the program folder.
size_t StoredRecords(const std::string& folder) {
    size_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().starts_with("Mesic"))
            bytes += entry.file_size();
    return bytes / RecordBytes;
}

size_t Received(const test::RegsimLog& log) {
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [](const test::RegsimLogLine& line) { return line.Received; }));
}

// The regulator got a write of its read position (either place).
bool PositionWritten(const test::RegsimLog& log) {
    for (const test::RegsimLogLine& line : log) {
        if (!line.Received || line.Bytes.size() < tlg::OffAddressHigh + 2)
            continue;
        const uint8_t* t = line.Bytes.data() + 1;  // behind the lead byte
        const uint16_t address = static_cast<uint16_t>(t[tlg::OffAddressLow] | t[tlg::OffAddressHigh] << 8);
        if ((t[tlg::OffControl] & tlg::WriteBit) &&
            (address == Registers::ReadPosition || address == Registers::ReadPositionWorking))
            return true;
    }
    return false;
}

struct DownloadQuestion : test::MainWindowTest {
    DownloadQuestion() {
        sim.MapToCom(1);
        SetNotifier(&boxes);
    }
    ~DownloadQuestion() override {
        form.reset();
        SetNotifier(&notifier);
    }
    int RecordsRead() const { return form->Gau_NacitaniZaznamu->value(); }

    // Each record's reply a little late, so that the download is under way while
    // the question is open.
    test::RegsimProcess sim{{"--records", "600", "--first-index", "0", "--start", "2024-05-01 00:00", "--delay",
                             "20"}};
    QtNotifier boxes;
};

} // namespace

TEST_F(DownloadQuestion, OnYesEveryRecordReadTillThenIsStoredAndNoPositionIsWritten) {
    const struct Case {
        const char* What;
        std::function<void(THlavniForm&)> Ask;
        const char* Question;
        const char* Picture;
    } cases[] = {
        {"another port", [](THlavniForm& f) { f.cmCom[1]->trigger(); }, "Chcete přesto změnit komunikační port?",
         "otazka-nacitani-port.png"},
        {"the window closed", [](THlavniForm& f) { f.close(); }, "Chcete program přesto ukončit?",
         "otazka-nacitani-konec.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(dir / "ROK2024");
        std::filesystem::remove(dir / "Zeko.ini");  // the port changed before
        THlavniForm& f = Start();
        ASSERT_TRUE(WaitFor([&] { return f.StatusLine().ends_with("> Nastavení načteno"); }));
        f.cmNactiZaznamy->trigger();
        ASSERT_TRUE(WaitFor([&] { return RecordsRead() >= 20; }));

        // The question, then "Ano" once ten more records have come while it was
        // open; the box of the port that does not exist is confirmed.
        QString question;
        int readAtQuestion = -1;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            if (readAtQuestion < 0) {
                readAtQuestion = RecordsRead();
                question = box->text();
                std::filesystem::create_directories(ZEKO_ARTEFACT_DIR);
                box->grab().save(QString(ZEKO_ARTEFACT_DIR) + "/" + c.Picture);
            }
            const bool asked = box->text() == question;
            if (asked && RecordsRead() < readAtQuestion + 10)
                return;
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove('&') == (asked ? "Ano" : "OK"))
                    button->click();
        });
        answer.start(5);
        c.Ask(f);
        answer.stop();

        ASSERT_GE(readAtQuestion, 20);
        EXPECT_TRUE(question.startsWith(QString("Probíhá načítání záznamů, načteno %1 z 600.\n").arg(readAtQuestion)))
            << question.toStdString();
        EXPECT_TRUE(question.endsWith(QString("\nNačtené záznamy se uloží, zbylé se načtou příště.\n") +
                                      c.Question))
            << question.toStdString();
        const std::string cancelled = "> Načítání záznamů zrušeno, uloženo záznamů: ";
        ASSERT_TRUE(WaitFor([&] { return f.StatusLine().find(cancelled) != std::string::npos; }));
        const std::string line = f.StatusLine();
        const size_t stored = std::stoul(line.substr(line.find(cancelled) + cancelled.size()));
        EXPECT_GE(stored, static_cast<size_t>(readAtQuestion) + 10);
        EXPECT_EQ(StoredRecords(dir.Path()), stored);
        // Nothing more goes to the regulator of the download: the position stays.
        const size_t heard = Received(sim.Log());
        WaitFor([] { return false; }, 1000);
        EXPECT_EQ(Received(sim.Log()), heard);
        EXPECT_FALSE(PositionWritten(sim.Log()));
        form.reset();
    }
}
