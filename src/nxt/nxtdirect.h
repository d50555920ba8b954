// The link to the NXT brick over a serial port: direct commands with the length prefix of the
// serial link, their replies with a time limit, and the reply field's text.
//
// Every wait is limited. Connecting opens the device and sends a real probe (getbatterylevel)
// whose reply must come within the probe limit: a pseudo-terminal or an idle port accepts
// written bytes at once, so only an answer tells that a brick is listening. A reply that does
// not come within the reply limit, a reply that makes no sense, a reply that stops short and a
// device that disappears each end the command with a message in the reply field and leave the
// link not connected until the next port choice. While it waits the link calls pumpEvents every
// few milliseconds so that the window stays responsive; a command asked for during that time is
// not sent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nxt/nxttelegramme.h"

class QSerialPort;

namespace lumor {

enum class NxtFailure {
    None,
    NotConnected,  // nothing sent, nothing shown
    NotSent,       // a name or text too long: nothing sent, nothing shown
    Busy,          // another command is still waiting for its reply
    CannotOpen,
    NoReply,
    Garbled,
    ShortReply,
    Vanished,
    WriteFailed,
};

struct NxtLimits {
    // Opening a Bluetooth port sets up the radio link first; the brick then answers its first
    // command within a few hundred milliseconds.
    int probeMs = 2000;
    // A brick answers a direct command over Bluetooth in 30 to 100 ms; a second covers a busy
    // radio channel and the slowest commands with room to spare.
    int replyMs = 1000;
    int pumpSliceMs = 20;  // how often the window's events are processed while waiting
};

// The device a port name stands for: "comN" (any letter case) is /dev/rfcommN-1 when that
// exists, else /dev/ttyUSBN-1 when that exists, else /dev/ttySN-1; a name beginning with "/" is
// the device path itself (a case-insensitive match when the exact path is missing); any other
// name is handed on as it stands.
std::string devicePathOf(std::string_view portName,
                         const std::function<bool(const std::string&)>& exists);
std::string devicePathOf(std::string_view portName);

// The serial ports this machine has, as device paths.
std::vector<std::string> existingSerialPorts();

class NxtLink {
  public:
    NxtLink();
    ~NxtLink();
    NxtLink(const NxtLink&) = delete;
    NxtLink& operator=(const NxtLink&) = delete;

    void setPortName(std::string name) { portName_ = std::move(name); }
    const std::string& portName() const { return portName_; }
    void setLimits(const NxtLimits& limits) { limits_ = limits; }
    const NxtLimits& limits() const { return limits_; }

    // Closes the port, opens the device of the port name and probes for a brick. True when a
    // brick answered.
    bool connectPort();
    void closePort();
    bool connected() const { return connected_; }

    // The probe's round trip in milliseconds (the port-time field); -1 before the first probe.
    std::int64_t probeMs() const { return probeMs_; }
    const std::string& replyText() const { return replyText_; }
    NxtFailure lastFailure() const { return lastFailure_; }
    // The battery voltage of the last battery reply (the probe's included), 0 when none.
    int lastBatteryMv() const { return lastBatteryMv_; }

    // Called while waiting for a reply, at least every pumpSliceMs.
    std::function<void()> pumpEvents;
    // Called whenever the reply field's text changed.
    std::function<void()> replyChanged;

    // The direct commands. Each does nothing when the link is not connected.
    void startProgram(std::string_view name);
    void stopProgram();
    void playSoundFile(std::string_view name);
    void playTone(int frequencyHz, int durationMs);
    void setOutputState(const OutputStateCommand& command);
    void setInputMode(int port, int sensorType, int sensorMode);
    std::optional<OutputState> getOutputState(int port);
    std::optional<InputValues> getInputValues(int port);
    void resetInputScaledValue(int port);
    void messageWrite(int inbox, std::string_view text);
    void resetMotorPosition(int port, bool relative);
    int getBatteryLevel();  // millivolts; 0 when not connected or without a good reply
    void stopSoundPlayback();
    void keepAlive();
    void lsGetStatus(int port);
    void lsWrite(int port, std::string_view text);
    void lsRead(int port);
    std::optional<std::string> getCurrentProgramName();
    void messageRead(int remoteInbox, int localInbox);

    // Sends one telegram and reads its reply; the reply bytes after the length prefix, or
    // nothing when the command failed (lastFailure says why).
    std::optional<Bytes> transact(const std::optional<Bytes>& telegram);

  private:
    std::optional<Bytes> exchange(const Bytes& telegram, int limitMs);
    bool readBytes(Bytes& into, std::size_t count, std::int64_t deadlineMs);
    void fail(NxtFailure failure, const std::string& message);
    void setReply(std::string text);

    std::unique_ptr<QSerialPort> port_;
    std::string portName_ = "com5";
    std::string device_;
    NxtLimits limits_;
    bool connected_ = false;
    bool busy_ = false;
    std::int64_t probeMs_ = -1;
    int lastBatteryMv_ = 0;
    std::string replyText_;
    NxtFailure lastFailure_ = NxtFailure::None;
};

}  // namespace lumor
