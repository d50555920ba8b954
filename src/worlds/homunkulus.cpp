// The Homunkulus's executor: its run start and end, its own words, and its files.
#include "worlds/homunkulus.h"

#include "core/anzeige.h"
#include "core/texte.h"
#include "rom/romuebertragung.h"
#include "worlds/robot.h"

namespace lumor {

namespace {

// The Homunkulus's own words; any other word maps to None and is run as a common command.
enum class HomunculusWord {
    Schaue,
    Erinnere,
    Schichteum,
    Bringevor,
    Unterdruecke,
    Pruefefeld,
    Macheschrittvorwaerts,
    Macheschrittrueckwaerts,
    Gehezumstart,
    Schwaermeaus,
    Lernegemeinsam,
    Lernegetrennt,
    Farbe,
    Farbwechsel,
    Form,
    Formwechsel,
    Homunkuluswechsel,
    Waldschaden,
    Speichererom,
    Ladeirrgarten,
    Ladekodierfeld,
    Warte,
    None,  // a word of the common command set ("laderom" among them), or no word
};

// The word is compared exactly as given, so a case difference gives None.
HomunculusWord homunculusWordOf(std::string_view word) {
    static constexpr std::pair<std::string_view, HomunculusWord> kWords[] = {
        {"schaue", HomunculusWord::Schaue},
        {"erinnere", HomunculusWord::Erinnere},
        {"schichteum", HomunculusWord::Schichteum},
        {"bringevor", HomunculusWord::Bringevor},
        {"unterdruecke", HomunculusWord::Unterdruecke},
        {"pruefefeld", HomunculusWord::Pruefefeld},
        {"macheschrittvorwaerts", HomunculusWord::Macheschrittvorwaerts},
        {"macheschrittrueckwaerts", HomunculusWord::Macheschrittrueckwaerts},
        {"gehezumstart", HomunculusWord::Gehezumstart},
        {"schwaermeaus", HomunculusWord::Schwaermeaus},
        {"lernegemeinsam", HomunculusWord::Lernegemeinsam},
        {"lernegetrennt", HomunculusWord::Lernegetrennt},
        {"farbe", HomunculusWord::Farbe},
        {"farbwechsel", HomunculusWord::Farbwechsel},
        {"form", HomunculusWord::Form},
        {"formwechsel", HomunculusWord::Formwechsel},
        {"homunkuluswechsel", HomunculusWord::Homunkuluswechsel},
        {"waldschaden", HomunculusWord::Waldschaden},
        {"speichererom", HomunculusWord::Speichererom},
        {"ladeirrgarten", HomunculusWord::Ladeirrgarten},
        {"ladekodierfeld", HomunculusWord::Ladekodierfeld},
        {"warte", HomunculusWord::Warte},
    };
    for (const auto& [w, kind] : kWords)
        if (w == word) return kind;
    return HomunculusWord::None;
}

}  // namespace

// Returns whatever reportWorldFile makes of the read result, with the view passed in for messages.
bool HomunculusWorld::readMaze(const std::string& programFolder) {
    return reportWorldFile(view, readMazeFile(programFolder, mazeFile, maze));
}

bool HomunculusWorld::readCoding(const std::string& programFolder) {
    return reportWorldFile(view, readCodingFieldFile(programFolder, codingFile, coding));
}

// The order matters: the maze is sized before it is built or read, and the homunculi are placed
// before the maze is shown and they are drawn.
void HomunculusWorld::runStarted(RunContext& run) {
    const MachineContext& c = run.machine;
    const ModelParams& params = *c.params;
    if (view)
        view->captionChanged(" Homunkulus [" + std::to_string(params.matrixSize) + "](" +
                             std::to_string(params.features) + ", " +
                             std::to_string(params.homunculi) + ")");
    // Every run starts with shared learning and freshly reset chain codes.
    separate = false;
    codes_.reset(CodeClass::ChainCodes);
    maze.columns = kFieldColumns;
    maze.rows = kFieldRows;
    // A maze file that cannot be read leaves the maze as it was, with a message.
    if (mazeFile.empty())
        makeDefaultMaze(*c.random, params.features);
    else
        readMaze(c.programFolder);
    // The coding field is read again on every run, using the default file when none was named.
    if (codingFile.empty()) codingFile = kDefaultCodingFile;
    readCoding(c.programFolder);
    if (view) view->namesChanged();
    placeHomunculi(params.homunculi);
    showMaze();
    drawHomunculi();
    if (view) view->runningChanged(true);
}

// The second argument is not used; the line comes from the shared step count.
std::string HomunculusWorld::endLine(RunContext& run, std::int64_t) {
    return stepsEndLine(run, kHomunculusStepsCaption);
}

void HomunculusWorld::runEnded(RunContext&) {
    if (view) view->runningChanged(false);
}

void HomunculusWorld::execute(RunContext& run) {
    RunState& s = run.state;
    // Words not in the Homunkulus table go to the common executor and skip all the code below.
    const HomunculusWord word = homunculusWordOf(s.word);
    if (word == HomunculusWord::None) {
        executeCommand(run.machine, s);
        return;
    }
    // Only the three words that rewrite the output set this back to true.
    s.outputShown = false;
    const MachineContext& c = run.machine;
    const ModelParams& params = *c.params;
    const int n = params.matrixSize;
    MatrixSet& m = *c.matrices;

    switch (word) {
        case HomunculusWord::Schaue:
            // Teaches the short-term matrix to map the first parameter to what the current
            // homunculus senses.
            learn(m[kShortTermMatrix], s.param1, sense(params));
            break;
        case HomunculusWord::Erinnere:
            // Stores the output as a pattern of its own in the long-term matrix.
            learn(m[kLongTermMatrix], s.output, s.output);
            break;
        case HomunculusWord::Schichteum:
            s.output = rotateBlocks(s.output, n, count());
            s.outputShown = true;
            break;
        case HomunculusWord::Bringevor:
            s.output = bringForward(s.output, n, count(), current);
            s.outputShown = true;
            break;
        case HomunculusWord::Unterdruecke:
            s.output = suppressOthers(s.output, n, count(), current);
            s.outputShown = true;
            break;
        case HomunculusWord::Pruefefeld:
            // A negative entry means the output names no direction, and the output is left
            // unchanged. Otherwise the field next to the current homunculus in that direction
            // replaces the output as a number code of size n.
            if (const int entry = directionOf(s.output, run); entry >= 0) {
                const Homunculus& h = currentHomunculus();
                const StepOffset d = directionWordOffset(entry);
                s.output = numberCode(maze.at(h.x + d.columns, h.y + d.rows), n, params.bitDensity);
            }
            break;
        case HomunculusWord::Macheschrittvorwaerts:
        case HomunculusWord::Macheschrittrueckwaerts:
            if (const int entry = directionOf(s.output, run); entry >= 0) {
                StepOffset d = directionWordOffset(entry);
                // Stepping backwards negates the offset, so (1, 0) becomes (-1, 0).
                if (word == HomunculusWord::Macheschrittrueckwaerts) d = {-d.columns, -d.rows};
                move(d);
            }
            // The homunculi are redrawn even when no direction was recognised.
            drawHomunculi(true);
            break;
        case HomunculusWord::Gehezumstart:
            goToStart();
            break;
        case HomunculusWord::Schwaermeaus:
            swarmOut(*c.random);
            break;
        case HomunculusWord::Lernegemeinsam:
            separate = false;
            break;
        case HomunculusWord::Lernegetrennt:
            separate = true;
            break;
        case HomunculusWord::Farbe:
            currentHomunculus().colour = colourByName(parameterText(run));
            break;
        case HomunculusWord::Farbwechsel:
            currentHomunculus().colour = nextColour(currentHomunculus().colour);
            break;
        case HomunculusWord::Form:
            currentHomunculus().shape = shapeByName(parameterText(run));
            break;
        case HomunculusWord::Formwechsel:
            currentHomunculus().shape = nextShape(currentHomunculus().shape);
            break;
        case HomunculusWord::Homunkuluswechsel:
            // Homunculi are numbered from 1. With 3 of them, 3 goes to 1 and 2 goes to 3.
            current = current >= count() ? 1 : current + 1;
            break;
        case HomunculusWord::Waldschaden:
            damageMaze(*c.random, params.features);
            break;
        case HomunculusWord::Speichererom:
            saveMatrixAsRom(c.programFolder, m[kLongTermMatrix]);
            break;
        case HomunculusWord::Ladeirrgarten:
            // The new name gets the maze extension, is shown, and is read; the maze is then shown
            // whether or not the read succeeded.
            mazeFile = RobotWorld::worldFileName(parameterText(run), kMazeExtension);
            if (view) view->namesChanged();
            readMaze(c.programFolder);
            showMaze();
            break;
        case HomunculusWord::Ladekodierfeld:
            // Reading the coding field does not redraw anything, unlike loading a maze.
            codingFile = RobotWorld::worldFileName(parameterText(run), kCodingFieldExtension);
            if (view) view->namesChanged();
            readCoding(c.programFolder);
            break;
        case HomunculusWord::Warte:
            // Waits on the host with message 37 of the lists.
            run.host.askContinue(run.lists.message(37));
            break;
        // None already returned above; this case only keeps the switch complete.
        case HomunculusWord::None:
            break;
    }
}

}  // namespace lumor
