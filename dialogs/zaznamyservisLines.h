#pragma once
// The record-file viewer's lines: the text of a stored record and the date it
// sorts by.
#include "core/RegulatorRecord.h"
#include "platform/DateTime.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeko {

// The line of a record, its pieces joined by two blanks: the ring index (five
// digits at least), the date (or "Neplatné datum"), the time in the long time
// format (or "Neplatný čas"), the status word as minutes and seconds, and for
// inputs 1..3 the impulse count, the constant and the value in kWh. `date` gets
// RecordDate of the record.
std::string RecordToText(const TRegulatorRecord& record, TDateTime& date);
// The stamp's time when it is valid (else 0), plus its date when that is one.
TDateTime RecordDate(const TRegulatorRecord& record);

// Makes the lines of the records of a file one after another. The records of a
// file repeat their days, quarter hours, constants and counts: the text of each
// is made once and used again while it is kept.
class TRecordLines {
public:
    static constexpr size_t ShownInputs = 3;
    // Room for the texts of about as many records, and for a few thousand at most.
    explicit TRecordLines(size_t records);
    // RecordToText of the record.
    std::string Line(const TRegulatorRecord& record);

private:
    // Texts made from keys, a fixed number of them kept: the text of a key is made
    // again only when another key has taken its place.
    class TKeptTexts {
    public:
        explicit TKeptTexts(size_t count) : slots_(std::max<size_t>(1, count)) {}
        template <class Make>
        const std::string& Of(uint64_t key, Make make) {
            TSlot& slot = SlotOf(key);
            if (!slot.known || slot.key != key) {
                slot.text = make();
                slot.key = key;
                slot.known = true;
            }
            return slot.text;
        }

    private:
        struct TSlot {
            bool known = false;
            uint64_t key = 0;
            std::string text;
        };
        TSlot& SlotOf(uint64_t key);
        std::vector<TSlot> slots_;
    };
    std::string line_;  // the line being made, with its room from the lines before
    TKeptTexts days_;
    TKeptTexts times_;
    TKeptTexts constants_;
    TKeptTexts values_;
};

} // namespace zeko
