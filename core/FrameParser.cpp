#include "core/FrameParser.h"

#include "core/Komunikace.h"
#include "core/Telegram.h"

#include <algorithm>
#include <optional>

namespace zeko {
namespace {

using namespace tlg;

// A reply starts with the start byte and a destination of stations 55..63, or 0xBF.
bool IsStart(const std::vector<uint8_t>& b, size_t p) {
    const uint8_t d = b[p + OffDestination];
    return b[p] == StartByte && (ReplyDestinations.Holds(d) || d == ReplyStartAny);
}

// The first start below the last two bytes.
std::optional<size_t> FindStart(const std::vector<uint8_t>& b) {
    for (size_t p = 0; p + 2 < b.size(); ++p)
        if (IsStart(b, p))
            return p;
    return std::nullopt;
}

// The bytes of the frame whose header lies at p, the header's own included.
size_t FrameSize(const std::vector<uint8_t>& b, size_t p) {
    return HeaderSize + (b[p + OffLength] & LengthMask) + LengthOverhead;
}

// The shortest buffer worth looking at.
constexpr size_t MinParse = 8;

} // namespace

void TFrameParser::ReceiveBytes(const uint8_t* Data, size_t Count) {
    ReceiveBuffer.insert(ReceiveBuffer.end(), Data, Data + Count);
    ParseReceivedFrames();
}

void TFrameParser::DropReceivedBytes(size_t N) {
    ReceiveBuffer.erase(ReceiveBuffer.begin(), ReceiveBuffer.begin() + std::min(N, ReceiveBuffer.size()));
}

void TFrameParser::ParseReceivedFrames() {
    for (;;) {
        const size_t length = ReceiveBuffer.size();
        if (length < MinParse)
            return;
        const std::optional<size_t> start = FindStart(ReceiveBuffer);
        const size_t p = start.value_or(length - 2);
        if (length - p < HeaderSize) {
            if (!start && ReceiveBuffer[length - 1] != StartByte && ReceiveBuffer[length - 2] != StartByte)
                ReceiveBuffer.clear();
            return;
        }
        if (!SumsToZero(&ReceiveBuffer[p], HeaderSize)) {
            DropReceivedBytes(p + HeaderSize);
            return;  // the rest waits for the next bytes
        }
        const size_t size = FrameSize(ReceiveBuffer, p);
        if (length - p < size)
            return;
        const bool dataOk = SumsToZero(&ReceiveBuffer[p + HeaderSize], size - HeaderSize);
        ReceivedFrame.fill(0);
        std::copy_n(ReceiveBuffer.begin() + p, size, ReceivedFrame.begin());
        DropReceivedBytes(p + size);
        if (dataOk && komunikace_.CheckTelegram(ReceivedFrame.data(), 1, 0) &&
            (ReceivedFrame[OffSource] & SourceStationMask) == StationRegulator && OnRegulatorReply)
            OnRegulatorReply(ReceivedFrame.data());
    }
}

size_t TFrameParser::BytesAwaited() const {
    const size_t length = ReceiveBuffer.size();
    if (length == 0)
        return 0;
    const size_t shortest = length < MinParse ? MinParse - length : 0;
    const std::optional<size_t> start = FindStart(ReceiveBuffer);
    // Without a start, or behind a header the parse dropped, any byte may begin one.
    size_t frame = 1;
    if (start && length - *start < HeaderSize) {
        frame = *start + HeaderSize - length;
    } else if (start && SumsToZero(&ReceiveBuffer[*start], HeaderSize)) {
        const size_t end = *start + FrameSize(ReceiveBuffer, *start);
        frame = end > length ? end - length : 1;
    }
    return std::max(shortest, frame);
}

} // namespace zeko
