/*
 * Tests the Qt platform layer: the main-thread queue, which runs calls posted from other threads
 * in the event loop and drops cancelled ones; conversion between the program's RGB images and
 * QImage; and the notifier's filter strings and its open and save dialogs. Every test first calls
 * App() so that one shared QApplication exists before any widget or queue is made.
 */
#include "platform/qt/QtJpeg.h"
#include "platform/qt/QtMainThread.h"
#include "platform/qt/QtNotifier.h"

#include "SaveDialogUser.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <atomic>
#include <thread>

using namespace zeko;

using zeko::test::ProcessEventsUntil;

QApplication& App() { return zeko::test::QtApp(); }

TEST(QtMainThread, CallsFromOtherThreadsRunInTheEventLoop) {
    App();
    QtMainThread queue;
    std::atomic<bool> synced{false};
    std::thread::id ranIn;
    int posted = 0;
    // The worker is joined only after the main thread has pumped events, because its Synchronize
    // call needs the main thread's event loop to run the call before synced can become true.
    std::thread worker([&] {
        queue.Post(&queue, [&] { ++posted; });
        EXPECT_TRUE(queue.Synchronize(&queue, [&] { ranIn = std::this_thread::get_id(); }));
        synced = true;
    });
    EXPECT_TRUE(ProcessEventsUntil([&] { return synced.load(); }));
    worker.join();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(ranIn, std::this_thread::get_id());
}

TEST(QtMainThread, CancelledCallsNeverRun) {
    App();
    QtMainThread queue;
    int owner = 0;
    bool ran = false;
    queue.Post(&owner, [&] { ran = true; });
    // The owner int serves only as an address that keys the call, and cancelling it before any
    // events are processed must drop the queued call.
    queue.CancelFor(&owner);
    App().processEvents();
    EXPECT_FALSE(ran);
}

TEST(QtJpeg, ImageConvertsBothWaysAndMissingFileLeavesThePicture) {
    App();
    TRgbImage image;
    image.Resize(4, 2);
    // Channel 0 of pixel (3, 1) must come back as qRed after conversion, so the images agree on
    // channel order.
    image.Pixel(3, 1)[0] = 250;
    const QImage q = ToQImage(image);
    EXPECT_EQ(q.size(), QSize(4, 2));
    EXPECT_EQ(qRed(q.pixel(3, 1)), 250);
    EXPECT_EQ(FromQImage(q).Rgb, image.Rgb);
    QImage picture(1, 1, QImage::Format_RGB888);
    // A failed load answers false and leaves the 1 x 1 picture as it was.
    EXPECT_FALSE(LoadJpegPicture("/nonexistent/logo.jpg", picture));
    EXPECT_EQ(picture.size(), QSize(1, 1));
}

TEST(QtNotifier, FiltersBecomeQtFilters) {
    // Each "description|patterns" pair becomes "description (patterns)", with ";" in the patterns
    // turned into spaces and the pairs joined by ";;".
    EXPECT_EQ(QtFileFilter("Nastavení|*.set|Vše|*.set;*.txt"), "Nastavení (*.set);;Vše (*.set *.txt)");
    EXPECT_EQ(QtFileFilter(""), "");
}

// Month files come from other machines in any letter case; the viewer's pattern
// "m*zek" finds them all, and the user sees the filter's description as written.
TEST(QtNotifier, TheOpenDialogMatchesPatternsWhateverTheCase) {
    App();
    test::TempDir dir;
    // Only three names start with m and end with zek in any case: Rok.zek lacks the m, and
    // Mesic06.zek.bak lacks the ending.
    for (const char* name : {"Mesic03.zek", "MESIC04.ZEK", "mesic05.zek", "Mesic06.zek.bak", "data.txt", "Rok.zek"})
        dir.Write(name, "");
    TFileDialogRequest request;
    request.Filter = "Datové soubory ZEKO (*.zek)|m*zek|";
    request.InitialDir = dir.Path();
    const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(request);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex root = model->index(QString::fromStdString(dir.Path()));
    auto shown = [&] {
        QStringList names;
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        names.sort();
        return names;
    };
    const QStringList expected{"MESIC04.ZEK", "Mesic03.zek", "mesic05.zek"};
    // The file system model fills its rows asynchronously, so the test polls until the names
    // match.
    EXPECT_TRUE(ProcessEventsUntil([&] { return shown() == expected; })) << shown().join(" ").toStdString();
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText().toStdString(), "Datové soubory ZEKO (*.zek)");
}

// A name typed into the save dialog whose folder does not exist: the dialog says so
// in Czech and comes back, the name selected, for another; no folder is made. The
// keys go to the real dialog and the real message box, as the user presses them.
TEST(QtNotifier, TheSaveDialogRefusesAFolderThatDoesNotExist) {
    App();
    test::TempDir dir;
    QtNotifier boxes;
    SetNotifier(&boxes);
    std::string chosen;
    TFileDialogRequest request;
    request.InitialDir = dir.Path();
    request.DefaultExt = "txt";
    // The user types three names in turn; the first two name missing folders, which gives three
    // dialogs and two messages.
    test::SaveDialogUser user({"nosuchdir/x.txt", "nosuch/deeper/x.txt", "x.txt"});
    EXPECT_TRUE(boxes.SaveFileDialog(request, chosen));
    SetNotifier(nullptr);
    EXPECT_EQ(chosen, dir / "x.txt");
    EXPECT_EQ(user.Dialogs(), 3);
    const QStringList& messages = user.Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toStdString(),
              dir / "nosuchdir/x.txt" + "\nCesta neexistuje.\nZkontrolujte, zda byla zadána správná cesta.");
    EXPECT_TRUE(messages[1].startsWith(QString::fromStdString(dir / "nosuch/deeper/x.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir / "nosuchdir"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nosuch"));
}
