/*
 * Tests how model descriptions are read: key lines set ModelParams, "$" lines add command words to
 * a CommandTable, and "%" codes are drawn through a CodeAllocator so they avoid the codes already
 * in the table. Refused values and codes that find no room are reported through the two callbacks
 * of ModelReadReports. The Model fixture bundles all of this state, so each test reads bytes and
 * then checks fields, codes and reports. Further tests cover how readModelFile finds a file under
 * a program folder, how it refuses a path without changing the state, and how modelKindOf chooses
 * a kind from the name.
 */
#include "core/modellbeschreibung.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/erkennung.h"
#include "core/textdatei.h"
#include "testordner.h"

namespace lumor {
namespace {

// Expected texts are written in UTF-8 here and compared in the machine's encoding.
std::string cp1252(std::string_view utf8) {
    return utf8ToWindows1252(utf8);
}

// The model state a reader fills, with the reports it made.
struct Model {
    // The fixed seed makes the "%" codes repeat from run to run. random is declared before codes,
    // so it is built first, because members are initialised in declaration order.
    Random random{42};
    CodeAllocator codes{random};
    ModelParams params;
    CommandTable table;
    // Counts the no-room callback, which fires once for each "%" code that found no free position.
    int noRoomReports = 0;
    std::vector<std::string> refused;
    // Both lambdas capture this. A copied Model would still report into the original, so copying
    // is deleted below.
    ModelReadReports reports{[this] { ++noRoomReports; },
                             [this](const std::string& message) { refused.push_back(message); }};

    // The size must be set before the read, because a default of randomBits is taken from the size
    // in force before the read.
    explicit Model(int matrixSize = 16) { params.matrixSize = matrixSize; }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Every read uses the same params, table and codes. A second read in one test therefore starts
    // from what the first one left behind.
    void read(std::string_view bytes) {
        readModelDescription(bytes, params, table, codes, reports);
    }
    // Entries are counted from 1, as table.at is.
    const Vector& code(int entry) const { return table.at(entry).code; }
    // Only positions up to params.matrixSize are listed, so a position set beyond N does not show
    // here.
    std::vector<int> positions(int entry) const {
        std::vector<int> set;
        code(entry).forEachSet(params.matrixSize, [&](int p) { set.push_back(p); });
        return set;
    }
};

TEST(ModelDescription, OnlyCommentsGiveEveryDefaultAndKeepTheMatrixSize) {
    Model m(512);
    // Non-default values and a leftover entry show that a read resets everything but the matrix
    // size. "!matsize=64" is a comment, so 512 stays.
    m.params = {512, 7.0, 9, 7, 4, 3, "alt", "ab"};
    m.table.entries.push_back({"alt", Vector{1}, 1, 1});
    m.read("! Kommentar\r\n!matsize=64\r\n\r\n");
    EXPECT_EQ(m.params.matrixSize, 512);
    EXPECT_EQ(m.params.name, "");
    EXPECT_EQ(m.table.count(), 0);
    EXPECT_EQ(m.params.displayAlphabet, "01");
    EXPECT_EQ(m.params.features, 30);
    EXPECT_EQ(m.params.homunculi, 1);
    EXPECT_EQ(m.params.nxtVariant, 1);
    EXPECT_EQ(m.params.bitDensity, 1.0);
    EXPECT_EQ(m.params.randomBits, 3);  // 512 x 0.005 = 2.56
}

TEST(ModelDescription, RandomBitsDefaultToTheSizeBeforeTheRead) {
    // Random bits come from the size before the read, at 0.5 % rounded. 2000 × 0.005 = 10 holds
    // even though the file sets matsize=16. An explicit zufallsbits wins.
    const std::tuple<int, const char*, int> cases[] = {
        {16, "matsize=1024", 1},  // 0.08 rounds to 0, raised to 1
        {500, "", 2},             // 2.5: the half goes to the even neighbour
        {700, "", 4},             // 3.5
        {2000, "matsize=16", 10},
        {16, "zufallsbits=7", 7},
    };
    for (const auto& [before, file, randomBits] : cases) {
        Model m(before);
        m.read(file);
        EXPECT_EQ(m.params.randomBits, randomBits) << before << " " << file;
    }
}

TEST(ModelDescription, NumbersAreReadAsFarAsTheyGoAndStoredInTheirWidth) {
    using Field = std::function<double(const ModelParams&)>;
    const Field homunculi = [](const ModelParams& p) { return p.homunculi; };
    const Field features = [](const ModelParams& p) { return p.features; };
    const Field randomBits = [](const ModelParams& p) { return p.randomBits; };
    const Field density = [](const ModelParams& p) { return p.bitDensity; };
    const Field variant = [](const ModelParams& p) { return p.nxtVariant; };
    // The cases show values kept in a narrow width. For homunkuli, 263 gives 7, 0 and 256 give 1,
    // and 25 and -1 give 10. For merkmale, 300 gives 44. For nxtvariante, 65537 gives 1. "$" and
    // "0x" read hex, and reading stops at the first character that does not fit, so "3,7" gives 3.
    const std::tuple<const char*, Field, double> cases[] = {
        {"homunkuli=0", homunculi, 1},        {"homunkuli=25", homunculi, 10},
        {"homunkuli=256", homunculi, 1},      {"homunkuli=263", homunculi, 7},
        {"homunkuli=-1", homunculi, 10},      {"merkmale=0", features, 1},
        {"merkmale=256", features, 1},        {"merkmale=300", features, 44},
        {"nxtvariante=65537", variant, 1},    {"zufallsbits=$10", randomBits, 16},
        {"zufallsbits=0x1F", randomBits, 31}, {"zufallsbits=12abc", randomBits, 12},
        {"zufallsbits=abc", randomBits, 0},   {"bitdichte=2.5", density, 2.5},
        {"bitdichte=3,7", density, 3},
    };
    for (const auto& [line, field, expected] : cases) {
        Model m;
        m.read(line);
        EXPECT_EQ(field(m.params), expected) << line;
    }
}

TEST(ModelDescription, KeysAreFoundWhateverTheirCaseAndBlanks) {
    Model m;
    // Keys match in any case, with blanks and tabs around them. A name keeps its inner "=" and
    // blanks and loses the outer ones. A line without "=", with an empty or unknown key, or
    // starting with "!" changes nothing and reports nothing.
    m.read(
        "  MatSize  =  64  \n"
        "MERKMALE\t=\t5\n"
        "Name = Robot Welt=1 \n"
        "matsize 128\n"
        "! matsize=128\n"
        "=128\n"
        "groesse=128\n");
    EXPECT_EQ(m.params.matrixSize, 64);
    EXPECT_EQ(m.params.features, 5);
    EXPECT_EQ(m.params.name, "Robot Welt=1");
    EXPECT_TRUE(m.refused.empty());
}

TEST(ModelDescription, DisplayAlphabets) {
    // Builds the character codes 0 to count − 1, including '\0', which std::string holds.
    const auto firstCharacters = [](int count) {
        std::string alphabet;
        for (int c = 0; c < count; ++c) alphabet += static_cast<char>(c);
        return alphabet;
    };
    // With both markers in one value the 128-character set results. A plain value is taken with
    // its outer blanks trimmed.
    const std::pair<const char*, std::string> cases[] = {
        {"dispalphabet=<ascii256>", firstCharacters(256)},
        {"DispAlphabet = <ASCII128>", firstCharacters(128)},
        {"dispalphabet=x<ascii256>y<ascii128>", firstCharacters(128)},
        {"dispalphabet= .#Ab ", ".#Ab"},
    };
    for (const auto& [line, alphabet] : cases) {
        Model m;
        m.read(line);
        EXPECT_EQ(m.params.displayAlphabet, alphabet) << line;
    }
}

TEST(ModelDescription, CommandWordsTakeNameKindsAndCode) {
    Model m;
    // A "$" line gives a lower-cased name, a code pattern and up to two kinds fields, in which v,
    // k, z and m (in any case) set flags. The second field ignores m: "vkzm" gives 15 in the first
    // field and 7 in the second. A third field is ignored. "$ohnegleich" has no "=" and adds no
    // entry, hence five entries.
    m.read(
        "$GEHE = 1, V , kZ\n"
        "$Springe=0,m,m\n"
        "$alle=0001,vkzm,vkzm,v\n"
        "$leer=\n"
        "$ohnecode=,v\n"
        "$ohnegleich\n");
    ASSERT_EQ(m.table.count(), 5);
    const std::tuple<const char*, ParamKinds, ParamKinds, std::vector<int>> expected[] = {
        {"gehe",
         kKindVariable,
         kKindConstant | kKindAtVariable,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"springe", kKindLabel, 0, {}},
        {"alle", 15, 7, {4, 8, 12, 16}},
        {"leer", 0, 0, {}},  // an empty code field gives an all-0 code
        {"ohnecode", kKindVariable, 0, {}},
    };
    for (int i = 1; i <= 5; ++i) {
        const auto& [name, kinds1, kinds2, positions] = expected[i - 1];
        EXPECT_EQ(m.table.at(i).name, name);
        EXPECT_EQ(m.table.at(i).kinds1, kinds1) << name;
        EXPECT_EQ(m.table.at(i).kinds2, kinds2) << name;
        EXPECT_EQ(m.positions(i), positions) << name;
    }
    EXPECT_EQ(m.table.indexOf("springe"), 2);
}

TEST(ModelDescription, BitPatternsAreRepeatedAndTheirLastPositionsTaken) {
    // The pattern is repeated until it covers N characters, and its last N characters are taken.
    // For N = 6, "0001" becomes "00010001", whose last six characters "010001" set positions 2 and
    // 6.
    const std::tuple<int, const char*, std::vector<int>> cases[] = {
        {16, "0001", {4, 8, 12, 16}},
        {6, "0001", {2, 6}},      // 00010001, last 6
        {3, "01", {1, 3}},        // 0101, last 3
        {4, "100001", {4}},       // longer than N: its last 4
        {5, "x0y0z", {1, 3, 5}},  // every character but "0" sets
        {4, "0", {}},
        {3, "1", {1, 2, 3}},
    };
    for (const auto& [n, pattern, positions] : cases) {
        Model m;
        m.read("matsize=" + std::to_string(n) + "\n$c=" + pattern);
        EXPECT_EQ(m.positions(1), positions) << n << " " << pattern;
    }
}

TEST(ModelDescription, RandomCodesAvoidEveryCodeOfTheTable) {
    Model m;
    // "$vier" draws 16 × 25 % = 4 positions. Each later "%" line draws 16 × 6.25 % = 1 position.
    // Together with the fixed 4, 8, 12 and 16 of "muster", all 16 positions are used exactly once.
    std::string file = "matsize=16\nbitdichte=25\n$muster=0001\n$vier=%\nbitdichte=6.25\n";
    for (int i = 0; i < 8; ++i) file += "$z" + std::to_string(i) + "=%\n";
    m.read(file);
    ASSERT_EQ(m.table.count(), 10);
    EXPECT_EQ(m.code(2).count(16), 4);  // density as it stood when the line was read
    Vector seen;
    for (int i = 1; i <= 10; ++i) {
        if (i > 2) {
            EXPECT_EQ(m.code(i).count(16), 1) << i;
        }
        Vector overlap = seen;
        overlap &= m.code(i);
        EXPECT_TRUE(overlap.none(16)) << i;
        seen |= m.code(i);
    }
    EXPECT_EQ(seen.count(16), 16);
    EXPECT_EQ(m.noRoomReports, 0);

    // "1" fills all eight positions, so "%" finds none free: its code is all-zero and one report
    // follows.
    m.read("matsize=8\n$alle=1\n$x=%\n");  // the pattern leaves no position free
    EXPECT_EQ(m.noRoomReports, 1);
    EXPECT_TRUE(m.code(2).none(8));
}

TEST(ModelDescription, ARandomCodeWithoutRoomIsAllZeroAndReported) {
    Model m;
    // At 50 % of 4 positions each code takes 2, so the third "%" finds no room.
    const std::string file = "matsize=4\nbitdichte=50\n$a=%\n$b=%\n$c=%\n";
    m.read(file);
    EXPECT_EQ(m.code(1).count(4), 2);
    EXPECT_EQ(m.code(2).count(4), 2);
    EXPECT_TRUE(m.code(3).none(4));
    EXPECT_EQ(m.noRoomReports, 1);

    m.read(file);  // the emptied table frees its positions again
    EXPECT_EQ(m.table.count(), 3);
    EXPECT_EQ(m.noRoomReports, 2);

    // A density so large that its code cannot fit counts as no room too.
    m.read("matsize=4\nbitdichte=1e300\n$a=%\n");
    EXPECT_EQ(m.noRoomReports, 3);
}

TEST(ModelDescription, AMatrixSizeOutsideTheRangeIsRefusedAndTheOldOneKept) {
    // Each refused size leaves 64 in force, so "$a=1" fills 64 positions, and exactly one refusal
    // is reported.
    for (const char* value : {"0", "8193", "-5", "abc"}) {
        Model m;
        m.read(std::string("matsize=64\nmatsize=") + value + "\n$a=1\n");
        EXPECT_EQ(m.params.matrixSize, 64) << value;
        EXPECT_EQ(m.code(1).count(kMaxSize), 64) << value;
        ASSERT_EQ(m.refused.size(), 1U) << value;
    }
    Model m;
    m.read("matsize=9000");
    EXPECT_EQ(m.refused.at(0),
              cp1252("+++ Matrixgröße 9000 liegt außerhalb von 1 bis 8192; die bisherige Größe 16 "
                     "bleibt"));
}

// A density of 0 gave every "%" command a code of one position; with N = 1024 the recognition's
// tolerance of 3 then took every command for the last word.
TEST(ModelDescription, ABitDensityNotAboveZeroIsRefusedAndTheOneInForceKept) {
    // Each refused value, including the empty one, leaves the density at 1, so a "%" code gets 10
    // of 1024 positions and two such codes stay dissimilar under the recognition's tolerance.
    for (const char* value : {"0", "-2", "abc", "nan", "-inf", ""}) {
        Model m(1024);
        m.read(std::string("bitdichte=") + value + "\n$a=%\n$b=%\n");
        EXPECT_EQ(m.params.bitDensity, 1.0) << value;
        ASSERT_EQ(m.refused.size(), 1U) << value;
        EXPECT_EQ(m.refused[0], "+++ Bitdichte '" + std::string(value) +
                                    cp1252("' ist keine Zahl über 0; die bisherige Bitdichte 1 "
                                           "bleibt"));
        EXPECT_EQ(m.code(1).count(1024), 10) << value;
        EXPECT_FALSE(similar(m.code(1), m.code(2), m.params)) << value;
    }
    Model m;
    // A refusal keeps the density set earlier in the same read, not the default.
    m.read("bitdichte=2.5\nbitdichte=0\n");
    EXPECT_EQ(m.params.bitDensity, 2.5);
}

TEST(ModelDescription, CommandWordsBeyondTheCapacityAreRefusedWithOneMessage) {
    std::string file;
    // Three lines beyond the capacity give a single refusal naming the first word refused, and key
    // lines after them still take effect.
    for (int i = 1; i <= kMaxCommandWords + 3; ++i) file += "$w" + std::to_string(i) + "=0\n";
    file += "merkmale=5\n";
    Model m;
    m.read(file);
    EXPECT_EQ(m.table.count(), kMaxCommandWords);
    EXPECT_EQ(m.table.at(kMaxCommandWords).name, "w8192");
    ASSERT_EQ(m.refused.size(), 1U);
    EXPECT_NE(m.refused[0].find("w8193"), std::string::npos);
    EXPECT_EQ(m.params.features, 5);
}

// A program folder with "Modelle/Durovu 9 (Grundmaschine).txt" (UTF-8, CRLF) and the lists.
const std::string kFixtureFolder = std::string(LUMOR_TEST_DATA) + "/testordner";

TEST(ModelFile, ReadsTheNamedFileWhateverItsCaseSeparatorsAndEncoding) {
    Model m;
    // The path differs in case and uses a backslash but still finds the UTF-8 fixture. Its first
    // code has 256 × 2.5 % = 6.4, so 6 positions.
    const ModelFileStatus status =
        readModelFile(kFixtureFolder, "modelle\\DUROVU 9 (grundmaschine).txt", LanguageLists(),
                      m.params, m.table, m.codes, m.reports);
    ASSERT_TRUE(status.ok);
    EXPECT_EQ(m.params.name, cp1252("Durovu 9 (Grundmaschine für Einsteiger)"));
    EXPECT_EQ(modelKindOf(m.params.name), ModelKind::Durovu9);
    EXPECT_EQ(m.params.matrixSize, 256);
    ASSERT_EQ(m.table.count(), 3);
    EXPECT_EQ(m.table.at(2).kinds2, kKindVariable | kKindConstant | kKindAtVariable);
    EXPECT_EQ(m.code(1).count(256), 6);  // 256 x 2.5 %
    EXPECT_EQ(m.positions(3).size(), 64U);
}

TEST(ModelFile, AMissingFileChangesNothingAndNamesTheFile) {
    Model m;
    m.read("matsize=32\nname=Robot alt\n$gehe=1\n");
    const LanguageLists lists = LanguageLists::load(kFixtureFolder, Language::German);
    const ModelFileStatus status = readModelFile(kFixtureFolder, "modelle\\fehlt.txt", lists,
                                                 m.params, m.table, m.codes, m.reports);
    EXPECT_FALSE(status.ok);
    // The message joins the folder and the name as given, backslash kept, and gives the reason in
    // brackets.
    EXPECT_EQ(status.message, cp1252("+++ Modelldatei lässt sich nicht öffnen: ") + kFixtureFolder +
                                  "/modelle\\fehlt.txt (nicht vorhanden)");
    EXPECT_EQ(m.params.matrixSize, 32);
    EXPECT_EQ(m.params.name, "Robot alt");
    ASSERT_EQ(m.table.count(), 1);
    EXPECT_EQ(m.table.at(1).name, "gehe");
}

TEST(ModelFile, WhatIsNoModelDescriptionChangesNothingAndSaysWhy) {
    test::ScratchFolder folder;
    // The explicit length keeps the bytes after the embedded '\0'.
    folder.write("modelle/binaer.txt", std::string("name=x\0\x01\x02", 9));
    folder.write("modelle/text.txt", "Dies ist ein Brief.\nGruss\n");
    folder.write("modelle/ordner.txt/inhalt", "");
    const std::pair<const char*, const char*> cases[] = {
        {"modelle/binaer.txt", "keine Modellbeschreibung"},
        {"modelle/text.txt", "keine Modellbeschreibung"},
        {"modelle/ordner.txt", "ist ein Ordner"},
        {"modelle/fehlt.txt", "nicht vorhanden"},
    };
    for (const auto& [file, reason] : cases) {
        Model m;
        m.read("matsize=32\nname=Robot alt\n$gehe=1\n");
        const ModelFileStatus status = readModelFile(folder.str() + "/", file, LanguageLists(),
                                                     m.params, m.table, m.codes, m.reports);
        EXPECT_FALSE(status.ok) << file;
        EXPECT_NE(status.message.find(std::string(file) + " (" + reason + ")"), std::string::npos)
            << status.message;
        EXPECT_EQ(m.params.name, "Robot alt") << file;
        EXPECT_EQ(m.table.count(), 1) << file;
    }
    // Empty, comments only, or a known key among unknown lines: descriptions.
    for (const char* bytes : {"", "! nur Kommentar\n", "Notiz\nmatsize = 64\n", "$a=%"})
        EXPECT_TRUE(isModelDescription(bytes)) << bytes;
}

TEST(ModelKind, TheNameChoosesTheWindowByItsExactPrefix) {
    // The prefix is matched exactly and with its case. "robot Welt", "RobotWelt" and the shorter
    // "Durovu 9" give None.
    const std::pair<const char*, ModelKind> cases[] = {
        {"Durovu 9 (Grundmaschine)", ModelKind::Durovu9},
        {"Turtle mit Stift", ModelKind::Turtle},
        {"Robot Welt", ModelKind::Robot},
        {"Homunkulus im Labyrinth", ModelKind::Homunkulus},
        {"LEGO NXT-Roboter A", ModelKind::Nxt},
        {"robot Welt", ModelKind::None},
        {"RobotWelt", ModelKind::None},
        {"Durovu 9", ModelKind::None},
        {"", ModelKind::None},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(modelKindOf(name), kind) << name;
}

}  // namespace
}  // namespace lumor
