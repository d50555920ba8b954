/*
 * Carries direct-command telegrams to the NXT over a serial device and checks each reply.
 * devicePathOf turns a configured name into a device path, and connectPort opens it and probes
 * with a battery request. Every command method then goes through transact and exchange: write the
 * telegram, read a two-byte length, read that many bytes, check marker and opcode. Events are
 * pumped while waiting, so busy_ refuses any exchange started from inside them. Failures that mean
 * the device or its answers are gone close the port and set the reply text; refused or unbuilt
 * requests only record their failure.
 */
#include "nxt/nxtdirect.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include <poll.h>

#include "core/textdatei.h"
#include "core/texte.h"

namespace lumor {

namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    // The steady clock never goes back, so deadlines hold when the system clock is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Largest body length accepted from a length prefix; a longer one counts as garbled.
constexpr std::size_t kLongestReply = 64;

// A device whose other side went away (a Bluetooth link dropped, an adapter pulled, the end of a
// pseudo-terminal pair closed) reports a hang-up; reads would only ever time out.
bool hungUp(QSerialPort& port) {
    if (port.error() == QSerialPort::ResourceError) return true;
    // A zero timeout keeps the poll from blocking; only hang-up, error or invalid-descriptor
    // events count, not readable data.
    pollfd p{static_cast<int>(port.handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

std::string devicePathOf(std::string_view portName,
                         const std::function<bool(const std::string&)>& exists) {
    const std::string name(trim(portName));
    // The settings keep their values in lower case: a device path is found as file names are,
    // its case-insensitive match standing in for a missing exact one.
    if (startsWith(name, "/")) return resolvePath(name).string();
    const std::string lower = lowerAscii(name);
    // COM followed by one to four digits. COM3 becomes /dev/rfcomm2 or /dev/ttyUSB2, whichever
    // exists first, else /dev/ttyS2; COM0 and other names come back trimmed, in their own case.
    if (lower.size() > 3 && startsWith(lower, "com") &&
        std::all_of(lower.begin() + 3, lower.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        lower.size() < 8) {
        // Only one to four digits remain, so stoi cannot fail here.
        const int number = std::stoi(lower.substr(3));
        if (number >= 1) {
            const std::string index = std::to_string(number - 1);
            for (const char* stem : {"/dev/rfcomm", "/dev/ttyUSB"})
                if (exists(stem + index)) return stem + index;
            return "/dev/ttyS" + index;
        }
    }
    return name;
}

std::string devicePathOf(std::string_view portName) {
    return devicePathOf(portName, [](const std::string& path) {
        std::error_code error;
        // The error code makes an unreadable path count as missing instead of throwing.
        return std::filesystem::exists(path, error);
    });
}

std::vector<std::string> existingSerialPorts() {
    std::vector<std::string> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back(info.systemLocation().toStdString());
    std::sort(ports.begin(), ports.end());
    return ports;
}

NxtLink::NxtLink() = default;

NxtLink::~NxtLink() {
    closePort();
}

void NxtLink::closePort() {
    if (port_ && port_->isOpen()) port_->close();
    port_.reset();
    connected_ = false;
}

bool NxtLink::connectPort() {
    // Refused while an exchange waits, so pumped events cannot close the port beneath it.
    if (busy_) return false;
    closePort();
    device_ = devicePathOf(portName_);
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(QString::fromStdString(device_));
    if (!port_->open(QIODevice::ReadWrite)) {
        const std::string reason = port_->errorString().toLatin1().toStdString();
        // The port is dropped first, so fail only records CannotOpen and sets the message.
        port_.reset();
        fail(NxtFailure::CannotOpen, "+++ " + device_ +
                                         " l\xE4sst sich nicht \xF6"
                                         "ffnen: " +
                                         reason);
        return false;
    }
    port_->clear();
    const std::int64_t start = nowMs();
    // exchange refuses without connected_; a probe that gets no usable reply clears it again
    // through fail.
    connected_ = true;  // the probe goes through the normal exchange
    const auto reply = exchange(getBatteryLevelTelegram(), limits_.probeMs);
    // Measured whether or not the probe succeeded.
    probeMs_ = nowMs() - start;
    if (!reply) return false;
    // The battery value is taken only from a reply long enough for the battery request.
    if (reply->size() >= replyLengthNeeded(kGetBatteryLevel))
        lastBatteryMv_ = batteryMillivolts(*reply);
    setReply(replyDisplayText(*reply));
    lastFailure_ = NxtFailure::None;
    return true;
}

void NxtLink::setReply(std::string text) {
    replyText_ = std::move(text);
    if (replyChanged) replyChanged();
}

void NxtLink::fail(NxtFailure failure, const std::string& message) {
    lastFailure_ = failure;
    // These three leave the port as it is: nothing went out, or another exchange still owns the
    // port.
    if (failure == NxtFailure::NotConnected || failure == NxtFailure::NotSent ||
        failure == NxtFailure::Busy)
        return;
    if (port_ && port_->isOpen()) port_->close();
    port_.reset();
    connected_ = false;
    setReply(message);
}

// Waits for count more bytes, processing events in between; false when they did not all come
// before the deadline or the device went away.
bool NxtLink::readBytes(Bytes& into, std::size_t count, std::int64_t deadlineMs) {
    // Counted on top of what into holds, so a read appends to what came before.
    const std::size_t wanted = into.size() + count;
    while (into.size() < wanted) {
        if (!port_ || !port_->isOpen()) return false;
        if (port_->bytesAvailable() == 0) {
            const std::int64_t left = deadlineMs - nowMs();
            if (left <= 0) return false;
            // Pumped events may close the port, so it is checked again before waiting.
            if (pumpEvents) pumpEvents();
            if (!port_ || !port_->isOpen()) return false;
            // Slices of at most pumpSliceMs and never under 1 ms let events run until the
            // deadline.
            const int slice = static_cast<int>(std::min<std::int64_t>(left, limits_.pumpSliceMs));
            if (!port_->waitForReadyRead(std::max(slice, 1))) {
                if (hungUp(*port_)) return false;
                // A plain timeout leaves an error on the port; clearing it lets the next wait
                // start clean.
                port_->clearError();
            }
            continue;
        }
        // Only the bytes still missing are read; any after them stay in the port.
        const QByteArray got = port_->read(static_cast<qint64>(wanted - into.size()));
        for (char ch : got) into.push_back(static_cast<std::uint8_t>(ch));
    }
    return true;
}

std::optional<Bytes> NxtLink::exchange(const Bytes& telegram, int limitMs) {
    if (!connected_ || !port_) {
        lastFailure_ = NxtFailure::NotConnected;
        return std::nullopt;
    }
    if (busy_) {
        lastFailure_ = NxtFailure::Busy;
        return std::nullopt;
    }
    // Sets busy_ for the whole exchange and clears it on every return, the early failures
    // included.
    struct BusyGuard {
        bool& flag;
        explicit BusyGuard(bool& f) : flag(f) { flag = true; }
        ~BusyGuard() { flag = false; }
    } guard(busy_);

    // One deadline covers both reads; the write below waits up to limitMs on its own.
    const std::int64_t deadline = nowMs() + limitMs;
    port_->clear(QSerialPort::Input);  // bytes left over from an earlier reply belong to none
    const qint64 size = static_cast<qint64>(telegram.size());
    // A short or unfinished write ends the connection when the device vanished or bytes stay
    // queued; otherwise the exchange still waits for a reply.
    if (port_->write(reinterpret_cast<const char*>(telegram.data()), size) != size ||
        !port_->waitForBytesWritten(limitMs)) {
        if (port_->error() == QSerialPort::ResourceError) {
            fail(NxtFailure::Vanished, "+++ Die Schnittstelle " + device_ +
                                           " ist nicht mehr da; die Verbindung ist getrennt");
        } else if (port_->bytesToWrite() > 0) {
            fail(NxtFailure::WriteFailed, "+++ Schreiben an " + device_ + " misslang: " +
                                              port_->errorString().toLatin1().toStdString());
        }
        if (!connected_) return std::nullopt;
    }

    // Sorts a failed read into a hung-up device, no bytes at all, or a reply cut short; the
    // expected count includes the two prefix bytes.
    const auto lost = [&](const Bytes& got, std::size_t expected) {
        if (port_ && port_->isOpen() && hungUp(*port_)) {
            fail(NxtFailure::Vanished, "+++ Die Schnittstelle " + device_ +
                                           " ist nicht mehr da; die Verbindung ist getrennt");
        } else if (got.empty()) {
            fail(NxtFailure::NoReply, "+++ Der NXT an " + device_ + " hat nicht innerhalb von " +
                                          std::to_string(limitMs) +
                                          " ms geantwortet; die Verbindung ist getrennt");
        } else {
            fail(NxtFailure::ShortReply,
                 "+++ Die Antwort des NXT brach ab (" + std::to_string(got.size()) + " von " +
                     std::to_string(expected) + " Bytes) [ " + replyBytesText(got) +
                     "]; die Verbindung ist getrennt");
        }
        return std::nullopt;
    };

    Bytes prefix;
    if (!readBytes(prefix, 2, deadline)) return lost(prefix, 2);
    // Little-endian: prefix bytes 0x05 0x00 give 5, while 0x03 0x01 give 259, rejected as above
    // 64.
    const std::size_t length = prefix[0] | (static_cast<std::size_t>(prefix[1]) << 8);
    if (length < 3 || length > kLongestReply) {
        fail(NxtFailure::Garbled, "+++ Unverst\xE4ndliche Antwort vom NXT [ " +
                                      replyBytesText(prefix) + "]; die Verbindung ist getrennt");
        return std::nullopt;
    }
    Bytes reply;
    if (!readBytes(reply, length, deadline)) {
        Bytes all = prefix;
        all.insert(all.end(), reply.begin(), reply.end());
        return lost(all, length + 2);
    }
    const std::uint8_t opcode = opcodeOf(telegram);
    // A body that does not start with 0x02 and echo the telegram's opcode is treated as garbled.
    if (reply[0] != 0x02 || reply[1] != opcode) {
        fail(NxtFailure::Garbled, "+++ Unverst\xE4ndliche Antwort vom NXT [ " +
                                      replyBytesText(reply) + "]; die Verbindung ist getrennt");
        return std::nullopt;
    }
    // Checked before any parser reads fields from the reply.
    if (reply.size() < replyLengthNeeded(opcode)) {
        fail(NxtFailure::ShortReply, "+++ Die Antwort des NXT ist zu kurz (" +
                                         std::to_string(reply.size()) + " von " +
                                         std::to_string(replyLengthNeeded(opcode)) + " Bytes) [ " +
                                         replyBytesText(reply) + "]; die Verbindung ist getrennt");
        return std::nullopt;
    }
    lastFailure_ = NxtFailure::None;
    return reply;
}

// A telegram that could not be built gives NotSent and leaves the connection as it was.
std::optional<Bytes> NxtLink::transact(const std::optional<Bytes>& telegram) {
    if (!telegram) {
        lastFailure_ = NxtFailure::NotSent;
        return std::nullopt;
    }
    if (!connected_) {
        lastFailure_ = NxtFailure::NotConnected;
        return std::nullopt;
    }
    auto reply = exchange(*telegram, limits_.replyMs);
    // Only a good reply updates the reply text; failures set their own message through fail.
    if (reply) setReply(replyDisplayText(*reply));
    return reply;
}

void NxtLink::startProgram(std::string_view name) {
    transact(startProgramTelegram(name));
}
void NxtLink::stopProgram() {
    transact(stopProgramTelegram());
}
void NxtLink::playSoundFile(std::string_view name) {
    transact(playSoundFileTelegram(name));
}
void NxtLink::playTone(int frequencyHz, int durationMs) {
    transact(playToneTelegram(frequencyHz, durationMs));
}
void NxtLink::setOutputState(const OutputStateCommand& command) {
    transact(setOutputStateTelegram(command));
}
void NxtLink::setInputMode(int port, int sensorType, int sensorMode) {
    transact(setInputModeTelegram(port, sensorType, sensorMode));
}
std::optional<OutputState> NxtLink::getOutputState(int port) {
    const auto reply = transact(getOutputStateTelegram(port));
    if (!reply) return std::nullopt;
    return outputStateOf(*reply);
}
std::optional<InputValues> NxtLink::getInputValues(int port) {
    const auto reply = transact(getInputValuesTelegram(port));
    if (!reply) return std::nullopt;
    return inputValuesOf(*reply);
}
void NxtLink::resetInputScaledValue(int port) {
    transact(resetInputScaledValueTelegram(port));
}
void NxtLink::messageWrite(int inbox, std::string_view text) {
    transact(messageWriteTelegram(inbox, text));
}
void NxtLink::resetMotorPosition(int port, bool relative) {
    transact(resetMotorPositionTelegram(port, relative));
}
int NxtLink::getBatteryLevel() {
    const auto reply = transact(getBatteryLevelTelegram());
    // A failed request gives 0 and keeps the last battery value.
    if (!reply) return 0;
    lastBatteryMv_ = batteryMillivolts(*reply);
    return lastBatteryMv_;
}
void NxtLink::stopSoundPlayback() {
    transact(stopSoundPlaybackTelegram());
}
void NxtLink::keepAlive() {
    transact(keepAliveTelegram());
}
void NxtLink::lsGetStatus(int port) {
    transact(lsGetStatusTelegram(port));
}
void NxtLink::lsWrite(int port, std::string_view text) {
    transact(lsWriteTelegram(port, text));
}
void NxtLink::lsRead(int port) {
    transact(lsReadTelegram(port));
}
std::optional<std::string> NxtLink::getCurrentProgramName() {
    const auto reply = transact(getCurrentProgramNameTelegram());
    if (!reply) return std::nullopt;
    return programNameOf(*reply);
}
void NxtLink::messageRead(int remoteInbox, int localInbox) {
    transact(messageReadTelegram(remoteInbox, localInbox));
}

}  // namespace lumor
