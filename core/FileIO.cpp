/*
 * Checked POSIX file access. Opening treats a missing file as a plain answer and raises
 * EInOutError for any other failure. Bounded reads first check the size from fstat, then read to
 * the true end, so that a file growing during the read is still caught at its bound. Positional
 * reads and writes retry interrupted calls and loop over partial transfers. Callers own each
 * descriptor they get; ReadWholeFile closes its own on every path.
 */
#include "core/FileIO.h"

#include "platform/Exceptions.h"
#include "platform/FileErrorText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeko {

void RaiseInOutError(const std::string& what, const std::string& path, int error) {
    throw EInOutError(what + " " + path + ": " + SystemErrorText(error), error);
}

namespace {

// The reader's callback raises first; the generic EFBIG error is raised only if the callback
// returns.
[[noreturn]] void RaiseTooLarge(TTooLargeFile tooLarge, const std::string& path, uint64_t size) {
    if (tooLarge != nullptr)
        tooLarge(path, size);
    RaiseInOutError("Soubor je příliš velký:", path, EFBIG);
}

} // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxBytes,
                   TTooLargeFile tooLarge) {
    bytes.clear();
    const int fd = OpenForReading(path);
    if (fd < 0)
        return false;
    // The descriptor is closed before the exception goes on, so a failed read leaks nothing.
    try {
        ReadWholeDescriptor(fd, path, bytes, maxBytes, tooLarge);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return true;
}

void ReadWholeDescriptor(int fd, const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxBytes,
                         TTooLargeFile tooLarge) {
    const uint64_t size = BoundedFileSize(fd, path, maxBytes, tooLarge);
    // A byte more than the file holds: the read that finds its end then needs no
    // room of its own, for which the whole file was copied into a buffer twice
    // its size.
    bytes.resize(static_cast<size_t>(size) + 1);
    size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            // Checking before the subtraction keeps room from wrapping below zero. With maxBytes
            // 100 and a 50-byte file that grew, the full 51-byte buffer gets 50 more bytes, and a
            // further full read of 101 bytes raises.
            if (done > maxBytes)
                RaiseTooLarge(tooLarge, path, done);
            // The file grew meanwhile; one byte past the bound is enough to tell.
            const uint64_t room = maxBytes - done;
            bytes.resize(bytes.size() + static_cast<size_t>(room < 4096 ? room + 1 : 4096));
        }
        const size_t wanted = bytes.size() - done;
        const size_t n = ReadAt(fd, path, bytes.data() + done, wanted, done);
        done += n;
        // ReadAt is short only at the file's end, so a short read ends the loop, and the final
        // resize drops the unused tail.
        if (n < wanted)
            break;
    }
    bytes.resize(done);
}

int OpenForReading(const std::string& path) {
    // Without a writer a named pipe would hold the open for ever; opened so, it is
    // refused as no file below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Only a missing file gives -1; any other failure raises. O_CLOEXEC keeps the descriptor out
    // of started programs.
    if (fd < 0 && errno != ENOENT)
        RaiseInOutError("Nelze otevřít soubor", path, errno);
    return fd;
}

uint64_t BoundedFileSize(int fd, const std::string& path, uint64_t maxBytes, TTooLargeFile tooLarge) {
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        RaiseInOutError("Nelze číst soubor", path, errno);
    // Folders are named with EISDIR; pipes, devices and other non-regular files with ESPIPE.
    if (S_ISDIR(st.st_mode))
        RaiseInOutError("Nelze číst soubor", path, EISDIR);
    if (!S_ISREG(st.st_mode))
        RaiseInOutError("Nelze číst soubor", path, ESPIPE);
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > maxBytes)
        RaiseTooLarge(tooLarge, path, size);
    return size;
}

size_t ReadAt(int fd, const std::string& path, uint8_t* data, size_t size, uint64_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError("Nelze číst soubor", path, errno);
        }
        // A zero return is the end of the file, which gives the short count the callers test.
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void WriteAt(int fd, const std::string& path, const uint8_t* data, size_t size, uint64_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError("Nelze zapsat do souboru", path, errno);
        }
        // A write that stores nothing would loop for ever, so it is reported as a full disk.
        if (n == 0)
            RaiseInOutError("Nelze zapsat do souboru", path, ENOSPC);
        data += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
}

void SyncAndClose(int fd, const std::string& path) {
    const bool synced = ::fdatasync(fd) == 0 || errno == EINVAL;  // EINVAL: no disk behind it
    // errno is saved before close, which may overwrite it. The descriptor is closed even after a
    // failed sync, and a close error is raised before the sync error.
    const int syncError = errno;
    if (::close(fd) != 0)
        RaiseInOutError("Nelze zavřít soubor", path, errno);
    if (!synced)
        RaiseInOutError("Nelze zapsat do souboru", path, syncError);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    // An empty folder gives the name alone, not a leading '/'.
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace zeko
