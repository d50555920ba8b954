// Learn and recall on matrices filled to about half their cells, measured against baselines in
// the same run (repetitions interleaved at random, medians compared):
//   bound      the row-gather bound: the selected lines found and each of their words read once,
//              folded by XOR on the widest vector unit there is; for learning, the same lines
//              read and written back ORed with the answer;
//   byte/cell  a matrix of one byte per cell whose recall the compiler vectorises.
// Questions come in three kinds: learnt ones, random ones of as many bits, and dense ones (half
// of all lines). scripts/bench adds the numpy reference (numpyvergleich.py).
//
// Highway compiles the bounds once per instruction set, like the recall itself.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "assoziativmatrizen_bench.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/aligned_allocator.h>
#include <hwy/highway.h>

#include "core/vektor.h"

HWY_BEFORE_NAMESPACE();
namespace lumor::bench::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// XOR of every word of the rows, folded into one register per group of lines. Lines scattered
// in memory arrive fastest when many are read side by side: sixteen at a time was the fastest
// order measured on this machine class (a plain row after row takes about a quarter longer).
template <int G>
HWY_INLINE hn::Vec<hn::ScalableTag<Word>> XorLines(const Word* const* g, int words) {
    const hn::ScalableTag<Word> d;
    const int n = static_cast<int>(hn::Lanes(d));
    auto acc = hn::Zero(d);
    for (int i = 0; i < words; i += n) {
        auto v = hn::Load(d, g[0] + i);
        for (int j = 1; j < G; ++j) v = hn::Xor(v, hn::Load(d, g[j] + i));
        acc = hn::Xor(acc, v);
    }
    return acc;
}

Word XorRows(const Word* const* rows, std::size_t count, int words) {
    const hn::ScalableTag<Word> d;
    auto acc = hn::Zero(d);
    std::size_t k = 0;
    for (; k + 16 <= count; k += 16) acc = hn::Xor(acc, XorLines<16>(rows + k, words));
    for (; k + 4 <= count; k += 4) acc = hn::Xor(acc, XorLines<4>(rows + k, words));
    for (; k < count; ++k) acc = hn::Xor(acc, XorLines<1>(rows + k, words));
    alignas(64) Word lanes[8] = {};
    hn::Store(acc, d, lanes);
    Word x = 0;
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) x ^= lanes[i];
    return x;
}

void OrIntoRows(Word* const* rows, std::size_t count, const Word* source, int words) {
    const hn::ScalableTag<Word> d;
    const int n = static_cast<int>(hn::Lanes(d));
    for (std::size_t k = 0; k < count; ++k)
        for (int i = 0; i < words; i += n)
            hn::Store(hn::Or(hn::Load(d, rows[k] + i), hn::LoadU(d, source + i)), d, rows[k] + i);
}

}  // namespace lumor::bench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/abrufkerne.h"
#include "core/assoziativmatrizen.h"
#include "verhaeltnisse.h"

namespace lumor::bench {
HWY_EXPORT(XorRows);
HWY_EXPORT(OrIntoRows);
}  // namespace lumor::bench

namespace {

using lumor::AssocMatrix;
using lumor::Vector;
using lumor::Word;

constexpr int kQuestions = 512;  // distinct questions the recalls rotate over
constexpr int kDenseQuestions = 16;

enum Kind : int { kLearnt = 0, kRandom = 1, kDense = 2 };

// One byte per cell, every line allocated; the sums are 16-bit counters. Every loop is a plain
// pass over bytes or counters that the compiler turns into vector code, for each instruction
// set the processor may have.
struct ByteMatrix {
    int n;
    std::vector<unsigned char> cells;
    std::vector<std::uint16_t> sums;
    explicit ByteMatrix(int size)
        : n(size),
          cells(static_cast<std::size_t>(size) * size),
          sums(static_cast<std::size_t>(size)) {}
    unsigned char* line(int i) { return &cells[static_cast<std::size_t>(i - 1) * n]; }
    void learn(const Vector& q, const Vector& a) {
        q.forEachSet(n, [&](int i) { a.forEachSet(n, [&](int j) { line(i)[j - 1] = 1; }); });
    }
    int recall(const Vector& q, Vector& answer) {
        int selected = 0;
        std::fill(sums.begin(), sums.end(), 0);
        q.forEachSet(n, [&](int i) {
            ++selected;
            addLine(sums.data(), line(i), n);
        });
        const int best = largest(sums.data(), n);
        answer.clear();
        if (best > 0) markEqual(sums.data(), n, static_cast<std::uint16_t>(best), answer.data());
        return selected > 0 ? best * 100 / selected : 0;
    }
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define LUMOR_EVERY_VECTOR_UNIT __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define LUMOR_EVERY_VECTOR_UNIT
#endif
    LUMOR_EVERY_VECTOR_UNIT
    static void addLine(std::uint16_t* __restrict s, const unsigned char* __restrict row, int n) {
        for (int j = 0; j < n; ++j) s[j] = static_cast<std::uint16_t>(s[j] + row[j]);
    }
    LUMOR_EVERY_VECTOR_UNIT
    static int largest(const std::uint16_t* s, int n) {
        std::uint16_t best = 0;
        for (int j = 0; j < n; ++j) best = std::max(best, s[j]);
        return best;
    }
    LUMOR_EVERY_VECTOR_UNIT
    static void markEqual(const std::uint16_t* s, int n, std::uint16_t best, Word* out) {
        for (int w = 0; w * 64 < n; ++w) {
            Word bits = 0;
            for (int b = 0; b < 64 && w * 64 + b < n; ++b)
                bits |= Word{s[w * 64 + b] == best} << b;
            out[w] = bits;
        }
    }
};

struct Filled {
    int n = 0, k = 0;
    lumor::MatrixSet set;
    std::unique_ptr<ByteMatrix> bytes;
    std::vector<std::pair<Vector, Vector>> pairs;
    std::vector<Vector> randoms;
    std::vector<Vector> dense;
};

Vector randomVector(int n, int bits, std::mt19937& rng) {
    std::uniform_int_distribution<int> pos(1, n);
    Vector v;
    while (v.count(n) < bits) v.set(pos(rng));
    return v;
}

int bitsFor(int n) {
    return n == 1024 ? 10 : 82;
}

// A long-term matrix of size n holding ln 2 · n² / k² random pairs of k bits each: about half of
// its cells are set. Built once, before the first measurement that needs it.
Filled& filled(int n) {
    static std::map<int, std::unique_ptr<Filled>> cache;
    auto& slot = cache[n];
    if (slot) return *slot;
    slot = std::make_unique<Filled>();
    Filled& f = *slot;
    f.n = n;
    f.k = bitsFor(n);
    lumor::initMatrixSet(f.set, n);
    f.set.programEntered = true;
    f.bytes = std::make_unique<ByteMatrix>(n);
    std::mt19937 rng(2026);
    const int pairCount = static_cast<int>(std::log(2.0) * n * n / (static_cast<double>(f.k) * f.k));
    for (int i = 0; i < pairCount; ++i) {
        f.pairs.emplace_back(randomVector(n, f.k, rng), randomVector(n, f.k, rng));
        lumor::learn(f.set[lumor::kLongTermMatrix], f.pairs.back().first, f.pairs.back().second);
        f.bytes->learn(f.pairs.back().first, f.pairs.back().second);
    }
    for (int i = 0; i < kQuestions; ++i) f.randoms.push_back(randomVector(n, f.k, rng));
    for (int i = 0; i < kDenseQuestions; ++i) f.dense.push_back(randomVector(n, n / 2, rng));
    return f;
}

const Vector& question(Filled& f, std::size_t i, int kind) {
    switch (kind) {
        case kLearnt:
            return f.pairs[i % kQuestions].first;
        case kRandom:
            return f.randoms[i % f.randoms.size()];
        default:
            return f.dense[i % f.dense.size()];
    }
}

void BM_Recall(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)));
    const int kind = static_cast<int>(state.range(1));
    Vector answer;
    std::size_t i = 0;
    for (auto _ : state) {
        bool ok = false;
        double percent = 0;
        lumor::recall(f.set, lumor::kLongTermMatrix, question(f, i++, kind), answer, ok, percent);
        benchmark::DoNotOptimize(answer);
        benchmark::DoNotOptimize(percent);
    }
}

// The row-gather bound: find the selected lines and read each of their words once.
void BM_GatherBound(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)));
    const int kind = static_cast<int>(state.range(1));
    const AssocMatrix& m = f.set[lumor::kLongTermMatrix];
    const int words = lumor::kerne::paddedWordsFor(f.n);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto rows = m.presentLinesOf(question(f, i++, kind));
        benchmark::DoNotOptimize(
            HWY_DYNAMIC_DISPATCH(lumor::bench::XorRows)(rows.data(), rows.size(), words));
    }
}

void BM_RecallBytePerCell(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)));
    const int kind = static_cast<int>(state.range(1));
    Vector answer;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.bytes->recall(question(f, i++, kind), answer));
        benchmark::DoNotOptimize(answer);
    }
}

void BM_Learn(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [q, a] = f.pairs[i++ % kQuestions];
        lumor::learn(f.set[lumor::kLongTermMatrix], q, a);
    }
}

// Reading and writing back every word of the rows a learn touches, ORed with the answer.
void BM_ReadWriteBound(benchmark::State& state) {
    Filled& f = filled(static_cast<int>(state.range(0)));
    const AssocMatrix& m = f.set[lumor::kLongTermMatrix];
    const int words = lumor::kerne::paddedWordsFor(f.n);
    // The answers in cache-line aligned words, as the matrix keeps its lines; one cache line
    // apart beyond their length so that no two share their address bits below 4 KiB.
    constexpr std::size_t kStride = lumor::kMaxWords + lumor::kerne::kRowAlignWords;
    const auto answers = hwy::AllocateAligned<Word>(std::size_t{kQuestions} * kStride);
    for (std::size_t k = 0; k < kQuestions; ++k)
        std::copy_n(f.pairs[k].second.data(), lumor::kMaxWords, &answers[k * kStride]);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % kQuestions;
        const auto rows = m.presentLinesOf(f.pairs[k].first);
        HWY_DYNAMIC_DISPATCH(lumor::bench::OrIntoRows)(const_cast<Word* const*>(rows.data()),
                                                       rows.size(), &answers[k * kStride], words);
        benchmark::ClobberMemory();
    }
}

std::string argsOf(int n, int kind) {
    return "/" + std::to_string(n) + "/" + std::to_string(kind);
}

void printRatios(const lumor::bench::RatioReporter& reporter) {
    auto at = [&](const std::string& name) { return reporter.time(name); };
    std::printf("\nRecall on the %s vector unit; medians of the repetitions, CPU time.\n",
                lumor::kerne::currentTargetName().c_str());
    std::printf("Ratios (smaller is better unless marked; aims in brackets):\n");
    for (int n : {1024, 8192}) {
        for (int kind : {kLearnt, kRandom, kDense}) {
            const std::string args = argsOf(n, kind);
            const double recall = at("BM_Recall" + args);
            const double bound = at("BM_GatherBound" + args);
            const char* aim = n == 1024 ? (kind == kLearnt ? "<= 3" : "")
                              : kind == kLearnt ? "<= 1.25"
                                                : "<= 2";
            char what[32];
            std::snprintf(what, sizeof what, "%s, %d bits",
                          kind == kLearnt   ? "learnt"
                          : kind == kRandom ? "random"
                                            : "dense",
                          kind == kDense ? n / 2 : bitsFor(n));
            std::printf(
                "  N=%-5d %-20s recall %9.0f ns / row-gather bound %9.0f ns = %5.2f %-10s"
                "byte-per-cell / recall = %6.1f x faster\n",
                n, what, recall, bound, recall / bound, *aim ? (std::string("(") + aim + ")").c_str() : "",
                at("BM_RecallBytePerCell" + args) / recall);
        }
        const std::string args = argsOf(n, kLearnt);
        std::printf("  N=%-5d learn one pair %9.0f ns / read-write bound %9.0f ns = %5.2f (<= 1.5)\n",
                    n, at("BM_Learn" + args), at("BM_ReadWriteBound" + args),
                    at("BM_Learn" + args) / at("BM_ReadWriteBound" + args));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Several repetitions in random order, so a load on the machine meets every measurement and
    // its baselines alike; flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    for (int n : {1024, 8192}) {
        for (int kind : {kLearnt, kRandom, kDense}) {
            benchmark::RegisterBenchmark("BM_Recall", BM_Recall)->Args({n, kind});
            benchmark::RegisterBenchmark("BM_GatherBound", BM_GatherBound)->Args({n, kind});
            benchmark::RegisterBenchmark("BM_RecallBytePerCell", BM_RecallBytePerCell)
                ->Args({n, kind});
        }
        benchmark::RegisterBenchmark("BM_Learn", BM_Learn)->Args({n, kLearnt});
        benchmark::RegisterBenchmark("BM_ReadWriteBound", BM_ReadWriteBound)->Args({n, kLearnt});
    }
    lumor::bench::RatioReporter reporter(/*cpuTime=*/true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

#endif  // HWY_ONCE
