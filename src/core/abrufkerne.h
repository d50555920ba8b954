// The word-parallel loops of recall and learning, run on the machine's vector unit.
//
// Each function is compiled once per instruction set (AVX-512, AVX2, SSE4 and the x86-64-v2
// baseline) and the widest one the processor has is chosen at the first call, so one binary
// runs on every x86-64 machine.
//
// All lengths are in words and a whole number of kRowAlignWords; every line, plane and source
// passed in is readable (and, where written, writable) over that many words. Lines are
// 64-byte aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/vektor.h"

namespace lumor::kerne {

inline constexpr int kRowAlignWords = 8;  // 512 bits: one cache line, one AVX-512 register

// Words a line of n cells takes: whole cache lines, the words above n all 0.
constexpr int paddedWordsFor(int n) {
    return (wordsFor(n) + kRowAlignWords - 1) / kRowAlignWords * kRowAlignWords;
}

// out := the AND of all rows (count >= 1). Returns false, leaving out undefined, as soon as that
// AND is found to be empty.
bool commonOfRows(const Word* const* rows, std::size_t count, int words, Word* out);

// Column counting: plane b, word i (planes[b * words + i]) receives bit b of the number of rows
// with a 1 at that position. planeCount is at least 4 and at least bit_width(count); planes
// above the highest sum end up 0.
void countRows(const Word* const* rows, std::size_t count, int words, Word* planes,
               int planeCount);

// The largest sum held in the planes; answer gets exactly the columns with that sum, or all 0
// when it is 0.
int largestSum(const Word* planes, int planeCount, int words, Word* answer);

// Every row := row | source, or row := source.
void orIntoRows(Word* const* rows, std::size_t count, const Word* source, int words);
void assignRows(Word* const* rows, std::size_t count, const Word* source, int words);

// The instruction sets this processor can run, best first, as Highway target bits; and the
// name of the one the functions above run on now.
std::vector<std::int64_t> availableTargets();
std::string targetName(std::int64_t target);
std::string currentTargetName();
// Makes the functions above run on the given target from now on (0: the best one again). For
// tests that compare the instruction sets with each other.
void forceTarget(std::int64_t target);

}  // namespace lumor::kerne
