/*
 * Finds the program's data folder, from an environment override or else below the XDG data home or
 * the home folder, and creates it. Paths are resolved one component at a time while ignoring
 * letter case, so a name written in another case reaches the entry that exists. ForceDirectories
 * resolves the path first, then creates each missing prefix and syncs its parent. Failures reach
 * callers as false with errno set, or as an error code.
 */
#include "platform/ProgramDir.h"

#include "platform/StringRestrictWarning.h"
#include "platform/TextFiles.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zeko {
namespace {

// Any kind of entry counts, unlike FileExists and DirectoryExists.
bool Exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// An empty folder becomes "/".
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    // getpwuid_r writes the entry's strings into this caller-owned buffer.
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    // Without $HOME and without a password entry, the root folder stands in.
    return "/";
}

// The user's data folder; a relative $XDG_DATA_HOME is to be ignored.
std::string DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return WithSlash(xdg);
    return WithSlash(HomeDir()) + ".local/share/";
}

} // namespace

// The result always ends in a slash, so relative names can be appended directly.
std::string ProgramDir() {
    const char* env = std::getenv("ZEKO_PROGRAM_DIR");
    if (env != nullptr && env[0] != '\0')
        return WithSlash(env);
    return DataHome() + "zeko/";
}

// error is 0 when the folder is ready, otherwise the errno of the step that failed.
TProgramDirState PrepareProgramDir(int& error) {
    error = 0;
    const std::string dir = ProgramDir();
    if (!ForceDirectories(dir)) {
        error = errno;
        return TProgramDirState::NotCreated;
    }
    // Creating files inside needs both write and search permission on the folder.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = errno;
        return TProgramDirState::NotWritable;
    }
    return TProgramDirState::Ready;
}

std::string FindNameNoCase(const std::string& dir, const std::string& name) {
    const std::string base = dir.empty() ? std::string(".") : dir;
    // A name that exists as written is kept without reading the folder.
    if (name.empty() || name == "." || name == ".." || Exists(WithSlash(base) + name))
        return name;
    DIR* d = ::opendir(base.c_str());
    if (d == nullptr)
        return name;
    std::string found = name;
    // The first entry that matches in readdir's order wins; with none, or an unreadable folder,
    // the name comes back unchanged.
    while (dirent* e = ::readdir(d)) {
        if (SameTextNoCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

ZEKO_STRING_RESTRICT_WARNING_OFF
std::string ResolvePathNoCase(const std::string& path) {
    std::string result;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        result = "/";
        pos = 1;
    }
    // Once a component does not exist there is no folder to search, so later components are kept
    // as written.
    bool lookUp = true;
    // The <= lets the part after the last slash be handled; "a//b/" keeps its double and trailing
    // slashes.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        if (!part.empty()) {
            if (lookUp) {
                part = FindNameNoCase(result, part);
                lookUp = Exists(result + part);
            }
            result += part;
        }
        if (slash < path.size())
            result += '/';
        pos = slash + 1;
    }
    return result;
}
ZEKO_STRING_RESTRICT_WARNING_ON

std::string ProgramFile(const std::string& relative) {
    return ResolvePathNoCase(ProgramDir() + relative);
}

bool ForceDirectories(const std::string& dir) {
    if (dir.empty())
        return false;
    // Resolving first reuses a folder that exists with different letter case.
    const std::string resolved = ResolvePathNoCase(dir);
    if (DirectoryExists(resolved))
        return true;
    // Walk down the resolved path and create each missing component.
    size_t pos = resolved[0] == '/' ? 1 : 0;
    while (pos <= resolved.size()) {
        size_t slash = resolved.find('/', pos);
        if (slash == std::string::npos)
            slash = resolved.size();
        const std::string prefix = resolved.substr(0, slash);
        if (!prefix.empty() && !DirectoryExists(prefix)) {
            if (::mkdir(prefix.c_str(), 0777) != 0) {
                const int error = errno;  // kept for the caller past the check below
                // A failed mkdir is accepted when the folder exists after all.
                if (!DirectoryExists(prefix)) {
                    // A file in place of the folder: mkdir answers that the name exists.
                    errno = error == EEXIST ? ENOTDIR : error;
                    return false;
                }
            } else if (const int error = SyncDirectory(ExtractFileDir(prefix)); error != 0) {
                errno = error;
                return false;
            }
        }
        pos = slash + 1;
    }
    return DirectoryExists(resolved);
}

bool ForceFileDirectory(const std::string& path) {
    const std::string dir = ExtractFileDir(path);
    // A path without a slash needs no folder and succeeds.
    return dir.empty() || ForceDirectories(dir);
}

// "/x" gives "/", "a/b/c" gives "a/b", and "x" gives "".
std::string ExtractFileDir(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string ExtractFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace zeko
