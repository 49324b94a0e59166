#pragma once
// What the code under test flushed to the disk: the paths of the files and folders
// given to fsync or fdatasync while a SyncRecorder lives, in order, and syncs made
// to fail. A test program that uses it has both calls pass through here on their way
// to the C library, so that a test sees whether a new file's folder was synced, which
// no look at the files themselves can tell before a power cut.
//
//   zeko::test::SyncRecorder syncs;
//   ... the save ...
//   EXPECT_EQ(syncs.Paths(), (std::vector<std::string>{file, folder}));
#include <string>
#include <vector>

namespace zeko::test {

class SyncRecorder {
public:
    SyncRecorder();
    ~SyncRecorder();
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;

    // The paths synced since the recorder began or the last call, as the kernel names
    // them (no link, no trailing separator).
    std::vector<std::string> Paths();
    // From now on a sync of `path` fails with `error` (and is recorded all the same).
    void Fail(const std::string& path, int error);
};

} // namespace zeko::test
