#include "platform/TextFiles.h"

#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zeko;
using zeko::test::TempDir;
using Lines = std::vector<std::string>;

TEST(TextFiles, LinesLoseTheirEndsOfEitherKind) {
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
    EXPECT_EQ(SplitLines("a\n\n"), (Lines{"a", ""}));
    EXPECT_EQ(SplitLines("\r\nb"), (Lines{"", "b"}));
    EXPECT_EQ(SplitLines("a\rb"), (Lines{"a\rb"}));  // a lone CR is no line end
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextFiles, ReplacedContentLeavesNoFileBeside) {
    TempDir dir;
    dir.Write("a.ini", "old");
    const std::string text = "new content";
    EXPECT_EQ(ReplaceFileContent(dir / "a.ini", text.data(), text.size(), true), 0);
    EXPECT_EQ(dir.Read("a.ini"), text);
    EXPECT_FALSE(dir.Exists("a.ini.new"));
    std::string back;
    ASSERT_TRUE(ReadFileBytes(dir / "a.ini", back));
    EXPECT_EQ(back, text);
    EXPECT_FALSE(ReadFileBytes(dir / "missing", back));
}

TEST(TextFiles, AFailedReplaceKeepsTheOldFileAndTellsWhy) {
    TempDir dir;
    const std::string name(252, 'a');  // a name with no room for a name beside it
    dir.Write(name, "old");
    int besideError = 0;
    EXPECT_EQ(ReplaceFileContent(dir / name, "x", 1, false, &besideError), ENAMETOOLONG);
    EXPECT_EQ(besideError, ENAMETOOLONG);
    EXPECT_EQ(dir.Read(name), "old");
    // The rename fails when the target is a folder: the file beside goes again.
    dir.Write("folder/keep", "");
    EXPECT_NE(ReplaceFileContent(dir / "folder", "x", 1, false, &besideError), 0);
    EXPECT_EQ(besideError, 0);
    EXPECT_FALSE(dir.Exists("folder.new"));
    bool opened = true;
    EXPECT_EQ(WriteWholeFile(dir / "no/such/file", "x", 1, false, &opened), ENOENT);
    EXPECT_FALSE(opened);
}

// Two writers replacing one file at once each write into a file beside of their
// own: no one renames what the other is still writing.
TEST(TextFiles, TwoReplacersOfOneFileNeverShareTheFileBeside) {
    TempDir dir;
    dir.Write("Zeko.ini", "old");
    constexpr int Rounds = 500;
    const auto replacer = [&](char letter, int& failures) {
        for (int i = 0; i < Rounds; ++i) {
            const std::string content(1000 + i, letter);
            failures += ReplaceFileContent(dir / "Zeko.ini", content.data(), content.size(), false) != 0;
        }
    };
    int failuresA = 0, failuresB = 0;
    std::thread a(replacer, 'a', std::ref(failuresA)), b(replacer, 'b', std::ref(failuresB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
    const std::string last = dir.Read("Zeko.ini");
    EXPECT_TRUE(last == std::string(1000 + Rounds - 1, 'a') || last == std::string(1000 + Rounds - 1, 'b'))
        << last.size();
    EXPECT_FALSE(dir.Exists("Zeko.ini.new"));
    EXPECT_FALSE(dir.Exists("Zeko.ini.new2"));
}

namespace {

struct stat StatOf(const std::string& path) {
    struct stat st{};
    ::stat(path.c_str(), &st);
    return st;
}

} // namespace

// A file its owner made read-only is not replaced, though its folder would let a
// rename put a new file in its place: the replace fails as a write refused, and the
// file stays as it was, with nothing beside it. Root, whom the system lets write any
// file, goes by the owner's permission; another user by the system's judgement.
TEST(TextFiles, AFileItsOwnerMadeReadOnlyIsNotReplaced) {
    TempDir dir;
    const struct {
        const char* name;
        mode_t mode;
        int error;
    } cases[] = {{"a.ini", 0444, EACCES}, {"b.ini", 0400, EACCES}, {"c.ini", 0464, EACCES}, {"d.ini", 0644, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, "old");
        ASSERT_EQ(::chmod((dir / c.name).c_str(), c.mode), 0);
        int besideError = -1;
        const int error = ReplaceFileContent(dir / c.name, "new", 3, false, &besideError);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(besideError, 0);
        EXPECT_EQ(dir.Read(c.name), c.error ? "old" : "new");
        EXPECT_EQ(StatOf(dir / c.name).st_mode & 07777, c.mode);
        EXPECT_FALSE(dir.Exists(std::string(c.name) + ".new"));
    }
    // A user in a folder of their own: their own read-only file, and a file of
    // another's that they may not write, stay; their own writable one is replaced.
    const std::optional<test::UnprivilegedUser> nobody = test::Nobody();
    if (!nobody)
        return;
    ASSERT_EQ(::chown(dir.Path().c_str(), nobody->Uid, nobody->Gid), 0);
    for (const char* name : {"own-read-only", "others", "own"})
        dir.Write(name, "old");
    for (const char* name : {"own-read-only", "own"})
        ASSERT_EQ(::chown((dir / name).c_str(), nobody->Uid, nobody->Gid), 0);
    ASSERT_EQ(::chmod((dir / "own-read-only").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((dir / "others").c_str(), 0644), 0);
    const std::optional<std::string> errors = test::RunAs(*nobody, [&] {
        std::string out;
        for (const char* name : {"own-read-only", "others", "own"})
            out += std::to_string(ReplaceFileContent(dir / name, "new", 3, false)) + " ";
        return out;
    });
    EXPECT_EQ(errors, std::to_string(EACCES) + " " + std::to_string(EACCES) + " 0 ");
    EXPECT_EQ(dir.Read("own-read-only"), "old");
    EXPECT_EQ(dir.Read("others"), "old");
    EXPECT_EQ(StatOf(dir / "others").st_uid, 0u);
    EXPECT_EQ(dir.Read("own"), "new");
}

// The new file takes the old one's owner, group and mode, where the process may give
// them: root gives all three; another user its own group's files their group.
TEST(TextFiles, AReplacedFileKeepsItsOwnerGroupAndMode) {
    const std::optional<test::UnprivilegedUser> nobody = test::Nobody();
    if (!nobody)
        GTEST_SKIP() << "needs root, to give a file to another user";
    TempDir dir;
    dir.Write("Zeko.ini", "old");
    ASSERT_EQ(::chown((dir / "Zeko.ini").c_str(), nobody->Uid, nobody->Gid), 0);
    ASSERT_EQ(::chmod((dir / "Zeko.ini").c_str(), 02640), 0);
    EXPECT_EQ(ReplaceFileContent(dir / "Zeko.ini", "new", 3, true), 0);
    EXPECT_EQ(dir.Read("Zeko.ini"), "new");
    const struct stat st = StatOf(dir / "Zeko.ini");
    EXPECT_EQ(st.st_uid, nobody->Uid);
    EXPECT_EQ(st.st_gid, nobody->Gid);
    EXPECT_EQ(st.st_mode & 07777, 02640u);

    // The user replaces a file of root's in their group: the group stays theirs.
    ASSERT_EQ(::chown(dir.Path().c_str(), nobody->Uid, nobody->Gid), 0);
    dir.Write("Smeny.his", "old");
    ASSERT_EQ(::chown((dir / "Smeny.his").c_str(), 0, nobody->Gid), 0);
    ASSERT_EQ(::chmod((dir / "Smeny.his").c_str(), 0660), 0);
    EXPECT_EQ(test::RunAs(*nobody, [&] { return std::to_string(ReplaceFileContent(dir / "Smeny.his", "new", 3, false)); }),
              "0");
    EXPECT_EQ(dir.Read("Smeny.his"), "new");
    EXPECT_EQ(StatOf(dir / "Smeny.his").st_gid, nobody->Gid);
    EXPECT_EQ(StatOf(dir / "Smeny.his").st_mode & 07777, 0660u);
}

// A save killed while it wrote leaves its file beside behind; the next save of the
// file in the program directory removes it. A file beside that another save is still
// writing, a folder of such a name and names that only begin so stay.
TEST(TextFiles, ALeftOverOfAKilledSaveIsRemovedByTheNextOne) {
    TempDir dir(true);
    dir.Write("Zeko.ini", "old");
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        TReplacingFile file(dir / "Zeko.ini");
        file.Write("half", 4);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(dir.Read("Zeko.ini.new"), "half");
    dir.Write("Zeko.ini.new7/x", "");
    dir.Write("Zeko.ini.newer", "mine");

    TReplacingFile writing(dir / "Zeko.ini");
    ASSERT_EQ(writing.OpenError(), 0);
    EXPECT_EQ(dir.Read("Zeko.ini.new"), "");  // the left-over removed, the name taken anew
    EXPECT_EQ(ReplaceFileContent(dir / "Zeko.ini", "next", 4, false), 0);
    EXPECT_EQ(dir.Read("Zeko.ini"), "next");
    EXPECT_EQ(writing.Write("last", 4), 0);
    EXPECT_EQ(writing.Commit(false), 0);  // its file beside was left to it
    EXPECT_EQ(dir.Read("Zeko.ini"), "last");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Zeko.ini", "Zeko.ini.new7", "Zeko.ini.newer"}));
}

TEST(TextFiles, AFolderIsSyncedOrTheReasonTold) {
    TempDir dir;
    dir.Write("file", "");
    EXPECT_EQ(SyncDirectory(dir.Path()), 0);
    EXPECT_EQ(SyncDirectory(dir / "missing"), ENOENT);
    EXPECT_EQ(SyncDirectory(dir / "file"), ENOTDIR);
}

TEST(TextFiles, OnlyAsciiLettersAreComparedWithoutCase) {
    EXPECT_TRUE(SameTextNoCase("Mesic03.ZEK", "mesic03.zek"));
    EXPECT_TRUE(SameTextNoCase("", ""));
    EXPECT_FALSE(SameTextNoCase("ROK2024", "ROK2024 "));
    EXPECT_FALSE(SameTextNoCase("Směna", "SMĚNA"));  // Ě and ě are other bytes
    EXPECT_TRUE(SameTextNoCase("Směna", "SMěNA"));
    EXPECT_FALSE(SameTextNoCase("[", "{"));            // no folding beyond the letters
    EXPECT_EQ(LowerAscii("Hodnoty Výstupu1"), "hodnoty výstupu1");
    EXPECT_TRUE(MatchesNoCaseAt("hh:nn AM/PM", 6, "am/pm"));
    EXPECT_FALSE(MatchesNoCaseAt("hh:nn AM/P", 6, "am/pm"));  // runs past the end
    EXPECT_FALSE(MatchesNoCaseAt("am", 3, "a"));
    EXPECT_FALSE(MatchesNoCaseAt("am", 0, ""));
}

TEST(TextFiles, AChosenFileIsReplacedWhereItReallyIs) {
    TempDir dir;
    dir.Write("grafy/den.jpg", "old");
    std::filesystem::create_symlink(dir / "grafy/den.jpg", dir / "odkaz.jpg");
    EXPECT_EQ(ReplaceChosenFile(dir / "odkaz.jpg", "new", 3), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "odkaz.jpg"));  // the link still names the file
    EXPECT_EQ(dir.Read("grafy/den.jpg"), "new");
    EXPECT_FALSE(dir.Exists("grafy/den.jpg.new"));
    // A device in place of the file is written, never renamed over.
    EXPECT_EQ(ReplaceChosenFile("/dev/null", "x", 1), 0);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_FALSE(std::filesystem::exists("/dev/null.new"));
    EXPECT_EQ(ReplaceChosenFile("/dev/full", "x", 1), ENOSPC);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}
