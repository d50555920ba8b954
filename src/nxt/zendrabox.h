// The mailbox-file exchange with the bridge program "Zendrabox": control words and a tone
// telegram written as text files in the program folder, the bridge's receipt and answer read
// back. Every wait is limited; the caller's wait keeps the window responsive.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace lumor {

inline constexpr const char* kMailboxIn = "ZBin.mbx";
inline constexpr const char* kMailboxReceipt = "ZBin.old";
inline constexpr const char* kMailboxOut = "ZBout.mbx";

// The control words: choose Bluetooth, choose USB, quit.
inline constexpr const char* kBridgeBluetooth = "F0;";
inline constexpr const char* kBridgeUsb = "F1;";
inline constexpr const char* kBridgeQuit = "FF;";

// A playtone telegram without its length prefix, each byte as two hexadecimal digits, blanks
// between, ";" at the end: 4096 Hz for 32 ms gives "00 03 00 10 20 00;".
std::string mailboxToneLine(int frequencyHz, int durationMs);

class Mailbox {
  public:
    explicit Mailbox(std::string folder) : folder_(std::move(folder)) {}

    // Waits that keep the window responsive; without one the exchange polls without events.
    std::function<void(int ms)> wait;

    // Deletes the three files (each time the NXT window is shown).
    void clear() const;
    // Waits while the bridge has not taken the previous mailbox (at most 2000 ms), then writes
    // the control word. False when it cannot be written.
    bool sendControl(const std::string& word) const;
    // Writes the tone line, waits up to 3000 ms for the receipt and up to 3000 ms for the
    // answer; the answer's first line, or nothing when the bridge did not answer in time.
    std::optional<std::string> beep() const;

    // Starts the bridge (program folder, else the PATH) in the program folder; false when it
    // cannot be started.
    bool startBridge() const;

  private:
    std::string path(const char* name) const;
    bool waitFor(const std::function<bool()>& done, int limitMs) const;

    std::string folder_;
};

}  // namespace lumor
