/*
 * Tests the direction file and the disturbance file of a program folder. Direction files are
 * checked as bytes and through the folder; broken input must leave the codes and the path
 * untouched. Disturbance files are checked by comparing their effect with direct disturbMatrix
 * calls on a Machine seeded the same way, and by the matrices reported through the callback.
 */
#include "worlds/programmdateien.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/stoerung.h"
#include "core/testordner.h"

namespace lumor {
namespace {

TEST(DirectionsFile, RoundTripOfCodesAndPathHeader) {
    DirectionCodes codes;
    // Code d has positions d, 2d and 64 set, so each of the nine code lines ends in a 1.
    for (int d = 1; d <= 9; ++d) codes[d] = Vector{d, 2 * d, 64};
    RobotPath path;
    path.startColumn = 12;
    path.startRow = -3;
    path.append(6);
    path.append(8);
    const std::string bytes = directionsFileBytes(codes, path, 64);
    // Code 1 sets positions 1 and 2, so its line starts with "11".
    EXPECT_TRUE(bytes.starts_with("1100000"));
    EXPECT_TRUE(bytes.ends_with("1\r\n2\r\n12\r\n-3\r\n"));
    // Nine lines of 64 digits plus CRLF are 66 bytes each. The header "2", "12", "-3" with CRLFs
    // adds 3 + 4 + 4 = 11, and the leading "1\r\n" of the suffix is the end of code 9's line.
    EXPECT_EQ(bytes.size(), 9 * 66 + 11u);

    DirectionCodes read;
    // Three steps of 4 are preloaded. Reading sets the count to 2 but keeps the step values.
    RobotPath readPath = RobotPath{};
    readPath.append(4);
    readPath.append(4);
    readPath.append(4);
    ASSERT_TRUE(readDirectionsBytes(bytes, "wege.ric64", 64, read, readPath).ok());
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(read[d], codes[d]) << d;
    EXPECT_EQ(readPath.count, 2);
    EXPECT_EQ(readPath.startColumn, 12);
    EXPECT_EQ(readPath.startRow, -3);
    EXPECT_EQ(readPath.step(1), 4);  // the steps are not part of the file
}

TEST(DirectionsFile, BrokenFilesChangeNothing) {
    DirectionCodes codes;
    codes[1] = Vector{5};
    RobotPath path;
    path.startColumn = 7;
    std::string codeLines;
    for (int d = 1; d <= 9; ++d) codeLines += "0000000000000000\r\n";
    const std::string cut = codeLines + "0\r\n0\r\n";
    const std::string tooLong = codeLines + "1001\r\n0\r\n0\r\n";
    // The cut file lacks one header line, the long file claims 1001 steps, and the third is empty.
    // Each is refused before anything is stored.
    for (const std::string& bytes : {cut, tooLong, std::string()}) {
        EXPECT_EQ(readDirectionsBytes(bytes, "w.ric16", 16, codes, path).outcome,
                  FileOutcome::Refused);
        EXPECT_EQ(codes[1], Vector{5});
        EXPECT_EQ(path.startColumn, 7);
    }
    EXPECT_EQ(readDirectionsBytes(cut, "w.ric16", 16, codes, path).message,
              "+++ Richtungsdatei 'w.ric16' ist unvollst\xE4ndig.");
    EXPECT_EQ(readDirectionsBytes(tooLong, "w.ric16", 16, codes, path).message,
              "+++ Richtungsdatei 'w.ric16' hat 1001 Schritte; erlaubt sind 0 bis 1000.");
}

TEST(DirectionsFile, NamedByTheProgramInItsFolderAndSkippedWhenMissing) {
    test::ScratchFolder folder;
    const std::string pf = folder.path().string() + "/";
    std::filesystem::create_directory(folder.path() / "programme");
    DirectionCodes codes;
    codes[9] = Vector{1, 2, 3};
    RobotPath path;
    path.startRow = 4;
    // The name is trimmed, and the size 64 is written into the extension.
    ASSERT_TRUE(writeDirectionsFile(pf, " wege ", 64, codes, path).ok());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "programme" / "wege.ric64"));

    DirectionCodes read;
    RobotPath readPath;
    // Reading with ".ric" and size 64 finds "wege.ric64", so the size is appended to the
    // extension.
    ASSERT_TRUE(readDirectionsFile(pf, "wege.ric", 64, read, readPath).ok());
    EXPECT_EQ(read[9], (Vector{1, 2, 3}));
    EXPECT_EQ(readPath.startRow, 4);

    const WorldFileStatus missing = readDirectionsFile(pf, "wege", 32, read, readPath);
    EXPECT_EQ(missing.outcome, FileOutcome::Missing);
    // A missing file is reported as Missing with no message, unlike a refused one.
    EXPECT_TRUE(missing.message.empty());
    // A parent-folder step or an empty name gives no path. Otherwise the given extension is
    // appended after the name as written.
    EXPECT_EQ(programmeFilePath(pf, "../wege", ".ric", "64"), "");
    EXPECT_EQ(programmeFilePath(pf, "", ".ric", "64"), "");
    EXPECT_EQ(programmeFilePath(pf, "a.STR", ".str"), pf + "programme/a.STR.str");
}

// The short-term matrix of size 16 with every cell set, and a fixed seed.
struct Machine {
    // Seed 7 makes punches repeatable. Every short-term cell is set, so any punch changes the
    // cells.
    Machine() : random(7) {
        initMatrixSet(set, 16);
        set.programEntered = true;
        for (int i = 1; i <= 16; ++i)
            for (int j = 1; j <= 16; ++j) setCell(set[kShortTermMatrix], i, j);
    }
    MatrixSet set;
    Random random;
};

// The cells are listed row by row, giving a comparable sequence.
std::vector<bool> cellsOf(const AssocMatrix& m) {
    std::vector<bool> cells;
    for (int i = 1; i <= m.size(); ++i)
        for (int j = 1; j <= m.size(); ++j) cells.push_back(m.cell(i, j));
    return cells;
}

TEST(DisturbanceFile, ARecordAppliesItsToolCountTimesAndAnEmptyLineEndsTheFile) {
    Machine byFile, byHand;
    std::vector<MatrixIndex> applied;
    // A record is a matrix word, a tool word and a count. The empty line ends reading, so the
    // second record (5 times) never runs, and the callback sees two applications.
    applyDisturbanceBytes("kurzzeit\r\nlochen\r\n2\r\n\r\nkurzzeit\r\nlochen\r\n5\r\n", byFile.set,
                          byFile.random, [&](MatrixIndex m) { applied.push_back(m); });
    EXPECT_EQ(applied, (std::vector<MatrixIndex>{kShortTermMatrix, kShortTermMatrix}));
    disturbMatrix(byHand.set, kShortTermMatrix, DisturbanceTool::Punch, byHand.random);
    disturbMatrix(byHand.set, kShortTermMatrix, DisturbanceTool::Punch, byHand.random);
    EXPECT_EQ(cellsOf(byFile.set[kShortTermMatrix]), cellsOf(byHand.set[kShortTermMatrix]));
    // Comparing with a fresh Machine shows that the punches really changed cells.
    EXPECT_NE(cellsOf(byFile.set[kShortTermMatrix]), cellsOf(Machine().set[kShortTermMatrix]));
}

TEST(DisturbanceFile, WordsCountsAndEndsOfReading) {
    struct Case {
        std::string bytes;
        std::vector<MatrixIndex> applied;
    };
    const auto S = kSequenceMatrix, C = kCommandMatrix, L = kLongTermMatrix;
    // First case: words are trimmed and matched regardless of case, and "$2" counts twice. Second:
    // the unknown matrix "nirgends" skips its record. Third: the unknown tool "hammer" skips its
    // record. Fourth: "2x" ends reading. Fifth: a blank tool line ends reading. Sixth: −3 and 0
    // apply nothing but reading goes on. Seventh: a missing count applies nothing.
    const Case cases[] = {
        {"  ABFOLGE \nKreis XOR\n 1 \nlangzeit\ngiesskanne\n$2\n", {S, L, L}},
        {"befehle\nkreis setzen\n1\nnirgends\nlochen\n3\nbefehle\nlochen\n1", {C, C}},
        {"befehle\nhammer\n3\nbefehle\nlochen\n1\n", {C}},
        {"befehle\nlochen\n2x\nbefehle\nlochen\n1\n", {}},
        {"befehle\nlochen\n1\nbefehle\n   \n1\nbefehle\nlochen\n1\n", {C}},
        {"befehle\nlochen\n-3\nbefehle\nlochen\n0\nbefehle\nlochen\n1\n", {C}},
        {"befehle\nlochen\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Machine machine;
        std::vector<MatrixIndex> applied;
        applyDisturbanceBytes(c.bytes, machine.set, machine.random,
                              [&](MatrixIndex m) { applied.push_back(m); });
        EXPECT_EQ(applied, c.applied) << c.bytes;
    }
}

TEST(DisturbanceFile, NothingChangesWhileNoProgramIsEnteredAndMissingFilesAreSkipped) {
    Machine machine;
    machine.set.programEntered = false;
    // With programEntered false, the record is read but the matrix stays as built.
    applyDisturbanceBytes("kurzzeit\nlochen\n3\n", machine.set, machine.random);
    EXPECT_EQ(cellsOf(machine.set[kShortTermMatrix]), cellsOf(Machine().set[kShortTermMatrix]));

    test::ScratchFolder folder;
    const std::string pf = folder.path().string() + "/";
    // A missing file returns false; once the file exists and a program is entered, it returns true
    // and the cells change.
    EXPECT_FALSE(applyDisturbanceFile(pf, "schaden", machine.set, machine.random));
    folder.write("programme/schaden.str", "kurzzeit\nlochen\n1\n");
    machine.set.programEntered = true;
    EXPECT_TRUE(applyDisturbanceFile(pf, "schaden", machine.set, machine.random));
    EXPECT_NE(cellsOf(machine.set[kShortTermMatrix]), cellsOf(Machine().set[kShortTermMatrix]));
}

}  // namespace
}  // namespace lumor
