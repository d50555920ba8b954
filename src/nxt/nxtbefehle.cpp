/*
 * Recognises the NXT command words of a run and carries them out through the model, handing every
 * other word to the shared ModelExecutor. runStarted prepares each run before execute sees a word:
 * model settings, nine chain codes, battery, calibration and sensors. runEnded halts motors left
 * running in no-stop mode. The look words learn coded sensor letters in the short-term matrix, and
 * the searches score positions by recall from the long-term matrix.
 */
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

// Long and short spellings share a kind and movement; the other words keep the default Halt, which
// execute never reads for them.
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
    // The word is trimmed and lowered first, so " VW" finds "vw"; an unknown word gives nothing.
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

void NxtCommands::runStarted(RunContext& run) {
    const MachineContext& c = run.machine;
    const ModelParams& params = *c.params;
    // Cleared at every start, which also tells noStopChanged, so no run inherits the last one's
    // no-stop mode.
    model_.setNoStop(false);
    model_.features = params.features;
    model_.variant = params.nxtVariant;
    model_.programFolder = c.programFolder;
    // Nine fresh codes of the chain-code class for the run.
    codes_.reset(CodeClass::ChainCodes);
    for (int i = 0; i < 9; ++i)
        codes_.allocate(CodeClass::ChainCodes, params.matrixSize, params.bitDensity);
    // Read before the connection check: without a robot getBatteryLevel gives 0, and batteryRead
    // receives that.
    const int millivolts = model_.link().getBatteryLevel();
    if (batteryRead) batteryRead(millivolts);
    // The files are read whether or not a robot answers; only the sensor setup needs one.
    model_.loadCalibration();
    if (model_.link().connected()) {
        model_.configureSensors();
        return;
    }
    const std::string notice = notConnectedMessage(model_.link().portName());
    run.host.protocolLine(notice);
    if (notConnected) notConnected(notice);
}

// Motors started without a limit would drive on after the program: they are stopped.
void NxtCommands::runEnded(RunContext&) {
    if (model_.noStop()) model_.move(Movement::Halt);
}

void NxtCommands::execute(RunContext& run) {
    const MachineContext& c = run.machine;
    RunState& s = run.state;
    const auto entry = nxtWordOf(s.word);
    if (!entry) {
        ModelExecutor::execute(run);
        return;
    }
    // Every NXT word clears the output flag; only the touch word sets it again after writing its
    // text.
    s.outputShown = false;
    const int n = c.params->matrixSize;
    MatrixSet& m = *c.matrices;
    // A failed recall counts as 0, which never beats a search's starting best of 0.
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
            // schaue codes its three letters as display text, schaue3 its nine as pairs; either
            // vector is learned together with param1 in the short-term matrix.
            s.param2 = entry->kind == NxtWord::Look
                           ? encodeDisplayText(n, c.params->displayAlphabet, letters)
                           : encodePairs(n, letters);
            learn(m[kShortTermMatrix], s.param1, s.param2);
            break;
        }
        case NxtWord::Make:
            // The program name is param1 turned back into bits, shown with the display alphabet
            // and trimmed.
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
            // Hands message 37 of the run lists to the host's askContinue.
            run.host.askContinue(run.lists.message(37));
            break;
        case NxtWord::SaveRom:
            // The long-term matrix is written under the run's program folder.
            saveMatrixAsRom(c.programFolder, m[kLongTermMatrix]);
            break;
    }
}

}  // namespace lumor
