// One rule for texts written in the source: below the Qt boundary (core, translate, machine,
// sitzung) every text is Windows-1252, so a string or character literal writes each character
// outside ASCII as the \x escape of its Windows-1252 byte. A literal typed with a raw umlaut holds
// UTF-8 bytes, which the output converts a second time ("Ã¼" for "ü"); so does a literal that
// spells UTF-8 with escapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/sprachlisten.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;

struct Literal {
    int line = 0;
    std::string text;  // as written between the quotes, escapes unresolved
};

// The string and character literals of a C++ source, comments skipped.
std::vector<Literal> literalsOf(const std::string& source) {
    std::vector<Literal> found;
    int line = 1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
        } else if (source.compare(i, 2, "//") == 0) {
            while (i < source.size() && source[i] != '\n') ++i;
            --i;
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            for (; i < end && i < source.size(); ++i)
                if (source[i] == '\n') ++line;
            i = end == std::string::npos ? source.size() : end + 1;
        } else if (c == '"' ||
                   (c == '\'' &&
                    (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1]))))) {
            Literal literal{line, {}};
            for (++i; i < source.size() && source[i] != c; ++i) {
                if (source[i] == '\\') literal.text += source[i++];
                literal.text += source[i];
            }
            found.push_back(literal);
        }
    }
    return found;
}

// The bytes a literal stands for, with the escapes \xHH resolved (other escapes kept as written).
std::string bytesOf(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0) {
            std::size_t used = 0;
            const int value = std::stoi(text.substr(i + 2, 2), &used, 16);
            bytes += static_cast<char>(value);
            i += 1 + used;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// "Ã" or "Â" followed by a byte of 0x80 to 0xBF: UTF-8 read as Windows-1252.
bool doublyEncoded(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto follow = static_cast<unsigned char>(text[i + 1]);
        if ((lead == 0xC3 || lead == 0xC2) && follow >= 0x80 && follow <= 0xBF) return true;
    }
    return false;
}

TEST(SourceTexts, EveryLiteralBelowTheQtBoundaryIsWindows1252WrittenWithEscapes) {
    int files = 0;
    for (const char* layer : {"core", "translate", "machine", "sitzung"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(LUMOR_SOURCE_DIR) / layer)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream source;
            source << in.rdbuf();
            ++files;
            for (const Literal& literal : literalsOf(source.str())) {
                const std::string where =
                    entry.path().filename().string() + ":" + std::to_string(literal.line);
                for (const char c : literal.text)
                    EXPECT_LT(static_cast<unsigned char>(c), 0x80U)
                        << where << ": a raw non-ASCII character in a literal";
                EXPECT_FALSE(doublyEncoded(bytesOf(literal.text)))
                    << where << ": UTF-8 spelled with escapes";
            }
        }
    }
    EXPECT_GT(files, 20);
}

TEST(SourceTexts, TheCheckFindsBothFormsOfDoubleEncoding) {
    const std::vector<Literal> literals =
        literalsOf("// \"ü\" in a comment\nf(\"ist kein gültiger\", 'x', \"\\xC3\\xBC\");\n");
    ASSERT_EQ(literals.size(), 3U);
    EXPECT_EQ(literals[0].line, 2);
    EXPECT_NE(literals[0].text.find('\xC3'), std::string::npos);
    EXPECT_TRUE(doublyEncoded(bytesOf(literals[2].text)));
    EXPECT_FALSE(
        doublyEncoded(bytesOf("g\\xFC"
                              "ltig")));
}

TEST(SourceTexts, TheBundledListsOfEveryLanguageHoldNoDoublyEncodedText) {
    for (const Language language :
         {Language::German, Language::English, Language::Italian, Language::French}) {
        const LanguageLists lists = LanguageLists::load(LUMOR_PROGRAM_FOLDER "/", language);
        for (int n = 1; n <= LanguageLists::kMessageTexts; ++n) {
            EXPECT_FALSE(doublyEncoded(lists.message(n))) << n;
            EXPECT_FALSE(doublyEncoded(lists.errorText(n))) << n;
        }
        for (int n = 1; n <= LanguageLists::kMaxCaption; ++n)
            EXPECT_FALSE(doublyEncoded(lists.caption(n))) << n;
    }
}

}  // namespace
}  // namespace lumor
