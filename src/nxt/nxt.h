// The NXT robot: its movements as output-state commands with their waits, its three floor
// sensors coded as brightness letters against a white and a black calibration, the touch sensor,
// and the two searches that compare what the sensors see with the long-term memory.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "nxt/nxtdirect.h"

namespace lumor {

enum class Movement {
    Forward,
    LittleForward,
    Backward,
    LittleBackward,
    Right,
    LittleRight,
    Left,
    LittleLeft,
    TurnAround,
    Halt,
};

// Motor degrees of the nine movements, in the order of the settings keys nxt_vorwaerts,
// nxt_wenigvor, nxt_rueckwaerts, nxt_wenigzurueck, nxt_rechts, nxt_wenigrechts, nxt_links,
// nxt_weniglinks, nxt_umkehren.
using MovementAmounts = std::array<int, 9>;
inline constexpr MovementAmounts kDefaultAmounts = {15, 10, 15, 10, 220, 110, 220, 110, 1136};

// The output-state commands of a movement and the wait after them, for the amounts and the
// no-stop flag given.
struct MovementPlan {
    std::vector<OutputStateCommand> commands;
    int waitMs = 0;
};
MovementPlan planOf(Movement movement, const MovementAmounts& amounts, bool noStop);

// "W", "H", "M", "D" or "S" for the reading r between white w and black b in m steps.
char brightnessLetter(int r, int w, int b, int m);

struct Calibration {
    std::array<int, 3> white{};
    std::array<int, 3> black{};
};

// The calibration files of a sensor variant, relative to the program folder; none for other
// variants.
std::optional<std::string> whiteCalibrationFile(int variant);
std::optional<std::string> blackCalibrationFile(int variant);
// Reads three whole numbers, one a line; nothing when the file cannot be read or holds fewer.
std::optional<std::array<int, 3>> readCalibration(std::string_view storedName);
bool writeCalibration(std::string_view storedName, const std::array<int, 3>& values);

class NxtModel {
  public:
    explicit NxtModel(NxtLink& link) : link_(link) {}

    NxtLink& link() { return link_; }

    MovementAmounts amounts = kDefaultAmounts;
    int variant = 1;    // 1 light sensors, 2 colour sensors
    int features = 30;  // brightness steps between white and black
    Calibration calibration;
    std::string programFolder;  // ends with "/"

    // A wait that keeps the window responsive; without one the model does not wait.
    std::function<void(int ms)> wait;
    // The output protocol, when someone shows it.
    std::function<bool()> protocolVisible;
    std::function<void(const std::string&)> protocolLine;
    // Told when the no-stop flag changes (the menu's check mark).
    std::function<void(bool)> noStopChanged;

    bool noStop() const { return noStop_; }
    void setNoStop(bool on);

    // Sends the movement's commands and waits; nothing when not connected.
    void move(Movement movement);

    // Input ports 0 to 2 as light sensors with their lamp on or off (colour sensors: all
    // colours or none), raw mode; configureSensors also makes port 3 the touch sensor.
    void lightsOn();
    void lightsOff();
    void configureSensors();

    // The raw value of an input port; -1 when not connected or without an answer.
    int reading(int port);
    std::array<int, 3> readings();
    std::string lettersOf(const std::array<int, 3>& readings) const;
    // The three letters of what the sensors see now (and the protocol line).
    std::string sensorString();
    // Three times: read, drive forward, letters; nine letters.
    std::string nineLetterString();

    // "TASTE NICHT GEDRUECKT" when the touch sensor's raw value is above 500, else empty.
    std::string touchText();
    void quinquiliere();

    // The searches: recallPercent codes a nine-letter string and gives the percentage of its
    // recall from the long-term memory. Nothing happens when not connected. The best step.
    int schnuppere(const std::function<double(const std::string&)>& recallPercent);
    int schnueffle(const std::function<double(const std::string&)>& recallPercent);

    // Three rounds of readings: the smallest (white) or largest (black) of each sensor, kept
    // and written to the variant's file. The values found; nothing, and nothing kept, when a
    // reading failed (no robot connected), so that a good calibration is not overwritten.
    std::optional<std::array<int, 3>> calibrateWhite();
    std::optional<std::array<int, 3>> calibrateBlack();
    // Reads both files of the variant; a file that cannot be read leaves its values.
    void loadCalibration();

  private:
    std::optional<std::array<int, 3>> calibrate(bool white);
    int search(Movement back, Movement ahead, bool withMaximumLine,
               const std::function<double(const std::string&)>& recallPercent);
    void pause(int ms);
    void protocol(const std::string& line);

    NxtLink& link_;
    bool noStop_ = false;
};

}  // namespace lumor
