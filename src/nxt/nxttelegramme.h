// The direct-command telegrams of the NXT brick: building each command's bytes with the length
// prefix of the serial link, and reading the values and texts out of a reply. Plain bytes only;
// the port itself is NxtLink's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumor {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kAllMotors = 0xFF;
inline constexpr std::size_t kMaxNxtName = 15;     // program and sound names, without ending
inline constexpr std::size_t kMaxNxtMessage = 59;  // messagewrite texts

// The opcodes, named as the menu entries.
enum NxtOpcode : std::uint8_t {
    kStartProgram = 0x00,
    kStopProgram = 0x01,
    kPlaySoundFile = 0x02,
    kPlayTone = 0x03,
    kSetOutputState = 0x04,
    kSetInputMode = 0x05,
    kGetOutputState = 0x06,
    kGetInputValues = 0x07,
    kResetInputScaledValue = 0x08,
    kMessageWrite = 0x09,
    kResetMotorPosition = 0x0A,
    kGetBatteryLevel = 0x0B,
    kStopSoundPlayback = 0x0C,
    kKeepAlive = 0x0D,
    kLsGetStatus = 0x0E,
    kLsWrite = 0x0F,
    kLsRead = 0x10,
    kGetCurrentProgramName = 0x11,
    kMessageRead = 0x13,
};

struct OutputStateCommand {
    int port = kAllMotors;
    int power = 0;  // -100..100
    int mode = 0;   // 1 motor on, 2 brake, 4 regulated
    int regulation = 0;
    int turnRatio = 0;
    int runState = 0;
    std::uint32_t tachoLimit = 0;  // 0: no limit
    bool operator==(const OutputStateCommand&) const = default;
};

// Each builder gives the whole telegram: two length bytes (low first), the type byte 0x00 that
// asks for a reply, the opcode and the parameters. Names and texts that are too long give nothing.
std::optional<Bytes> startProgramTelegram(std::string_view name);
Bytes stopProgramTelegram();
std::optional<Bytes> playSoundFileTelegram(std::string_view name);
Bytes playToneTelegram(int frequencyHz, int durationMs);
Bytes setOutputStateTelegram(const OutputStateCommand& command);
Bytes setInputModeTelegram(int port, int sensorType, int sensorMode);
Bytes getOutputStateTelegram(int port);
Bytes getInputValuesTelegram(int port);
Bytes resetInputScaledValueTelegram(int port);
// The text's characters counted by the size byte, without a terminating zero.
std::optional<Bytes> messageWriteTelegram(int inbox, std::string_view text);
Bytes resetMotorPositionTelegram(int port, bool relative);
Bytes getBatteryLevelTelegram();
Bytes stopSoundPlaybackTelegram();
Bytes keepAliveTelegram();
Bytes lsGetStatusTelegram(int port);
// One byte to send (the text's first character, a zero byte for an empty text), 16 expected back.
Bytes lsWriteTelegram(int port, std::string_view text);
Bytes lsReadTelegram(int port);
Bytes getCurrentProgramNameTelegram();
Bytes messageReadTelegram(int remoteInbox, int localInbox);

// The opcode a telegram carries (its fourth byte).
std::uint8_t opcodeOf(const Bytes& telegram);

// The reply bytes after the length prefix: 0x02, the opcode, the status, the return values.
// The smallest reply each opcode must bring so that its values can be read.
std::size_t replyLengthNeeded(std::uint8_t opcode);

std::string statusText(int status);
std::string sensorTypeName(int type);
std::string sensorModeName(int mode);

// Every reply byte in decimal, each followed by one blank.
std::string replyBytesText(const Bytes& reply);
// The reply field: the status text, "  [ ", the bytes, "]"; for lsread the bytes alone.
std::string replyDisplayText(const Bytes& reply);

struct OutputState {
    int power = 0;
    int mode = 0;
    int regulation = 0;
    int turnRatio = 0;
    int runState = 0;
    std::uint32_t tachoLimit = 0;
    std::int32_t tachoCount = 0;
    std::int32_t blockTachoCount = 0;
    std::int32_t rotationCount = 0;
};

struct InputValues {
    bool valid = false;
    bool calibrated = false;
    int type = 0;
    int mode = 0;
    int raw = 0;  // unsigned 16 bits
    int normalized = 0;
    int scaled = 0;  // signed 16 bits
    int calibratedValue = 0;
};

// Values out of a reply long enough for them (replyLengthNeeded).
int batteryMillivolts(const Bytes& reply);
OutputState outputStateOf(const Bytes& reply);
InputValues inputValuesOf(const Bytes& reply);
std::string programNameOf(const Bytes& reply);

// The words of the output-state window.
std::string motorModeWords(int mode);
std::string regulationWord(int regulation);
std::string runStateWord(int runState);

}  // namespace lumor
