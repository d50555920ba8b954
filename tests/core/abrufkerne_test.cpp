// Every instruction set the processor offers, forced one after the other, must recall exactly
// what a matrix of one byte per cell gives when it sums cell by cell: sums, threshold, answer and
// percentage, after learning in both modes, on matrices of every fill, with absent lines, sizes
// that are no multiple of 64, and questions from a single line to all of them.
#include "core/abrufkerne.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/assoziativmatrizen.h"

namespace lumor {
namespace {

// The plain model: one byte per cell, a flag per line for being there.
struct ByteMatrix {
    // All cells start at 0 and no line is present.
    explicit ByteMatrix(int size)
        : n(size), cells(static_cast<std::size_t>(size) * size), present(size) {}
    // Lines and columns count from 1 and map row by row: with n = 64, cell (2, 3) is index 1 * 64
    // + 2 = 66.
    unsigned char& at(int line, int column) {
        return cells[static_cast<std::size_t>(line - 1) * n + (column - 1)];
    }
    // Follows the learning rules the real matrices are checked against: an empty answer never
    // creates a line and changes nothing in accumulating mode; otherwise each question line
    // becomes present, and overwriting writes every column from the answer while accumulating only
    // sets the answer's columns.
    void learn(const Vector& q, const Vector& a, MatrixMode mode) {
        const bool emptyAnswer = a.none(n);
        q.forEachSet(n, [&](int i) {
            if (emptyAnswer && !present[i - 1]) return;
            if (emptyAnswer && mode == MatrixMode::Accumulating) return;
            present[i - 1] = 1;
            for (int j = 1; j <= n; ++j)
                if (mode == MatrixMode::Overwriting || a.test(j)) at(i, j) = a.test(j);
        });
    }
    // Size; cells holds 0 or 1 row by row, and present holds one flag per line at index line - 1.
    int n;
    std::vector<unsigned char> cells;
    std::vector<unsigned char> present;
};

class EveryVectorUnit : public ::testing::Test {
  protected:
    // Runs after every test, including one that stopped on a failed assertion, so a forced
    // instruction set does not carry into later tests.
    void TearDown() override { kerne::forceTarget(0); }
};

TEST_F(EveryVectorUnit, RecallsExactlyWhatCellByCellSumsGive) {
    const std::vector<std::int64_t> targets = kerne::availableTargets();
    ASSERT_FALSE(targets.empty());
    for (std::int64_t target : targets) {
        kerne::forceTarget(target);
        ASSERT_EQ(kerne::currentTargetName(), kerne::targetName(target));
        SCOPED_TRACE(kerne::targetName(target));
        // Reseeded for each target, so every instruction set is fed the very same matrices,
        // learning and questions.
        std::mt19937 rng(2026);
        for (int n : {1, 63, 64, 65, 200, 513, 1500}) {
            // Fill: how many cells of a present line are 1; presence: share of lines there.
            const double fills[][2] = {{0.02, 0.3}, {0.5, 0.9}, {0.97, 1.0}};
            for (const auto& [fill, presence] : fills) {
                SCOPED_TRACE("n " + std::to_string(n) + " fill " + std::to_string(fill));
                MatrixSet set;
                initMatrixSet(set, n);
                set.programEntered = true;
                ByteMatrix bytes(n), shortBytes(n);
                std::bernoulli_distribution cellSet(fill), linePresent(presence);
                for (int i = 1; i <= n; ++i) {
                    if (!linePresent(rng)) continue;
                    // A line may be there with no cell set.
                    bytes.present[i - 1] = 1;
                    // Setting and clearing cell 1 leaves the line present with no cell set,
                    // matching the present but all-zero row in the reference.
                    setCell(set[kLongTermMatrix], i, 1);
                    clearCell(set[kLongTermMatrix], i, 1);
                    for (int j = 1; j <= n; ++j)
                        if (cellSet(rng)) {
                            setCell(set[kLongTermMatrix], i, j);
                            bytes.at(i, j) = 1;
                        }
                }
                // Sets each position from 1 to n with the given probability; a share of 1.0 sets
                // all of them.
                auto randomVector = [&](double share) {
                    Vector v;
                    std::bernoulli_distribution bit(share);
                    for (int p = 1; p <= n; ++p)
                        if (bit(rng)) v.set(p);
                    return v;
                };
                // Learning in both modes, empty answers included, through the row kernels.
                std::vector<Vector> learnt;
                // Answers alternate between sparse ones of about eight bits and dense ones of half
                // the positions, and the last answer is empty to test the empty-answer rule.
                for (int k = 0; k < 6; ++k) {
                    const Vector q = randomVector(4.0 / n);
                    const Vector a = k == 5 ? Vector{} : randomVector(k % 2 ? 0.5 : 8.0 / n);
                    // The same pair goes to the accumulating long-term matrix and the overwriting
                    // short-term matrix, each mirrored in its own reference.
                    learn(set[kLongTermMatrix], q, a);
                    bytes.learn(q, a, MatrixMode::Accumulating);
                    learn(set[kShortTermMatrix], q, a);
                    shortBytes.learn(q, a, MatrixMode::Overwriting);
                    learnt.push_back(q);
                }
                Vector single;
                single.set(n);
                // The empty question, a single line at the last position, rising densities up to
                // every line, then each learnt question.
                std::vector<Vector> questions = {Vector{}, single, randomVector(0.01),
                                                 randomVector(0.1), randomVector(0.5),
                                                 randomVector(1.0)};
                questions.insert(questions.end(), learnt.begin(), learnt.end());

                for (auto [which, ref] : {std::pair{kLongTermMatrix, &bytes},
                                          std::pair{kShortTermMatrix, &shortBytes}}) {
                    const AssocMatrix& m = set[which];
                    // Presence must match exactly; cells are compared only on present lines, since
                    // absent ones hold nothing to compare.
                    for (int i = 1; i <= n; ++i) {
                        ASSERT_EQ(m.linePresent(i), ref->present[i - 1] != 0) << "line " << i;
                        if (!m.linePresent(i)) continue;
                        for (int j = 1; j <= n; ++j)
                            ASSERT_EQ(m.cell(i, j), ref->at(i, j) != 0) << i << "," << j;
                    }
                    for (std::size_t qi = 0; qi < questions.size(); ++qi) {
                        const Vector& q = questions[qi];
                        // Absent lines add nothing to the sums but still count among the selected
                        // lines: selecting three lines of which two are present, with both ones in
                        // one column, gives best 2 and 200/3 percent.
                        std::vector<int> sums(static_cast<std::size_t>(n));
                        int best = 0;
                        q.forEachSet(n, [&](int i) {
                            if (!ref->present[i - 1]) return;
                            for (int j = 1; j <= n; ++j)
                                best = std::max(best, sums[j - 1] += ref->at(i, j));
                        });
                        // The answer starts random, so each position shows that recall overwrote
                        // it.
                        Vector answer = randomVector(0.5);
                        bool ok = false;
                        double percent = -1;
                        recall(set, which, q, answer, ok, percent);
                        const int selected = q.count(n);
                        const double expected = selected > 0 ? best * 100.0 / selected : 0.0;
                        ASSERT_EQ(m.lastMax(), best) << "question " << qi;
                        ASSERT_EQ(percent, expected) << "question " << qi;
                        ASSERT_EQ(ok, expected > 0) << "question " << qi;
                        ASSERT_EQ(m.columnSums(), sums) << "question " << qi;
                        // Exactly the columns reaching the largest sum are answered, ties
                        // included; when the largest sum is 0, none are.
                        for (int j = 1; j <= n; ++j)
                            ASSERT_EQ(answer.test(j), best > 0 && sums[j - 1] == best)
                                << "question " << qi << " column " << j;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumor
