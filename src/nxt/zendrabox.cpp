/*
 * Exchanges text files with the bridge program in one folder: the caller writes the inbox file,
 * and the bridge answers with a receipt file and then an outbox file. Each step waits with a time
 * limit through waitFor, which polls every kPollMs through the caller's wait hook, or through a
 * plain sleep when no hook is set. All file names go through path and resolvePath. Filesystem
 * errors are caught in an error_code, so a file that cannot be checked counts as absent.
 */
#include "nxt/zendrabox.h"

#include <QProcess>
#include <QString>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/textdatei.h"
#include "core/texte.h"
#include "nxt/nxttelegramme.h"

namespace lumor {

namespace {

constexpr int kPollMs = 51;

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(resolvePath(path), error);
}

void removeFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(resolvePath(path), error);
}

}  // namespace

std::string mailboxToneLine(int frequencyHz, int durationMs) {
    const Bytes telegram = playToneTelegram(frequencyHz, durationMs);
    std::string line;
    // Starting at index 2 drops the length prefix and leaves the type byte, the opcode and four
    // parameter bytes.
    for (std::size_t i = 2; i < telegram.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", telegram[i]);
        if (!line.empty()) line += ' ';
        line += hex;
    }
    return line + ";";
}

std::string Mailbox::path(const char* name) const {
    return joinStoredName(folder_, name);
}

// done is checked before the clock, so a condition that already holds returns true at once even
// with a zero limit. Otherwise the wait returns false at the first poll after the deadline.
bool Mailbox::waitFor(const std::function<bool()>& done, int limitMs) const {
    const std::int64_t end = nowMs() + limitMs;
    while (!done()) {
        if (nowMs() >= end) return false;
        if (wait)
            wait(kPollMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
}

void Mailbox::clear() const {
    for (const char* name : {kMailboxIn, kMailboxReceipt, kMailboxOut}) removeFile(path(name));
}

bool Mailbox::sendControl(const std::string& word) const {
    // The wait's result is not checked: the word is written whether or not the old inbox file
    // disappeared within 2000 ms.
    waitFor([this] { return !exists(path(kMailboxIn)); }, 2000);
    return writeFileAtomically(path(kMailboxIn), word + "\r\n");
}

std::optional<std::string> Mailbox::beep() const {
    if (!writeFileAtomically(path(kMailboxIn), mailboxToneLine(4096, 32) + "\r\n"))
        return std::nullopt;
    if (!waitFor([this] { return exists(path(kMailboxReceipt)); }, 3000)) return std::nullopt;
    // Deleting the receipt before waiting for the answer means the next beep must see a new
    // receipt.
    removeFile(path(kMailboxReceipt));
    if (!waitFor([this] { return exists(path(kMailboxOut)); }, 3000)) return std::nullopt;
    const auto bytes = readFileBytes(path(kMailboxOut));
    removeFile(path(kMailboxOut));
    if (!bytes) return std::nullopt;
    const auto lines = splitLines(*bytes);
    return lines.empty() ? std::string() : lines.front();
}

bool Mailbox::startBridge() const {
    const std::filesystem::path local = resolvePath(path("Zendrabox"));
    std::error_code error;
    // A bridge file in the folder is preferred; otherwise the bare name is started, which the
    // header says is looked up on the PATH.
    const QString program = std::filesystem::is_regular_file(local, error)
                                ? QString::fromStdString(local.string())
                                : QStringLiteral("Zendrabox");
    return QProcess::startDetached(program, {},
                                   QString::fromStdString(resolvePath(folder_).string()));
}

}  // namespace lumor
