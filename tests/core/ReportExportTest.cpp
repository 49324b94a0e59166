/*
 * Checks TReportExport, which writes text lines to a file as Windows-1250 with CRLF endings. The
 * second constructor argument chooses between appending (false) and rewriting (true). A rewrite
 * only takes effect when Finish runs. Until then, and when the writer is dropped unfinished or the
 * disk fills, the old file stays byte for byte and nothing else is left beside it. Every failure,
 * from opening a folder to writing to a full device or writing after Finish, is raised as
 * EFileError with the path in its text.
 */
#include "core/ReportExport.h"

#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

using namespace zeko;
using zeko::test::SmallDisk;
using zeko::test::TempDir;

TEST(ReportExport, LinesAreWindows1250WithCrLf) {
    TempDir dir;
    TReportExport out(dir / "Export.txt", true);
    out.WriteLine("Hodina\tČinný [kWh]");
    out.WriteLine("");
    out.Finish();
    // In Windows-1250, Č is 0xC8 and ý is 0xFD, and the empty line still gets its own CRLF.
    EXPECT_EQ(dir.Read("Export.txt"), "Hodina\t\xC8inn\xFD [kWh]\r\n\r\n");
}

TEST(ReportExport, OverwriteEmptiesAndAppendKeeps) {
    TempDir dir;
    dir.Write("a.txt", "stary\r\n");
    {
        // In append mode the old line stays in front of the new one.
        TReportExport out(dir / "a.txt", false);
        out.WriteLine("novy");
        out.Finish();
    }
    EXPECT_EQ(dir.Read("a.txt"), "stary\r\nnovy\r\n");
    {
        TReportExport out(dir / "a.txt", true);
        out.WriteLine("jen tento");
        out.Finish();
    }
    EXPECT_EQ(dir.Read("a.txt"), "jen tento\r\n");
    {
        TReportExport out(dir / "missing.txt", false);  // a missing file is created
        out.WriteLine("x");
    }  // closed without Finish as well
    // Unlike a rewrite, an append keeps what was written even when Finish never runs.
    EXPECT_EQ(dir.Read("missing.txt"), "x\r\n");
}

TEST(ReportExport, TheFolderIsCreated) {
    TempDir dir;
    TReportExport out(dir / "exporty/2024/Export.txt", true);
    out.Finish();
    EXPECT_TRUE(dir.Exists("exporty/2024/Export.txt"));
}

TEST(ReportExport, EveryFailureRaisesFileError) {
    TempDir dir;
    dir.Write("folder/keep", "");
    try {
        TReportExport out(dir / "folder", true);
        FAIL() << "a folder opened as a file";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos);
    }
    dir.Write("file", "");
    // Folders cannot be made on a path that passes through a regular file, so the constructor
    // throws.
    EXPECT_THROW(TReportExport(dir / "file/inside.txt", true), EFileError);

    // A full disk: the write must not pass for done.
    struct stat st{};
    if (::stat("/dev/full", &st) == 0) {
        // Every write to /dev/full fails for lack of space, and that failure must come out of
        // WriteLine itself.
        TReportExport full("/dev/full", true);
        EXPECT_THROW(full.WriteLine("Exportováno:"), EFileError);
    }

    TReportExport done(dir / "b.txt", true);
    done.Finish();
    // After Finish the writer takes no more lines, yet a second Finish is harmless.
    EXPECT_THROW(done.WriteLine("late"), EFileError);
    EXPECT_NO_THROW(done.Finish());
}

namespace {

void WriteLines(TReportExport& out, int count) {
    for (int i = 0; i < count; ++i)
        out.WriteLine("01.03. pá\t1 234,5\t12:45\tx\tx\tx\tx\tx\tx\tx\t");
}

} // namespace

TEST(ReportExport, ARewriteOnAFullDiskLeavesTheOldFileAsItWasAndNothingBeside) {
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs without the rights of root";
    const std::string old = "Čtvrthodina/Hodina\t1.\t2.\r\nstarý export\r\n";
    disk.Dir().Write("Export.txt", old);
    disk.Fill();
    try {
        TReportExport out(disk / "Export.txt", true);
        WriteLines(out, 200);
        out.Finish();
        FAIL() << "a full disk took the export";
    } catch (const EFileError& e) {
        // The message carries the file name followed by the reason.
        EXPECT_NE(std::string(e.what()).find("Export.txt: "), std::string::npos) << e.what();
    }
    EXPECT_EQ(disk.Dir().Read("Export.txt"), old);
    // Only the old export and the disk's own filler remain, so nothing written for the rewrite is
    // left behind.
    EXPECT_EQ(disk.Dir().Names(), (std::vector<std::string>{"Export.txt", "filler"}));
}

TEST(ReportExport, ARewriteGivenUpHalfWayKeepsTheOldFile) {
    TempDir dir;
    dir.Write("Export.txt", "starý\r\n");
    {
        TReportExport out(dir / "Export.txt", true);
        WriteLines(out, 3);
    }  // the export failed elsewhere and never finished
    // Dropping a rewrite before Finish keeps the old text and leaves no extra file.
    EXPECT_EQ(dir.Read("Export.txt"), "starý\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Export.txt"}));
}

// The user's other files stay, also one named as the file beside a rewrite: in a
// folder of the user's, a name is no proof that the program made it.
TEST(ReportExport, ARewriteKeepsTheUsersOtherFilesAndTheFilesPermissions) {
    TempDir dir;
    dir.Write("Export.txt", "starý\r\n");
    dir.Write("Export.txt.bak", "soubor uživatele");
    dir.Write("Export.txt.new", "soubor uživatele");
    ::chmod((dir / "Export.txt").c_str(), 0640);
    TReportExport out(dir / "Export.txt", true);
    out.WriteLine("nový");
    EXPECT_EQ(dir.Read("Export.txt"), "starý\r\n");  // until it is finished
    out.Finish();
    EXPECT_EQ(dir.Read("Export.txt"), "nov\xFD\r\n");
    EXPECT_EQ(dir.Read("Export.txt.bak"), "soubor uživatele");
    EXPECT_EQ(dir.Read("Export.txt.new"), "soubor uživatele");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Export.txt", "Export.txt.bak", "Export.txt.new"}));
    struct stat st{};
    ASSERT_EQ(::stat((dir / "Export.txt").c_str(), &st), 0);
    // The rewritten file keeps the mode bits of the file it replaces.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
