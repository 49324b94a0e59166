#include "core/FileIO.h"

#include "platform/Exceptions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

using namespace zeko;

namespace {

[[noreturn]] void Refuse(const std::string& path, uint64_t size) {
    throw EInOutError(path + " " + std::to_string(size));
}

} // namespace

// A file is read whole into a buffer of its own size, up to its bound and not a
// byte past it; a file that does not exist is no error.
TEST(ReadWholeFile, ReadsUpToTheBoundIntoABufferOfTheFilesSize) {
    test::TempDir dir;
    std::vector<uint8_t> none{1, 2, 3};
    EXPECT_FALSE(ReadWholeFile(dir / "missing", none));
    EXPECT_TRUE(none.empty());
    for (const size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(300000)}) {
        std::string content(size, 'x');
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 7);
        dir.Write("file", content);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(dir / "file", bytes, size, Refuse)) << size;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content) << size;
        // The read that finds the end made no larger buffer: the file was not copied.
        EXPECT_LE(bytes.capacity(), size + 1) << size;
        if (size > 0) {
            EXPECT_THROW(ReadWholeFile(dir / "file", bytes, size - 1, Refuse), EInOutError) << size;
        }
    }
}

// A file whose size the system does not tell beforehand is read to its end.
TEST(ReadWholeFile, AFileOfNoStatedSizeIsReadToItsEnd) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
}

// A file that is there and cannot be read is told, in Czech with its path and why:
// a folder in its place, a read that fails.
TEST(ReadWholeFile, AFileThatCannotBeReadIsToldInCzech) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    dir.WriteUnreadable("unreadable");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);  // no writer: an open that waited would hang
    const struct {
        const char* name;
        int error;
        std::string text;
    } cases[] = {
        {"folder", EISDIR, "Nelze číst soubor " + dir / "folder" + ": Na místě souboru je složka"},
        {"unreadable", EIO,
         "Nelze číst soubor " + dir / "unreadable" + ": Chyba čtení nebo zápisu na disku nebo zařízení"},
        {"pipe", ESPIPE, "Nelze číst soubor " + dir / "pipe" + ": Na místě souboru je roura nebo zařízení"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        try {
            ReadWholeFile(dir / c.name, bytes);
            ADD_FAILURE() << c.name << " was read";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.what(), c.text);
            EXPECT_EQ(e.ErrorCode, c.error);
        }
    }
}
