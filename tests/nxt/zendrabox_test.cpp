#include "nxt/zendrabox.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/textdatei.h"

namespace lumor {
namespace {

TEST(Zendrabox, ToneLine) {
    EXPECT_EQ(mailboxToneLine(4096, 32), "00 03 00 10 20 00;");
    EXPECT_EQ(mailboxToneLine(440, 150), "00 03 B8 01 96 00;");
}

// The bridge plays its part inside the wait: it takes the mailbox, leaves its receipt and
// answers; without it every wait ends at its limit.
TEST(Zendrabox, ExchangeWithAndWithoutBridge) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    Mailbox box(folder);
    int waits = 0;
    bool bridge = true;
    box.wait = [&](int ms) {
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (!bridge || !std::filesystem::exists(folder + kMailboxIn)) return;
        std::filesystem::remove(folder + kMailboxIn);
        std::ofstream(folder + kMailboxReceipt) << "\n";
        std::ofstream(folder + kMailboxOut) << "02 03 00\r\nweiter\r\n";
    };
    EXPECT_EQ(box.beep(), "02 03 00");
    EXPECT_FALSE(std::filesystem::exists(folder + kMailboxReceipt));
    EXPECT_FALSE(std::filesystem::exists(folder + kMailboxOut));

    bridge = false;
    waits = 0;
    EXPECT_FALSE(box.beep());  // no receipt within 3000 ms
    EXPECT_GE(waits, 3000 / 60);
    ASSERT_TRUE(box.sendControl(kBridgeQuit));  // the old mailbox is still there: waits 2000 ms
    EXPECT_EQ(*readFileBytes(folder + kMailboxIn), "FF;\r\n");
    box.clear();
    EXPECT_FALSE(std::filesystem::exists(folder + kMailboxIn));
}

}  // namespace
}  // namespace lumor
