// The bundled fields, paths and coding fields that the worlds start with.
#include <gtest/gtest.h>

#include "core/textdatei.h"
#include "worlds/kodierfeld.h"
#include "worlds/weltdateien.h"

namespace lumor {
namespace {

const std::string kProgramFolder = LUMOR_PROGRAM_FOLDER "/";

TEST(BundledWorldFiles, EveryFileReadsAndIsWrittenAsTheWritersWriteIt) {
    RobotField field;
    ASSERT_TRUE(readFieldFile(kProgramFolder, "felderundwege\\feld1.fld.txt", field).ok());
    EXPECT_EQ(field.columns, 70);
    EXPECT_EQ(field.rows, 50);
    EXPECT_EQ(field.at(6, 25), 0);
    EXPECT_GT(field.at(35, 25), 0);
    EXPECT_EQ(readFileBytes(kProgramFolder + "felderundwege/feld1.fld.txt"), fieldFileBytes(field));

    RobotPath path;
    ASSERT_TRUE(readPathFile(kProgramFolder, "felderundwege\\weg1.weg.txt", path).ok());
    // The path walks a closed round inside the filled part of the field.
    int x = path.startColumn, y = path.startRow;
    for (int i = 1; i <= path.count; ++i) {
        x += directionOffset(path.step(i)).columns;
        y += directionOffset(path.step(i)).rows;
        EXPECT_GT(field.at(x, y), 0) << i;
    }
    EXPECT_EQ(x, path.startColumn);
    EXPECT_EQ(y, path.startRow);
    EXPECT_EQ(readFileBytes(kProgramFolder + "felderundwege/weg1.weg.txt"), pathFileBytes(path));

    for (const char* name : {"kodierfeld1.kod.txt", "turtlekodierfeld.kod.txt"}) {
        CodingField coding;
        ASSERT_TRUE(
            readCodingFieldFile(kProgramFolder, std::string("felderundwege/") + name, coding).ok())
            << name;
        EXPECT_GT(coding.count, 0) << name;
        // Every value 1..n is taken from some cell, so each sensing sees the whole ring.
        for (int k = 1; k <= coding.count; ++k) {
            int cells = 0;
            for (int a = 1; a <= kCodingSide; ++a)
                for (int b = 1; b <= kCodingSide; ++b) cells += coding.cell(a, b) == k;
            EXPECT_EQ(cells, 1) << name << " " << k;
        }
        EXPECT_EQ(readFileBytes(kProgramFolder + "felderundwege/" + name),
                  codingFieldFileBytes(coding));
    }
}

}  // namespace
}  // namespace lumor
