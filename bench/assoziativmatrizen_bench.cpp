// Learn and recall on matrices filled to about half their cells, measured against two baselines
// in the same run:
//   floor      a plain sequential read of the very rows the recall reads (memory bandwidth);
//   byte/cell  a straightforward matrix of one byte per cell that sums cell by cell.
// The figures that matter are the ratios printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/assoziativmatrizen.h"
#include "verhaeltnisse.h"

namespace {

using lumor::AssocMatrix;
using lumor::Vector;
using lumor::Word;

constexpr int kQuestions = 512;  // distinct stored questions the recalls rotate over
constexpr int kDenseQuestions = 16;

// The straightforward storage: one byte per cell, every line allocated.
struct ByteMatrix {
    int n;
    std::vector<unsigned char> cells;
    std::vector<int> sums;
    explicit ByteMatrix(int size)
        : n(size),
          cells(static_cast<std::size_t>(size) * size),
          sums(static_cast<std::size_t>(size)) {}
    unsigned char* line(int i) { return &cells[static_cast<std::size_t>(i - 1) * n]; }
    void learn(const Vector& q, const Vector& a) {
        q.forEachSet(n, [&](int i) { a.forEachSet(n, [&](int j) { line(i)[j - 1] = 1; }); });
    }
    int recall(const Vector& q, Vector& answer) {
        std::fill(sums.begin(), sums.end(), 0);
        int best = 0;
        for (int i = 1; i <= n; ++i) {
            if (!q.test(i)) continue;
            const unsigned char* row = line(i);
            for (int j = 0; j < n; ++j) {
                sums[j] += row[j];
                if (sums[j] > best) best = sums[j];
            }
        }
        answer.clear();
        if (best > 0)
            for (int j = 0; j < n; ++j)
                if (sums[j] == best) answer.set(j + 1);
        return best;
    }
};

struct Filled {
    int n = 0, k = 0;
    lumor::MatrixSet set;
    std::unique_ptr<ByteMatrix> bytes;
    std::vector<std::pair<Vector, Vector>> pairs;
    std::vector<Vector> dense;
};

Vector randomVector(int n, int bits, std::mt19937& rng) {
    std::uniform_int_distribution<int> pos(1, n);
    Vector v;
    while (v.count(n) < bits) v.set(pos(rng));
    return v;
}

// A long-term matrix of size n holding ln 2 · n² / k² random pairs of k bits each: about half of
// its cells are set.
Filled& filled(int n, int k) {
    static std::map<int, std::unique_ptr<Filled>> cache;
    auto& slot = cache[n];
    if (slot) return *slot;
    slot = std::make_unique<Filled>();
    Filled& f = *slot;
    f.n = n;
    f.k = k;
    lumor::initMatrixSet(f.set, n);
    f.set.programEntered = true;
    f.bytes = std::make_unique<ByteMatrix>(n);
    std::mt19937 rng(2026);
    const int pairCount = static_cast<int>(std::log(2.0) * n * n / (static_cast<double>(k) * k));
    for (int i = 0; i < pairCount; ++i) {
        f.pairs.emplace_back(randomVector(n, k, rng), randomVector(n, k, rng));
        lumor::learn(f.set[lumor::kLongTermMatrix], f.pairs.back().first, f.pairs.back().second);
        f.bytes->learn(f.pairs.back().first, f.pairs.back().second);
    }
    for (int i = 0; i < kDenseQuestions; ++i) f.dense.push_back(randomVector(n, n / 2, rng));
    return f;
}

int bitsFor(int n) {
    return n == 1024 ? 10 : 82;
}

const Vector& question(Filled& f, std::size_t i, bool dense) {
    return dense ? f.dense[i % f.dense.size()] : f.pairs[i % kQuestions].first;
}

void BM_Recall(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)), bitsFor(static_cast<int>(state.range(0))));
    const bool dense = state.range(1) != 0;
    Vector answer;
    std::size_t i = 0;
    for (auto _ : state) {
        bool ok = false;
        double percent = 0;
        lumor::recall(f.set, lumor::kLongTermMatrix, question(f, i++, dense), answer, ok, percent);
        benchmark::DoNotOptimize(answer);
    }
}

void BM_ReadFloor(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)), bitsFor(static_cast<int>(state.range(0))));
    const bool dense = state.range(1) != 0;
    const AssocMatrix& m = f.set[lumor::kLongTermMatrix];
    const int words = lumor::wordsFor(f.n);
    std::size_t i = 0;
    for (auto _ : state) {
        Word acc = 0;
        question(f, i++, dense).forEachSet(f.n, [&](int line) {
            if (const Word* row = m.lineWords(line))
                for (int w = 0; w < words; ++w) acc ^= row[w];
        });
        benchmark::DoNotOptimize(acc);
    }
}

void BM_RecallBytePerCell(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)), bitsFor(static_cast<int>(state.range(0))));
    const bool dense = state.range(1) != 0;
    Vector answer;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.bytes->recall(question(f, i++, dense), answer));
}

void BM_Learn(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)), bitsFor(static_cast<int>(state.range(0))));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [q, a] = f.pairs[i++ % kQuestions];
        lumor::learn(f.set[lumor::kLongTermMatrix], q, a);
    }
}

// Reading and writing back every word of the rows a learn touches.
void BM_ReadWriteFloor(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)), bitsFor(static_cast<int>(state.range(0))));
    const AssocMatrix& m = f.set[lumor::kLongTermMatrix];
    const int words = lumor::wordsFor(f.n);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [q, a] = f.pairs[i++ % kQuestions];
        q.forEachSet(f.n, [&](int line) {
            Word* row = const_cast<Word*>(m.lineWords(line));
            for (int w = 0; w < words; ++w) row[w] |= a.word(w);
            benchmark::ClobberMemory();
        });
    }
}

std::string argsOf(int n, int dense) {
    char text[32];
    std::snprintf(text, sizeof text, "/%d/%d", n, dense);
    return text;
}

void printRatios(const lumor::bench::RatioReporter& reporter) {
    auto at = [&](const std::string& name) { return reporter.time(name); };
    std::printf("\nRatios (smaller is better unless marked):\n");
    for (int n : {1024, 8192}) {
        for (int dense : {0, 1}) {
            const std::string args = argsOf(n, dense);
            const double recall = at("BM_Recall" + args);
            std::printf(
                "  N=%-5d %-14s recall / read floor = %5.2f   byte-per-cell / recall = %6.1f x "
                "faster\n",
                n,
                dense              ? "dense question"
                : bitsFor(n) == 10 ? "10 bits"
                                   : "82 bits",
                recall / at("BM_ReadFloor" + args), at("BM_RecallBytePerCell" + args) / recall);
        }
        const std::string args = argsOf(n, 0);
        std::printf("  N=%-5d learn one pair / read-write floor = %5.2f\n", n,
                    at("BM_Learn" + args) / at("BM_ReadWriteFloor" + args));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Each measurement runs right beside its baselines, on matrices filled before any timing.
    for (int n : {1024, 8192}) {
        filled(n, bitsFor(n));
        for (int dense : {0, 1}) {
            benchmark::RegisterBenchmark("BM_Recall", BM_Recall)->Args({n, dense});
            benchmark::RegisterBenchmark("BM_ReadFloor", BM_ReadFloor)->Args({n, dense});
            benchmark::RegisterBenchmark("BM_RecallBytePerCell", BM_RecallBytePerCell)
                ->Args({n, dense});
        }
        benchmark::RegisterBenchmark("BM_Learn", BM_Learn)->Args({n, 0});
        benchmark::RegisterBenchmark("BM_ReadWriteFloor", BM_ReadWriteFloor)->Args({n, 0});
    }
    lumor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
