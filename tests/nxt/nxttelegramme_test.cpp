/*
 * Checks, without any device, the byte builders for the NXT direct command telegrams and the
 * decoders for their replies. Each builder returns an optional byte vector, empty when a name or
 * text does not fit. Every expected telegram starts with a two-byte little-endian length that
 * counts the bytes after it, then 0x00 and the command byte. The decoders are fed hand-built reply
 * bytes, and the tests check the field values and display words they yield. The last test maps
 * COM-style port names to device paths through an injected existence check.
 */
#include "nxt/nxttelegramme.h"

#include <gtest/gtest.h>

#include "nxt/nxtdirect.h"

namespace lumor {
namespace {

// Builds a fixed name field: the name bytes followed by zero padding. For "abc.rxe" the 7
// characters plus 13 zeros fill 20 bytes, as do 19 characters plus 1 zero.
Bytes withName(Bytes head, std::string_view name, std::size_t zeros) {
    for (char c : name) head.push_back(static_cast<std::uint8_t>(c));
    head.insert(head.end(), zeros, 0);
    return head;
}

// Worked values: the tone 4096 is 0x1000 and goes out low byte first as 0x00 0x10. Power -50 is
// 0xCE and turn ratio -100 is 0x9C in two's complement. The tacho limit 0x01020304 goes out as 04
// 03 02 01. lswrite sends port, one byte, 16, and then only the first character of the text, or a
// zero byte for an empty text.
TEST(NxtTelegramme, EveryCommandByteExact) {
    const struct {
        const char* what;
        std::optional<Bytes> telegram;
        Bytes expected;
    } cases[] = {
        {"startprogram abc", startProgramTelegram("abc"),
         withName({22, 0, 0x00, 0x00}, "abc.rxe", 13)},
        {"startprogram 15 characters", startProgramTelegram("abcdefghijklmno"),
         withName({22, 0, 0x00, 0x00}, "abcdefghijklmno.rxe", 1)},
        {"playsoundfile", playSoundFileTelegram("Woops"),
         withName({23, 0, 0x00, 0x02, 0x00}, "Woops.rso", 11)},
        {"stopprogram", stopProgramTelegram(), {2, 0, 0x00, 0x01}},
        {"playtone 4096 Hz 32 ms",
         playToneTelegram(4096, 32),
         {6, 0, 0x00, 0x03, 0x00, 0x10, 0x20, 0x00}},
        {"setoutputstate all motors -50",
         setOutputStateTelegram({kAllMotors, -50, 3, 2, 0, 0x20, 15}),
         {12, 0, 0x00, 0x04, 0xFF, 0xCE, 0x03, 0x02, 0x00, 0x20, 0x0F, 0x00, 0x00, 0x00}},
        {"setoutputstate large limit, negative turn ratio",
         setOutputStateTelegram({1, 60, 1, 0, -100, 0x10, 0x01020304}),
         {12, 0, 0x00, 0x04, 1, 60, 1, 0, 0x9C, 0x10, 0x04, 0x03, 0x02, 0x01}},
        {"setinputmode", setInputModeTelegram(3, 1, 0x20), {5, 0, 0x00, 0x05, 3, 1, 0x20}},
        {"getoutputstate", getOutputStateTelegram(2), {3, 0, 0x00, 0x06, 2}},
        {"getinputvalues", getInputValuesTelegram(1), {3, 0, 0x00, 0x07, 1}},
        {"resetinputscaledvalue", resetInputScaledValueTelegram(3), {3, 0, 0x00, 0x08, 3}},
        {"messagewrite hi", messageWriteTelegram(1, "hi"), {6, 0, 0x00, 0x09, 1, 2, 'h', 'i'}},
        {"messagewrite empty", messageWriteTelegram(0, ""), {4, 0, 0x00, 0x09, 0, 0}},
        {"resetmotorposition relative",
         resetMotorPositionTelegram(2, true),
         {4, 0, 0x00, 0x0A, 2, 1}},
        {"getbatterylevel", getBatteryLevelTelegram(), {2, 0, 0x00, 0x0B}},
        {"stopsoundplayback", stopSoundPlaybackTelegram(), {2, 0, 0x00, 0x0C}},
        {"keepalive", keepAliveTelegram(), {2, 0, 0x00, 0x0D}},
        {"lsgetstatus", lsGetStatusTelegram(0), {3, 0, 0x00, 0x0E, 0}},
        {"lswrite", lsWriteTelegram(1, "Abc"), {6, 0, 0x00, 0x0F, 1, 1, 16, 'A'}},
        {"lswrite empty sends a zero byte",
         lsWriteTelegram(1, ""),
         {6, 0, 0x00, 0x0F, 1, 1, 16, 0}},
        {"lsread", lsReadTelegram(2), {3, 0, 0x00, 0x10, 2}},
        {"getcurrentprogramname", getCurrentProgramNameTelegram(), {2, 0, 0x00, 0x11}},
        {"messageread 3/0", messageReadTelegram(3, 0), {5, 0, 0x00, 0x13, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.telegram.has_value()) << c.what;
        EXPECT_EQ(*c.telegram, c.expected) << c.what;
    }
    // The total of 24 bytes is the 2 length bytes plus the 22 that the length counts.
    EXPECT_EQ(startProgramTelegram("abc")->size(), 24u);
}

// A 15-character name plus ".rxe" just fills 19 of the 20 bytes, so 16 characters are refused.
// Message texts are accepted up to 59 bytes.
TEST(NxtTelegramme, OverlongNamesAndTextsGiveNothing) {
    EXPECT_FALSE(startProgramTelegram("abcdefghijklmnop"));
    EXPECT_FALSE(playSoundFileTelegram("abcdefghijklmnop"));
    EXPECT_TRUE(messageWriteTelegram(0, std::string(59, 'x')));
    EXPECT_FALSE(messageWriteTelegram(0, std::string(60, 'x')));
}

TEST(NxtTelegramme, RepliesDecoded) {
    // The millivolts are the last two bytes read little-endian: 0x1D38 = 7480.
    const Bytes battery{2, 11, 0, 0x38, 0x1D};
    EXPECT_EQ(batteryMillivolts(battery), 7480);
    EXPECT_EQ(replyDisplayText(battery), "Ok  [ 2 11 0 56 29 ]");
    EXPECT_EQ(replyDisplayText({2, 1, 0xEC}), "No active program  [ 2 1 236 ]");
    EXPECT_EQ(replyDisplayText({2, 1, 0x33}), "Unbekannte Statusmeldung  [ 2 1 51 ]");
    // For an lsread reply only the bytes are shown, each followed by a space, with no status text.
    EXPECT_EQ(replyDisplayText({2, 0x10, 0, 1}), "2 16 0 1 ");  // lsread: the bytes alone

    // After the status byte come port 1, valid 1, calibrated 0, type 5, mode 0x80, then 16-bit
    // little-endian values: 0x03E8 = 1000, 0x0010 = 16, 0xFFFD = -3 signed, 0x0002 = 2.
    const Bytes input{2, 7, 0, 1, 1, 0, 5, 0x80, 0xE8, 0x03, 0x10, 0x00, 0xFD, 0xFF, 0x02, 0x00};
    const InputValues v = inputValuesOf(input);
    EXPECT_TRUE(v.valid);
    EXPECT_FALSE(v.calibrated);
    EXPECT_EQ(v.type, 5);
    EXPECT_EQ(v.mode, 0x80);
    EXPECT_EQ(v.raw, 1000);
    EXPECT_EQ(v.normalized, 16);
    EXPECT_EQ(v.scaled, -3);
    EXPECT_EQ(v.calibratedValue, 2);

    // After the status byte come port 1, power 0xCE = -50, mode 7, regulation 2, turn ratio 0x9C =
    // -100 and run state 0x60. The four 32-bit values are then appended little-endian; 0xFFFFFFFE
    // reads back signed as -2.
    Bytes output{2, 6, 0, 1, 0xCE, 0x07, 0x02, 0x9C, 0x60};
    for (std::uint32_t value : {15u, 0x12345678u, 0xFFFFFFFEu, 7u})
        for (int i = 0; i < 4; ++i) output.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    const OutputState o = outputStateOf(output);
    EXPECT_EQ(o.power, -50);
    EXPECT_EQ(o.turnRatio, -100);
    EXPECT_EQ(o.tachoLimit, 15u);
    EXPECT_EQ(o.tachoCount, 0x12345678);
    EXPECT_EQ(o.blockTachoCount, -2);
    EXPECT_EQ(o.rotationCount, 7);
    EXPECT_EQ(motorModeWords(o.mode), "MOTORON BRAKE REGULATED ");
    EXPECT_EQ(regulationWord(3), "SYNC");
    EXPECT_EQ(runStateWord(0x60), "RAMPDOWN");
    EXPECT_EQ(runStateWord(0x30), "RUNNING");
    EXPECT_EQ(runStateWord(0), "IDLE");

    // Zero bytes inside the name are dropped rather than ending it, so "a", 0, "b.r" gives "ab.r".
    EXPECT_EQ(programNameOf({2, 0x11, 0, 'a', 0, 'b', '.', 'r', 0}), "ab.r");
}

// Codes past the known tables, such as sensor type 18 and mode 0x21, give the word "unbekannt".
TEST(NxtTelegramme, SensorAndStatusNames) {
    EXPECT_EQ(sensorTypeName(0), "no_sensor");
    EXPECT_EQ(sensorTypeName(11), "lowspeed 9V");
    EXPECT_EQ(sensorTypeName(17), "colornone");
    EXPECT_EQ(sensorTypeName(18), "unbekannt");
    EXPECT_EQ(sensorModeName(0xE0), "anglestepsmode/modemask");
    EXPECT_EQ(sensorModeName(0x1F), "slopemask");
    EXPECT_EQ(sensorModeName(0x21), "unbekannt");
    EXPECT_EQ(statusText(0xBD), "Request failed (i.e. specified file not found");
}

// only() builds an existence check that reports just the listed paths as present.
TEST(NxtTelegramme, PortNamesMapToDevices) {
    const auto only = [](std::vector<std::string> present) {
        return [present](const std::string& path) {
            return std::find(present.begin(), present.end(), path) != present.end();
        };
    };
    // COM5 maps to the device numbered 4: rfcomm is preferred, then ttyUSB. With neither present,
    // com10 falls back to ttyS9. Absolute paths and names without a positive number pass through
    // unchanged, and the prefix is matched in any case.
    EXPECT_EQ(devicePathOf("com5", only({"/dev/rfcomm4", "/dev/ttyUSB4"})), "/dev/rfcomm4");
    EXPECT_EQ(devicePathOf("COM5", only({"/dev/ttyUSB4"})), "/dev/ttyUSB4");
    EXPECT_EQ(devicePathOf("com10", only({})), "/dev/ttyS9");
    EXPECT_EQ(devicePathOf("/tmp/x/nxt", only({})), "/tmp/x/nxt");
    EXPECT_EQ(devicePathOf("com0", only({})), "com0");
    EXPECT_EQ(devicePathOf("comX", only({})), "comX");
}

}  // namespace
}  // namespace lumor
