// The Turtle world: a drawing turtle that moves in steps of fixed lengths, turns by fixed angles,
// draws lines with a pen, writes texts, looks at a random environment under it, checks the colour
// of the drawing under it, speaks and hears speech files and learns from learn files.
//
// TurtleWorld is the model without any window. It is the Turtle's executor in the one run loop
// (machine/lauf.h): its own words are carried out here, every other word by the common command
// set. It keeps two pictures of the paint area's size: the drawing plane, which receives the
// lines (and the texts, when the setting says so) and is what "pruefepixel" reads and drawings are
// saved from, and the picture the window shows, which receives the turtle's marks and texts as a
// trail. A window paints the shown picture and is told through TurtleView when anything changed;
// without a view the world runs headless.
//
// Position x, y are pixel offsets from the centre of the paint area (y grows downwards); heading
// 0 points right and grows clockwise. The turtle is not kept inside the paint area: lines that
// leave it are clipped, "pruefepixel" outside it reads the white of an empty plane and "schaue"
// reads 0 wherever the 800 × 600 environment does not reach.
#pragma once

#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "machine/lauf.h"
#include "sound/sprachdatei.h"
#include "sound/tongeraet.h"
#include "worlds/farbenundformen.h"
#include "worlds/kodierfeld.h"
#include "worlds/turtlelernen.h"
#include "worlds/weltmodell.h"

namespace lumor {

inline constexpr int kEnvironmentColumns = 800;
inline constexpr int kEnvironmentRows = 600;
inline constexpr std::string_view kTurtleCodingFile = "felderundwege/turtlekodierfeld.kod.txt";
inline constexpr std::string_view kTurtleNotesFile = "felderundwege/turtlenotes.prot.txt";
inline constexpr std::string_view kDrawingFolder = "bmps/";
inline constexpr std::string_view kDrawingExtension = ".bmp";
// The paint area of a world without a window: the whole environment.
inline constexpr int kHeadlessPaintWidth = 800;
inline constexpr int kHeadlessPaintHeight = 600;
// Caption of the run's end line: the number of steps, a blank and this text.
inline constexpr int kTurtleStepsCaption = 450;

// What the Turtle's window does for the world; every call is optional.
class TurtleView : public WorldView {
  public:
    // Position, heading or pen changed: the position panel follows.
    virtual void turtleChanged() {}
    // A drawing was loaded: the paint area takes its size.
    virtual void paintSizeChanged(int width, int height) {
        (void)width;
        (void)height;
    }
    // A recording for "hoere" starts (true) or ends (false).
    virtual void recordingChanged(bool on) { (void)on; }
};

// The random environment under the turtle: 800 × 600 feature values, [column 1..800][row 1..600].
class TurtleEnvironment {
  public:
    TurtleEnvironment();
    // Every cell random(features - 1) + 1, so never 0.
    void fill(Random& random, int features);
    // The value at (column, row); 0 outside the grid.
    int at(int column, int row) const;
    void set(int column, int row, std::uint8_t value);

  private:
    std::vector<std::uint8_t> cells_;  // column-major
};

class TurtleWorld : public ModelExecutor {
  public:
    TurtleWorld(SpeechFile& speech, SoundDevice& sound);
    ~TurtleWorld() override;

    // The state of the world; the window reads it.
    double x = 0;
    double y = 0;
    int heading = 0;  // 0..359 degrees
    RobotPen pen;
    CodingField coding;
    TurtleEnvironment environment;
    std::string codingFile;        // relative to the program folder
    bool textsIntoDrawing = true;  // "inbmpdateischreiben"
    TurtleView* view = nullptr;

    // The run loop's hooks.
    void runStarted(RunContext& run) override;
    void execute(RunContext& run) override;
    std::string endLine(RunContext& run, std::int64_t elapsedMs) override;
    void runEnded(RunContext& run) override;

    // The paint area: its size (the window sets it; a loaded drawing changes it), its centre and
    // the turtle's pixel on it.
    void setPaintSize(int width, int height);
    int paintWidth() const { return paintWidth_; }
    int paintHeight() const { return paintHeight_; }
    QPoint turtlePixel() const;
    // The picture the window shows, and the drawing plane.
    const QImage& shownPicture() const { return shown_; }
    const QImage& plane() const { return plane_; }
    QPoint planePen() const { return planePen_; }
    // "Zeichenebene": the drawing plane copied onto the shown picture.
    void showPlane();
    // The shown picture filled white (the marks are gone, the plane keeps the lines).
    void clearShown();
    // A fresh white plane of the paint area's size with its pen at the centre.
    void newPlane();

    // The turtle's moves and marks.
    void move(double distance);
    void turn(int degrees);
    void drawMark();
    void write(const std::string& text);
    // Senses the environment at the turtle through the coding field; the notes file gets the
    // neighbourhood.
    Vector sense(int n, int features);
    // The colour word of the plane's pixel under the turtle, or its number.
    std::string pixelWord() const;

    // Drawings by their full path: loading replaces the plane (and the paint area's size) and
    // shows it; false when the file is no picture. Saving writes a BMP picture.
    bool loadDrawing(const std::string& path);
    bool saveDrawing(const std::string& path) const;
    // programFolder + "bmps/" + the text with ".bmp" appended when missing; empty when the text is
    // empty or reaches into another folder.
    static std::string drawingPath(std::string_view programFolder, std::string_view text);

    // The learn file's entries: learnt into the long-term matrix, or those whose numbers are set
    // in the vector listed by their answers.
    void learnFile(RunContext& run, const std::string& text);
    std::vector<std::string> listEntries(const std::string& programFolder, const std::string& text,
                                         const Vector& numbers, int n) const;

    // The notes file (open during a run).
    bool notesOpen() const { return notes_.is_open(); }

  private:
    void note(const std::string& line);
    void readCoding(const std::string& programFolder);

    SpeechFile& speech_;
    SoundDevice& sound_;
    int paintWidth_ = kHeadlessPaintWidth;
    int paintHeight_ = kHeadlessPaintHeight;
    QImage shown_;
    QImage plane_;
    QPoint planePen_;
    bool moved_ = false;
    std::ofstream notes_;
};

// The words of the colour table a pixel is named by, in the order they are tried.
extern const std::array<std::string_view, 17> kPixelColourWords;

}  // namespace lumor
