#include "translate/tabellendaten.h"

#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

TEST(TranslationTables, RowsShowNamesLinesAndCodes) {
    test::TranslatorFixture f("matsize = 8\nbitdichte = 12.5\n$zeige = 00000011, v\n");
    f.translate("var a\nmarkiere hier\nzeige a");
    const TranslationTables tables(*f.translator, f.lists, {8, "01", {}});
    EXPECT_EQ(tables.variableRows(), 2);
    EXPECT_EQ(tables.variableRow(0), (std::vector<std::string>{"Variable", "Adresse"}));
    EXPECT_EQ(tables.variableRow(1)[0], "a");
    EXPECT_EQ(tables.variableRow(1)[1].size(), 8u);
    EXPECT_EQ(tables.labelRow(1), (std::vector<std::string>{"hier", "1"}));
    ASSERT_EQ(tables.machineRows(), 3);
    EXPECT_EQ(tables.machineRow(0)[1], "Folgezeile");
    EXPECT_EQ(tables.machineRow(1)[2], "00000011");
    EXPECT_EQ(tables.machineRow(1)[1], "00000000");  // the last line continues nowhere
    EXPECT_EQ(tables.machineRow(2)[1], "");
    // Empty tables still have one empty data row.
    f.translate("");
    EXPECT_EQ(tables.variableRows(), 2);
    EXPECT_EQ(tables.variableRow(1), (std::vector<std::string>{"", ""}));
}

TEST(TranslationTables, MachineLineCapacityIsRefusedWithAMessage) {
    // One position a code: 8192 line addresses fit, so the table fills before the codes run out.
    test::TranslatorFixture f("matsize = 8192\nbitdichte = 0.01\n$kopiere = %\n");
    std::string program;
    for (int i = 0; i < 8300; ++i) program += "kopiere\n";
    f.translate(program);
    EXPECT_LE(f.count(), ProgramTable::kCapacity);
    bool told = false;
    for (const ErrorReport& e : f.translator->errors()) told = told || e.number == 0;
    EXPECT_TRUE(told);
}

}  // namespace
}  // namespace lumor
