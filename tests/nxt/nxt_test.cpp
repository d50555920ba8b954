// The NXT model: brightness letters, the movements' telegrams on a real serial link to the fake
// brick, the searches with scripted sensor values, and the executor in a run without a robot.
#include "nxt/nxt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "core/kodierung.h"
#include "core/textdatei.h"
#include "machine/maschinenumgebung.h"
#include "nxt/nxtbefehle.h"
#include "nxt/nxtpaar.h"

namespace lumor {
namespace {

using test::FakeBrickPair;

TEST(NxtModell, BrightnessLetters) {
    const struct {
        int w, b, m, r;
        char letter;
    } cases[] = {
        {400, 700, 30, 410, 'W'},
        {400, 700, 30, 411, 'H'},
        {400, 700, 30, 670, 'H'},
        {400, 700, 30, 671, 'M'},
        {400, 700, 30, 681, 'D'},
        {400, 700, 30, 691, 'S'},
        {400, 700, 30, -1, 'W'},  // no reading
        // black below white: the step is negative, the same comparisons apply
        {700, 400, 30, 690, 'W'},
        {700, 400, 30, 691, 'S'},
        {700, 400, 30, 300, 'W'},
        // one or two steps: the middle bands use multipliers of 0 or below
        {400, 700, 1, 700, 'W'},
        {400, 700, 1, 701, 'S'},
        {400, 700, 2, 550, 'W'},
        {400, 700, 2, 551, 'S'},
        {400, 400, 30, 400, 'W'},
        {400, 400, 30, 401, 'S'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brightnessLetter(c.r, c.w, c.b, c.m), c.letter)
            << "w=" << c.w << " b=" << c.b << " m=" << c.m << " r=" << c.r;
}

struct LinkedModel {
    explicit LinkedModel(const QStringList& options = {}) : pair(options), model(link) {
        link.setPortName(pair.device());
        link.connectPort();
        model.wait = [this](int ms) { waits.push_back(ms); };
        pair.clearLog();
    }
    FakeBrickPair pair;
    NxtLink link;
    NxtModel model;
    std::vector<int> waits;
};

TEST(NxtModell, MovementsSendTheirTelegramsAndWait) {
    LinkedModel t;
    ASSERT_TRUE(t.link.connected()) << t.link.replyText();
    const struct {
        Movement movement;
        bool noStop;
        std::vector<std::string> telegrams;
        std::vector<int> waits;
    } cases[] = {
        {Movement::Forward,
         false,
         {"00 04 ff 0a 03 02 00 20 00 00 00 00", "00 04 ff 32 03 02 00 20 0f 00 00 00"},
         {800}},
        {Movement::Forward, true, {"00 04 ff 28 03 02 00 20 00 00 00 00"}, {}},
        {Movement::LittleBackward,
         false,
         {"00 04 ff f6 03 02 00 20 00 00 00 00", "00 04 ff ce 03 02 00 20 0a 00 00 00"},
         {800}},
        {Movement::Backward, true, {"00 04 ff d8 03 02 00 20 00 00 00 00"}, {}},
        {Movement::Right,
         true,  // turns ignore the no-stop flag
         {"00 04 01 00 03 02 00 20 00 00 00 00", "00 04 01 3c 03 02 00 20 dc 00 00 00"},
         {1000}},
        {Movement::LittleLeft,
         false,
         {"00 04 02 00 03 02 00 20 00 00 00 00", "00 04 02 3c 03 02 00 20 6e 00 00 00"},
         {600}},
        {Movement::TurnAround,
         false,
         {"00 04 01 00 03 02 00 20 00 00 00 00", "00 04 01 3c 03 02 00 20 70 04 00 00"},
         {2000}},
        {Movement::Halt, false, {"00 04 ff 00 00 00 00 20 00 00 00 00"}, {}},
    };
    for (const auto& c : cases) {
        t.pair.clearLog();
        t.waits.clear();
        t.model.setNoStop(c.noStop);
        t.model.move(c.movement);
        EXPECT_EQ(t.pair.telegrams(), c.telegrams)
            << static_cast<int>(c.movement) << " " << c.noStop;
        EXPECT_EQ(t.waits, c.waits);
    }
}

TEST(NxtModell, WithoutRobotNothingMovesAndReadingsAreMinusOne) {
    NxtLink link;
    NxtModel model(link);
    int waited = 0;
    model.wait = [&](int) { ++waited; };
    model.move(Movement::Forward);
    EXPECT_EQ(waited, 0);
    EXPECT_EQ(model.reading(0), -1);
    model.calibration = {{400, 400, 400}, {700, 700, 700}};
    EXPECT_EQ(model.sensorString(), "WWW");
    EXPECT_EQ(model.touchText(), "");
    EXPECT_FALSE(model.calibrateWhite());
    EXPECT_EQ(model.calibration.white[0], 400);
    EXPECT_EQ(model.schnuppere([](const std::string&) { return 0.0; }), 0);
}

// Raw values for three nine-letter strings: each step reads the three sensors three times.
QString scriptedReadings(const QString& folder, const std::vector<int>& perStep) {
    const QString name = folder + "/raw";
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    for (int value : perStep)
        for (int sample = 0; sample < 3; ++sample)
            for (int port = 0; port < 3; ++port)
                file.write(QByteArray::number(port) + " " + QByteArray::number(value) + "\n");
    return name;
}

TEST(NxtModell, SearchesEndAtTheBestStepAndKeepTheEarlierOfATie) {
    QTemporaryDir dir;
    const struct {
        bool turning;  // schnuppere, else schnueffle
        std::vector<double> percents;
        int best;
    } cases[] = {
        {true, {30, 80, 80}, 2},  // a tie keeps the earlier step
        {true, {10, 20, 90}, 3},
        {true, {0, 0, 0}, 1},
        {false, {50, 40, 60}, 3},
    };
    for (const auto& c : cases) {
        LinkedModel t({"--raw", scriptedReadings(dir.path(), {410, 691, 671})});
        ASSERT_TRUE(t.link.connected());
        t.model.calibration = {{400, 400, 400}, {700, 700, 700}};
        std::vector<std::string> seen;
        std::vector<std::string> protocol;
        t.model.protocolVisible = [] { return true; };
        t.model.protocolLine = [&](const std::string& line) { protocol.push_back(line); };
        auto percents = c.percents.begin();
        const auto recallPercent = [&](const std::string& letters) {
            seen.push_back(letters);
            return *percents++;
        };
        const int best =
            c.turning ? t.model.schnuppere(recallPercent) : t.model.schnueffle(recallPercent);
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(seen, (std::vector<std::string>{"WWWWWWWWW", "SSSSSSSSS", "MMMMMMMMM"}));
        // The end: the short back movement 4 - best times, then one short step ahead.
        const std::string back = c.turning ? "00 04 02 3c" : "00 04 ff ce";
        const std::string ahead = c.turning ? "00 04 01 3c" : "00 04 ff 32";
        // The second telegram of every movement (the one with the limit) names the movement.
        std::vector<std::string> tail;
        for (const std::string& telegram : t.pair.telegrams()) {
            const std::string power = telegram.size() > 11 ? telegram.substr(9, 2) : "";
            if (telegram.rfind("00 04", 0) == 0 &&
                (power == "3c" || power == "32" || power == "ce"))
                tail.push_back(telegram.substr(0, 11));
        }
        std::vector<std::string> expectedTail(static_cast<std::size_t>(4 - c.best), back);
        expectedTail.push_back(ahead);
        ASSERT_GE(tail.size(), expectedTail.size());
        EXPECT_EQ(std::vector<std::string>(tail.end() - static_cast<long>(expectedTail.size()),
                                           tail.end()),
                  expectedTail);
        EXPECT_EQ(protocol.front(), " \xB7 Schritt 1");
        if (!c.turning) {
            EXPECT_EQ(protocol.back(), " \xB7 Maximum: 3 / 60.00%");
        }
    }
}

TEST(NxtModell, CalibrationFilesRoundTrip) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    NxtLink link;
    NxtModel model(link);
    model.programFolder = folder;
    ASSERT_TRUE(writeCalibration(folder + "LEGO/nxtkalibrierungweiss3.txt", {401, 402, 403}));
    writeFileAtomically(folder + "LEGO/nxtkalibrierungschwarz3.txt", "700\r\n7x1\r\n702\r\n");
    model.calibration.black = {1, 2, 3};
    model.loadCalibration();
    EXPECT_EQ(model.calibration.white, (std::array<int, 3>{401, 402, 403}));
    EXPECT_EQ(model.calibration.black, (std::array<int, 3>{1, 2, 3}));  // the bad file is skipped
    model.variant = 3;  // no files for other variants
    model.calibration.white = {};
    model.loadCalibration();
    EXPECT_EQ(model.calibration.white, (std::array<int, 3>{}));
}

std::string nxtModelText() {
    return *readFileBytes(std::string(LUMOR_PROGRAM_FOLDER) + "/modelle/nxt.txt");
}

// A whole run in the NXT model without a robot: the notice once, in the protocol and to the
// owner; nothing moves; "schaue" stores the coding of the empty text; "warte" asks to go on with
// the continue text; the run starts with nine fresh chain codes.
TEST(NxtBefehle, RunWithoutRobot) {
    const std::string model = nxtModelText();
    test::MachineFixture f(model.c_str());
    NxtLink link;
    link.setPortName("/nonexistent/nxt");
    NxtModel nxt(link);
    NxtCommands commands(nxt, f.codes);
    std::vector<std::string> told;
    std::vector<int> battery;
    commands.notConnected = [&](const std::string& m) { told.push_back(m); };
    commands.batteryRead = [&](int mv) { battery.push_back(mv); };
    struct Host : test::HeadlessHost {
        std::vector<std::string> asked;
        void askContinue(const std::string& text) override { asked.push_back(text); }
    } host;
    f.translate(
        "vorwaerts\nschaue 'blick'\nohnestopp\nschaue3 'drei'\npruefeschalter\nwarte\n"
        "zeige 'blick'\n");
    f.context.variables = &f.translator->variables();
    enterProgram(f.matrices, f.translator->program(), f.params.matrixSize);
    // A chain code left from before the run is forgotten.
    const int n = f.params.matrixSize;
    f.codes.allocate(CodeClass::ChainCodes, n, 40);
    runProgram(f.context, f.state, f.translator->program(), host, f.control, f.lists,
               f.translator->switches(), f.display, commands);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], NxtCommands::notConnectedMessage("/nonexistent/nxt"));
    EXPECT_EQ(std::count(host.lines.begin(), host.lines.end(), told[0]), 1);
    EXPECT_EQ(battery, std::vector<int>{0});
    EXPECT_EQ(host.asked, std::vector<std::string>{f.lists.message(37)});
    EXPECT_EQ(f.codes.used(CodeClass::ChainCodes).count(n),
              9 * CodeAllocator::bitsPerCode(n, f.params.bitDensity));
    EXPECT_TRUE(nxt.noStop());
    EXPECT_TRUE(f.state.output.sameAs(encodeDisplayText(n, f.params.displayAlphabet, ""), n));
    EXPECT_EQ(f.state.cycles, 7);
}

}  // namespace
}  // namespace lumor
