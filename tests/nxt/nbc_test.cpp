// The motion programs with the real NXC compiler.
#include "nxt/nbchochladen.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace lumor {
namespace {

// Ends in a slash because program names are appended directly.
const std::string kFolder = std::string(LUMOR_PROGRAM_FOLDER) + "/";

// Needs nbc on the PATH. Every program compiles to the same p.rxe, which is removed each time so
// the size check sees only that program's output.
TEST(Nbc, MotionProgramsCompile) {
    QTemporaryDir out;
    for (const std::string& program : motionPrograms()) {
        QProcess nbc;
        nbc.setProcessChannelMode(QProcess::MergedChannels);
        nbc.start("nbc",
                  {QString::fromStdString(kFolder + program), "-O=" + out.filePath("p.rxe")});
        ASSERT_TRUE(nbc.waitForFinished(60000)) << program;
        EXPECT_EQ(nbc.exitCode(), 0) << program << "\n" << nbc.readAll().toStdString();
        EXPECT_GT(QFileInfo(out.filePath("p.rxe")).size(), 0) << program;
        QFile::remove(out.filePath("p.rxe"));
    }
}

TEST(Nbc, FailureTextIsNbcsOwn) {
    // With no Error line, the Status text after its prefix is kept. Otherwise the Error lines are
    // joined with "; ", and File and Finished lines are dropped.
    EXPECT_EQ(nbcFailureText("# Status: NXC compilation begins\n# Status: Download failed\n"),
              "Download failed");
    EXPECT_EQ(nbcFailureText("# Error: ';' expected\nFile \"x.nxc\" ; line 3\n# Error: Undefined "
                             "Identifier y\n# Status: Finished\n"),
              "# Error: ';' expected; # Error: Undefined Identifier y");
}

// Without a brick every upload fails, and the report carries nbc's words.
TEST(Nbc, UploadWithoutBrickReportsNbcsFailure) {
    NbcUpload upload;
    std::vector<NbcOutcome> outcomes;
    bool finished = false;
    QEventLoop loop;
    upload.start(kFolder, [&](const std::vector<NbcOutcome>& o) {
        outcomes = o;
        finished = true;
        loop.quit();
    });
    EXPECT_TRUE(upload.running());
    // Bounds the wait by four uploads of timeLimitMs plus 10 s. If this timer fires first,
    // finished stays false and the assert fails rather than hanging.
    QTimer::singleShot(4 * upload.timeLimitMs + 10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(finished);
    ASSERT_EQ(outcomes.size(), 4u);
    for (const NbcOutcome& o : outcomes) {
        EXPECT_FALSE(o.ok) << o.program;
        EXPECT_NE(o.message.find("Download failed"), std::string::npos) << o.message;
    }
    const std::string report = uploadReport(outcomes);
    // rfind at position 0 checks that the report begins with the first failure.
    EXPECT_EQ(report.rfind("+++ nbc: NXT/vorwaerts.nxc: Download failed", 0), 0u) << report;
    EXPECT_EQ(uploadReport({{"NXT/links.nxc", true, ""}}), "NBC-Programme hochgeladen");
}

}  // namespace
}  // namespace lumor
