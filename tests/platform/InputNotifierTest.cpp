#include "platform/InputNotifier.h"

#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace zeko;

namespace {

// A pipe stands for the line: the test writes its far end, the notifier watches the
// near end, and the main thread is a queue the test pumps.
class InputNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(fds), 0);
        SetMainThread(&queue);
    }
    void TearDown() override {
        SetMainThread(nullptr);
        if (fds[0] >= 0)
            ::close(fds[0]);
        if (fds[1] >= 0)
            ::close(fds[1]);
    }

    void Send(const char* text) { ASSERT_GT(::write(fds[1], text, strlen(text)), 0); }
    std::string ReadAll() {
        char buffer[64];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    // Pumps for a while, whatever comes.
    void PumpFor(int ms) { queue.PumpUntil([] { return false; }, static_cast<uint32_t>(ms)); }
    // Pumps for a while; answers the most calls a watch resting `restMs` after each
    // call may have made meanwhile.
    long long PumpForRests(int ms, int restMs) {
        const auto start = std::chrono::steady_clock::now();
        PumpFor(ms);
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return 1 + waited.count() / restMs;
    }
    // A reader that takes up whatever arrived and counts its calls.
    std::function<InputNotifier::Taken()> CountingReader() {
        return [this] {
            ++calls;
            ReadAll();
            return InputNotifier::Taken{};
        };
    }

    int fds[2] = {-1, -1};
    PumpedMainThread queue;
    int calls = 0;
};

} // namespace

TEST_F(InputNotifierTest, ArrivedBytesAreTakenUpInTheMainThreadOneCallAtATime) {
    std::string got;
    bool allInMainThread = true;
    const auto main = std::this_thread::get_id();
    InputNotifier notifier([&] {
        ++calls;
        allInMainThread = allInMainThread && std::this_thread::get_id() == main;
        got += ReadAll();
        return InputNotifier::Taken{};
    });
    notifier.Start(fds[0], 10'000);
    EXPECT_TRUE(notifier.Running());
    PumpFor(30);
    EXPECT_EQ(calls, 0) << "nothing to read, nothing called";

    Send("ab");
    EXPECT_TRUE(queue.PumpUntil([&] { return got == "ab"; }, 5000));
    // More bytes while nobody pumps: one call waits for them all.
    Send("c");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Send("d");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_TRUE(queue.PumpUntil([&] { return got == "abcd"; }, 5000));
    EXPECT_TRUE(allInMainThread);
}

TEST_F(InputNotifierTest, BytesLeftUnreadRestTheWatchInsteadOfSpinning) {
    InputNotifier notifier([&] {
        ++calls;
        return InputNotifier::Taken{.Drained = false};  // reads nothing, as a reader waiting for a whole packet
    });
    notifier.Start(fds[0], 100);
    Send("x");
    const long long most = PumpForRests(250, 100);
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, most) << "one call per rest at most";
}

TEST_F(InputNotifierTest, AHangUpRestsTheWatch) {
    InputNotifier notifier(CountingReader());
    notifier.Start(fds[0], 100);
    ::close(fds[1]);  // the far end goes away: the near end reads as ready for ever
    fds[1] = -1;
    const long long most = PumpForRests(250, 100);
    EXPECT_LE(calls, most);
}

TEST_F(InputNotifierTest, NoCallRunsAfterStopNotEvenOneAlreadyPosted) {
    InputNotifier notifier(CountingReader());
    notifier.Start(fds[0], 100);
    Send("a");
    for (int i = 0; i < 400 && queue.Pending() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(queue.Pending(), 1u);
    notifier.Stop();
    EXPECT_FALSE(notifier.Running());
    queue.Pump();
    EXPECT_EQ(calls, 0);
}

TEST_F(InputNotifierTest, ACallMayStopItsOwnNotifier) {
    std::unique_ptr<InputNotifier> notifier;
    notifier = std::make_unique<InputNotifier>([&] {
        ++calls;
        ReadAll();
        notifier->Stop();
        return InputNotifier::Taken{};
    });
    notifier->Start(fds[0], 100);
    Send("a");
    EXPECT_TRUE(queue.PumpUntil([&] { return calls == 1; }, 5000));
    EXPECT_FALSE(notifier->Running());
    Send("b");
    PumpFor(50);
    EXPECT_EQ(calls, 1);
}

// A reader that awaits more bytes than can have come names the time before which
// they cannot all be there: the bytes of that time are taken up by one call after
// it, however many come one by one meanwhile. A hang-up and Stop still end the quiet
// at once.
TEST_F(InputNotifierTest, AQuietTimeLeavesItsBytesToOneCallAfterIt) {
    using Clock = InputNotifier::Clock;
    std::string got;
    Clock::time_point quietUntil;
    InputNotifier notifier([&] {
        ++calls;
        got += ReadAll();
        quietUntil = Clock::now() + std::chrono::seconds(1);
        return InputNotifier::Taken{.QuietUntil = quietUntil};
    });
    notifier.Start(fds[0], 100);
    Send("a");
    ASSERT_TRUE(queue.PumpUntil([&] { return calls == 1; }, 5000));
    for (const char* byte : {"b", "c", "d"}) {
        Send(byte);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_LT(Clock::now(), quietUntil) << "the machine stalled: the quiet time is over already";
    EXPECT_EQ(queue.Pending(), 0u) << "no call while the reader cannot use the bytes";
    EXPECT_TRUE(queue.PumpUntil([&] { return got == "abcd"; }, 5000));
    EXPECT_EQ(calls, 2);
}

TEST_F(InputNotifierTest, AHangUpOrStopEndsAQuietTimeAtOnce) {
    using Clock = InputNotifier::Clock;
    const auto quietUntil = Clock::now() + std::chrono::minutes(1);
    InputNotifier notifier([&] {
        ++calls;
        ReadAll();
        return InputNotifier::Taken{.QuietUntil = quietUntil};
    });
    notifier.Start(fds[0], 100);
    Send("a");
    ASSERT_TRUE(queue.PumpUntil([&] { return calls == 1; }, 5000));
    ::close(fds[1]);  // the device goes away
    fds[1] = -1;
    EXPECT_TRUE(queue.PumpUntil([&] { return calls == 2; }, 5000)) << "the hang-up is handed to the reader";

    const int hungUp = fds[0];
    ASSERT_EQ(::pipe(fds), 0);
    notifier.Start(fds[0], 100);  // stops the watch on the end that hung up first
    ::close(hungUp);
    Send("b");
    ASSERT_TRUE(queue.PumpUntil([&] { return calls == 3; }, 5000));
    notifier.Stop();
    EXPECT_FALSE(notifier.Running());
    EXPECT_LT(Clock::now(), quietUntil) << "Stop waited for the quiet time";
}
