/*
 * Tests pair tables and how they reach ROM images and association matrices. A pair row holds a
 * question, an answer and a lock flag. Tables are saved and read as text, where damaged input
 * still gives a usable table plus a status, and can be exported in aligned columns. Learn files
 * and pair tables are coded by their leading mark and set cells in a RomImage. ROM files carry
 * matrix cells to and from disk. The last test learns the bundled number word file and recalls
 * each digit through the matrix.
 */
#include <gtest/gtest.h>

#include "core/anzeige.h"
#include "core/kodierung.h"
#include "core/testordner.h"
#include "core/textdatei.h"
#include "machine/datendateien.h"
#include "rom/insrom.h"
#include "rom/lerndatei.h"
#include "rom/paardatei.h"
#include "rom/romuebertragung.h"

namespace lumor {
namespace {

// The format is a row count, then each row as question, backslash, answer, then the 1-based
// numbers of the locked rows. An empty row is a lone backslash, and row 2 is the locked one here.
TEST(PairFile, RoundTripKeepsLockedRows) {
    const PairTable rows = {{"*1010", "*0110", false}, {"#haus", "\"house", true}, {"", "", false}};
    const std::string bytes = pairFileBytes(rows);
    EXPECT_EQ(bytes, "3\n*1010\\*0110\n#haus\\\"house\n\\\n2\n");
    const PairFileResult back = readPairFile(bytes);
    EXPECT_EQ(back.status, PairFileStatus::Ok);
    EXPECT_EQ(back.rows, rows);
}

// A missing, non-numeric, non-positive or overflowing count gives one empty row with status Ok. A
// count larger than the rows present gives Truncated and no rows at all.
TEST(PairFile, DamagedFiles) {
    const PairTable oneEmptyRow = {PairRow{}};
    struct Case {
        const char* bytes;
        PairFileStatus status;
        PairTable rows;
    } cases[] = {
        {"", PairFileStatus::Ok, oneEmptyRow},
        {"zwei\na\\b\n", PairFileStatus::Ok, oneEmptyRow},
        {"-1\n", PairFileStatus::Ok, oneEmptyRow},
        {"0\n", PairFileStatus::Ok, oneEmptyRow},
        {"99999999999999999999\n", PairFileStatus::Ok, oneEmptyRow},
        {"3\na\\b\n", PairFileStatus::Truncated, {}},
        {"2000000000\n", PairFileStatus::Truncated, {}},
        // Blanks trimmed, a line without "\" is all question, bad lock lines ignored.
        {" 2 \r\n  a \\ b \\c\r\nnur\r\n0\r\n3\r\nx\r\n1\r\n",
         PairFileStatus::Ok,
         {{"a", "b \\c", true}, {"nur", "", false}}},
    };
    for (const Case& c : cases) {
        const PairFileResult r = readPairFile(c.bytes);
        EXPECT_EQ(r.status, c.status) << c.bytes;
        EXPECT_EQ(r.rows, c.rows) << c.bytes;
    }
}

// Each field is padded on the left to 5 characters here, and the two fields are separated by one
// blank; the lock list follows as in the plain format.
TEST(PairFile, ExportedFieldsAreRightAligned) {
    const PairTable rows = {{"*1010", "*01", false}, {"ab", "", true}};
    EXPECT_EQ(exportedPairFileBytes(rows, 4),
              "2\n"
              "*1010   *01\n"
              "   ab      \n"
              "2\n");
    // The extension is added unless the name already ends with ".paare64"; ".paare6" does not
    // count.
    EXPECT_EQ(exportedPairFileName("meine", 64), "meine.paare64");
    EXPECT_EQ(exportedPairFileName("meine.paare64", 64), "meine.paare64");
    EXPECT_EQ(exportedPairFileName("meine.paare6", 64), "meine.paare6.paare64");
}

RomCoding coding(int n) {
    RomCoding c;
    c.n = n;
    return c;
}

// Lists the set cells as 1-based (row, column) pairs in row-major order, so the order is fixed for
// comparison.
std::vector<std::pair<int, int>> setCells(const RomImage& rom) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= rom.size(); ++i)
        for (int j = 1; j <= rom.size(); ++j)
            if (rom.cell(i, j)) cells.emplace_back(i, j);
    return cells;
}

// Rows come from the question and columns from the answer. *1010 and *0110 set rows 1 and 3
// against columns 2 and 3. In " *00011" only the first four digits count, giving (4,4). Two pairs
// are learned.
TEST(LearnFile, StarPatternsCountFromTheLeft) {
    RomImage rom(4);
    // Only the first N characters of a longer pattern count; the line without "\", the one with
    // an empty part and the one with an unknown mark are skipped.
    EXPECT_EQ(learnFileIntoRom("*1010\\*0110\nohne Trenner\n*1\\\n?1\\*1\n *0001 \\ *00011\n",
                               coding(4), rom),
              2);
    const std::vector<std::pair<int, int>> expected = {{1, 2}, {1, 3}, {3, 2}, {3, 3}, {4, 4}};
    EXPECT_EQ(setCells(rom), expected);
}

// The first character picks the encoder and the rest is passed to it. An empty part or an unknown
// mark gives no vector.
TEST(LearnFile, EveryMarkUsesItsCoding) {
    RomCoding c = coding(256);
    c.alphabet = "01";
    c.features = 5;
    const struct {
        const char* part;
        Vector expected;
    } cases[] = {
        {"\"1011", encodeDisplayText(256, "01", "1011")},
        {"#HAUS#", encodePairs(256, "HAUS#")},  // a closing mark is part of the text
        {"\xA7"
         "ABC",
         encodeTriples(256, "ABC")},
        {"!3,1-2", encodePositions(256, 5, "3,1-2")},
        {"$F0", encodeHex(256, "F0")},
        {"&2,*10", encodeSegments(256, "2,*10")},
    };
    for (const auto& k : cases) {
        const auto v = codeMarkedPart(k.part, c);
        ASSERT_TRUE(v) << k.part;
        EXPECT_TRUE(v->sameAs(k.expected, 256)) << k.part;
    }
    EXPECT_FALSE(codeMarkedPart("", c));
    EXPECT_FALSE(codeMarkedPart("%3", c));
}

// Message 7 is reported for the row whose answer is only blanks. Message 8, followed by question
// and answer, is reported for "1010", which has no mark. Blanks around "*1010" and "*0110" are
// trimmed before coding.
TEST(EnterPairs, LockedRowsStayOutAndFaultyRowsAreReported) {
    LanguageLists lists;
    lists.readMessages("7=fehlt\n8=kein Zeichen:\n");
    const PairTable rows = {{"*1", "*1", true},
                            {"  *1010 ", " *0110", false},
                            {"*1", "  ", false},
                            {"1010", "*1", false},
                            {"*0001", "*0001", false}};
    RomImage rom(4);
    rom.set(2, 2);
    const EnterPairsResult r = enterPairsIntoRom(rows, coding(4), lists, rom);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.messages, (std::vector<std::string>{"fehlt", "kein Zeichen: 1010 - *1"}));
    const std::vector<std::pair<int, int>> expected = {{1, 2}, {1, 3}, {2, 2},
                                                       {3, 2}, {3, 3}, {4, 4}};
    EXPECT_EQ(setCells(rom), expected);  // (1,1) of the locked row is not set; (2,2) stays
}

// saveMatrixAsRom writes the set cells into the rom folder. loadRomFileIntoMatrix adds them to
// cells already set, so (5,5) survives and three lines hold cells.
TEST(RomTransfer, MatrixToFileAndBack) {
    test::ScratchFolder folder;
    const std::string programFolder = folder.str() + "/";
    std::filesystem::create_directories(folder.path() / "rom");
    AssocMatrix m;
    initMatrix(m, MatrixMode::Accumulating, 40);
    setCell(m, 40, 1);
    setCell(m, 3, 17);
    ASSERT_TRUE(saveMatrixAsRom(programFolder, m));
    AssocMatrix back;
    initMatrix(back, MatrixMode::Accumulating, 40);
    setCell(back, 5, 5);
    loadRomFileIntoMatrix(programFolder, back);
    EXPECT_TRUE(back.cell(40, 1) && back.cell(3, 17) && back.cell(5, 5));
    EXPECT_EQ(back.presentLines(), 3);
    // The machine's own reader of the same file agrees.
    AssocMatrix machine;
    initMatrix(machine, MatrixMode::Accumulating, 40);
    // The machine's reader fills a fresh matrix, so only the two saved lines are present.
    loadRomIntoMatrix(programFolder, 40, machine);
    EXPECT_TRUE(machine.cell(40, 1) && machine.cell(3, 17));
    EXPECT_EQ(machine.presentLines(), 2);
}

// The bundled learning file teaches number words: the pair code of a word recalls its digit.
TEST(BundledRom, NumberWordsRecallTheirDigits) {
    // All 11 number words, null to zehn, must be learned from the bundled file.
    const auto bytes = readFileBytes(LUMOR_PROGRAM_FOLDER "/rom/zahlwoerter.lerne1024");
    ASSERT_TRUE(bytes);
    RomCoding c = coding(1024);
    c.alphabet.clear();  // all 256 codes, as the bundled model shows texts
    for (int k = 0; k < 256; ++k) c.alphabet += static_cast<char>(k);
    RomImage rom(1024);
    EXPECT_EQ(learnFileIntoRom(*bytes, c, rom), 11);
    AssocMatrix m;
    initMatrix(m, MatrixMode::Accumulating, 1024);
    pourIntoMatrix(rom, m);
    const char* words[] = {"null",  "eins",   "zwei", "drei", "vier", "fuenf",
                           "sechs", "sieben", "acht", "neun", "zehn"};
    // Each word is coded as pairs, and recall must match fully and give the digit's display code.
    for (int digit = 0; digit <= 10; ++digit) {
        Vector answer;
        const RecallResult r = m.recall(encodePairs(1024, words[digit]), answer);
        EXPECT_DOUBLE_EQ(r.percent, 100.0) << words[digit];
        EXPECT_TRUE(answer.sameAs(encodeDisplayText(1024, c.alphabet, std::to_string(digit)), 1024))
            << words[digit];
    }
}

}  // namespace
}  // namespace lumor
