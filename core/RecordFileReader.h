#pragma once
// The records of a month file read a block at a time, so that a reader that keeps
// less than the records (a day's sums, the lines of the record viewer) never holds
// the whole file beside what it makes of it. Whole records only, to the file's end
// as it is read.
#include "core/RegulatorRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeko {

class TRecordFileReader {
public:
    // Opens the file, found without regard to letter case; no record when it does
    // not exist. EInOutError when it cannot be read or is larger than a month file
    // can be, also once it has grown so while it is read.
    explicit TRecordFileReader(const std::string& fileName);
    ~TRecordFileReader();
    TRecordFileReader(const TRecordFileReader&) = delete;
    TRecordFileReader& operator=(const TRecordFileReader&) = delete;

    // The whole records of the file as it was opened: as many come unless it is
    // changed meanwhile.
    size_t Count() const { return count_; }
    // The next record in file order as stored (RecordBytes bytes, kept until the
    // next call); nullptr after the last. Decoded where it is used, not copied.
    const uint8_t* Next();

private:
    static constexpr size_t BlockRecords = 640;
    std::string path_;
    int fd_ = -1;
    size_t count_ = 0;
    std::vector<uint8_t> block_;
    uint64_t offset_ = 0;  // of the block after this one
    size_t inBlock_ = 0;   // records in this block
    size_t next_ = 0;      // the next of them
    bool ended_ = false;   // the block was the file's last
};

} // namespace zeko
