#include "platform/TextFiles.h"

#include "platform/ProgramDir.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeko {

std::string TrimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        c = LowerAscii(c);
    return s;
}

namespace {
bool SameLettersAt(const std::string& s, size_t pos, const std::string& word) {
    for (size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(s[pos + i]) != LowerAscii(word[i]))
            return false;
    return true;
}
} // namespace

bool SameTextNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && SameLettersAt(a, 0, b);
}

bool MatchesNoCaseAt(const std::string& s, size_t pos, const std::string& word) {
    return !word.empty() && pos <= s.size() && s.size() - pos >= word.size() && SameLettersAt(s, pos, word);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, int* error) {
    int failure = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = errno;
    } else {
        char buf[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failure = errno;
                break;
            }
            bytes.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
    }
    if (error != nullptr)
        *error = failure;
    return failure == 0;
}

int WriteAllBytes(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

int SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    return error;
}

int WriteWholeFile(const std::string& path, const void* data, size_t size, bool sync, bool* opened) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (opened)
        *opened = fd >= 0;
    if (fd < 0)
        return errno;
    int error = WriteAllBytes(fd, data, size);
    if (error == 0 && sync && ::fdatasync(fd) != 0 && errno != EINVAL)  // EINVAL: no disk behind it
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

int ReplaceFileContent(const std::string& path, const void* data, size_t size, bool sync, int* besideError) {
    TReplacingFile file(path);
    if (besideError)
        *besideError = file.Refused() ? 0 : file.OpenError();
    const int error = file.Write(data, size);
    return error != 0 ? error : file.Commit(sync);
}

int ReplaceChosenFile(const std::string& path, const void* data, size_t size) {
    return ReplaceFileContent(path, data, size, false);
}

namespace {

// A file's own permissions forbid replacing it: as the system judges them for the
// process; for root, which the system lets write any file, as they stand for the
// file's owner, so that a file its owner made read-only is not replaced by root
// either. 0, or the errno of the refusal.
int WriteRefusal(const std::string& path, const struct stat& st) {
    if (::geteuid() == 0)
        return (st.st_mode & S_IWUSR) != 0 ? 0 : EACCES;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

constexpr std::string_view BesideSuffix = ".new";

// The n-th name beside a file: "<name>.new", then "<name>.new2", "<name>.new3"...
std::string BesideName(const std::string& target, int n) {
    return target + std::string(BesideSuffix) + (n > 1 ? std::to_string(n) : std::string());
}

bool IsBesideName(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(BesideSuffix))
        return false;
    const std::string_view number = entry.substr(name.size() + BesideSuffix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A writer holds a lock on its file beside from the moment it makes it until it is
// renamed or removed; a file beside that no one holds is what a replacement cut short
// (a program killed while saving) left behind. The lock is taken through a
// descriptor of its own (`lock`), so that the one written through is closed, and
// its errors heard, before the rename. False when another holds the file, or took
// it for such a left-over and removed it the moment it was made.
bool HoldsItsName(int fd, const std::string& path, int& lock) {
    lock = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;  // (a file system without locks lets every writer go on)
    struct stat held{}, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

// The old file's owner and group to the new one; where the process may not give
// the owner, the group alone; where not even that, the new file keeps the process's.
void GiveOwner(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return;
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0)
        return;
}

// The folder of `target` is the program directory: the files there are the ones the
// program forms itself, and a name beside them is the program's own. Beside a file
// the user named (an export, a settings file of his choice) such a name may be the
// user's own file, which stays.
bool InProgramDir(const std::string& folder) {
    struct stat a{}, b{};
    return ::stat(folder.empty() ? "." : folder.c_str(), &a) == 0 && ::stat(ProgramDir().c_str(), &b) == 0 &&
           SameFile(a, b);
}

// Removes the files beside `target` that no writer holds, in the program directory.
void RemoveLeftOvers(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = target.substr(folder.size());
    if (!InProgramDir(folder))
        return;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsBesideName(entry->d_name, name))
            continue;
        const std::string path = folder + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held{}, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

TReplacingFile::TReplacingFile(const std::string& path) : target_(path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target_ = resolved;
            std::free(resolved);
        }
    }
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    const bool regular = exists && S_ISREG(st.st_mode);
    if (regular && (openError_ = WriteRefusal(target_, st)) != 0) {
        refused_ = true;
        return;
    }
    // Renaming over a device would put a plain file in place of the device.
    direct_ = exists && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode));
    int error = 0;
    if (direct_) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        error = errno;
    } else {
        RemoveLeftOvers(target_);
        for (int n = 1; n <= 1000; ++n) {
            beside_ = BesideName(target_, n);
            fd_ = ::open(beside_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            error = errno;
            if (fd_ < 0 && error != EEXIST)
                break;
            if (fd_ >= 0 && HoldsItsName(fd_, beside_, lock_))
                break;
            // Taken by another save the moment it was made; not removed, the name
            // may be another's by now.
            error = EEXIST;
            beside_.clear();
            Discard();
        }
    }
    if (fd_ < 0) {
        openError_ = error;
        beside_.clear();
        return;
    }
    if (regular && !direct_) {
        // As the old file was: its owner and group, as far as the process may give
        // them, then its mode (a change of owner clears the set-id bits).
        GiveOwner(fd_, st);
        ::fchmod(fd_, st.st_mode & 07777);  // a failure keeps the default
    }
}

TReplacingFile::~TReplacingFile() { Discard(); }

void TReplacingFile::Discard() {
    // Removed while still held, so that no other save takes it for a left-over.
    if (!beside_.empty())
        ::unlink(beside_.c_str());
    beside_.clear();
    for (int* fd : {&fd_, &lock_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

int TReplacingFile::Write(const void* data, size_t size) {
    if (fd_ < 0)
        return openError_ != 0 ? openError_ : EBADF;
    return WriteAllBytes(fd_, data, size);
}

int TReplacingFile::Commit(bool sync) {
    if (fd_ < 0)
        return openError_ != 0 ? openError_ : EBADF;
    int error = 0;
    if (sync && ::fdatasync(fd_) != 0 && errno != EINVAL)  // EINVAL: no disk behind it
        error = errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && !direct_ && std::rename(beside_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error == 0)
        beside_.clear();
    Discard();  // the lock goes only now that the file has its new name
    if (error == 0 && sync && !direct_)
        error = SyncDirectory(ExtractFileDir(target_));
    return error;
}

} // namespace zeko
