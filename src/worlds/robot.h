// The Robot world: a robot on a field of numbered cells that senses the 5 × 5 cells around it
// through the coding field, learns which way it went where (a path taught by mouse, drawn in the
// path editor or read from a path file) and walks a search path by recognition alone.
//
// RobotWorld is the model without any window. It is the Robot's executor in the one run loop
// (machine/lauf.h): its own words ("schaue", "folgedermaus", "erkenne", "gehe", ...) are carried
// out here, every other word by the common command set. The same model serves the menu actions
// of the Robot window (learning a path, the path query, the differences) and an unattended run.
//
// The world keeps a picture of what it drew: the field shown and the robot marks drawn over it
// since (the trail stays, as on paper). A window paints that picture and is told through
// RobotView when it changed; without a view the world runs headless.
//
// Where the robot goes is not bounded by the field: cells outside the field read as 0 (so the
// robot senses nothing there) and moves off the field are made, so a path keeps its shape and a
// path drawn back from a file ends where it ended when it was learnt. Paths hold at most 1000
// steps: a step beyond that is not taken (the robot stays, nothing is learnt).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/codezuteilung.h"
#include "machine/lauf.h"
#include "worlds/farbenundformen.h"
#include "worlds/kodierfeld.h"
#include "worlds/robotfeld.h"
#include "worlds/weltdateien.h"
#include "worlds/weltmodell.h"

namespace lumor {

// Where the world's files live and what they are called when no name is set.
inline constexpr std::string_view kWorldFolder = "felderundwege/";
inline constexpr std::string_view kDefaultCodingFile = "felderundwege/kodierfeld1.kod.txt";
inline constexpr std::string_view kDefaultPathFile = "felderundwege/weg1.weg.txt";
// Caption of the run's end line: the number of steps, a blank and this text.
inline constexpr int kRobotStepsCaption = 400;

// A robot mark on the picture, in the pen it was drawn with.
struct RobotMark {
    int x = 0;
    int y = 0;
    RobotPen pen;
    bool blink = false;  // drawn white first, then in the pen colour (the path query)
    friend auto operator<=>(const RobotMark& a, const RobotMark& b) {
        return std::tuple(a.x, a.y, a.pen.colour.value(), static_cast<int>(a.pen.shape),
                          a.blink) <=>
               std::tuple(b.x, b.y, b.pen.colour.value(), static_cast<int>(b.pen.shape), b.blink);
    }
    friend bool operator==(const RobotMark& a, const RobotMark& b) { return (a <=> b) == 0; }
};

// One sensing of the analysis log: the sensed Vector and the neighbourhood as five lines.
struct AnalysisEntry {
    Vector sensed;
    std::array<std::string, kCodingSide> neighbourhood;
};
inline constexpr int kMaxAnalysisEntries = 1000;

// What the Robot's window does for the world; every call is optional.
class RobotView : public WorldView {
  public:
    // The field, path or coding-field file name changed.
    virtual void namesChanged() {}
    // The run square: yellow while the machine runs (a run or a path query), purple otherwise.
    virtual void runningChanged(bool running) { (void)running; }
    // The long-term matrix learnt a step of a path; its view follows when it is shown.
    virtual void longTermLearnt() {}
    // The long-term matrix answered in the path query; its view follows when animation is on.
    virtual void longTermRecalled() {}
};

class RobotWorld : public ModelExecutor {
  public:
    explicit RobotWorld(CodeAllocator& codes) : codes_(codes) {}

    // The state of the world; the window reads it and the editors change the fields.
    RobotField originalField;
    RobotField currentField;
    int x = kFieldColumns / 2;
    int y = kFieldRows / 2;
    RobotPen pen;
    RobotPath learnPath;
    RobotPath searchPath;
    DirectionCodes directions;
    CodingField coding;
    std::vector<AnalysisEntry> analysisLog;
    bool analyse = false;                // "Analyse": sensings are logged
    bool differencesShowCurrent = true;  // "Unterschiede anzeigen" shows current values next
    int mouseDirection = 0;              // the pending mouse direction digit, 0 for none
    std::string fieldFile;               // relative to the program folder, "" for none
    std::string pathFile;
    std::string codingFile;
    RobotView* view = nullptr;

    // The world as a run starts it, without the run: the field from its file (or the default
    // field when no file is named), the default file names where none are set, the coding field
    // read, the robot in the middle in red squares, the current field a copy of the original.
    void prepare(const MachineContext& machine);
    // Draws the direction codes when none are drawn yet (a path learnt from the menu before
    // any run).
    void ensureDirectionCodes(RunContext& run);

    // The run loop's hooks.
    void runStarted(RunContext& run) override;
    void execute(RunContext& run) override;
    void stepDone(RunContext& run) override;
    std::string endLine(RunContext& run, std::int64_t elapsedMs) override;
    void runEnded(RunContext& run) override;

    // The picture: the field shown and the marks drawn over it since.
    const RobotField& shownField() const { return shown_; }
    const std::vector<RobotMark>& marks() const { return marks_; }
    void showField(const RobotField& field);
    // Draws the robot mark where the robot stands, in the pen.
    void drawRobot(bool blink = false);
    // Robot to the path's start, a mark there and after every step in the given pen; the robot
    // stands at the path's end afterwards. The pen is the world's pen from then on.
    void drawPath(const RobotPath& path, RobotPen with);
    // "Lernpfad", "Suchpfad", "beide".
    void showLearnPath();
    void showSearchPath();
    void showBothPaths();

    // Senses the field at the robot through the coding field; logged when the analysis is on.
    Sensing sense(const RobotField& field, const ModelParams& params);
    // One step by a direction digit: any other digit leaves the robot where it is.
    void move(int digit);
    // A random step: a, b each drawn from 0..2 give the change a - 1, b - 1; its digit, 0 for
    // the draw of no change.
    static int randomStep(Random& random);
    // The digit of the first direction code (1, 2, 3, 4, 6, 7, 8, 9 in this order) equal to the
    // Vector over 1..n; 0 when none is.
    int directionOf(const Vector& v, int n) const;

    // A click on the field during a run (pixel offsets from the robot mark's centre, the cell
    // size in pixels): the direction the robot follows from then on; both near 0 clears it.
    void setMouseDirection(double dx, double dy, double cellWidth, double cellHeight);

    // Every cell of columns 7..columns-7 and rows 7..rows-7 a random value 1..merkmale-1, the
    // rest 0.
    void makeDefaultField(Random& random, int features);
    // "waldschaden": (columns · rows) div 100 random cells of the current field get random
    // values; the field and both paths are drawn again, the pen stays.
    void damageForest(Random& random, int features);
    // "Unterschiede anzeigen": the cells where the two fields differ, with the current or the
    // original values in turn.
    void showDifferences();

    // Learns the learning path into the long-term matrix: at each step the original field is
    // sensed and associated with the step's direction code, one step delay per step.
    void learnLearnPath(RunContext& run);
    // "Weg" > "Abfragen": walks the search path from the learning path's start by recognition,
    // until nothing is sensed, the memory has no answer, 1000 steps are walked or a stop is
    // requested; then the analysis print when the analysis is on.
    void queryPath(RunContext& run);
    // The analysis print: the coding field, then for every logged sensing but the last its
    // neighbourhood and the positions it shares with each of the four sensings before it.
    std::vector<std::string> analysisLines(int n, int features) const;

    // The world's files by their names (messages through the view; false when not read). A
    // path file with a wrong header forgets the path file name.
    bool readField(const std::string& programFolder);
    bool readPath(const std::string& programFolder);
    bool readCoding(const std::string& programFolder);
    // "felderundwege/" + text, the extension appended when missing.
    static std::string worldFileName(std::string_view text, std::string_view extension);

  private:
    void learnStep(RunContext& run, int digit);  // senses the original field and learns the step
    void drawDirectionCodes(RunContext& run);

    CodeAllocator& codes_;
    RobotField shown_;
    std::vector<RobotMark> marks_;
    std::set<RobotMark> drawn_;  // every mark once: a robot going to and fro adds nothing
};

}  // namespace lumor
