// The inputs the translation fuzz target once failed on, replayed through the same function:
// every file of tests/data/fuzz must translate without a crash, a hang or a broken result. Beside
// them, the bounds that keep the work and memory of one translation in proportion to its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/uebersetzungseingabe.h"
#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

std::vector<std::filesystem::path> fuzzCases() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(LUMOR_TEST_DATA "/fuzz"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzCases, EveryFoundInputTranslatesCleanly) {
    const std::vector<std::filesystem::path> files = fuzzCases();
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(fuzz::translateFuzzInput(bytes), "");
    }
}

// Every repeated array declaration reports each of its names again; included many times, a few
// lines would fill the memory with messages, so the list ends with one note at its capacity.
TEST(FuzzCases, ErrorListEndsWithOneNoteAtItsCapacity) {
    test::TranslatorFixture f;
    f.translate("var a[3000]\nvar a[3000]\nvar a[3000]\nvar a[3000]\nzeige a_1\nunbekannt\n");
    const std::vector<ErrorReport>& errors = f.translator->errors();
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(kTableCapacity) + 1);
    EXPECT_EQ(errors[0].number, 30);
    EXPECT_EQ(errors.back().number, 0);
    EXPECT_EQ(f.translator->mainPanel(), errors.back().message);
    EXPECT_NE(errors.back().message.find("8192"), std::string::npos);
    // Translation itself goes on: the command line after the errors is made.
    EXPECT_EQ(f.count(), 1);
}

}  // namespace
}  // namespace lumor
