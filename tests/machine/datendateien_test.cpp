/*
 * Tests the reading and writing of matrix data files, ROM bit files and saved memories. The first
 * two tests work on single matrices. The DataFolder tests run programs through
 * test::MachineFixture against a program folder in the temp directory, where speicheredaten,
 * ladedaten and laderom write and read files under its programme and rom subfolders.
 */
#include "machine/datendateien.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "core/textdatei.h"
#include "core/texte.h"
#include "machine/maschinenumgebung.h"

namespace lumor {
namespace {

// A 3 by 3 matrix gives nine characters, written in the order (3,3), (3,2), (3,1), (2,3) and so on
// down to (1,1), so cell (3,3) is the first character and cell (1,2) the eighth.
TEST(DataFiles, MatrixCellsRunFromTheLastLineAndColumn) {
    AssocMatrix m;
    initMatrix(m, MatrixMode::Accumulating, 3);
    setCell(m, 3, 3);
    setCell(m, 1, 2);
    EXPECT_EQ(matrixFileBytes(m), "100000010");
    AssocMatrix back;
    initMatrix(back, MatrixMode::Overwriting, 3);
    // This cell stays set after the file is added, although its character is '0': adding file
    // bytes only sets cells, even in an overwriting matrix.
    setCell(back, 2, 2);
    addMatrixFileBytes(
        "100000010"
        "1111",
        back);  // extra characters have no cells
    EXPECT_TRUE(back.cell(3, 3) && back.cell(1, 2) && back.cell(2, 2));
    // The ninth character, for (1,1), is '0', and the extra '1111' does not wrap round onto it.
    EXPECT_FALSE(back.cell(1, 1));
    addMatrixFileBytes("1", back);  // short files add what they hold
}

TEST(DataFiles, RomBitsUseTheSameOrder) {
    AssocMatrix m;
    initMatrix(m, MatrixMode::Accumulating, 2);
    // The file has one line per cell, in the same order. The first line, '01', sets (2,2), and the
    // two '00' lines set nothing. The fourth line, 'xx', sets (1,1).
    addRomBits("01\n00\n00\nxx\n", m);
    EXPECT_TRUE(m.cell(2, 2));
    EXPECT_TRUE(m.cell(1, 1));
    EXPECT_FALSE(m.cell(2, 1) || m.cell(1, 2));
}

class DataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps apart the folders of test processes that run side by side.
        folder =
            std::filesystem::temp_directory_path() / ("lumor-daten-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "programme");
        std::filesystem::create_directories(folder / "rom");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(DataFolder, SavedMemoriesAndVariablesLoadBack) {
    test::MachineFixture f;
    f.context.programFolder = folder.string() + "/";
    // The saved file names take the matrix size, 256, as their suffix.
    f.run("var v\nlerne *1 = *11\nmerke *10 = *100\nspeicheredaten \"daten\"");
    const std::string base = (folder / "programme" / "daten").string();
    ASSERT_TRUE(std::filesystem::exists(base + ".lgz256"));
    ASSERT_TRUE(std::filesystem::exists(base + ".krz256"));
    const auto vars = readFileBytes(base + ".var256");
    ASSERT_TRUE(vars.has_value());
    // The variable file holds a count line and a name line, then exactly 256 more characters.
    EXPECT_EQ(vars->substr(0, 4), "1\nv\n");
    EXPECT_EQ(vars->size(), 4u + 256u);

    // This second run starts from the saved files: zeige *10 finds the *100 that merke stored,
    // which is position 254.
    f.run("ladedaten \"daten\"\nbeantworte *1\nzeige *10");
    EXPECT_EQ(f.state.output, (Vector{254}));
    bool ok = false;
    double percent = 0;
    Vector answer;
    // Key *1 (position 256) recalls *11 (positions 255 and 256) from the long-term matrix, as it
    // was learned before saving.
    recall(f.matrices, kLongTermMatrix, Vector{256}, answer, ok, percent);
    EXPECT_EQ(answer, (Vector{255, 256}));
    // Missing files are skipped; names that would leave the folder write nothing.
    f.run("ladedaten \"fehlt\"\nspeicheredaten \"../weg\"\nzeige *1");
    // Three cycles: neither the missing file nor the refused name stops the run.
    EXPECT_EQ(f.result.cycles, 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "weg.lgz256"));
}

// A data file that cannot be written or read is reported once per run, in the protocol and to the
// host; the run goes on. With the display alphabet "01" the name of a 256-position parameter is
// 256 characters long, more than a file name may be.
TEST_F(DataFolder, AFailedSaveOrLoadIsReportedOnceAndTheRunGoesOn) {
    std::string model = test::kTestModel;
    // The length 10 is that of '<ascii256>', so the whole placeholder becomes '01'.
    model.replace(model.find("<ascii256>"), 10, "01");
    for (const auto& [modelText, name, reason] :
         {std::tuple<std::string, std::string, std::string>{model, "*1", "Name zu lang"},
          {test::kTestModel, "\"voll\"", "ist ein Ordner"}}) {
        // The folder is made again in each pass, so the 'voll' case finds a folder where
        // voll.lgz256 would be written; create_directories does nothing when the folder exists.
        std::filesystem::create_directories(folder / "programme" / "voll.lgz256");
        test::MachineFixture f(modelText.c_str());
        f.context.programFolder = folder.string() + "/";
        const std::string twice = "speicheredaten " + name + "\nladedaten " + name + "\n";
        // The program saves and loads twice, then shows: five cycles, yet only one write message
        // and one read message.
        f.run(twice + twice + "zeige *1");
        EXPECT_EQ(f.result.cycles, 5) << name;
        ASSERT_EQ(f.host.messages.size(), 2U) << name;
        EXPECT_TRUE(startsWith(f.host.messages[0],
                               "+++ Datei l\xE4sst sich nicht schreiben: " + folder.string()))
            << f.host.messages[0];
        EXPECT_NE(f.host.messages[1].find("+++ Datei l\xE4sst sich nicht lesen: "),
                  std::string::npos);
        EXPECT_NE(f.host.messages[1].find("(" + reason + ")"), std::string::npos)
            << f.host.messages[1];
        // Each message also appears exactly once among the protocol lines.
        for (const std::string& message : f.host.messages)
            EXPECT_EQ(std::count(f.host.lines.begin(), f.host.lines.end(), message), 1);
    }
}

TEST_F(DataFolder, LaderomSetsTheRomCells) {
    test::MachineFixture f("matsize = 2\nbitdichte = 50\n$laderom = 01\n$beantworte = 10, k\n");
    // The file name carries the matrix size. Its third line, '01', sets cell (1,2) in the order
    // the ROM test above shows.
    writeFileAtomically((folder / "rom" / "_rom.bits2").string(), "00\n00\n01\n00\n");
    f.context.programFolder = folder.string() + "/";
    f.run("laderom");
    EXPECT_TRUE(f.matrices[kLongTermMatrix].cell(1, 2));
}

}  // namespace
}  // namespace lumor
