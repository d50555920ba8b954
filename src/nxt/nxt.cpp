/*
 * Turns movements into output-state commands, codes the three floor sensors' raw values as
 * brightness letters against the calibration, keeps that calibration in files, and runs the two
 * searches. NxtModel sends everything through the borrowed link_, so without an answering robot
 * most actions do nothing and readings are -1. The wait, protocol and no-stop callbacks are
 * optional and are checked before each use. Both calibration ends start at zero, so lettersOf
 * needs loadCalibration or a calibration first.
 */
#include "nxt/nxt.h"

#include <algorithm>
#include <cstdio>

#include "core/textdatei.h"
#include "core/texte.h"

namespace lumor {

namespace {

constexpr int kMotorOnBrake = 3;
constexpr int kSynchronised = 2;
constexpr int kRunning = 0x20;
constexpr int kDriveMotors = kAllMotors;
constexpr int kRightTurnMotor = 1;
constexpr int kLeftTurnMotor = 2;
constexpr int kTouchPort = 3;

// A negative limit is raised to 0, the limit the no-stop plans use for motors that run on.
OutputStateCommand drive(int port, int power, int limit) {
    return {port,
            power,
            kMotorOnBrake,
            kSynchronised,
            0,
            kRunning,
            static_cast<std::uint32_t>(std::max(limit, 0))};
}

// Indexes by the enum's position, so the first nine Movement values must keep the order of
// MovementAmounts; Halt, the tenth, is never looked up.
int amountOf(const MovementAmounts& a, Movement m) {
    return a[static_cast<std::size_t>(m)];
}

}  // namespace

// A stopping move sends a command with limit 0 and then the real one limited by the movement's
// amount, then waits 800 ms when straight, 1000 or 600 for full or little turns, 2000 for turning
// around. noStop changes only straight moves: one unlimited command at 40 or -40 and no wait.
MovementPlan planOf(Movement m, const MovementAmounts& a, bool noStop) {
    switch (m) {
        case Movement::Forward:
        case Movement::LittleForward:
            if (noStop) return {{drive(kDriveMotors, 40, 0)}, 0};
            return {{drive(kDriveMotors, 10, 0), drive(kDriveMotors, 50, amountOf(a, m))}, 800};
        case Movement::Backward:
        case Movement::LittleBackward:
            if (noStop) return {{drive(kDriveMotors, -40, 0)}, 0};
            return {{drive(kDriveMotors, -10, 0), drive(kDriveMotors, -50, amountOf(a, m))}, 800};
        case Movement::Right:
        case Movement::LittleRight:
            return {{drive(kRightTurnMotor, 0, 0), drive(kRightTurnMotor, 60, amountOf(a, m))},
                    m == Movement::Right ? 1000 : 600};
        case Movement::Left:
        case Movement::LittleLeft:
            return {{drive(kLeftTurnMotor, 0, 0), drive(kLeftTurnMotor, 60, amountOf(a, m))},
                    m == Movement::Left ? 1000 : 600};
        case Movement::TurnAround:
            return {{drive(kRightTurnMotor, 0, 0), drive(kRightTurnMotor, 60, amountOf(a, m))},
                    2000};
        case Movement::Halt:
            return {{{kDriveMotors, 0, 0, 0, 0, kRunning, 0}}, 0};
    }
    // Only for a value outside the enum: an empty plan, for which move sends nothing.
    return {};
}

// The span from w to b is cut into m steps of s. With w 300, b 900, m 30: s is 20, so r up to 320
// gives W, above 880 S, above 860 D, above 840 M, between them H. When b - w is below m, s is 0
// and only W and S remain.
char brightnessLetter(int r, int w, int b, int m) {
    const int s = (b - w) / m;  // C++ division drops the fraction toward zero
    if (r <= w + s) return 'W';
    if (r > w + (m - 1) * s) return 'S';
    if (r > w + (m - 2) * s) return 'D';
    if (r > w + (m - 3) * s) return 'M';
    return 'H';
}

std::optional<std::string> whiteCalibrationFile(int variant) {
    if (variant == 1) return "LEGO/nxtkalibrierungweiss3.txt";
    if (variant == 2) return "LEGO/nxtcolorkalibrierungweiss3.txt";
    return std::nullopt;
}

std::optional<std::string> blackCalibrationFile(int variant) {
    if (variant == 1) return "LEGO/nxtkalibrierungschwarz3.txt";
    if (variant == 2) return "LEGO/nxtcolorkalibrierungschwarz3.txt";
    return std::nullopt;
}

std::optional<std::array<int, 3>> readCalibration(std::string_view storedName) {
    const auto bytes = readFileBytes(storedName);
    if (!bytes) return std::nullopt;
    const std::vector<std::string> lines = splitLines(*bytes);
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i >= lines.size()) return std::nullopt;
        const std::string text(trim(lines[i]));
        int value = 0;
        char rest = 0;
        // Returns 1 only when nothing follows the number, so "512" passes while "512 x" or an
        // empty line fails; lines after the third are ignored.
        if (std::sscanf(text.c_str(), "%d%c", &value, &rest) != 1) return std::nullopt;
        values[i] = value;
    }
    return values;
}

bool writeCalibration(std::string_view storedName, const std::array<int, 3>& values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + "\r\n";
    std::error_code error;
    // The error code keeps a failed folder creation from throwing; the write then decides the
    // result.
    std::filesystem::create_directories(resolvePath(storedName).parent_path(), error);
    return writeFileAtomically(storedName, text);
}

void NxtModel::setNoStop(bool on) {
    noStop_ = on;
    // Called on every set, also one that leaves the flag unchanged.
    if (noStopChanged) noStopChanged(on);
}

void NxtModel::pause(int ms) {
    if (wait && ms > 0) wait(ms);
}

void NxtModel::protocol(const std::string& line) {
    if (protocolVisible && protocolLine && protocolVisible()) protocolLine(line);
}

void NxtModel::move(Movement m) {
    // Without a connection nothing is planned, sent or waited for.
    if (!link_.connected()) return;
    const MovementPlan plan = planOf(m, amounts, noStop_);
    for (const OutputStateCommand& c : plan.commands) link_.setOutputState(c);
    pause(plan.waitMs);
}

void NxtModel::lightsOn() {
    // One sensor type for colour sensors (variant 2), another for every other variant; lightsOff
    // uses its own pair the same way.
    for (int port = 0; port < 3; ++port) link_.setInputMode(port, variant == 2 ? 13 : 5, 0);
}

void NxtModel::lightsOff() {
    for (int port = 0; port < 3; ++port) link_.setInputMode(port, variant == 2 ? 17 : 6, 0);
}

void NxtModel::configureSensors() {
    lightsOff();
    link_.setInputMode(kTouchPort, 1, 0);
}

int NxtModel::reading(int port) {
    if (!link_.connected()) return -1;
    const auto values = link_.getInputValues(port);
    // A lost connection and an unanswered request both give -1, which calibrate refuses.
    return values ? values->raw : -1;
}

std::array<int, 3> NxtModel::readings() {
    return {reading(0), reading(1), reading(2)};
}

std::string NxtModel::lettersOf(const std::array<int, 3>& r) const {
    std::string letters;
    // At least 1, so brightnessLetter never divides by zero.
    const int m = std::max(features, 1);
    for (std::size_t i = 0; i < 3; ++i)
        letters += brightnessLetter(r[i], calibration.white[i], calibration.black[i], m);
    return letters;
}

std::string NxtModel::sensorString() {
    const std::array<int, 3> r = readings();
    const std::string letters = lettersOf(r);
    protocol(" " + letters + " (" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
             std::to_string(r[2]) + ")");
    return letters;
}

std::string NxtModel::nineLetterString() {
    std::string letters;
    for (int i = 0; i < 3; ++i) {
        // Reading comes before driving, so the letters are from the start and after one and two
        // moves; the third move leaves the robot past the last read.
        const std::array<int, 3> r = readings();
        move(Movement::Forward);
        letters += lettersOf(r);
    }
    return letters;
}

std::string NxtModel::touchText() {
    // Without a robot the reading is -1, giving the empty text like any value up to 500.
    return reading(kTouchPort) > 500 ? "TASTE NICHT GEDRUECKT" : "";
}

void NxtModel::quinquiliere() {
    if (!link_.connected()) return;
    for (int i = 0; i < 3; ++i) {
        link_.playTone(440, 150);
        link_.playTone(880, 150);
    }
    pause(100);
}

// Starts one back move behind and tries three steps, each scored by the recall of nine letters.
// Only a strictly higher percent replaces best, so ties keep the earlier step and all-zero scores
// keep step 1.
int NxtModel::search(Movement back, Movement ahead, bool withMaximumLine,
                     const std::function<double(const std::string&)>& recallPercent) {
    if (!link_.connected()) return 0;
    double best = 0;
    int bestStep = 1;
    move(back);
    for (int step = 1; step <= 3; ++step) {
        protocol(" \xB7 Schritt " + std::to_string(step));
        const double percent = recallPercent(nineLetterString());
        if (percent > best) {
            best = percent;
            bestStep = step;
        }
        // These undo nineLetterString's three Forward moves when the amounts match, as the
        // defaults of 15 do.
        for (int i = 0; i < 3; ++i) move(Movement::Backward);
        move(ahead);
    }
    if (withMaximumLine) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", best);
        protocol(" \xB7 Maximum: " + std::to_string(bestStep) + " / " + shown + "%");
    }
    // Best step 1 means three back moves before the last ahead, best step 3 one.
    for (int i = 0; i < 4 - bestStep; ++i) move(back);
    move(ahead);
    return bestStep;
}

int NxtModel::schnuppere(const std::function<double(const std::string&)>& recallPercent) {
    return search(Movement::LittleLeft, Movement::LittleRight, false, recallPercent);
}

int NxtModel::schnueffle(const std::function<double(const std::string&)>& recallPercent) {
    return search(Movement::LittleBackward, Movement::LittleForward, true, recallPercent);
}

std::optional<std::array<int, 3>> NxtModel::calibrate(bool white) {
    // White keeps each sensor's smallest of three readings, so it starts at 1023; black keeps the
    // largest, so it starts at 0.
    std::array<int, 3> found = white ? std::array<int, 3>{1023, 1023, 1023} : std::array<int, 3>{};
    for (int round = 0; round < 3; ++round) {
        const auto r = readings();
        for (std::size_t i = 0; i < 3; ++i) {
            // Any -1 ends here, before anything is kept or written.
            if (r[i] < 0) return std::nullopt;
            found[i] = white ? std::min(found[i], r[i]) : std::max(found[i], r[i]);
        }
    }
    (white ? calibration.white : calibration.black) = found;
    if (const auto file = white ? whiteCalibrationFile(variant) : blackCalibrationFile(variant))
        writeCalibration(joinStoredName(programFolder, *file), found);
    return found;
}

std::optional<std::array<int, 3>> NxtModel::calibrateWhite() {
    return calibrate(true);
}

std::optional<std::array<int, 3>> NxtModel::calibrateBlack() {
    return calibrate(false);
}

void NxtModel::loadCalibration() {
    // Each file is read on its own, so an unreadable black file still lets the white values load.
    if (const auto file = whiteCalibrationFile(variant))
        if (const auto values = readCalibration(joinStoredName(programFolder, *file)))
            calibration.white = *values;
    if (const auto file = blackCalibrationFile(variant))
        if (const auto values = readCalibration(joinStoredName(programFolder, *file)))
            calibration.black = *values;
}

}  // namespace lumor
