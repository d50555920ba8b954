/*
 * Tests the world file layer: writers that turn a field, maze, path or coding field into CR LF
 * lines under a header line, readers that parse such bytes back, and file wrappers that resolve
 * names inside a program folder. The small fixtures below are written, read back and compared for
 * equality. Other tests feed hand-built bytes to pin down header matching, lenient number parsing,
 * the limits and the exact refusal messages. Every refused read is checked to leave its target
 * unchanged.
 */
#include "worlds/weltdateien.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/testordner.h"

namespace lumor {
namespace {

// The lines of a file joined with CR LF, each one ended.
std::string crlf(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    return bytes;
}

// Filled column by column with 1 to 6, negating row 2, so the file order x then y reads 1, -2, 3,
// -4, 5; the last cell (-6) is then overwritten with 2000000000 to show large values survive a
// round trip.
RobotField smallField() {
    RobotField f;
    f.columns = 3;
    f.rows = 2;
    int v = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 2; ++y) f.set(x, y, ++v * (y == 2 ? -1 : 1));
    f.set(3, 2, 2000000000);
    return f;
}

// Written as header, -99 for kNoStartColumn, the row 25, the step count 6, then the six steps in
// order.
RobotPath smallPath() {
    RobotPath p;
    p.startColumn = kNoStartColumn;
    p.startRow = 25;
    for (std::uint8_t d : {6, 6, 9, 2, 5, 0}) p.append(d);
    return p;
}

// Three cells with distinct non-zero values, so the equality check after a round trip sees whether
// each one came back.
CodingField smallCoding() {
    CodingField c;
    c.count = 3;
    c.setCell(1, 2, 1);
    c.setCell(3, 3, 2);
    c.setCell(5, 4, 3);
    return c;
}

// Each writer is checked against its line layout, then each reader must turn that writer's output
// back into an equal value.
TEST(WorldFiles, WritersUseTheLayoutAndReadersTakeItBack) {
    EXPECT_EQ(fieldFileBytes(smallField()),
              crlf({"Robot 4.95 Felddatei", "3", "2", "1", "-2", "3", "-4", "5", "2000000000"}));
    EXPECT_EQ(pathFileBytes(smallPath()),
              crlf({"Robot 4.95 Wegdatei", "-99", "25", "6", "6", "6", "9", "2", "5", "0"}));
    const std::string coding = codingFieldFileBytes(smallCoding());
    // Only the start of the coding file is pinned: header, the count 3, then its leading cell
    // values.
    EXPECT_TRUE(coding.starts_with(crlf({"Robot 4.95 Kodierfelddatei", "3", "0", "1", "0"})));
    // The maze file has its own header, followed by the column count.
    EXPECT_TRUE(mazeFileBytes(smallField()).starts_with(crlf({"Homunkulus Irrgartendatei", "3"})));

    RobotField field, maze;
    RobotPath path;
    CodingField cf;
    EXPECT_TRUE(readFieldBytes(fieldFileBytes(smallField()), "f", field).ok());
    EXPECT_EQ(field, smallField());
    EXPECT_TRUE(readMazeBytes(mazeFileBytes(smallField()), "m", maze).ok());
    EXPECT_EQ(maze, smallField());
    EXPECT_TRUE(readPathBytes(pathFileBytes(smallPath()), "w", path).ok());
    EXPECT_EQ(path, smallPath());
    EXPECT_TRUE(readCodingFieldBytes(coding, "k", cf).ok());
    EXPECT_EQ(cf, smallCoding());

    // A full-size field survives too, and the field kind is not read as a maze.
    RobotField full;
    // Every cell of a kFieldColumns by kFieldRows field gets (x*7 + y) % 30, a value in 0..29.
    for (int x = 1; x <= kFieldColumns; ++x)
        for (int y = 1; y <= kFieldRows; ++y) full.set(x, y, (x * 7 + y) % 30);
    ASSERT_TRUE(readFieldBytes(fieldFileBytes(full), "f", field).ok());
    EXPECT_EQ(field, full);
    // Field and maze headers differ, so a valid field file is still a bad maze header.
    EXPECT_EQ(readMazeBytes(fieldFileBytes(full), "m", maze).outcome, FileOutcome::BadHeader);
}

// Field and coding headers tolerate surrounding spaces and tabs; the path header must match
// exactly; letter case always matters.
TEST(WorldFiles, HeaderRules) {
    struct Case {
        std::string header;
        bool fieldOk, pathOk, codingOk;
    };
    const Case cases[] = {
        {"Robot 4.95 Felddatei ", true, false, false},
        {" Robot 4.95 Felddatei\t", true, false, false},
        {"Robot 4.95 Wegdatei", false, true, false},
        {"Robot 4.95 Wegdatei ", false, false, false},
        {" Robot 4.95 Wegdatei", false, false, false},
        {"robot 4.95 wegdatei", false, false, false},
        {"  Robot 4.95 Kodierfelddatei  ", false, false, true},
    };
    for (const Case& c : cases) {
        RobotField field;
        RobotPath path;
        CodingField coding;
        // One body serves all kinds: a 1 by 1 field, a path starting at 1,1 with zero steps, or a
        // coding count of 1 followed by 27 values, more than coding24 below supplies.
        const std::string body =
            crlf({"1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                  "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
        EXPECT_EQ(readFieldBytes(c.header + "\r\n" + body, "f", field).ok(), c.fieldOk) << c.header;
        EXPECT_EQ(readPathBytes(c.header + "\r\n" + body, "w", path).ok(), c.pathOk) << c.header;
        EXPECT_EQ(readCodingFieldBytes(c.header + "\r\n" + body, "k", coding).ok(), c.codingOk)
            << c.header;
    }
}

// Leading blanks are skipped, a sign is optional, '$' starts hex digits, digits are read up to the
// first other character, no digits gives 0, and too large a number stops at 2147483647.
TEST(WorldFiles, NumbersAreReadAsFarAsTheyGo) {
    const std::pair<std::string, int> cases[] = {
        {"  7", 7},
        {"-3", -3},
        {"+4", 4},
        {"$1F", 31},
        {"$ff", 255},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"$", 0},
        {"- 5", 0},
        {"3 4", 3},
        {"\t-$10", -16},
        {"99999999999", 2147483647},
    };
    // A field of one column and one row per case, so case i lands in cell (1, i+1).
    std::string bytes = crlf({"Robot 4.95 Felddatei", "1", std::to_string(std::size(cases))});
    for (const auto& [text, value] : cases) bytes += text + "\r\n";
    RobotField field;
    ASSERT_TRUE(readFieldBytes(bytes, "f", field).ok());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(field.at(1, static_cast<int>(i) + 1), cases[i].second) << cases[i].first;
}

// Every refused file leaves the previous data as it was and says why.
TEST(WorldFiles, BrokenFilesKeepThePreviousDataAndSayWhy) {
    struct Case {
        char kind;  // f field, m maze, w path, k coding field
        std::string bytes;
        FileOutcome outcome;
        std::string message;
    };
    // Count 1 followed by only 24 zeros: too few values, so the coding reader calls it incomplete.
    const std::string coding24 = [] {
        std::string s = crlf({"Robot 4.95 Kodierfelddatei", "1"});
        for (int i = 0; i < 24; ++i) s += "0\r\n";
        return s;
    }();
    // The messages are byte strings with single-byte escapes for their non-ASCII letters; only the
    // coding header message leaves out the file name. Limits shown: 1 to 70 columns, 1 to 50 rows,
    // 0 to 1000 steps, 0 to 30 values.
    const Case cases[] = {
        {'f', "", FileOutcome::BadHeader, "+++ 'x' ist keine g\xFCltige Felddatei."},
        {'f', std::string("\0\xFF\x01garbage\n\n", 12), FileOutcome::BadHeader,
         "+++ 'x' ist keine g\xFCltige Felddatei."},
        {'m', crlf({"Robot 4.95 Felddatei", "1", "1", "3"}), FileOutcome::BadHeader,
         "+++ 'x' ist keine g\xFCltige Irrgartendatei."},
        {'w', crlf({"Robot 4.95 Wegdatei "}), FileOutcome::BadHeader,
         "+++ 'x' ist keine g\xFCltige Wegdatei."},
        {'k', crlf({"Robot 4.95 Felddatei"}), FileOutcome::BadHeader,
         "+++ Dieses ist keine g\xFCltige Kodierfelddatei."},
        {'f', crlf({"Robot 4.95 Felddatei"}), FileOutcome::Refused,
         "+++ Felddatei 'x' ist unvollst\xE4ndig."},
        {'f', crlf({"Robot 4.95 Felddatei", "2", "2", "1", "2", "3"}), FileOutcome::Refused,
         "+++ Felddatei 'x' ist unvollst\xE4ndig."},
        {'m', "Homunkulus Irrgartendatei\r\n4\r\n", FileOutcome::Refused,
         "+++ Irrgartendatei 'x' ist unvollst\xE4ndig."},
        {'w', crlf({"Robot 4.95 Wegdatei", "1", "1", "3", "6", "6"}), FileOutcome::Refused,
         "+++ Wegdatei 'x' ist unvollst\xE4ndig."},
        {'k', coding24, FileOutcome::Refused, "+++ Kodierfelddatei 'x' ist unvollst\xE4ndig."},
        {'f', crlf({"Robot 4.95 Felddatei", "71", "1"}), FileOutcome::Refused,
         "+++ Felddatei 'x' hat 71 Spalten und 1 Zeilen; erlaubt sind 1 bis 70 Spalten und 1 bis "
         "50 Zeilen."},
        {'m', crlf({"Homunkulus Irrgartendatei", "10", "51"}), FileOutcome::Refused,
         "+++ Irrgartendatei 'x' hat 10 Spalten und 51 Zeilen; erlaubt sind 1 bis 70 Spalten und "
         "1 bis 50 Zeilen."},
        {'f', crlf({"Robot 4.95 Felddatei", "0", "5"}), FileOutcome::Refused,
         "+++ Felddatei 'x' hat 0 Spalten und 5 Zeilen; erlaubt sind 1 bis 70 Spalten und 1 bis "
         "50 Zeilen."},
        {'w', crlf({"Robot 4.95 Wegdatei", "1", "1", "1001"}), FileOutcome::Refused,
         "+++ Wegdatei 'x' hat 1001 Schritte; erlaubt sind 0 bis 1000."},
        {'w', crlf({"Robot 4.95 Wegdatei", "1", "1", "-1"}), FileOutcome::Refused,
         "+++ Wegdatei 'x' hat -1 Schritte; erlaubt sind 0 bis 1000."},
        {'k',
         "Robot 4.95 Kodierfelddatei\r\n31\r\n" + coding24.substr(coding24.find("0\r\n")) + "0\r\n",
         FileOutcome::Refused, "+++ Kodierfelddatei 'x' z\xE4hlt 31 Werte; erlaubt sind 0 bis 30."},
    };
    // Each case starts from the fixtures so any write by a refused read shows up; maze cases read
    // into the field too.
    for (const Case& c : cases) {
        RobotField field = smallField();
        RobotPath path = smallPath();
        CodingField coding = smallCoding();
        WorldFileStatus s;
        switch (c.kind) {
            case 'f':
                s = readFieldBytes(c.bytes, "x", field);
                break;
            case 'm':
                s = readMazeBytes(c.bytes, "x", field);
                break;
            case 'w':
                s = readPathBytes(c.bytes, "x", path);
                break;
            default:
                s = readCodingFieldBytes(c.bytes, "x", coding);
                break;
        }
        EXPECT_EQ(s.outcome, c.outcome) << c.message;
        EXPECT_EQ(s.message, c.message);
        EXPECT_EQ(field, smallField()) << c.message;
        EXPECT_EQ(path, smallPath()) << c.message;
        EXPECT_EQ(coding, smallCoding()) << c.message;
    }
}

// The upper limits kMaxPathSteps and kMaxSensedValues are accepted, not refused.
TEST(WorldFiles, AThousandStepsAndThirtyValuesStillFit) {
    RobotPath path;
    for (int i = 0; i < kMaxPathSteps; ++i) path.append(static_cast<std::uint8_t>(1 + i % 4));
    RobotPath read;
    ASSERT_TRUE(readPathBytes(pathFileBytes(path), "w", read).ok());
    EXPECT_EQ(read, path);
    CodingField coding;
    coding.count = kMaxSensedValues;
    CodingField readCoding;
    ASSERT_TRUE(readCodingFieldBytes(codingFieldFileBytes(coding), "k", readCoding).ok());
    EXPECT_EQ(readCoding.count, 30);
    // A path step is one byte: larger numbers keep their low byte.
    ASSERT_TRUE(readPathBytes(crlf({"Robot 4.95 Wegdatei", "0", "0", "1", "262"}), "w", read).ok());
    EXPECT_EQ(read.step(1), 6);
}

// The name stays as it is when it already contains the extension anywhere, in the same case:
// "a.kod.txt.alt" stays, while "WIESE.FLD.TXT" gets a second, lower-case extension.
TEST(WorldFiles, ExtensionsAreAppendedUnlessPresentInTheSameCase) {
    EXPECT_EQ(withExtension("felderundwege/wiese", kFieldExtension), "felderundwege/wiese.fld.txt");
    EXPECT_EQ(withExtension("wiese.fld.txt", kFieldExtension), "wiese.fld.txt");
    EXPECT_EQ(withExtension("WIESE.FLD.TXT", kFieldExtension), "WIESE.FLD.TXT.fld.txt");
    EXPECT_EQ(withExtension("a.kod.txt.alt", kCodingFieldExtension), "a.kod.txt.alt");
    EXPECT_EQ(withExtension("weg1", kPathExtension), "weg1.weg.txt");
}

TEST(WorldFiles, FilesOnDiskWithTheirMessages) {
    test::ScratchFolder folder;
    // The program folder is passed with its trailing slash and names are taken relative to it.
    const std::string pf = folder.path().string() + "/";
    std::filesystem::create_directory(folder.path() / "felderundwege");

    // Written through "\" names, read back in another case.
    ASSERT_TRUE(writeFieldFile(pf, "felderundwege\\wiese.fld.txt", smallField()).ok());
    // Read in binary so the CR LF line ends are compared byte for byte.
    std::ifstream in(folder.path() / "felderundwege" / "wiese.fld.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), fieldFileBytes(smallField()));
    RobotField field;
    // The stored name is lower case, so the reader must find the file whatever the case of the
    // given name.
    EXPECT_TRUE(readFieldFile(pf, "FelderUndWege/Wiese.fld.txt", field).ok());
    EXPECT_EQ(field, smallField());

    RobotPath path = smallPath();
    // A missing file reports Missing, quotes the name as given with its backslash, and leaves the
    // path unchanged.
    WorldFileStatus s = readPathFile(pf, "felderundwege\\fehlt.weg.txt", path);
    EXPECT_EQ(s.outcome, FileOutcome::Missing);
    EXPECT_EQ(s.message, "+++ Wegdatei 'felderundwege\\fehlt.weg.txt' nicht gefunden");
    EXPECT_EQ(path, smallPath());

    struct Missing {
        WorldFileStatus status;
        std::string message;
    };
    CodingField coding;
    // Reads of files that are absent, and writes into the absent folder "nix", each fail with
    // their own message; they run in order as the array is built.
    const Missing missing[] = {
        {readFieldFile(pf, "a.fld.txt", field), "+++ Felddatei 'a.fld.txt' nicht gefunden"},
        {readMazeFile(pf, "a.irr.txt", field), "+++ Irrgartendatei 'a.irr.txt' nicht gefunden"},
        {readCodingFieldFile(pf, "a.kod.txt", coding),
         "+++ Kodierfelddatei 'a.kod.txt' nicht gefunden"},
        {writeFieldFile(pf, "nix/a.fld.txt", field),
         "+++ Felddatei 'nix/a.fld.txt' l\xE4\xDFt sich nicht schreiben"},
        {writeMazeFile(pf, "nix/a.irr.txt", field),
         "+++ Irrgartendatei 'nix/a.irr.txt' l\xE4\xDFt sich nicht schreiben"},
        {writePathFile(pf, "nix/a.weg.txt", path),
         "+++ Wegdatei 'nix/a.weg.txt' l\xE4\xDFt sich nicht schreiben"},
        {writeCodingFieldFile(pf, "nix/a.kod.txt", coding),
         "+++ Kodierfelddatei 'nix/a.kod.txt' l\xE4\xDFt sich nicht schreiben"},
    };
    for (const Missing& m : missing) {
        EXPECT_FALSE(m.status.ok()) << m.message;
        EXPECT_EQ(m.status.message, m.message);
    }
}

}  // namespace
}  // namespace lumor
