#include "nxt/nxtbefehle.h"

#include <optional>
#include <string_view>
#include <utility>

#include "core/anzeige.h"
#include "core/kodierung.h"
#include "core/texte.h"
#include "rom/romuebertragung.h"

namespace lumor {

namespace {

enum class NxtWord {
    Move,
    NoStop,
    WithStop,
    Look,
    Look3,
    Make,
    LightsOn,
    LightsOff,
    Touch,
    Quinquiliere,
    Schnuppere,
    Schnueffle,
    Wait,
    SaveRom,
};

struct WordEntry {
    std::string_view word;
    NxtWord kind;
    Movement movement = Movement::Halt;
};

constexpr WordEntry kWords[] = {
    {"vorwaerts", NxtWord::Move, Movement::Forward},
    {"vw", NxtWord::Move, Movement::Forward},
    {"wenigvor", NxtWord::Move, Movement::LittleForward},
    {"wvw", NxtWord::Move, Movement::LittleForward},
    {"rueckwaerts", NxtWord::Move, Movement::Backward},
    {"rw", NxtWord::Move, Movement::Backward},
    {"wenigzurueck", NxtWord::Move, Movement::LittleBackward},
    {"wrw", NxtWord::Move, Movement::LittleBackward},
    {"rechts", NxtWord::Move, Movement::Right},
    {"re", NxtWord::Move, Movement::Right},
    {"wenigrechts", NxtWord::Move, Movement::LittleRight},
    {"wre", NxtWord::Move, Movement::LittleRight},
    {"links", NxtWord::Move, Movement::Left},
    {"li", NxtWord::Move, Movement::Left},
    {"weniglinks", NxtWord::Move, Movement::LittleLeft},
    {"wli", NxtWord::Move, Movement::LittleLeft},
    {"umkehren", NxtWord::Move, Movement::TurnAround},
    {"halte", NxtWord::Move, Movement::Halt},
    {"ohnestopp", NxtWord::NoStop},
    {"mitstopp", NxtWord::WithStop},
    {"schaue", NxtWord::Look},
    {"schaue3", NxtWord::Look3},
    {"mache", NxtWord::Make},
    {"sensorlichtan", NxtWord::LightsOn},
    {"sensorlichtaus", NxtWord::LightsOff},
    {"pruefeschalter", NxtWord::Touch},
    {"quinquiliere", NxtWord::Quinquiliere},
    {"schnuppere", NxtWord::Schnuppere},
    {"schnueffle", NxtWord::Schnueffle},
    {"warte", NxtWord::Wait},
    {"speichererom", NxtWord::SaveRom},
};

std::optional<WordEntry> nxtWordOf(std::string_view word) {
    const std::string lower = lowerAscii(trim(word));
    for (const WordEntry& e : kWords)
        if (e.word == lower) return e;
    return std::nullopt;
}

}  // namespace

std::string NxtCommands::notConnectedMessage(const std::string& portName) {
    return "+++ Kein NXT-Roboter verbunden (" + portName +
           "): Bewegungen und Sensoren bleiben in diesem Lauf ohne Wirkung";
}

void NxtCommands::startRun(const MachineContext& c, RunState&) {
    model_.setNoStop(false);
    model_.features = c.params->features;
    model_.variant = c.params->nxtVariant;
    model_.programFolder = c.programFolder;
    model_.link().getBatteryLevel();
    model_.loadCalibration();
    // The run's protocol begins with its first cycle: the notice waits for it.
    noticePending_ = !model_.link().connected();
    if (!noticePending_) model_.configureSensors();
}

// Motors started without a limit would drive on after the program: they are stopped.
void NxtCommands::endRun(const MachineContext&, RunState&) {
    if (model_.noStop()) model_.move(Movement::Halt);
}

void NxtCommands::execute(const MachineContext& c, RunState& s) {
    if (noticePending_) {
        noticePending_ = false;
        if (notConnected) notConnected(notConnectedMessage(model_.link().portName()));
    }
    const auto entry = nxtWordOf(s.word);
    if (!entry) {
        executeCommand(c, s);
        return;
    }
    s.outputShown = false;
    const int n = c.params->matrixSize;
    MatrixSet& m = *c.matrices;
    const auto percentOf = [&](const std::string& letters) {
        Vector answer;
        bool ok = false;
        double percent = 0;
        recall(m, kLongTermMatrix, encodePairs(n, letters), answer, ok, percent);
        return ok ? percent : 0.0;
    };
    switch (entry->kind) {
        case NxtWord::Move:
            model_.move(entry->movement);
            break;
        case NxtWord::NoStop:
            model_.setNoStop(true);
            break;
        case NxtWord::WithStop:
            model_.setNoStop(false);
            break;
        case NxtWord::Look:
        case NxtWord::Look3: {
            // Without a robot no letters are read: the empty text is coded and stored, so that
            // the memory holds a defined vector.
            std::string letters;
            if (model_.link().connected())
                letters = entry->kind == NxtWord::Look ? model_.sensorString()
                                                       : model_.nineLetterString();
            s.param2 = entry->kind == NxtWord::Look
                           ? encodeDisplayText(n, c.params->displayAlphabet, letters)
                           : encodePairs(n, letters);
            learn(m[kShortTermMatrix], s.param1, s.param2);
            break;
        }
        case NxtWord::Make:
            model_.link().startProgram(
                trim(bitsToDisplay(vectorToBits(s.param1, n), c.params->displayAlphabet)));
            break;
        case NxtWord::LightsOn:
            model_.lightsOn();
            break;
        case NxtWord::LightsOff:
            model_.lightsOff();
            break;
        case NxtWord::Touch:
            s.output = encodeDisplayText(n, c.params->displayAlphabet, model_.touchText());
            s.outputShown = true;
            break;
        case NxtWord::Quinquiliere:
            model_.quinquiliere();
            break;
        case NxtWord::Schnuppere:
            model_.schnuppere(percentOf);
            break;
        case NxtWord::Schnueffle:
            model_.schnueffle(percentOf);
            break;
        case NxtWord::Wait:
            if (continuePrompt) continuePrompt();
            break;
        case NxtWord::SaveRom:
            saveMatrixAsRom(c.programFolder, m[kLongTermMatrix]);
            break;
    }
}

std::function<void(const MachineContext&, RunState&)> NxtCommands::executor() {
    return [this](const MachineContext& c, RunState& s) { execute(c, s); };
}

}  // namespace lumor
