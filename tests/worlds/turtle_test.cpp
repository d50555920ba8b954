#include "worlds/turtle.h"

#include <gtest/gtest.h>

#include <QColor>
#include <filesystem>
#include <sstream>

#include "core/assoziativmatrizen.h"
#include "core/kodierung.h"
#include "core/texte.h"
#include "programmordnerkopie.h"
#include "sitzung/kommandozeile.h"
#include "sound/stummgeraet.h"
#include "sound/wavdatei.h"
#include "worlds/weltumgebung.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

using test::bundled;

const std::string& turtleModel() {
    static const std::string model = bundled("modelle/turtle.txt");
    return model;
}

// Plays nothing but remembers what it was asked to play; records as a device without input.
class ListeningDevice : public SilentSoundDevice {
  public:
    void playWaveFile(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

// The bundled Turtle model over a scratch program folder; words are carried out one by one, or
// programs run through the one run loop.
struct TurtleFixture : test::WorldFixture {
    TurtleFixture()
        : WorldFixture(turtleModel(), {"felderundwege/turtlekodierfeld.kod.txt", "wavs/hust.wav"}) {
        fs::create_directories(folder.path() / "bmps");
        fs::create_directories(folder.path() / "programme");
    }
    void start() { startIn(world); }
    void word(const std::string& w, const std::string& text = {}) {
        wordIn(world, w, text.empty() ? Vector{} : encodeDisplayText(n(), alphabet(), text));
    }
    void words(const std::string& w, int times) {
        for (int i = 0; i < times; ++i) word(w);
    }
    const std::vector<std::string>& runProgram(std::string_view program) {
        return runIn(world, program);
    }
    QColor planeAt(int x, int y) const { return QColor(world.plane().pixel(x, y)); }
    const std::string& alphabet() const { return params.displayAlphabet; }
    Vector textCode(const std::string& text) const {
        return encodeDisplayText(n(), alphabet(), text);
    }

    SpeechFile speech;
    ListeningDevice sound;
    TurtleWorld world{speech, sound};
};

TEST(TurtleRun, TurnsAddTheirAnglesModulo360) {
    const struct {
        const char* word;
        int times;
        int heading;
    } cases[] = {
        {"rechts", 8, 0}, {"rechts", 3, 135},         {"links", 1, 315},
        {"li", 9, 315},   {"wenigrechts", 73, 5},     {"weniglinks", 1, 355},
        {"gwre", 361, 1}, {"ganzweniglinks", 2, 358},
    };
    for (const auto& c : cases) {
        TurtleFixture f;
        f.start();
        f.words(c.word, c.times);
        EXPECT_EQ(f.world.heading, c.heading) << c.word << " x" << c.times;
        EXPECT_EQ(f.world.x, 0.0);
    }
}

TEST(TurtleRun, MovesFollowTheHeadingAndDrawOnThePlane) {
    TurtleFixture f;
    f.start();
    // Heading 90 points down the screen.
    f.words("rechts", 2);
    f.word("vorwaerts");
    EXPECT_NEAR(f.world.x, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(f.world.y, 5.0);
    EXPECT_EQ(f.world.turtlePixel(), QPoint(400, 305));
    EXPECT_EQ(f.planeAt(400, 302), QColor(255, 0, 0));
    EXPECT_EQ(f.planeAt(401, 302), QColor(Qt::white));
    // The lengths of the other moves, backwards included.
    const struct {
        const char* word;
        double y;
    } moves[] = {{"wenigvor", 6},      {"vvw", 16},         {"ganzvielvor", 66}, {"rw", 61},
                 {"wenigzurueck", 60}, {"vielzurueck", 50}, {"gvrw", 0}};
    for (const auto& m : moves) {
        f.word(m.word);
        EXPECT_NEAR(f.world.y, m.y, 1e-9) << m.word;
    }
    // The shown picture carries the marks, not the lines.
    EXPECT_EQ(QColor(f.world.shownPicture().pixel(400, 330)), QColor(Qt::white));
}

TEST(TurtleRun, ThePenUpMovesOnlyThePlanesPenPoint) {
    TurtleFixture f;
    f.start();
    f.word("stifthoch");
    f.word("rueckwaerts");
    EXPECT_EQ(f.world.planePen(), QPoint(395, 300));
    EXPECT_EQ(f.planeAt(397, 300), QColor(Qt::white));
    f.word("stiftab");
    f.word("vorwaerts");
    // Only the forward segment: from where the pen point stood to the turtle.
    EXPECT_EQ(f.planeAt(397, 300), QColor(255, 0, 0));
    EXPECT_EQ(f.planeAt(393, 300), QColor(Qt::white));
    // "gehezumstart" leaves the pen point: the next line starts where the last one ended.
    f.word("vielvor");
    f.word("gehezumstart");
    EXPECT_EQ(f.world.turtlePixel(), QPoint(400, 300));
    EXPECT_EQ(f.world.planePen(), QPoint(410, 300));
    f.words("rechts", 2);
    f.word("vorwaerts");
    EXPECT_EQ(f.planeAt(405, 302), QColor(255, 0, 0));  // on the line from (410,300) to (400,305)
}

TEST(TurtleRun, ColourAndShapeWordsKeepThePenForUnknownWords) {
    TurtleFixture f;
    f.start();
    f.word("form", "kreuz");
    f.word("farbe", "gruen");
    EXPECT_EQ(f.world.pen.colour, (RgbColour{0, 128, 0}));
    f.word("farbe", "lila");
    EXPECT_EQ(f.world.pen.colour, (RgbColour{0, 128, 0}));
    f.word("form", "dreieck");
    EXPECT_EQ(f.world.pen.shape, PenShape::Cross);
    f.word("farbwechsel");  // a colour outside the rainbow goes to red
    EXPECT_EQ(f.world.pen.colour, kRed);
    f.word("formwechsel");
    EXPECT_EQ(f.world.pen.shape, PenShape::Plus);
    // A run start makes the pen red and down again, but keeps its shape.
    f.word("stifthoch");
    f.start();
    EXPECT_EQ(f.world.pen, (RobotPen{kRed, PenShape::Plus, 1}));
}

TEST(TurtleRun, PruefepixelNamesTheColourOrItsNumber) {
    TurtleFixture f;
    f.start();
    f.word("pruefepixel");
    EXPECT_TRUE(f.state.outputShown);
    EXPECT_EQ(f.state.output, f.textCode("weiss"));
    // Three steps of the rainbow from red: (136,255,0), which no colour word names.
    f.words("farbwechsel", 3);
    f.word("vorwaerts");
    f.word("stifthoch");
    f.word("wenigzurueck");
    ASSERT_EQ(f.planeAt(404, 300), QColor(136, 255, 0));
    f.word("pruefepixel");
    EXPECT_EQ(f.state.output, f.textCode("65416"));
    // Far outside the plane the turtle finds the white of an empty plane.
    f.words("ganzvielvor", 40);
    f.word("pruefepixel");
    EXPECT_EQ(f.state.output, f.textCode("weiss"));
}

TEST(TurtleLearnFile, KindLinesAndSplitsChooseTheCoding) {
    const std::vector<LearnEntry> entries = readLearnEntries(
        "hallo, Welt \r\n"
        "  ,leer\r\n"
        "echo\r\n"
        "!dz, adr\r\n"
        "eins,  one\r\n"
        "! tz ,tz\r\n"
        "ab\\-cd, x \\- y\r\n");
    ASSERT_EQ(entries.size(), 4u);
    const struct {
        int number;
        const char* question;
        const char* answer;
        LearnKind questionKind;
        LearnKind answerKind;
    } expected[] = {
        {1, "HALLO", "WELT", LearnKind::Pairs, LearnKind::DisplayText},
        {2, "ECHO", "ECHO", LearnKind::Pairs, LearnKind::DisplayText},
        {3, "EINS", "ONE", LearnKind::Pairs, LearnKind::EntryNumber},
        {4, "AB\\-CD", "X \\- Y", LearnKind::Triples, LearnKind::Triples},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].number, expected[i].number);
        EXPECT_EQ(entries[i].question, expected[i].question);
        EXPECT_EQ(entries[i].answer, expected[i].answer);
        EXPECT_EQ(entries[i].questionKind, expected[i].questionKind) << i;
        EXPECT_EQ(entries[i].answerKind, expected[i].answerKind) << i;
    }
    const int n = 1024;
    const std::string alphabet = "01";
    EXPECT_EQ(learnQuestionVector(entries[0], n, alphabet), encodePairs(n, "HALLO"));
    EXPECT_EQ(learnAnswerVector(entries[0], n, alphabet),
              encodeDisplayText(n, alphabet, "WELT" + std::string(124, ' ')));
    Vector third;
    third.set(3);
    EXPECT_EQ(learnAnswerVector(entries[2], n, alphabet), third);
    EXPECT_EQ(learnQuestionVector(entries[3], n, alphabet), encodeTriplesOfTwo(n, "AB", "CD"));
    EXPECT_EQ(learnAnswerVector(entries[3], n, alphabet), encodeTriplesOfTwo(n, "X", "Y"));
}

TEST(TurtleLearnFile, LernedateiLearnsAndZeigeeintragListsTheRecalledEntries) {
    TurtleFixture f;
    f.folder.write("programme/tiere.lrn",
                   "hund,bellt\r\nkatze\r\n!DZ,ADR\r\nmaus,piept\r\nvogel,singt\r\n"
                   "fisch,schweigt\r\n");
    f.start();
    f.word("lernedatei", "tiere");
    AssocMatrix& longTerm = f.matrices[kLongTermMatrix];
    Vector answer;
    bool ok = false;
    double percent = 0;
    // Without kind lines: bigram question, the answer as a text of N / 8 characters.
    recall(f.matrices, kLongTermMatrix, encodePairs(f.n(), "HUND"), answer, ok, percent);
    ASSERT_TRUE(ok);
    EXPECT_EQ(answer, f.textCode("BELLT" + std::string(123, ' ')));
    // A line without "," is learnt onto its own text.
    recall(f.matrices, kLongTermMatrix, encodePairs(f.n(), "KATZE"), answer, ok, percent);
    EXPECT_EQ(answer, f.textCode("KATZE" + std::string(123, ' ')));
    // After !DZ,ADR the answer is the entry's number: "vogel" is entry 4.
    recall(f.matrices, kLongTermMatrix, encodePairs(f.n(), "VOGEL"), answer, ok, percent);
    Vector four;
    four.set(4);
    EXPECT_EQ(answer, four);
    (void)longTerm;

    f.host.lines.clear();
    Vector numbers = four;
    numbers.set(5);
    f.state.output = numbers;
    f.word("zeigeeintrag", "tiere");
    EXPECT_EQ(f.host.lines, (std::vector<std::string>{"SINGT", "SCHWEIGT"}));
    // A file that is missing, or a name reaching elsewhere, is passed over.
    f.word("zeigeeintrag", "fehlt");
    f.word("lernedatei", "../tiere");
    EXPECT_EQ(f.host.lines.size(), 2u);
}

TEST(TurtleRun, SchaueReadsNothingOutsideTheEnvironment) {
    TurtleFixture f;
    f.start();
    ASSERT_EQ(f.world.coding.count, 5);
    for (int c = 1; c <= kEnvironmentColumns; c += 97)
        for (int r = 1; r <= kEnvironmentRows; r += 53) {
            EXPECT_GE(f.world.environment.at(c, r), 1);
            EXPECT_LE(f.world.environment.at(c, r), 29);
        }
    EXPECT_EQ(f.world.environment.at(0, 1), 0);
    EXPECT_EQ(f.world.environment.at(801, 600), 0);
    // At the centre the sensed pairs are learnt under the parameter into the short-term memory.
    f.word("schaue", "hier");
    Vector recalled;
    bool ok = false;
    double percent = 0;
    recall(f.matrices, kShortTermMatrix, f.textCode("hier"), recalled, ok, percent);
    ASSERT_TRUE(ok);
    EXPECT_EQ(recalled, f.world.sense(f.n(), 30));
    EXPECT_GT(recalled.count(f.n()), 0);
    // "erinnere" learns the output onto itself into the long-term memory.
    f.state.output = f.textCode("ECHO");
    f.word("erinnere");
    recall(f.matrices, kLongTermMatrix, f.textCode("ECHO"), recalled, ok, percent);
    EXPECT_EQ(recalled, f.textCode("ECHO"));
    // The turtle at the top-left pixel: the coded cells above and left of it lie outside.
    f.world.x = -399;
    f.world.y = -299;
    const Vector edge = f.world.sense(f.n(), 30);
    EXPECT_GT(edge.count(f.n()), 0);
    // Far outside, nothing is read: an all-0 Vector, learnt under the parameter.
    f.world.x = 5000;
    f.world.y = -5000;
    f.word("schaue", "da");
    EXPECT_EQ(f.world.sense(f.n(), 30), Vector{});
    const std::vector<std::string> notes =
        splitLines(f.folder.read("felderundwege/turtlenotes.prot.txt"));
    ASSERT_GE(notes.size(), 7u);
    EXPECT_EQ(notes[notes.size() - 7], "Umgebung:");
    for (std::size_t i = notes.size() - 6; i < notes.size() - 1; ++i)
        EXPECT_EQ(notes[i], "0 0 0 0 0 ");
    EXPECT_EQ(notes.back(), "---");
}

TEST(TurtleRun, AProgramDrawsWritesAndClosesItsNotes) {
    TurtleFixture f;
    const std::vector<std::string>& lines = f.runProgram(
        "::turtle\n"
        "schreibe \"Hallo\"\n"
        "vielvor\n"
        "rechts\n"
        "vielvor\n"
        "speicherezeichnung \"bild\"\n");
    EXPECT_EQ(lines.back(), "5 Schritte");
    EXPECT_FALSE(f.world.notesOpen());
    EXPECT_EQ(f.folder.read("felderundwege/turtlenotes.prot.txt"), "Hallo\r\n");
    // The text went into both pictures at the turtle's start, in the pen's colour.
    auto hasRed = [](const QImage& picture) {
        for (int x = 400; x < 440; ++x)
            for (int y = 300; y < 316; ++y)
                if (QColor(picture.pixel(x, y)) == QColor(255, 0, 0)) return true;
        return false;
    };
    EXPECT_TRUE(hasRed(f.world.shownPicture()));
    // The saved drawing comes back as it was, and the paint area takes its size.
    const QImage drawn = f.world.plane().copy();
    f.world.newPlane();
    f.start();
    f.world.setPaintSize(300, 200);
    f.word("ladezeichnung", "bild");
    EXPECT_EQ(f.world.paintWidth(), 800);
    EXPECT_EQ(f.world.plane(), drawn);
    EXPECT_EQ(f.world.shownPicture(), drawn);
    // The bundled drawing (a compressed 8-bit picture) loads too; a name reaching elsewhere or
    // a file that is no picture leaves the plane as it is.
    f.folder.write("bmps/figur.bmp", bundled("bmps/figur.bmp"));
    f.folder.write("bmps/kaputt.bmp", "BM kein Bild");
    f.word("ladezeichnung", "figur");
    ASSERT_EQ(f.world.plane().size(), QSize(800, 600));
    EXPECT_NE(f.world.plane(), drawn);
    const QImage figure = f.world.plane().copy();
    f.word("ladezeichnung", "kaputt");
    f.word("ladezeichnung", "../bmps/figur");
    EXPECT_EQ(f.world.plane(), figure);
    // Texts stay out of the plane when the setting says so.
    TurtleFixture g;
    g.world.textsIntoDrawing = false;
    g.start();
    g.word("schreibe", "Hallo");
    EXPECT_FALSE(hasRed(g.world.plane()));
    EXPECT_TRUE(hasRed(g.world.shownPicture()));
}

TEST(TurtleRun, SpeakingAndHearing) {
    TurtleFixture f;
    f.start();
    f.word("sprich", "fehlt");
    ASSERT_EQ(f.sound.played.size(), 1u);
    EXPECT_NE(f.sound.played[0].find("wavs/hust.wav"), std::string::npos);
    // Hearing a file: the Vector of its analysis.
    f.word("hoere", "hust");
    EXPECT_TRUE(f.state.outputShown);
    EXPECT_GT(f.state.output.count(f.n()), 0);
    const Vector cough = f.state.output;
    // Hearing with no name records into hoere_tmp.wav, replacing what was there: here an empty
    // recording, whose Vector is all 0.
    f.folder.write("wavs/hoere_tmp.wav", bundled("wavs/hust.wav"));
    f.word("hoere");
    EXPECT_EQ(f.state.output, Vector{});
    SpeechFile check;
    check.fileName = f.folder.str() + "/wavs/hoere_tmp.wav";
    EXPECT_EQ(readWaveFile(check), "");
    EXPECT_EQ(check.count(), 0);
    f.word("hoere", "hust.wav");
    EXPECT_EQ(f.state.output, cough);
}

// Every bundled Turtle example runs unattended to its end, without a display and without a
// sound device, and leaves its protocol.
TEST(TurtleExamples, RunUnattended) {
    test::ProgramFolderCopy copy("turtle");
    const std::string folder = copy.folder();
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(copy.root() / "pf" / "programme")) {
        const std::string text = readFileBytes(entry.path().string()).value_or("");
        if (text.find("\n::turtle") == std::string::npos) continue;
        ++examples;
        const std::string name = entry.path().filename().string();
        std::ostringstream err;
        EXPECT_EQ(
            runUnattended(parseCommandLine({"programme/" + name, "/p", "/s:20000"}), folder, err),
            0)
            << name << ": " << err.str();
        const std::vector<std::string> lines =
            splitLines(readFileBytes(folder + "programme/" + name + ".prot").value_or(""));
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines.back().substr(lines.back().find(' ')), " Schritte") << name;
        EXPECT_LT(std::stoi(lines.back()), 20000) << name;
    }
    EXPECT_GE(examples, 4);
}

}  // namespace
}  // namespace lumor
