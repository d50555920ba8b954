// The Turtle's executor: its run start and end and its own words.
#include "worlds/turtle.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/anzeige.h"
#include "core/kodierung.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "rom/romuebertragung.h"
#include "sound/sprechen.h"
#include "worlds/programmdateien.h"
#include "worlds/weltdateien.h"

namespace lumor {

// Both the "farbe" check and pixelWord scan this table in order; pixelWord returns the first word
// whose colour matches.
const std::array<std::string_view, 17> kPixelColourWords = {
    "schwarz",    "braun",  "rot",         "gruen",    "oliv",  "orange", "gelb", "purpur", "grau",
    "dunkelgrau", "silber", "pfefferminz", "hellblau", "creme", "blau",   "pink", "weiss"};

namespace {

enum class TurtleWord {
    Move,
    Turn,
    Gehezumstart,
    Farbe,
    Farbwechsel,
    Form,
    Formwechsel,
    Stifthoch,
    Stiftab,
    Schreibe,
    Schaue,
    Sprich,
    Hoere,
    Ladezeichnung,
    Speicherezeichnung,
    Speichererom,
    Lernedatei,
    Zeigeeintrag,
    Pruefepixel,
    Erinnere,
    None,  // a word of the common command set, or no word
};

struct WordMeaning {
    TurtleWord word = TurtleWord::None;
    int amount = 0;  // the distance of a move, the degrees of a turn
};

// Linear exact, case-sensitive match; any other word gives None with amount 0. Left turns are
// right turns of 315, 355 or 359 degrees, which turn's modulo 360 brings back into 0..359.
WordMeaning turtleWordOf(std::string_view word) {
    static constexpr std::pair<std::string_view, WordMeaning> kWords[] = {
        {"vorwaerts", {TurtleWord::Move, 5}},
        {"vw", {TurtleWord::Move, 5}},
        {"wenigvor", {TurtleWord::Move, 1}},
        {"wvw", {TurtleWord::Move, 1}},
        {"vielvor", {TurtleWord::Move, 10}},
        {"vvw", {TurtleWord::Move, 10}},
        {"ganzvielvor", {TurtleWord::Move, 50}},
        {"gvvw", {TurtleWord::Move, 50}},
        {"rueckwaerts", {TurtleWord::Move, -5}},
        {"rw", {TurtleWord::Move, -5}},
        {"wenigzurueck", {TurtleWord::Move, -1}},
        {"wrw", {TurtleWord::Move, -1}},
        {"vielzurueck", {TurtleWord::Move, -10}},
        {"vrw", {TurtleWord::Move, -10}},
        {"ganzvielzurueck", {TurtleWord::Move, -50}},
        {"gvrw", {TurtleWord::Move, -50}},
        {"rechts", {TurtleWord::Turn, 45}},
        {"re", {TurtleWord::Turn, 45}},
        {"links", {TurtleWord::Turn, 315}},
        {"li", {TurtleWord::Turn, 315}},
        {"wenigrechts", {TurtleWord::Turn, 5}},
        {"wre", {TurtleWord::Turn, 5}},
        {"weniglinks", {TurtleWord::Turn, 355}},
        {"wli", {TurtleWord::Turn, 355}},
        {"ganzwenigrechts", {TurtleWord::Turn, 1}},
        {"gwre", {TurtleWord::Turn, 1}},
        {"ganzweniglinks", {TurtleWord::Turn, 359}},
        {"gwli", {TurtleWord::Turn, 359}},
        {"gehezumstart", {TurtleWord::Gehezumstart}},
        {"farbe", {TurtleWord::Farbe}},
        {"farbwechsel", {TurtleWord::Farbwechsel}},
        {"form", {TurtleWord::Form}},
        {"formwechsel", {TurtleWord::Formwechsel}},
        {"stifthoch", {TurtleWord::Stifthoch}},
        {"stiftab", {TurtleWord::Stiftab}},
        {"schreibe", {TurtleWord::Schreibe}},
        {"schaue", {TurtleWord::Schaue}},
        {"sprich", {TurtleWord::Sprich}},
        {"hoere", {TurtleWord::Hoere}},
        {"ladezeichnung", {TurtleWord::Ladezeichnung}},
        {"speicherezeichnung", {TurtleWord::Speicherezeichnung}},
        {"speichererom", {TurtleWord::Speichererom}},
        {"lernedatei", {TurtleWord::Lernedatei}},
        {"zeigeeintrag", {TurtleWord::Zeigeeintrag}},
        {"pruefepixel", {TurtleWord::Pruefepixel}},
        {"erinnere", {TurtleWord::Erinnere}},
    };
    for (const auto& [w, meaning] : kWords)
        if (w == word) return meaning;
    return {};
}

// The colour a word names, when the word is in the colour table; "farbe" keeps the pen's colour
// for any other word.
std::optional<RgbColour> knownColour(std::string_view word) {
    // colourByName is only reached for words in the table, so other words never reach it.
    for (const std::string_view w : kPixelColourWords)
        if (w == word) return colourByName(word);
    return std::nullopt;
}

// Guards shapeByName in "form": a word not in this list leaves the pen's shape as it is.
bool knownShape(std::string_view word) {
    for (const std::string_view w : {"quadrat", "kreis", "kreuz", "plus", "karo", "punkt"})
        if (w == word) return true;
    return false;
}

QColor qtColour(RgbColour c) {
    return QColor(c.red, c.green, c.blue);
}

// Rounds halves to the even neighbour, as every rounding of the machine does.
int roundEven(double v) {
    // nearbyint follows the current rounding mode, which by default rounds to nearest even: 2.5
    // gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

std::string withWave(std::string text) {
    const std::string lower = lowerAscii(text);
    // ".wav" is appended unless it occurs anywhere in the name, in any case: "hallo" becomes
    // "hallo.wav", "a.WAV" stays; an empty name stays empty.
    if (!text.empty() && lower.find(".wav") == std::string::npos) text += ".wav";
    return text;
}

// Texts need the fonts of a graphical application; without one (a caller that made none) they
// are only noted.
bool fontsAvailable() {
    // True only when the application object is a QGuiApplication; a plain QCoreApplication or none
    // gives false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// random(k) of a count: 0..k-1, and 0 when k is not above 0.
int below(Random& random, int k) {
    return k > 0 ? random.uniform(0, k - 1) : 0;
}

QImage whitePicture(int width, int height) {
    // At least 1 × 1 so the picture is never a null image, whatever size is asked for.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

}  // namespace

// Column-major like RobotField: kEnvironmentColumns × kEnvironmentRows cells, all 0 until fill.
TurtleEnvironment::TurtleEnvironment()
    : cells_(static_cast<std::size_t>(kEnvironmentColumns) * kEnvironmentRows, 0) {}

void TurtleEnvironment::fill(Random& random, int features) {
    // Every cell gets 1..features-1 (1 when features is 2 or less), so no cell of the environment
    // stays 0.
    for (std::uint8_t& cell : cells_)
        cell = static_cast<std::uint8_t>(below(random, features - 1) + 1);
}

int TurtleEnvironment::at(int column, int row) const {
    // Out-of-range cells read 0, so sensing near or beyond the edge finds nothing there.
    if (column < 1 || column > kEnvironmentColumns || row < 1 || row > kEnvironmentRows) return 0;
    return cells_[static_cast<std::size_t>(column - 1) * kEnvironmentRows +
                  static_cast<std::size_t>(row - 1)];
}

void TurtleEnvironment::set(int column, int row, std::uint8_t value) {
    if (column < 1 || column > kEnvironmentColumns || row < 1 || row > kEnvironmentRows) return;
    cells_[static_cast<std::size_t>(column - 1) * kEnvironmentRows +
           static_cast<std::size_t>(row - 1)] = value;
}

TurtleWorld::TurtleWorld(SpeechFile& speech, SoundDevice& sound) : speech_(speech), sound_(sound) {
    // The shown picture and the drawing plane start white at the default paint size.
    shown_ = whitePicture(paintWidth_, paintHeight_);
    newPlane();
}

TurtleWorld::~TurtleWorld() = default;

void TurtleWorld::setPaintSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size is a no-op and the view is not told.
    if (width == paintWidth_ && height == paintHeight_) return;
    paintWidth_ = width;
    paintHeight_ = height;
    // The trail stays where it was drawn; what no longer fits is cut off.
    QImage shown = whitePicture(width, height);
    // The old picture is copied to the top-left corner of the new one; plane_ keeps its own size
    // here and only newPlane or loadDrawing resize it.
    QPainter(&shown).drawImage(0, 0, shown_);
    shown_ = shown;
    if (view) view->pictureChanged();
}

QPoint TurtleWorld::turtlePixel() const {
    // The turtle's x, y are offsets from the picture's centre; paintWidth_ / 2 is integer
    // division, e.g. width 401 gives 200 + x.
    return {roundEven(paintWidth_ / 2 + x), roundEven(paintHeight_ / 2 + y)};
}

void TurtleWorld::newPlane() {
    plane_ = whitePicture(paintWidth_, paintHeight_);
    // The plane's pen starts at the centre pixel, where x = y = 0 puts the turtle.
    planePen_ = QPoint(paintWidth_ / 2, paintHeight_ / 2);
}

void TurtleWorld::showPlane() {
    // A deep copy, so marks and texts drawn into shown_ do not reach the plane.
    shown_ = plane_.copy();
    if (view) view->pictureChanged();
}

void TurtleWorld::clearShown() {
    shown_.fill(Qt::white);
    if (view) view->pictureChanged();
}

void TurtleWorld::move(double distance) {
    // Heading 0 points right and, with rows growing downwards, heading 90 points down, so positive
    // turns go clockwise on screen: heading 0 and distance 5 add 5 to x.
    const double angle = heading * std::numbers::pi / 180.0;
    x += std::cos(angle) * distance;
    y += std::sin(angle) * distance;
    const QPoint to = turtlePixel();
    // Lines go into the drawing plane only; the shown picture gets them only through showPlane.
    if (pen.down) {
        QPainter painter(&plane_);
        painter.setPen(qtColour(pen.colour));
        painter.drawLine(planePen_, to);
    }
    // The plane's pen follows the turtle even with the pen up, so the next line starts where the
    // turtle stands.
    planePen_ = to;
    // Tells execute to draw the turtle mark after this word.
    moved_ = true;
}

void TurtleWorld::turn(int degrees) {
    // With the non-negative amounts of the word table the heading stays in 0..359: 45 + 315 gives
    // 0.
    heading = (heading + degrees) % 360;
    moved_ = true;
}

void TurtleWorld::drawMark() {
    // With the pen up no mark is drawn and the view is not told.
    if (!pen.down) return;
    const QPoint at = turtlePixel();
    const int px = at.x();
    const int py = at.y();
    const QRgb colour = qtColour(pen.colour).rgb();
    const QRgb red = qRgb(255, 0, 0);
    auto dot = [this](int px, int py, QRgb c) {
        if (shown_.valid(px, py)) shown_.setPixel(px, py, c);
    };
    switch (pen.shape) {
        case PenShape::Square:
        case PenShape::Circle: {
            QPainter painter(&shown_);
            painter.setPen(qtColour(pen.colour));
            painter.setBrush(QColor(red));
            // A 4 × 4 box at the turtle pixel, outlined in the pen colour and filled red.
            const QRect box(px - 2, py - 2, 4, 4);
            if (pen.shape == PenShape::Square)
                painter.drawRect(box);
            else
                painter.drawEllipse(box);
            break;
        }
        case PenShape::Cross:
            // A 3 × 3 cross of five pixels; dot skips pixels outside the picture.
            for (int d = -1; d <= 1; ++d) {
                dot(px + d, py + d, colour);
                dot(px - d, py + d, colour);
            }
            break;
        case PenShape::Plus:
            for (int d = -1; d <= 1; ++d) {
                dot(px + d, py, colour);
                dot(px, py + d, colour);
            }
            break;
        case PenShape::Diamond:
            dot(px, py - 1, colour);
            dot(px, py + 1, colour);
            dot(px - 1, py, colour);
            dot(px + 1, py, colour);
            // The diamond's centre is always red, its four points in the pen colour.
            dot(px, py, red);
            break;
        case PenShape::Dot:
            dot(px, py, colour);
            break;
    }
    if (view) view->pictureChanged();
}

void TurtleWorld::write(const std::string& text) {
    // The text is noted even when no fonts are there to draw it.
    note(text);
    if (!fontsAvailable()) return;
    const QPoint at = turtlePixel();
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    // The letters in the pen's colour itself, so that "pruefepixel" finds it on them.
    font.setStyleStrategy(QFont::NoAntialias);
    // The text's bytes are taken as Latin-1 characters.
    const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    auto draw = [&](QImage& picture) {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(qtColour(pen.colour));
        painter.setBackgroundMode(Qt::OpaqueMode);
        // An opaque white background behind the letters covers what lies under them.
        painter.setBackground(Qt::white);
        const QFontMetrics metrics(font);
        // drawText places the baseline at y, so adding the ascent puts the letters' top at the
        // turtle pixel.
        painter.drawText(at.x(), at.y() + metrics.ascent(), shown);
    };
    draw(shown_);
    // Only with textsIntoDrawing do texts reach the plane, and so later drawings, saves and
    // "pruefepixel".
    if (textsIntoDrawing) draw(plane_);
    if (view) view->pictureChanged();
}

Vector TurtleWorld::sense(int n, int features) {
    // The same centre as turtlePixel but unrounded; each cell position is rounded after the offset
    // is added.
    const double cx = paintWidth_ / 2 + x;
    const double cy = paintHeight_ / 2 + y;
    auto valueAt = [&](int a, int b) {
        // a, b = 1..5 give offsets -2..+2 around the turtle, reading the environment by pixel
        // coordinates.
        return environment.at(roundEven(cx + a - 3), roundEven(cy + b - 3));
    };
    // One value per code number k of the coding field; when several cells carry k, the last one
    // scanned gives the value.
    std::vector<int> values(static_cast<std::size_t>(coding.count), 0);
    bool allEmpty = true;
    for (int k = 1; k <= coding.count; ++k)
        for (int a = 1; a <= kCodingSide; ++a)
            for (int b = 1; b <= kCodingSide; ++b)
                if (coding.cell(a, b) == k) {
                    const int v = valueAt(a, b);
                    values[static_cast<std::size_t>(k - 1)] = v;
                    if (v != 0) allEmpty = false;
                }
    note("Umgebung:");
    for (int b = 1; b <= kCodingSide; ++b) {
        std::string line;
        for (int a = 1; a <= kCodingSide; ++a) line += std::to_string(valueAt(a, b)) + " ";
        note(line);
    }
    note("---");
    // All sensed values 0 give an empty Vector, so nothing is associated with a blank surrounding.
    if (allEmpty) return {};
    return pairCode(values, features, n);
}

std::string TurtleWorld::pixelWord() const {
    const QPoint at = turtlePixel();
    // A turtle outside the plane reads white.
    const QColor c = plane_.valid(at) ? QColor(plane_.pixel(at)) : QColor(Qt::white);
    const RgbColour colour{c.red(), c.green(), c.blue()};
    for (const std::string_view word : kPixelColourWords)
        if (colourByName(word) == colour) return std::string(word);
    // A colour not in the table is given as a number: red 1, green 2, blue 3 gives 3 · 65536 + 2 ·
    // 256 + 1 = 197121.
    return std::to_string(colour.blue * 65536 + colour.green * 256 + colour.red);
}

std::string TurtleWorld::drawingPath(std::string_view programFolder, std::string_view text) {
    const std::string file = withExtension(trim(text), kDrawingExtension);
    // A learner's program names a drawing of its own folder; it cannot reach elsewhere.
    if (trim(text).empty() || file.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return {};
    return std::string(programFolder) + std::string(kDrawingFolder) + file;
}

bool TurtleWorld::loadDrawing(const std::string& path) {
    const std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes) return false;
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                              static_cast<int>(bytes->size())))
        return false;
    // The loaded picture becomes the plane and sets the paint size to its own; the pen goes to its
    // centre and the view is told before the plane is shown.
    plane_ = picture.convertToFormat(QImage::Format_RGB32);
    const int width = plane_.width();
    const int height = plane_.height();
    paintWidth_ = width;
    paintHeight_ = height;
    planePen_ = QPoint(width / 2, height / 2);
    if (view) view->paintSizeChanged(width, height);
    showPlane();
    return true;
}

bool TurtleWorld::saveDrawing(const std::string& path) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory first, so nothing is written when encoding fails.
    if (!plane_.save(&buffer, "BMP")) return false;
    // The drawings' folder is made when a program folder lacks it.
    std::error_code ignored;
    // A failure to make the folder is ignored here; the write below then reports it through its
    // result.
    std::filesystem::create_directories(resolvePath(path).parent_path(), ignored);
    return writeFileAtomically(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TurtleWorld::learnFile(RunContext& run, const std::string& text) {
    const MachineContext& c = run.machine;
    const int n = c.params->matrixSize;
    const std::string path = programmeFilePath(c.programFolder, text, kLearnFileExtension);
    // An empty path is never read; an unreadable file learns nothing.
    const auto bytes = path.empty() ? std::nullopt : readFileBytes(path);
    if (!bytes) return;
    for (const LearnEntry& e : readLearnEntries(*bytes))
        learn((*c.matrices)[kLongTermMatrix], learnQuestionVector(e, n, c.params->displayAlphabet),
              learnAnswerVector(e, n, c.params->displayAlphabet));
}

std::vector<std::string> TurtleWorld::listEntries(const std::string& programFolder,
                                                  const std::string& text, const Vector& numbers,
                                                  int n) const {
    std::vector<std::string> lines;
    const std::string path = programmeFilePath(programFolder, text, kLearnFileExtension);
    const auto bytes = path.empty() ? std::nullopt : readFileBytes(path);
    if (!bytes) return lines;
    for (const LearnEntry& e : readLearnEntries(*bytes))
        if (e.number <= n && numbers.test(e.number)) lines.push_back(e.answer);
    return lines;
}

void TurtleWorld::note(const std::string& line) {
    // Notes are written only while the notes file is open, which runStarted sets up and runEnded
    // ends.
    if (!notes_.is_open()) return;
    // Each line ends in CR LF and is flushed at once, so the file is complete at any moment of the
    // run.
    notes_ << line << "\r\n";
    notes_.flush();
}

void TurtleWorld::readCoding(const std::string& programFolder) {
    reportWorldFile(view, readCodingFieldFile(programFolder, codingFile, coding));
}

void TurtleWorld::runStarted(RunContext& run) {
    const MachineContext& c = run.machine;
    const ModelParams& params = *c.params;
    if (view)
        view->captionChanged(" Turtle [" + std::to_string(params.matrixSize) + "](" +
                             std::to_string(params.features) + ")");
    x = 0;
    y = 0;
    heading = 0;
    pen.down = 1;
    pen.colour = kRed;
    moved_ = false;
    // The shown picture is cleared and gets the start mark before the plane is made new, so the
    // plane starts blank.
    clearShown();
    drawMark();
    newPlane();
    // A fresh random environment every run, drawn from the run's random source.
    environment.fill(*c.random, params.features);
    if (codingFile.empty()) codingFile = kTurtleCodingFile;
    readCoding(c.programFolder);
    // Closing first lets a second run reopen the file; trunc starts it empty.
    notes_.close();
    notes_.open(resolvePath(c.programFolder + std::string(kTurtleNotesFile)),
                std::ios::binary | std::ios::trunc);
    if (view) view->turtleChanged();
}

std::string TurtleWorld::endLine(RunContext& run, std::int64_t) {
    return stepsEndLine(run, kTurtleStepsCaption);
}

void TurtleWorld::runEnded(RunContext&) {
    notes_.close();
}

void TurtleWorld::execute(RunContext& run) {
    RunState& s = run.state;
    const WordMeaning meaning = turtleWordOf(s.word);
    // Any word not in the Turtle's table goes to the common command set unchanged.
    if (meaning.word == TurtleWord::None) {
        executeCommand(run.machine, s);
        return;
    }
    // Reset for every Turtle word, so only a word that sets them shows output or draws a mark.
    s.outputShown = false;
    moved_ = false;
    const MachineContext& c = run.machine;
    const ModelParams& params = *c.params;
    const int n = params.matrixSize;
    MatrixSet& m = *c.matrices;
    // The speech place carries the program folder, the speech and sound devices and the coding of
    // texts; its callback lets the view show recording on and off.
    SpeechPlace place{
        c.programFolder, speech_, sound_, {n, params.displayAlphabet}, [this](bool on) {
            if (view) view->recordingChanged(on);
        }};

    switch (meaning.word) {
        case TurtleWord::Move:
            move(meaning.amount);
            break;
        case TurtleWord::Turn:
            turn(meaning.amount);
            break;
        case TurtleWord::Gehezumstart:
            // Only the position returns to the centre; the heading stays and no mark is drawn for
            // this word.
            x = 0;
            y = 0;
            break;
        case TurtleWord::Farbe:
            // A word not in the colour table leaves the pen's colour as it is.
            if (const auto colour = knownColour(parameterText(run))) pen.colour = *colour;
            break;
        case TurtleWord::Farbwechsel:
            pen.colour = nextColour(pen.colour);
            break;
        case TurtleWord::Form:
            if (const std::string word = parameterText(run); knownShape(word))
                pen.shape = shapeByName(word);
            break;
        case TurtleWord::Formwechsel:
            pen.shape = nextShape(pen.shape);
            break;
        case TurtleWord::Stifthoch:
            pen.down = 0;
            break;
        case TurtleWord::Stiftab:
            pen.down = 1;
            break;
        case TurtleWord::Schreibe:
            write(parameterText(run));
            break;
        case TurtleWord::Schaue:
            // The first parameter's Vector is associated in the short-term matrix with what the
            // turtle senses now.
            learn(m[kShortTermMatrix], s.param1, sense(n, params.features));
            break;
        case TurtleWord::Sprich:
            playSpeechFile(place, withWave(parameterText(run)));
            break;
        case TurtleWord::Hoere:
            s.output = listenToSpeech(place, withWave(parameterText(run)));
            s.outputShown = true;
            break;
        case TurtleWord::Ladezeichnung:
            if (const std::string path = drawingPath(c.programFolder, parameterText(run));
                !path.empty())
                loadDrawing(path);
            break;
        case TurtleWord::Speicherezeichnung:
            if (const std::string path = drawingPath(c.programFolder, parameterText(run));
                !path.empty())
                saveDrawing(path);
            break;
        case TurtleWord::Speichererom:
            saveMatrixAsRom(c.programFolder, m[kLongTermMatrix]);
            break;
        case TurtleWord::Lernedatei:
            learnFile(run, parameterText(run));
            break;
        case TurtleWord::Zeigeeintrag:
            for (const std::string& line :
                 listEntries(c.programFolder, parameterText(run), s.output, n))
                run.host.protocolLine(line);
            break;
        case TurtleWord::Pruefepixel:
            // Reads the drawing plane, not the shown picture, so marks drawn only on the shown
            // picture are never found.
            s.output = encodeDisplayText(n, params.displayAlphabet, pixelWord());
            s.outputShown = true;
            break;
        case TurtleWord::Erinnere:
            // The output is associated with itself in the long-term matrix.
            learn(m[kLongTermMatrix], s.output, s.output);
            break;
        case TurtleWord::None:
            break;
    }
    // Only moves and turns set moved_, so only they leave a mark where the turtle now stands.
    if (moved_) drawMark();
    if (view) view->turtleChanged();
}

}  // namespace lumor
