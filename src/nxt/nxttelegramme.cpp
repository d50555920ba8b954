/*
 * Builds the brick's direct-command telegrams as byte vectors and reads values and display texts
 * out of its replies. Every builder starts with framed, which writes a two-byte length (low
 * first), the reply-wanted type byte and the opcode. Builders with a tail of variable length
 * (names, message text) append to that telegram and then call fixLength to rewrite the prefix from
 * the final size. On the reply side, replyLengthNeeded gives the number of bytes that must have
 * arrived before batteryMillivolts, outputStateOf or inputValuesOf read their fixed offsets, all
 * through the little-endian reads of unsignedAt. The remaining functions turn status, sensor and
 * motor codes into the words shown in the window.
 */
#include "nxt/nxttelegramme.h"

#include <array>

namespace lumor {

namespace {

constexpr std::uint8_t kReplyWanted = 0x00;
// The field has room for the longest name kMaxNxtName allows plus a four-character ending and one
// zero: 15 + 4 = 19, so at least one zero byte follows.
constexpr std::size_t kNameField = 20;  // name, ending and zero padding

// The telegram's body (type byte, opcode, parameters) behind its two length bytes.
Bytes framed(std::uint8_t opcode, std::initializer_list<std::uint8_t> parameters) {
    // The length counts the type byte, the opcode and the parameters, but not the two prefix
    // bytes: stopProgram gives 2, and playTone with its four parameters gives 6, so its whole
    // telegram is 8 bytes.
    const std::size_t length = 2 + parameters.size();
    Bytes telegram;
    telegram.reserve(2 + length);
    // Every telegram built in this file has a length below 256, so the high byte is 0.
    telegram.push_back(static_cast<std::uint8_t>(length & 0xFF));
    telegram.push_back(static_cast<std::uint8_t>(length >> 8));
    telegram.push_back(kReplyWanted);
    telegram.push_back(opcode);
    for (const std::uint8_t p : parameters) telegram.push_back(p);
    return telegram;
}

// Writes the name, then the ending, then zero bytes until 20 bytes were written in all. "abc" with
// ".rxe" gives 7 characters and 13 zeros. When name and ending together reach 20 or more, nothing
// is padded.
void appendNameField(Bytes& telegram, std::string_view name, std::string_view ending) {
    std::size_t written = 0;
    for (char ch : name) telegram.push_back(static_cast<std::uint8_t>(ch)), ++written;
    for (char ch : ending) telegram.push_back(static_cast<std::uint8_t>(ch)), ++written;
    for (; written < kNameField; ++written) telegram.push_back(0);
}

// Must run after anything is appended behind framed, because framed's length counted only its own
// parameters; the prefix is the final size minus its own two bytes.
void fixLength(Bytes& telegram) {
    const std::size_t length = telegram.size() - 2;
    telegram[0] = static_cast<std::uint8_t>(length & 0xFF);
    telegram[1] = static_cast<std::uint8_t>(length >> 8);
}

// Keeps the lowest 8 bits, so callers shift first to reach higher bytes: byteOf(4096) is 0 and
// byteOf(4096 >> 8) is 16. Negative values wrap, so -50 becomes 206.
std::uint8_t byteOf(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// A name over kMaxNxtName gives nullopt before anything is built, so the caller gets no telegram
// rather than a cut one; the ending does not count toward that limit. The before bytes sit between
// the opcode and the name field, as the single zero byte of playSoundFile does.
std::optional<Bytes> namedTelegram(std::uint8_t opcode, std::initializer_list<std::uint8_t> before,
                                   std::string_view name, std::string_view ending) {
    if (name.size() > kMaxNxtName) return std::nullopt;
    Bytes telegram = framed(opcode, before);
    appendNameField(telegram, name, ending);
    fixLength(telegram);
    return telegram;
}

// Little-endian read of width bytes starting at at: the loop goes from the highest byte down and
// shifts the earlier result left each time, so bytes 0x34 0x12 give 0x1234. reply.at throws
// std::out_of_range when the reply is too short.
std::uint32_t unsignedAt(const Bytes& reply, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | reply.at(at + static_cast<std::size_t>(i));
    return value;
}

}  // namespace

std::optional<Bytes> startProgramTelegram(std::string_view name) {
    return namedTelegram(kStartProgram, {}, name, ".rxe");
}

Bytes stopProgramTelegram() {
    return framed(kStopProgram, {});
}

std::optional<Bytes> playSoundFileTelegram(std::string_view name) {
    return namedTelegram(kPlaySoundFile, {0x00}, name, ".rso");
}

// Frequency and duration each go out as two bytes, low first: 4096 Hz and 32 ms give 00 10 20 00
// behind the opcode.
Bytes playToneTelegram(int frequencyHz, int durationMs) {
    return framed(kPlayTone, {byteOf(frequencyHz), byteOf(frequencyHz >> 8), byteOf(durationMs),
                              byteOf(durationMs >> 8)});
}

// Each field is cut to its low byte, so a negative power or turn ratio goes out as its
// two's-complement byte. The tacho limit follows as four bytes, low first, giving a length of 12.
Bytes setOutputStateTelegram(const OutputStateCommand& c) {
    const std::uint32_t limit = c.tachoLimit;
    return framed(kSetOutputState,
                  {byteOf(c.port), byteOf(c.power), byteOf(c.mode), byteOf(c.regulation),
                   byteOf(c.turnRatio), byteOf(c.runState), byteOf(static_cast<int>(limit & 0xFF)),
                   byteOf(static_cast<int>((limit >> 8) & 0xFF)),
                   byteOf(static_cast<int>((limit >> 16) & 0xFF)),
                   byteOf(static_cast<int>((limit >> 24) & 0xFF))});
}

Bytes setInputModeTelegram(int port, int sensorType, int sensorMode) {
    return framed(kSetInputMode, {byteOf(port), byteOf(sensorType), byteOf(sensorMode)});
}

Bytes getOutputStateTelegram(int port) {
    return framed(kGetOutputState, {byteOf(port)});
}

Bytes getInputValuesTelegram(int port) {
    return framed(kGetInputValues, {byteOf(port)});
}

Bytes resetInputScaledValueTelegram(int port) {
    return framed(kResetInputScaledValue, {byteOf(port)});
}

// The size byte counts exactly the text's characters, so an empty text gives size 0 and no data
// bytes. For example, "hi" to inbox 1 ends with length 6: type, opcode, inbox, size and two
// characters.
std::optional<Bytes> messageWriteTelegram(int inbox, std::string_view text) {
    if (text.size() > kMaxNxtMessage) return std::nullopt;
    Bytes telegram = framed(kMessageWrite, {byteOf(inbox), byteOf(static_cast<int>(text.size()))});
    for (char ch : text) telegram.push_back(static_cast<std::uint8_t>(ch));
    fixLength(telegram);
    return telegram;
}

Bytes resetMotorPositionTelegram(int port, bool relative) {
    return framed(kResetMotorPosition, {byteOf(port), static_cast<std::uint8_t>(relative ? 1 : 0)});
}

Bytes getBatteryLevelTelegram() {
    return framed(kGetBatteryLevel, {});
}

Bytes stopSoundPlaybackTelegram() {
    return framed(kStopSoundPlayback, {});
}

Bytes keepAliveTelegram() {
    return framed(kKeepAlive, {});
}

Bytes lsGetStatusTelegram(int port) {
    return framed(kLsGetStatus, {byteOf(port)});
}

// The fixed 1 and 16 are the byte counts the header names: one byte sent, 16 expected back.
Bytes lsWriteTelegram(int port, std::string_view text) {
    const std::uint8_t first = text.empty() ? 0 : static_cast<std::uint8_t>(text.front());
    return framed(kLsWrite, {byteOf(port), 1, 16, first});
}

Bytes lsReadTelegram(int port) {
    return framed(kLsRead, {byteOf(port)});
}

Bytes getCurrentProgramNameTelegram() {
    return framed(kGetCurrentProgramName, {});
}

Bytes messageReadTelegram(int remoteInbox, int localInbox) {
    return framed(kMessageRead, {byteOf(remoteInbox), byteOf(localInbox), 0});
}

// A telegram shorter than four bytes gives 0xFF, which no NxtOpcode uses, so replyLengthNeeded
// falls back to its default for it.
std::uint8_t opcodeOf(const Bytes& telegram) {
    return telegram.size() > 3 ? telegram[3] : 0xFF;
}

// Counts bytes after the length prefix. The default 3 covers 0x02, the opcode and the status.
// Battery adds two voltage bytes (5), inputValuesOf reads up to offset 15 (16), and outputStateOf
// reads up to offset 24 (25).
std::size_t replyLengthNeeded(std::uint8_t opcode) {
    switch (opcode) {
        case kGetOutputState:
            return 25;
        case kGetInputValues:
            return 16;
        case kGetBatteryLevel:
            return 5;
        default:
            return 3;
    }
}

// Any code not listed gets the default text. This includes the -1 that replyDisplayText passes for
// a reply too short to carry a status.
std::string statusText(int status) {
    switch (status) {
        case 0x00:
            return "Ok";
        case 0x20:
            return "Pending communication transaction in progress";
        case 0x40:
            return "Specified mailbox queue is empty";
        case 0xBD:
            return "Request failed (i.e. specified file not found";
        case 0xBE:
            return "Unknown command opcode";
        case 0xBF:
            return "Insane packet";
        case 0xC0:
            return "Data contains out-of-range values";
        case 0xDD:
            return "Communication bus error";
        case 0xDE:
            return "No free memory in communication buffer";
        case 0xDF:
            return "Specified channel/connection is not valid";
        case 0xE0:
            return "Specified channel/connection not configured or busy";
        case 0xEC:
            return "No active program";
        case 0xED:
            return "Illegal size specified";
        case 0xEE:
            return "Illegal mailbox queue ID specified";
        case 0xEF:
            return "Attempted to access invalid field of a structure";
        case 0xF0:
            return "Bad input or output specified";
        case 0xFB:
            return "Insufficient memory available";
        case 0xFF:
            return "Bad arguments";
        default:
            return "Unbekannte Statusmeldung";
    }
}

// A negative type or one of 18 or more gets the fallback word instead of an index outside the
// array.
std::string sensorTypeName(int type) {
    static constexpr std::array<const char*, 18> kNames = {
        "no_sensor",          "switch",    "temperature", "reflection", "angle",     "light_active",
        "light_inactive",     "sound_db",  "sound_dba",   "custom",     "lowspeed",  "lowspeed 9V",
        "no_of_sensor_types", "colorfull", "colorred",    "colorgreen", "colorblue", "colornone"};
    if (type < 0 || type >= static_cast<int>(kNames.size())) return "unbekannt";
    return kNames[static_cast<std::size_t>(type)];
}

// Only exact values match, so a mode byte that combines a mode with slope bits, such as 0x21, gets
// the fallback word.
std::string sensorModeName(int mode) {
    switch (mode) {
        case 0x00:
            return "rawmode";
        case 0x20:
            return "booleanmode";
        case 0x40:
            return "transitioncntmode";
        case 0x60:
            return "periodcountermode";
        case 0x80:
            return "pctfullscalemode";
        case 0xA0:
            return "celsiusmode";
        case 0xC0:
            return "fahrenheitmode";
        case 0xE0:
            return "anglestepsmode/modemask";
        case 0x1F:
            return "slopemask";
        default:
            return "unbekannt";
    }
}

// Decimal rather than hexadecimal, with a blank after every byte including the last; an empty
// reply gives an empty text.
std::string replyBytesText(const Bytes& reply) {
    std::string text;
    for (std::uint8_t b : reply) text += std::to_string(b) + ' ';
    return text;
}

std::string replyDisplayText(const Bytes& reply) {
    // Index 1 holds the opcode because index 0 is the reply's 0x02; an lsread reply shows its raw
    // bytes without a status text.
    if (reply.size() > 1 && reply[1] == kLsRead) return replyBytesText(reply);
    // A reply of two bytes or fewer passes -1. A battery reply 2 11 0 76 29 shows as "Ok  [ 2 11 0
    // 76 29 ]".
    const int status = reply.size() > 2 ? reply[2] : -1;
    return statusText(status) + "  [ " + replyBytesText(reply) + "]";
}

// Bytes 3 and 4, low first: 76 and 29 give 76 + 29 × 256 = 7500 mV.
int batteryMillivolts(const Bytes& reply) {
    return static_cast<int>(unsignedAt(reply, 3, 2));
}

// Power and turn ratio are read as signed bytes, so 206 comes back as -50. The three counters are
// four-byte little-endian values cast to signed, while the tacho limit stays unsigned. Byte 3 is
// not read.
OutputState outputStateOf(const Bytes& r) {
    OutputState s;
    s.power = static_cast<std::int8_t>(r.at(4));
    s.mode = r.at(5);
    s.regulation = r.at(6);
    s.turnRatio = static_cast<std::int8_t>(r.at(7));
    s.runState = r.at(8);
    s.tachoLimit = unsignedAt(r, 9, 4);
    s.tachoCount = static_cast<std::int32_t>(unsignedAt(r, 13, 4));
    s.blockTachoCount = static_cast<std::int32_t>(unsignedAt(r, 17, 4));
    s.rotationCount = static_cast<std::int32_t>(unsignedAt(r, 21, 4));
    return s;
}

// raw and normalized stay unsigned 16-bit, while scaled and calibratedValue pass through int16_t,
// so the bytes 0xFF 0xFF read as 65535 for raw but -1 for scaled.
InputValues inputValuesOf(const Bytes& r) {
    InputValues v;
    v.valid = r.at(4) != 0;
    v.calibrated = r.at(5) != 0;
    v.type = r.at(6);
    v.mode = r.at(7);
    v.raw = static_cast<int>(unsignedAt(r, 8, 2));
    v.normalized = static_cast<int>(unsignedAt(r, 10, 2));
    v.scaled = static_cast<std::int16_t>(unsignedAt(r, 12, 2));
    v.calibratedValue = static_cast<std::int16_t>(unsignedAt(r, 14, 2));
    return v;
}

// Every non-zero byte from offset 3 to the end is kept, and zero bytes are skipped rather than
// ending the name. A reply of three bytes or fewer gives an empty name.
std::string programNameOf(const Bytes& reply) {
    std::string name;
    for (std::size_t i = 3; i < reply.size(); ++i)
        if (reply[i] != 0) name += static_cast<char>(reply[i]);
    return name;
}

// Each set bit adds its word with a trailing blank: mode 5 gives "MOTORON REGULATED ", and 0 gives
// an empty text.
std::string motorModeWords(int mode) {
    std::string words;
    if (mode & 0x01) words += "MOTORON ";
    if (mode & 0x02) words += "BRAKE ";
    if (mode & 0x04) words += "REGULATED ";
    return words;
}

// Bit 0x02 is tested first, so 3 gives "SYNC"; higher bits are ignored.
std::string regulationWord(int regulation) {
    if (regulation & 0x02) return "SYNC";
    if (regulation & 0x01) return "SPEED";
    return "IDLE";
}

// Tested from 0x40 down, so the highest of the three bits wins; a value with none of them, 0
// included, is "IDLE".
std::string runStateWord(int runState) {
    if (runState & 0x40) return "RAMPDOWN";
    if (runState & 0x20) return "RUNNING";
    if (runState & 0x10) return "RAMPUP";
    return "IDLE";
}

}  // namespace lumor
