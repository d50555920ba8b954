// The inputs the reader and run fuzz targets failed on (tests/data/fuzz/leser and .../lauf), and
// their seeds, replayed through the same functions: each must pass without a crash, a hang or a
// broken result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/laufeingabe.h"
#include "fuzz/lesereingabe.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

int replay(const std::vector<fs::path>& folders,
           const std::function<std::string(std::string_view)>& body) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders)
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(body(bytes), "");
    }
    return static_cast<int>(files.size());
}

TEST(FuzzCases, EveryReaderInputPassesCleanly) {
    EXPECT_GT(replay({LUMOR_TEST_DATA "/fuzz/leser", LUMOR_TEST_DATA "/../fuzz/korpus-leser"},
                     fuzz::readerFuzzInput),
              5);
}

TEST(FuzzCases, EveryRunInputPassesCleanly) {
    EXPECT_GT(replay({LUMOR_TEST_DATA "/fuzz/lauf", LUMOR_TEST_DATA "/../fuzz/korpus"},
                     fuzz::runFuzzInput),
              5);
}

}  // namespace
}  // namespace lumor
