// The conversation on a pseudo-terminal against the simulated regulator pacing its
// bytes as a line does: how the port's watch takes the replies up.
#include "ConversationRig.h"

#include "core/Komunikace.h"
#include "platform/MainThread.h"
#include "support/RegsimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zeko;
using namespace zeko::test;

namespace {

// One call of the port's receive handler: where its bytes begin in everything
// received, and how many it brought.
struct ReceiveCall {
    size_t At = 0, Count = 0;
};

// How a reply came in: the calls that brought its bytes, and whether its last byte
// came in a call of its own (the watch was looking when it came).
struct ReplyIntake {
    size_t Size = 0, Calls = 0;
    bool LastByteAlone = false;
};

// The replies whose bytes have all been taken up, in order.
std::vector<ReplyIntake> IntakeOf(const std::vector<Bytes>& replies, const std::vector<ReceiveCall>& calls) {
    const size_t taken = calls.empty() ? 0 : calls.back().At + calls.back().Count;
    std::vector<ReplyIntake> out;
    size_t begin = 0;
    for (const Bytes& reply : replies) {
        const size_t end = begin + reply.size();
        if (end > taken)
            break;
        ReplyIntake intake{reply.size()};
        for (const ReceiveCall& c : calls) {
            intake.Calls += c.At < end && c.At + c.Count > begin;
            intake.LastByteAlone = intake.LastByteAlone || c.At == end - 1;
        }
        out.push_back(intake);
        begin = end;
    }
    return out;
}

std::string IntakeText(const std::vector<ReplyIntake>& intake) {
    std::string out;
    for (const ReplyIntake& r : intake)
        out += std::to_string(r.Size) + " bytes in " + std::to_string(r.Calls) +
               (r.LastByteAlone ? "" : " (last not alone)") + "; ";
    return out;
}

} // namespace

// At the line's pace a reply's bytes come one by one, some 2 ms apart at 4800 Bd and
// 8 ms at 1200. Once a reply's header is in, the rest of it cannot be there before
// its line time, and the watch leaves the line alone till then: a record's reply of
// 36 bytes comes in a handful of calls, not in one call per byte. And the watch looks
// again before the last byte can be in, so the last byte of every reply comes in a
// call of its own: the reply is handled as soon as it is whole.
TEST(ConversationOnALine, EachPacedReplyComesInAFewCallsItsLastByteAlone) {
    constexpr uint32_t Baud = 1200;  // 8 ms a character: time enough for the main thread to take each
    RegsimProcess sim({"--records", "4", "--first-index", "2300", "--pace", std::to_string(Baud)});
    sim.MapToCom(1);
    PumpedMainThread mainThread;
    SetMainThread(&mainThread);
    const struct Restore {
        ~Restore() {
            SetMainThread(nullptr);
            unsetenv("ZEKO_COM1");
        }
    } restore;
    Host host;
    TConversation conversation(host);
    ASSERT_TRUE(conversation.OpenPort(1, static_cast<int>(Baud)));
    conversation.OpenConversation();
    TCommPortDriver& port = *conversation.Link().Port;
    std::vector<ReceiveCall> calls;
    size_t received = 0;
    port.OnReceiveData = [&, handler = port.OnReceiveData](TCommPortDriver* sender, const uint8_t* data,
                                                            uint32_t count) {
        calls.push_back({received, count});
        received += count;
        handler(sender, data, count);
    };
    conversation.RequestDownload();
    EXPECT_TRUE(mainThread.PumpUntil([&] { return !host.saves.empty(); }, 120000));
    port.Disconnect();

    const std::vector<ReplyIntake> intake = IntakeOf(sim.Sent(), calls);
    ASSERT_GE(intake.size(), 10u);
    size_t records = 0, alone = 0;
    for (const ReplyIntake& r : intake) {
        EXPECT_LE(r.Calls, 6u) << IntakeText(intake);
        records += r.Size == 36;
        alone += r.LastByteAlone;
    }
    EXPECT_EQ(records, 4u) << IntakeText(intake);
    // A machine too busy to run the main thread within a character's time now and
    // then takes two bytes in one call; a watch resting too long does so for every
    // reply.
    EXPECT_GE(alone * 4, intake.size() * 3) << IntakeText(intake);
}
