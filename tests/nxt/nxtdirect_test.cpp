// The link over a real serial port: a pseudo-terminal pair with the fake brick behind it.
#include "nxt/nxtdirect.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "nxt/nxtpaar.h"

namespace lumor {
namespace {

using test::FakeBrickPair;

// Limits short enough for a quick test, long enough for a loaded machine.
NxtLimits testLimits() {
    // Both limits must stay below the slack added in the timing checks: the tests accept up to
    // limit plus 2000 ms, so 3000 ms for replies and 3500 ms for the probe.
    NxtLimits limits;
    limits.probeMs = 1500;
    limits.replyMs = 1000;
    return limits;
}

// Generous room above a limit before a wait counts as a hang.
constexpr qint64 kSlack = 2000;

// connectPort probes the fake brick, and the probe already stores a battery reading, so
// lastBatteryMv is 7480 before any command is sent.
TEST(NxtLink, ConnectsAndDecodesReplies) {
    FakeBrickPair pair;
    ASSERT_TRUE(pair.ready());
    NxtLink link;
    link.setLimits(testLimits());
    link.setPortName(pair.device());
    ASSERT_TRUE(link.connectPort()) << link.replyText();
    EXPECT_TRUE(link.connected());
    EXPECT_GE(link.probeMs(), 0);
    EXPECT_EQ(link.lastBatteryMv(), 7480);

    EXPECT_EQ(link.getBatteryLevel(), 7480);
    // The text is the status word followed by the raw reply bytes in decimal; bytes 56 and 29 are
    // the little-endian millivolts, 56 + 29 × 256 = 7480.
    EXPECT_EQ(link.replyText(), "Ok  [ 2 11 0 56 29 ]");

    link.setInputMode(2, 6, 0x80);
    const auto input = link.getInputValues(2);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->raw, 500);
    EXPECT_EQ(input->type, 6);
    EXPECT_EQ(input->mode, 0x80);
    EXPECT_EQ(input->scaled, -3);

    // The braced values follow the same field order as the setOutputState telegram test, with port
    // 1 first; the reply values read back come from the fake brick.
    link.setOutputState({1, -50, 3, 2, 0, 0x20, 15});
    const auto output = link.getOutputState(1);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->power, -50);
    EXPECT_EQ(output->mode, 3);
    EXPECT_EQ(output->tachoLimit, 15u);
    EXPECT_EQ(output->tachoCount, 17);
    EXPECT_EQ(output->rotationCount, -10);

    EXPECT_EQ(link.getCurrentProgramName(), "lauf.rxe");
    link.startProgram("abcdefghijklmnop");  // too long: nothing sent, the field unchanged
    EXPECT_EQ(link.lastFailure(), NxtFailure::NotSent);
    // The brick logs each telegram without its length bytes, so the last entry is still the
    // program name request 00 11.
    EXPECT_EQ(pair.telegrams().back(), "00 11");
}

// The brick is told to answer with status 236, and replyText turns that status into its message
// text.
TEST(NxtLink, StatusOfTheBrickIsShown) {
    FakeBrickPair pair({"--status", "236"});
    NxtLink link;
    link.setLimits(testLimits());
    link.setPortName(pair.device());
    ASSERT_TRUE(link.connectPort());
    link.stopProgram();
    EXPECT_EQ(link.replyText(), "No active program  [ 2 1 236 ]");
}

// Each misbehaviour ends within its limit with a message, and the link is then not connected:
// further commands send nothing.
TEST(NxtLink, MisbehavingBrickEndsWithinTheLimit) {
    // Each case names a fake brick mode, the failure it must cause and a part of the message
    // expected in replyText.
    const struct {
        const char* mode;
        NxtFailure failure;
        const char* text;
    } cases[] = {
        {"still", NxtFailure::NoReply, "nicht innerhalb von 1000 ms geantwortet"},
        {"garbage", NxtFailure::Garbled, "Unverst\xE4ndliche Antwort"},
        {"short", NxtFailure::ShortReply, "brach ab (5 von 7 Bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // With "--after 1" the connect probe is still answered, so only the following battery
        // request meets the misbehaviour.
        FakeBrickPair pair({"--mode", c.mode, "--after", "1"});
        NxtLink link;
        link.setLimits(testLimits());
        link.setPortName(pair.device());
        int pumps = 0;
        // The link calls pumpEvents while it waits, so the counter shows that waiting did not
        // block the event loop.
        link.pumpEvents = [&pumps] { ++pumps; };
        ASSERT_TRUE(link.connectPort());
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(link.getBatteryLevel(), 0);
        EXPECT_LT(clock.elapsed(), testLimits().replyMs + kSlack);
        EXPECT_EQ(link.lastFailure(), c.failure);
        EXPECT_NE(link.replyText().find(c.text), std::string::npos) << link.replyText();
        EXPECT_FALSE(link.connected());
        // A garbled reply may end the wait before any pump, so the pump count is checked only for
        // the other cases.
        if (c.failure != NxtFailure::Garbled) {
            EXPECT_GT(pumps, 0);  // the window stayed alive
        }
        // After a failure the link counts as not connected, so keepAlive must add no telegram to
        // the brick's log.
        const auto sent = pair.telegrams().size();
        link.keepAlive();
        EXPECT_EQ(pair.telegrams().size(), sent);
    }
}

// Without "--after" the brick never answers, so the probe runs into probeMs and connectPort
// returns false.
TEST(NxtLink, SilentPortIsNoBrick) {
    FakeBrickPair pair({"--mode", "still"});
    NxtLink link;
    link.setLimits(testLimits());
    link.setPortName(pair.device());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.connectPort());
    EXPECT_LT(clock.elapsed(), testLimits().probeMs + kSlack);
    EXPECT_FALSE(link.connected());
    EXPECT_NE(link.replyText().find("nicht innerhalb von 1500 ms"), std::string::npos);
}

// The brick sends only part of the reply, and the first pump inside the wait kills socat; the flag
// makes vanish run once.
TEST(NxtLink, VanishingDeviceMidReply) {
    FakeBrickPair pair({"--mode", "half", "--after", "1"});
    NxtLink link;
    link.setLimits(testLimits());
    link.setPortName(pair.device());
    ASSERT_TRUE(link.connectPort());
    bool gone = false;
    link.pumpEvents = [&] {
        if (!gone) pair.vanish();
        gone = true;
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.getOutputState(0));
    EXPECT_LT(clock.elapsed(), testLimits().replyMs + kSlack);
    EXPECT_FALSE(link.connected());
    // Whether the link first sees the device gone or the reply cut short depends on timing, so
    // either failure is accepted.
    EXPECT_TRUE(link.lastFailure() == NxtFailure::Vanished ||
                link.lastFailure() == NxtFailure::ShortReply)
        << link.replyText();
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // "+++ ".
    EXPECT_EQ(link.replyText().rfind("+++ ", 0), 0u);
    EXPECT_FALSE(link.connectPort());  // the device is gone for good
}

// The settings file keeps its values in lower case; the device is found all the same.
TEST(NxtLink, DevicePathInAnyCase) {
    // The path is lowered in full, and the connect must still find the device behind it.
    FakeBrickPair pair;
    NxtLink link;
    link.setLimits(testLimits());
    std::string lower = pair.device();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    link.setPortName(lower);
    EXPECT_TRUE(link.connectPort()) << link.replyText();
}

// No limits are set here, since opening the port fails before any wait. Later commands fail as
// NotConnected and keep the message of the failed open.
TEST(NxtLink, MissingDeviceAndNotConnected) {
    NxtLink link;
    link.setPortName("/nonexistent/nxt");
    EXPECT_FALSE(link.connectPort());
    EXPECT_EQ(link.lastFailure(), NxtFailure::CannotOpen);
    const std::string shown = link.replyText();
    EXPECT_EQ(link.getBatteryLevel(), 0);
    EXPECT_FALSE(link.getInputValues(0));
    EXPECT_EQ(link.lastFailure(), NxtFailure::NotConnected);
    EXPECT_EQ(link.replyText(), shown);
}

}  // namespace
}  // namespace lumor
