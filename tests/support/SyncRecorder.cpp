/*
 * Replaces fsync and fdatasync for the whole test program. Each call goes through Sync, which
 * records the descriptor's path while a SyncRecorder lives, can fail the call with a chosen errno,
 * and otherwise calls the C library's own function. All state sits in one process-wide TRecording
 * under its mutex: the constructor starts recording, the destructor stops it, and both clear it.
 */
#include "support/SyncRecorder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace zeko::test {

namespace {

struct TRecording {
    std::mutex mutex;
    bool active = false;
    std::vector<std::string> paths;
    std::map<std::string, int> failing;
};
TRecording& Recording() {
    static TRecording* recording = new TRecording;  // never destroyed: any thread may sync at exit
    return *recording;
}

std::string PathOf(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink writes no terminating null, so only n bytes are taken. If it fails, the path is
    // empty and is still recorded.
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

using TSync = int (*)(int);

// Recorded, failed when asked, else passed on to the C library's own call.
int Sync(int fd, const char* name) {
    TRecording& r = Recording();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.active) {
            const std::string path = PathOf(fd);
            r.paths.push_back(path);
            // The path is pushed before this check, so a sync made to fail is recorded too.
            if (const auto failing = r.failing.find(path); failing != r.failing.end()) {
                errno = failing->second;
                return -1;
            }
        }
    }
    // RTLD_NEXT skips the fsync and fdatasync defined here and finds the library's. The static
    // locals look each one up only once.
    static const TSync fsyncOfLibrary = reinterpret_cast<TSync>(::dlsym(RTLD_NEXT, "fsync"));
    static const TSync fdatasyncOfLibrary = reinterpret_cast<TSync>(::dlsym(RTLD_NEXT, "fdatasync"));
    const TSync call = std::string_view(name) == "fsync" ? fsyncOfLibrary : fdatasyncOfLibrary;
    return call(fd);
}

} // namespace

SyncRecorder::SyncRecorder() {
    TRecording& r = Recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.active = true;
    r.paths.clear();
    r.failing.clear();
}

SyncRecorder::~SyncRecorder() {
    TRecording& r = Recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.active = false;
    r.paths.clear();
    r.failing.clear();
}

std::vector<std::string> SyncRecorder::Paths() {
    TRecording& r = Recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Hands back the list and leaves it empty, so the next call returns only the syncs made after
    // this one.
    return std::exchange(r.paths, {});
}

void SyncRecorder::Fail(const std::string& path, int error) {
    TRecording& r = Recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A second Fail for the same path replaces the earlier error.
    r.failing[path] = error;
}

} // namespace zeko::test

extern "C" int fsync(int fd) { return zeko::test::Sync(fd, "fsync"); }
extern "C" int fdatasync(int fd) { return zeko::test::Sync(fd, "fdatasync"); }
