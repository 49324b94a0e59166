/*
 * Streams fixed-size records from a month file through a reusable block buffer. The constructor
 * takes the size once, for Count and the block length. Next refills the block when it runs out,
 * and stops at the first short read or a file missing at open.
 */
#include "core/RecordFileReader.h"

#include "core/FileIO.h"
#include "core/RecordStore.h"
#include "platform/ProgramDir.h"

#include <algorithm>
#include <unistd.h>

namespace zeko {

TRecordFileReader::TRecordFileReader(const std::string& fileName) : path_(ResolvePathNoCase(fileName)) {
    fd_ = OpenForReading(path_);
    if (fd_ < 0) {
        ended_ = true;
        return;
    }
    // A throwing constructor runs no destructor, so the descriptor is closed here before the
    // exception goes on.
    try {
        count_ = static_cast<size_t>(BoundedFileSize(fd_, path_, MaxMonthFileBytes, RaiseMonthFileTooLarge)) /
                 RecordBytes;
    } catch (...) {
        ::close(fd_);
        throw;
    }
    // A record more than the file holds: the read that finds its end is the last.
    block_.resize(std::min(count_ + 1, BlockRecords) * RecordBytes);
}

TRecordFileReader::~TRecordFileReader() {
    if (fd_ >= 0)
        ::close(fd_);
}

const uint8_t* TRecordFileReader::Next() {
    if (next_ == inBlock_) {
        if (ended_)
            return nullptr;
        const size_t bytes = ReadAt(fd_, path_, block_.data(), block_.size(), offset_);
        offset_ += bytes;
        // The running offset also catches a file that grows past a month file's limit while it is
        // read.
        if (offset_ > MaxMonthFileBytes)
            RaiseMonthFileTooLarge(path_, offset_);
        ended_ = bytes < block_.size();
        // A trailing partial record is dropped by this division.
        inBlock_ = bytes / RecordBytes;
        next_ = 0;
        if (inBlock_ == 0)
            return nullptr;
    }
    return block_.data() + next_++ * RecordBytes;
}

} // namespace zeko
