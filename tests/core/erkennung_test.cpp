#include "core/erkennung.h"

#include <gtest/gtest.h>

#include <random>

#include <tuple>

namespace lumor {
namespace {

ModelParams paramsOf(int n, double density = 1.0) {
    ModelParams p;
    p.matrixSize = n;
    p.bitDensity = density;
    return p;
}

TEST(SymbolRecognition, ToleranceRoundsHalvesToEven) {
    const std::tuple<int, double, int> cases[] = {
        {256, 1.0, 0},  {500, 1.0, 0},   {1024, 1.0, 1}, {1500, 1.0, 2},
        {2500, 1.0, 2}, {8192, 3.0, 25}, {16, 0.0, 0},   {16, -3.0, 0},
    };
    for (const auto& [n, d, tol] : cases)
        EXPECT_EQ(similarityTolerance(n, d), tol) << n << " " << d;
}

TEST(SymbolRecognition, SimilarityAllowsTheToleranceAndNoMore) {
    const Vector x{3, 7};
    const Vector oneOff{3};
    const Vector twoOff{3, 8};
    // Tolerance 0 (N = 256) is equality.
    EXPECT_TRUE(similar(x, x, paramsOf(256)));
    EXPECT_FALSE(similar(x, oneOff, paramsOf(256)));
    // Tolerance 1 (N = 1024): one differing position is still the same symbol, two are not.
    EXPECT_TRUE(similar(x, oneOff, paramsOf(1024)));
    EXPECT_FALSE(similar(x, twoOff, paramsOf(1024)));
}

TEST(SymbolRecognition, PresenceNeedsMoreSetPositionsThanTheTolerance) {
    EXPECT_FALSE(isPresent(Vector{}, paramsOf(256)));
    EXPECT_TRUE(isPresent(Vector{5}, paramsOf(256)));
    EXPECT_FALSE(isPresent(Vector{5}, paramsOf(1024)));
    EXPECT_TRUE(isPresent(Vector{5, 900}, paramsOf(1024)));
}

TEST(SymbolRecognition, CommandWordIsTheLastSimilarEntry) {
    CommandTable commands;
    commands.entries = {{"gehe", Vector{1, 2}}, {"drehe", Vector{5, 6}}, {"laufe", Vector{1, 2}}};
    EXPECT_EQ(commandWordOf(Vector{5, 6}, commands, paramsOf(256)), "drehe");
    EXPECT_EQ(commandWordOf(Vector{1, 2}, commands, paramsOf(256)), "laufe");
    EXPECT_EQ(commandWordOf(Vector{6}, commands, paramsOf(256)), std::nullopt);
    EXPECT_EQ(commandWordOf(Vector{6}, commands, paramsOf(1024)), "drehe");
    EXPECT_EQ(commandWordOf(Vector{9, 10}, commands, paramsOf(1024)), std::nullopt);
}

TEST(SymbolRecognition, VariablesAreFoundByExactCodeAndByName) {
    const std::vector<VariableEntry> variables = {
        {"a", Vector{1, 2}}, {"b", Vector{3}}, {"c", Vector{1, 2}}, {"b", Vector{4}}};
    EXPECT_EQ(variableNameOf(Vector{1, 2}, 16, variables), "a");
    EXPECT_EQ(variableNameOf(Vector{1}, 16, variables), std::nullopt);  // no tolerance here
    EXPECT_EQ(variableCodeOf("b", variables), Vector{3});
    EXPECT_TRUE(variableCodeOf("B", variables).none(kMaxSize));
}

}  // namespace
}  // namespace lumor

namespace lumor {
namespace {

// The prepared recogniser answers as the plain search does, for exact, near and far vectors, also
// where an exact code is near a later one (the later one wins) and where positions above n are set.
TEST(CommandRecogniserTest, AgreesWithThePlainSearch) {
    ModelParams params;
    params.matrixSize = 1000;
    params.bitDensity = 2;  // tolerance 2
    CommandTable table;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pos(1, 1000);
    for (int i = 0; i < 30; ++i) {
        CommandEntry e;
        e.name = "w" + std::to_string(i);
        for (int b = 0; b < 20; ++b) e.code.set(pos(rng));
        table.entries.push_back(e);
    }
    table.entries.push_back(table.entries[3]);  // a duplicate: the last one wins
    table.entries.back().name = "doppelt";
    table.entries.push_back(table.entries[7]);  // one position away: similar to entry 7
    table.entries.back().code.flip(table.entries[7].code.firstSet(1000));
    table.entries.back().name = "nah";
    table.entries[12].code.set(1001);  // beyond n: not part of the code
    const CommandRecogniser recogniser(table, params);
    for (int trial = 0; trial < 600; ++trial) {
        Vector x = table.entries[static_cast<std::size_t>(trial % 32)].code;
        if (trial % 7 == 0) x.set(1000 + trial % 50 + 1);
        for (int flips = trial % 5; flips > 0; --flips) x.flip(pos(rng));
        const int index = recogniser.indexOf(x);
        const auto word = commandWordOf(x, table, params);
        EXPECT_EQ(index ? std::optional<std::string>(table.at(index).name) : std::nullopt, word);
        // A guess, right or wrong, never changes the answer.
        const int guess = trial % 33;
        EXPECT_EQ(recogniser.decode(x, guess).index, index) << trial;
    }
}

}  // namespace
}  // namespace lumor
