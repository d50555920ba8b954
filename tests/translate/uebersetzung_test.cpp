#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using test::TranslatorFixture;

TEST(Translation, ThreeCommandLinesChainTheirAddresses) {
    TranslatorFixture f;
    f.translate("var a\nmerke a = *1\nzeige a\nmaskiere\n");
    ASSERT_EQ(f.count(), 3);
    EXPECT_TRUE(f.translator->errors().empty());
    EXPECT_EQ(f.line(2).address, f.line(1).next);
    EXPECT_EQ(f.line(3).address, f.line(2).next);
    EXPECT_TRUE(f.line(3).next.none(256));
    EXPECT_EQ(f.line(1).command, f.code("merke"));
    EXPECT_EQ(f.line(1).param1, f.var("a"));
    EXPECT_EQ(f.line(1).param2, (Vector{256}));
}

}  // namespace
}  // namespace lumor
