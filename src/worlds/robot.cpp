// The Robot's executor: its run start and end, its own words, and its files.
#include "worlds/robot.h"

#include "core/anzeige.h"
#include "core/texte.h"
#include "rom/romuebertragung.h"
#include "worlds/programmdateien.h"

namespace lumor {

namespace {

constexpr RobotPen kRedSquares{kRed, PenShape::Square, 1};

// None stands for every word outside the table below, and execute hands those words to the common
// command set.
enum class RobotWord {
    Schaue,
    Folgedermaus,
    Erkenne,
    Gehe,
    Gehezumstart,
    Farbe,
    Farbwechsel,
    Form,
    Formwechsel,
    Waldschaden,
    Warte,
    Speichererom,
    Speichererichtungen,
    Laderichtungen,
    Ladestoerungen,
    Lerneweg,
    Ladefeld,
    Ladekodierfeld,
    None,  // a word of the common command set, or no word
};

RobotWord robotWordOf(std::string_view word) {
    static constexpr std::pair<std::string_view, RobotWord> kWords[] = {
        {"schaue", RobotWord::Schaue},
        {"folgedermaus", RobotWord::Folgedermaus},
        {"erkenne", RobotWord::Erkenne},
        {"gehe", RobotWord::Gehe},
        {"gehezumstart", RobotWord::Gehezumstart},
        {"farbe", RobotWord::Farbe},
        {"farbwechsel", RobotWord::Farbwechsel},
        {"form", RobotWord::Form},
        {"formwechsel", RobotWord::Formwechsel},
        {"waldschaden", RobotWord::Waldschaden},
        {"warte", RobotWord::Warte},
        {"speichererom", RobotWord::Speichererom},
        {"speichererichtungen", RobotWord::Speichererichtungen},
        {"laderichtungen", RobotWord::Laderichtungen},
        {"ladestoerungen", RobotWord::Ladestoerungen},
        {"lerneweg", RobotWord::Lerneweg},
        {"ladefeld", RobotWord::Ladefeld},
        {"ladekodierfeld", RobotWord::Ladekodierfeld},
    };
    // The comparison is exact, so a word matches only as it is spelled in the table.
    for (const auto& [w, kind] : kWords)
        if (w == word) return kind;
    return RobotWord::None;
}

}  // namespace

std::string RobotWorld::worldFileName(std::string_view text, std::string_view extension) {
    // The world folder prefix and the trimmed text form the name, and withExtension adds the
    // extension.
    return withExtension(std::string(kWorldFolder) + std::string(trim(text)), extension);
}

bool RobotWorld::readField(const std::string& programFolder) {
    return reportWorldFile(view, readFieldFile(programFolder, fieldFile, originalField));
}

bool RobotWorld::readPath(const std::string& programFolder) {
    const WorldFileStatus status = readPathFile(programFolder, pathFile, learnPath);
    // Clearing the name after a bad header makes the next prepare fall back to kDefaultPathFile.
    if (status.outcome == FileOutcome::BadHeader) pathFile.clear();
    return reportWorldFile(view, status);
}

bool RobotWorld::readCoding(const std::string& programFolder) {
    return reportWorldFile(view, readCodingFieldFile(programFolder, codingFile, coding));
}

void RobotWorld::drawDirectionCodes(RunContext& run) {
    const ModelParams& params = *run.machine.params;
    // The chain codes are released first, so each call draws nine fresh direction codes. An
    // allocation failure leaves that digit's code all 0 and reports error text 20 at most once per
    // call.
    codes_.reset(CodeClass::ChainCodes);
    bool reported = false;
    for (int digit = 1; digit <= 9; ++digit) {
        const auto code =
            codes_.allocate(CodeClass::ChainCodes, params.matrixSize, params.bitDensity);
        directions[digit] = code.value_or(Vector{});
        if (!code && !reported) {
            run.state.messages.push_back("+++ " + run.lists.errorText(20));
            reported = true;
        }
    }
}

void RobotWorld::ensureDirectionCodes(RunContext& run) {
    // Returns as soon as any digit has a code. Codes are drawn again only when all nine are all 0
    // over the matrix size.
    for (int digit = 1; digit <= 9; ++digit)
        if (!directions[digit].none(run.machine.params->matrixSize)) return;
    drawDirectionCodes(run);
}

void RobotWorld::prepare(const MachineContext& c) {
    const ModelParams& params = *c.params;
    // The field size is fixed before the field is generated or read.
    originalField.columns = kFieldColumns;
    originalField.rows = kFieldRows;
    // A field file that cannot be read leaves the field as it was, with a message.
    if (fieldFile.empty())
        makeDefaultField(*c.random, params.features);
    else
        readField(c.programFolder);
    // Empty names fall back to their defaults, so a coding field is always read.
    if (codingFile.empty()) codingFile = kDefaultCodingFile;
    if (pathFile.empty()) pathFile = kDefaultPathFile;
    readCoding(c.programFolder);
    if (view) view->namesChanged();
    // The robot starts in the middle with the red square pen. currentField is rebuilt from
    // originalField, which drops any damage from earlier steps.
    x = originalField.columns / 2;
    y = originalField.rows / 2;
    pen = kRedSquares;
    currentField = originalField;
    showField(currentField);
}

void RobotWorld::runStarted(RunContext& run) {
    const ModelParams& params = *run.machine.params;
    if (view)
        view->captionChanged(" Robot [" + std::to_string(params.matrixSize) + "](" +
                             std::to_string(params.features) + ")");
    // A stale mouse direction must not drive the first Folgedermaus step. Both paths are emptied
    // before prepare places the robot.
    mouseDirection = 0;
    drawDirectionCodes(run);
    learnPath.count = 0;
    searchPath.count = 0;
    prepare(run.machine);
    analysisLog.clear();
    differencesShowCurrent = true;
    if (view) view->runningChanged(true);
}

void RobotWorld::stepDone(RunContext& run) {
    // The run stops once the search path is full, since Gehe can no longer append a step.
    if (searchPath.count >= kMaxPathSteps) run.control.stopRequested = true;
}

std::string RobotWorld::endLine(RunContext& run, std::int64_t) {
    return stepsEndLine(run, kRobotStepsCaption);
}

void RobotWorld::runEnded(RunContext&) {
    if (view) view->runningChanged(false);
}

void RobotWorld::execute(RunContext& run) {
    RunState& s = run.state;
    const RobotWord word = robotWordOf(s.word);
    // Common words go straight to executeCommand and leave outputShown as it is.
    if (word == RobotWord::None) {
        executeCommand(run.machine, s);
        return;
    }
    // Every robot word clears outputShown, and only Erkenne sets it again.
    s.outputShown = false;
    const MachineContext& c = run.machine;
    const ModelParams& params = *c.params;
    const int n = params.matrixSize;
    MatrixSet& m = *c.matrices;

    switch (word) {
        case RobotWord::Schaue:
            // Pairs the word's first parameter with the sensing of currentField, which includes
            // any forest damage.
            learn(m[kShortTermMatrix], s.param1, sense(currentField, params).vector);
            break;
        case RobotWord::Folgedermaus: {
            // The first step of an empty learning path records where the robot stands as its
            // start.
            if (learnPath.empty()) {
                learnPath.startColumn = x;
                learnPath.startRow = y;
            }
            // The sensing uses the undamaged originalField and is taken before the move. The
            // long-term matrix therefore links the view at the old cell with the direction that
            // leaves it.
            const Sensing sensed = sense(originalField, params);
            // With no mouse direction, or a full learning path, nothing moves or is learnt, but
            // the robot is still drawn.
            if (mouseDirection && learnPath.append(static_cast<std::uint8_t>(mouseDirection))) {
                move(mouseDirection);
                learn(m[kLongTermMatrix], sensed.vector, directions[mouseDirection]);
                if (view) view->longTermLearnt();
            }
            drawRobot();
            break;
        }
        case RobotWord::Erkenne: {
            bool ok = false;
            double percent = 0;
            Vector answer;
            recall(m, kLongTermMatrix, sense(currentField, params).vector, answer, ok, percent);
            // A failed recall leaves an all-0 output and 0 percent for the following words.
            s.output = ok ? answer : Vector{};
            s.outputPercent = ok ? percent : 0.0;
            s.outputShown = true;
            break;
        }
        case RobotWord::Gehe: {
            // A new search path starts where the learning path started.
            if (searchPath.empty()) {
                searchPath.startColumn = learnPath.startColumn;
                searchPath.startRow = learnPath.startRow;
            }
            int digit = directionOf(s.output, n);
            // When the output names no direction, a random step is taken instead. A random result
            // of 0 moves nothing.
            if (!digit) digit = randomStep(*c.random);
            // A full search path refuses the step, so the robot stays put and stepDone stops the
            // run.
            if (digit && searchPath.append(static_cast<std::uint8_t>(digit))) move(digit);
            drawRobot();
            break;
        }
        case RobotWord::Gehezumstart:
            // Without a learning path the robot returns to the field's middle. Resetting
            // searchPath lets the next Gehe start it afresh from the learning path's start.
            if (learnPath.empty()) {
                x = currentField.columns / 2;
                y = currentField.rows / 2;
            } else {
                x = learnPath.startColumn;
                y = learnPath.startRow;
            }
            searchPath.count = 0;
            break;
        case RobotWord::Farbe:
            pen.colour = colourByName(parameterText(run));
            break;
        case RobotWord::Farbwechsel:
            pen.colour = nextColour(pen.colour);
            break;
        case RobotWord::Form:
            pen.shape = shapeByName(parameterText(run));
            break;
        case RobotWord::Formwechsel:
            pen.shape = nextShape(pen.shape);
            break;
        case RobotWord::Waldschaden:
            damageForest(*c.random, params.features);
            break;
        case RobotWord::Warte:
            run.host.askContinue(run.lists.message(37));
            break;
        case RobotWord::Speichererom:
            saveMatrixAsRom(c.programFolder, m[kLongTermMatrix]);
            break;
        case RobotWord::Speichererichtungen:
            // The file statuses are dropped, so a path that cannot be written or read is passed
            // over without a message.
            writeDirectionsFile(c.programFolder, parameterText(run), n, directions, learnPath);
            break;
        case RobotWord::Laderichtungen:
            readDirectionsFile(c.programFolder, parameterText(run), n, directions, learnPath);
            break;
        case RobotWord::Ladestoerungen:
            applyDisturbanceFile(c.programFolder, parameterText(run), m, *c.random);
            break;
        case RobotWord::Lerneweg:
            pathFile = worldFileName(parameterText(run), kPathExtension);
            if (view) view->namesChanged();
            readPath(c.programFolder);
            // readPath may clear the name after a bad header, so the view is told a second time.
            if (view) view->namesChanged();
            // The learning path is learnt even when reading failed, from whatever learnPath then
            // holds.
            learnLearnPath(run);
            break;
        case RobotWord::Ladefeld:
            fieldFile = worldFileName(parameterText(run), kFieldExtension);
            if (view) view->namesChanged();
            readField(c.programFolder);
            // The newly read field replaces the working copy, erasing damage. If the read failed,
            // the old original is shown again.
            currentField = originalField;
            showField(currentField);
            break;
        case RobotWord::Ladekodierfeld:
            // A new coding field only changes future sensing; nothing is redrawn.
            codingFile = worldFileName(parameterText(run), kCodingFieldExtension);
            if (view) view->namesChanged();
            readCoding(c.programFolder);
            break;
        case RobotWord::None:
            break;
    }
}

}  // namespace lumor
