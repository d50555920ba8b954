/*
 * Exercises learning into and recalling from the associative matrices of a MatrixSet. The Memory
 * helper builds a set of size n with a program entered and wraps recall so each test reads answer,
 * ok and percent together. Recall sums the rows of the question's present lines per column,
 * answers every column that reaches the largest sum, and reports that sum as a percentage of the
 * selected lines. Small hand cases pin the rules for empty questions, absent lines and both
 * learning modes, and two randomized tests compare recall with sums computed cell by cell.
 */
#include "core/assoziativmatrizen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace lumor {
namespace {

// A machine memory of size n with a program entered, so recalls take effect.
struct Memory {
    // The program is marked entered because recall leaves its outputs untouched otherwise, as
    // RecallBeforeEnteringLeavesOutputsAlone shows.
    explicit Memory(int n) {
        initMatrixSet(set, n);
        set.programEntered = true;
    }
    // ok and percent start at false and -1, so an assertion on them sees what recall wrote.
    struct Outcome {
        Vector answer;
        bool ok = false;
        double percent = -1;
    };
    Outcome ask(MatrixIndex which, const Vector& q) {
        Outcome o;
        recall(set, which, q, o.answer, o.ok, o.percent);
        return o;
    }
    MatrixSet set;
};

TEST(AssocMatrix, EmptyQuestionRecallsNothing) {
    Memory mem(16);
    learn(mem.set[kLongTermMatrix], Vector{1}, Vector{2});
    const auto o = mem.ask(kLongTermMatrix, Vector{});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.percent, 0.0);
    EXPECT_TRUE(o.answer.none(16));
    EXPECT_EQ(mem.set[kLongTermMatrix].lastMax(), 0);
}

TEST(AssocMatrix, AbsentSelectedLineLowersThePercentage) {
    Memory mem(16);
    AssocMatrix& m = mem.set[kLongTermMatrix];
    learn(m, Vector{1, 2}, Vector{5, 9});
    const auto o = mem.ask(kLongTermMatrix, Vector{1, 2, 3});
    EXPECT_TRUE(o.ok);
    EXPECT_NEAR(o.percent, 200.0 / 3, 1e-9);
    EXPECT_EQ(o.answer, (Vector{5, 9}));
    EXPECT_EQ(m.lastMax(), 2);
    EXPECT_EQ(m.activeLines(), (Vector{1, 2, 3}));
}

TEST(AssocMatrix, DisjointQuestionsRecallTheirOwnAnswers) {
    Memory mem(64);
    learn(mem.set[kSequenceMatrix], Vector{1, 10}, Vector{3, 40});
    learn(mem.set[kSequenceMatrix], Vector{20, 33}, Vector{7});
    const auto a = mem.ask(kSequenceMatrix, Vector{1, 10});
    const auto b = mem.ask(kSequenceMatrix, Vector{20, 33});
    EXPECT_EQ(a.answer, (Vector{3, 40}));
    EXPECT_EQ(a.percent, 100.0);
    EXPECT_EQ(b.answer, (Vector{7}));
    EXPECT_EQ(b.percent, 100.0);
}

// The long-term matrix accumulates, so row 4 keeps 1 and 2 and gains 3; the short-term matrix
// overwrites the whole row with the answer 3.
TEST(AssocMatrix, SameQuestionTwiceAccumulatesOrOverwrites) {
    Memory mem(16);
    for (MatrixIndex which : {kLongTermMatrix, kShortTermMatrix}) {
        learn(mem.set[which], Vector{4}, Vector{1, 2});
        learn(mem.set[which], Vector{4}, Vector{3});
    }
    EXPECT_EQ(mem.ask(kLongTermMatrix, Vector{4}).answer, (Vector{1, 2, 3}));
    EXPECT_EQ(mem.ask(kShortTermMatrix, Vector{4}).answer, (Vector{3}));
}

TEST(AssocMatrix, OverwritingWithEmptyAnswerClearsPresentLinesOnly) {
    Memory mem(16);
    AssocMatrix& k = mem.set[kShortTermMatrix];
    learn(k, Vector{4}, Vector{1, 2});
    learn(k, Vector{4, 5}, Vector{});
    EXPECT_TRUE(k.linePresent(4));
    EXPECT_FALSE(k.linePresent(5));
    const auto o = mem.ask(kShortTermMatrix, Vector{4});
    EXPECT_EQ(o.percent, 0.0);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.answer.none(16));
}

// Question and answer are the same object, so recall has to finish reading the question before it
// writes the answer.
TEST(AssocMatrix, QuestionMayBeTheAnswerVector) {
    Memory mem(16);
    learn(mem.set[kLongTermMatrix], Vector{1, 2}, Vector{7, 8});
    Vector v{1, 2};
    bool ok = false;
    double percent = 0;
    recall(mem.set, kLongTermMatrix, v, v, ok, percent);
    EXPECT_EQ(v, (Vector{7, 8}));
    EXPECT_EQ(percent, 100.0);
}

// Learning still takes effect here; only recall is held back until the program is entered.
TEST(AssocMatrix, RecallBeforeEnteringLeavesOutputsAlone) {
    Memory mem(16);
    mem.set.programEntered = false;
    learn(mem.set[kLongTermMatrix], Vector{1}, Vector{2});
    Vector answer{9};
    bool ok = true;
    double percent = 42;
    recall(mem.set, kLongTermMatrix, Vector{1}, answer, ok, percent);
    EXPECT_EQ(answer, (Vector{9}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(percent, 42);
}

// Clearing a cell on an absent line leaves it absent, setting a cell creates the line with only
// that cell set, and release removes every line.
TEST(AssocMatrix, CellOperationsCreateLinesOnlyWhenSetting) {
    AssocMatrix m;
    initMatrix(m, MatrixMode::Accumulating, 16);
    clearCell(m, 3, 3);
    EXPECT_FALSE(m.linePresent(3));
    setCell(m, 3, 16);
    EXPECT_TRUE(m.linePresent(3));
    for (int j = 1; j <= 16; ++j) EXPECT_EQ(m.cell(3, j), j == 16) << j;
    releaseMatrix(m);
    EXPECT_EQ(m.presentLines(), 0);
}

// Each case is size, sprinkle count and circle radius as the set derives them from n alone; the
// modes are checked for every size.
TEST(AssocMatrix, DerivedDisturbanceValues) {
    const std::tuple<int, int, int> cases[] = {
        {16, 2, 1}, {256, 655, 5}, {8192, 671088, 146}, {1, 1, 1}};
    for (const auto& [n, sprinkle, radius] : cases) {
        MatrixSet set;
        initMatrixSet(set, n);
        EXPECT_EQ(set.sprinkleCount, sprinkle) << n;
        EXPECT_EQ(set.circleRadius, radius) << n;
        EXPECT_EQ(set[kShortTermMatrix].mode(), MatrixMode::Overwriting);
        EXPECT_EQ(set[kLongTermMatrix].mode(), MatrixMode::Accumulating);
    }
}

// Against a plain reference that sums cell by cell: random matrices and questions of every kind,
// including ties, questions larger than 16 lines (so the counters' carry chains are exercised) and
// sizes that are no multiple of 64.
TEST(AssocMatrix, RecallAgreesWithCellByCellSums) {
    // Sizes 1, 5, 100 and 700 are no multiple of 64; cells may repeat, and questions of up to 60
    // bits reach past 16 selected lines.
    std::mt19937 rng(7);
    for (int n : {1, 5, 64, 100, 700, 1024}) {
        for (int trial = 0; trial < 20; ++trial) {
            Memory mem(n);
            AssocMatrix& m = mem.set[kLongTermMatrix];
            std::uniform_int_distribution<int> pos(1, n);
            const int cells = std::uniform_int_distribution<int>(0, n * 4)(rng);
            for (int c = 0; c < cells; ++c) setCell(m, pos(rng), pos(rng));
            Vector q;
            const int bits = std::uniform_int_distribution<int>(1, std::min(n, 60))(rng);
            for (int b = 0; b < bits; ++b) q.set(pos(rng));

            // Indexed by column from 1 to n, so entry 0 stays unused.
            std::vector<int> sums(static_cast<std::size_t>(n) + 1);
            int best = 0;
            q.forEachSet(n, [&](int i) {
                for (int j = 1; j <= n; ++j) best = std::max(best, sums[j] += m.cell(i, j));
            });
            const auto o = mem.ask(kLongTermMatrix, q);
            ASSERT_EQ(m.lastMax(), best) << n << "/" << trial;
            // Repeated draws set the same position, so the divisor is the count of distinct
            // question lines.
            EXPECT_NEAR(o.percent, best * 100.0 / q.count(n), 1e-9);
            for (int j = 1; j <= n; ++j) {
                ASSERT_EQ(m.columnSum(j), sums[j]) << n << "/" << trial << " column " << j;
                ASSERT_EQ(o.answer.test(j), best > 0 && sums[j] == best) << j;
            }
        }
    }
}

// A matrix filled to about half its cells: every learnt question answers exactly its answer at
// 100 % unless another column reaches the same sum, and then all tied columns are answered.
TEST(AssocMatrix, HalfFullMatrixRecallsLearntAnswers) {
    // ln 2 times n²/k² is about 7268 pairs of ten-bit vectors, the count at which roughly half the
    // cells are expected to be set.
    const int n = 1024, k = 10;
    const int pairs = static_cast<int>(std::log(2.0) * n * n / (k * k));
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pos(1, n);
    auto sparse = [&] {
        Vector v;
        while (v.count(n) < k) v.set(pos(rng));
        return v;
    };
    Memory mem(n);
    std::vector<std::pair<Vector, Vector>> stored;
    for (int i = 0; i < pairs; ++i) {
        stored.emplace_back(sparse(), sparse());
        learn(mem.set[kLongTermMatrix], stored.back().first, stored.back().second);
    }
    // Every 97th stored pair is asked, which keeps the check short while covering the whole range
    // of pairs.
    for (std::size_t i = 0; i < stored.size(); i += 97) {
        const auto& [q, a] = stored[i];
        const auto o = mem.ask(kLongTermMatrix, q);
        EXPECT_EQ(o.percent, 100.0);
        // Columns answered beyond the learnt answer must tie at the full score k, since only
        // columns reaching the largest sum are answered.
        Vector extra = o.answer;
        a.forEachSet(n, [&](int j) {
            EXPECT_TRUE(o.answer.test(j));
            extra.reset(j);
        });
        extra.forEachSet(n, [&](int j) { EXPECT_EQ(mem.set[kLongTermMatrix].columnSum(j), k); });
    }
}

// Column sums are those of the last recall: learning column 6 afterwards leaves its sum at 0 until
// the next recall.
TEST(AssocMatrix, SumsStayThoseOfTheLastRecallWhenTheMatrixChanges) {
    Memory mem(16);
    AssocMatrix& m = mem.set[kLongTermMatrix];
    learn(m, Vector{1, 2}, Vector{5});
    mem.ask(kLongTermMatrix, Vector{1, 2});
    learn(m, Vector{1, 2}, Vector{6});
    EXPECT_EQ(m.columnSum(5), 2);
    EXPECT_EQ(m.columnSum(6), 0);
}

}  // namespace
}  // namespace lumor
