// The editor's colours come from the way translation reads each kind of line.
#include "translate/zeilenfaerbung.h"

#include <gtest/gtest.h>

#include "translate/uebersetzerumgebung.h"

namespace lumor {
namespace {

using K = SpanKind;

// The text and kind of every span, for readable comparisons.
std::vector<std::pair<std::string, SpanKind>> spansOf(std::string_view line,
                                                      const CommandTable& commands) {
    std::vector<std::pair<std::string, SpanKind>> out;
    for (const LineSpan& s : lineSpans(line, commands))
        out.emplace_back(std::string(line.substr(static_cast<std::size_t>(s.start),
                                                 static_cast<std::size_t>(s.length))),
                         s.kind);
    return out;
}

TEST(LineColours, EveryKindOfLine) {
    test::TranslatorFixture f;
    using Spans = std::vector<std::pair<std::string, SpanKind>>;
    const struct {
        const char* line;
        Spans spans;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"  ! merke a = b", {{"! merke a = b", K::Comment}}},
        {"&\"kopf\"", {{"&\"kopf\"", K::Include}}},
        {":: modell1", {{":: modell1", K::ModelLine}}},
        {"&& bef+ edz-", {{"&& bef+ edz-", K::Switches}}},
        {"&zkreis 3", {{"&zkreis", K::Macro}}},
        {"&ladevartab \"x\"", {{"&ladevartab", K::Macro}}},
        {"\xA7tausche x, y", {{"\xA7tausche", K::Call}, {"x", K::Variable}, {"y", K::Variable}}},
        {"rufe tausche a", {{"rufe tausche", K::Call}, {"a", K::Variable}}},
        {"markiere oben", {{"markiere", K::Keyword}, {"oben", K::Label}}},
        {"springe oben", {{"springe", K::Keyword}, {"oben", K::JumpTarget}}},
        {"var a, feld[3]", {{"var", K::Declaration}, {"a", K::Variable}, {"feld[3]", K::Variable}}},
        {"par x, *y", {{"par", K::Declaration}, {"x", K::Variable}, {"*y", K::Variable}}},
        {"Zeige a", {{"Zeige", K::CommandWord}, {"a", K::Variable}}},
        {"nullspringe oben", {{"nullspringe", K::CommandWord}, {"oben", K::JumpTarget}}},
        {"tanze a", {{"tanze", K::UnknownWord}, {"a", K::Variable}}},
        {"kopiere", {{"kopiere", K::CommandWord}}},
    };
    for (const auto& c : cases) EXPECT_EQ(spansOf(c.line, f.commands), c.spans) << c.line;
}

TEST(LineColours, ConstantsByTheirNotationAndTheEqualsSignOutsideQuotes) {
    test::TranslatorFixture f;
    const struct {
        const char* operand;
        SpanKind kind;
    } notations[] = {
        {"\"Haus\"", K::Text}, {"$1f", K::Hex},           {"*101", K::Bits},
        {"#a\\-b#", K::Pairs}, {"\xA7x\xA7", K::Triples}, {"!3, 4-1!", K::Positions},
        {"%5%", K::Random},    {"&2,*10", K::Segments},   {"@zeiger", K::AtVariable},
    };
    for (const auto& n : notations) {
        const std::string line = std::string("merke a = ") + n.operand;
        const auto spans = spansOf(line, f.commands);
        ASSERT_EQ(spans.size(), 3U) << line;
        EXPECT_EQ(spans[2], std::make_pair(std::string(n.operand), n.kind)) << line;
    }
    // An "=" inside a text belongs to the text: one parameter.
    EXPECT_EQ(spansOf("zeige \"a = b\"", f.commands),
              (std::vector<std::pair<std::string, SpanKind>>{{"zeige", K::CommandWord},
                                                             {"\"a = b\"", K::Text}}));
}

}  // namespace
}  // namespace lumor
