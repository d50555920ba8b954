#include "rom/rombits.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/testordner.h"
#include "core/zufall.h"

namespace lumor {
namespace {

RomImage randomImage(int n, std::uint64_t seed) {
    Random random(seed);
    RomImage rom(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (random.uniform(1, 3) == 1) rom.set(i, j);
    return rom;
}

TEST(RomBits, LinesRunFromTheLastRowAndColumn) {
    // N = 2: cells (2,2), (2,1), (1,2), (1,1) in that order.
    RomImage rom(2);
    rom.set(2, 1);
    rom.set(1, 2);
    EXPECT_EQ(romBitsBytes(rom), "00\n01\n01\n00\n");
    const RomBitsResult back = readRomBits("00\n01\n01\n00\n", 2);
    EXPECT_EQ(back.status, RomFileStatus::Ok);
    EXPECT_EQ(back.image, rom);
}

TEST(RomBits, EveryLineButDoubleZeroIsSet) {
    struct Case {
        const char* bytes;
        RomFileStatus status;
        const char* cells;  // (2,2) (2,1) (1,2) (1,1)
    } cases[] = {
        {"1\n11\n00\n00\n", RomFileStatus::Ok, "1100"},
        {"00\r\n01\r\n\r\n00", RomFileStatus::Ok, "0110"},  // CR LF; an empty line is set too
        {"00\r01\r00\r00\r", RomFileStatus::Ok, "0100"},    // lone CR ends lines
        {"000\n0\n 00\n00 \n", RomFileStatus::Ok, "1111"},
        {"00\n00\n00\n01\nxx\n01\n", RomFileStatus::Ok, "0001"},  // lines beyond N × N ignored
        {"01\n00\n", RomFileStatus::Short, "1000"},
        {"", RomFileStatus::Short, "0000"},
        {"\x7f\x45\x4c\x46\x02\x01\x01\x00", RomFileStatus::Short,
         "1000"},  // no line end: one line
    };
    for (const Case& c : cases) {
        const RomBitsResult r = readRomBits(c.bytes, 2);
        EXPECT_EQ(r.status, c.status) << c.bytes;
        const std::string cells = {r.image.cell(2, 2) ? '1' : '0', r.image.cell(2, 1) ? '1' : '0',
                                   r.image.cell(1, 2) ? '1' : '0', r.image.cell(1, 1) ? '1' : '0'};
        EXPECT_EQ(cells, c.cells) << c.bytes;
    }
}

// The fast paths take sixteen and eight lines at a time; pieces of every size, sizes that are no multiple of
// eight and stray line forms in the middle must give the same image as the plain order.
TEST(RomBits, RoundTripInPiecesOfAnySize) {
    for (const int n : {1, 7, 37, 48, 64, 130}) {
        const RomImage rom = randomImage(n, static_cast<std::uint64_t>(n));
        const std::string bytes = romBitsBytes(rom);
        ASSERT_EQ(bytes.size(), 3u * n * n);
        EXPECT_EQ(readRomBits(bytes, n).image, rom) << n;
        for (const std::size_t piece : {1u, 2u, 5u, 23u, 24u, 25u, 4096u}) {
            RomBitsReader reader(n);
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                reader.feed(std::string_view(bytes).substr(at, piece));
            reader.finish();
            ASSERT_TRUE(reader.complete()) << n << " " << piece;
            EXPECT_EQ(reader.image(), rom) << n << " " << piece;
        }
    }
    // A line "1" and a CR LF in a row of 64, first, last or inside a group of sixteen or eight,
    // shift every later group.
    for (const int line : {0, 10, 15, 16, 39, 63}) {
        std::string bytes = romBitsBytes(RomImage(64));
        bytes.replace(3 * static_cast<std::size_t>(line), 3, "1\r\n");
        RomBitsReader reader(64);
        for (std::size_t at = 0; at < bytes.size(); at += 7)
            reader.feed(std::string_view(bytes).substr(at, 7));
        reader.finish();
        ASSERT_TRUE(reader.complete()) << line;
        EXPECT_EQ(reader.image().setCells(), 1) << line;
        EXPECT_TRUE(reader.image().cell(64, 64 - line)) << line;
    }
}

TEST(RomBits, SavingWhatWasReadWritesTheSameFile) {
    test::ScratchFolder folder;
    const std::string name = folder.str() + "/rom/_rom.bits3";
    const std::string bytes = "01\n00\n00\n00\n01\n01\n00\n00\n01\n";
    folder.write("rom/_rom.bits3", bytes);
    const RomBitsResult read = readRomBitsFile(name, 3);
    ASSERT_EQ(read.status, RomFileStatus::Ok);
    ASSERT_TRUE(saveRomBitsFile(name, read.image));
    EXPECT_EQ(folder.read("rom/_rom.bits3"), bytes);
}

TEST(RomBits, FileFailuresKeepWhatWasThere) {
    test::ScratchFolder folder;
    EXPECT_EQ(readRomBitsFile(folder.str() + "/rom/_rom.bits4", 4).status,
              RomFileStatus::CannotOpen);
    EXPECT_EQ(readRomBitsFile(folder.str(), 4).status, RomFileStatus::CannotOpen);  // a folder
    // A folder that cannot be written: the save fails and the old file stays.
    folder.write("rom/_rom.bits2", "01\n01\n01\n01\n");
    std::filesystem::permissions(folder.path() / "rom", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {
        EXPECT_FALSE(saveRomBitsFile(folder.str() + "/rom/_rom.bits2", RomImage(2)));
    }
    EXPECT_EQ(folder.read("rom/_rom.bits2"), "01\n01\n01\n01\n");
    // A failing sink stops the writer.
    int pieces = 0;
    EXPECT_FALSE(writeRomBits(RomImage(2), [&](std::string_view) { return ++pieces, false; }));
    EXPECT_EQ(pieces, 1);
}

}  // namespace
}  // namespace lumor
