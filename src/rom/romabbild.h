// The ROM image: a square bit pattern of the matrix size N that "laderom" pours into the long-term
// memory. Row i and column j run from 1 to N; each row is packed 64 cells to a word like a matrix
// line, so that N = 8192 (67 million cells) takes 8 MiB.
#pragma once

#include <cassert>
#include <vector>

#include "core/assoziativmatrizen.h"
#include "core/vektor.h"

namespace lumor {

class RomImage {
  public:
    RomImage() = default;
    explicit RomImage(int n) : n_(n), rowWords_(wordsFor(n)) {
        assert(n >= 0 && n <= kMaxSize);
        words_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(rowWords_), 0);
    }

    int size() const { return n_; }
    int rowWords() const { return rowWords_; }

    bool cell(int i, int j) const {
        return (row(i)[(j - 1) / kWordBits] >> ((j - 1) % kWordBits)) & 1U;
    }
    void set(int i, int j) { row(i)[(j - 1) / kWordBits] |= bit(j); }
    void toggle(int i, int j) { row(i)[(j - 1) / kWordBits] ^= bit(j); }
    // Every cell set or every cell clear.
    void fill(bool on);
    long long setCells() const;

    // The packed words of row i (rowWords() of them).
    const Word* row(int i) const { return &words_[index(i)]; }
    Word* row(int i) { return &words_[index(i)]; }

    friend bool operator==(const RomImage&, const RomImage&) = default;

  private:
    std::size_t index(int i) const {
        assert(i >= 1 && i <= n_);
        return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(rowWords_);
    }
    static Word bit(int j) {
        assert(j >= 1);
        return Word{1} << ((j - 1) % kWordBits);
    }

    int n_ = 0;
    int rowWords_ = 0;
    std::vector<Word> words_;
};

// Sets cell (i, j) of the image for every set position i of the question and j of the answer
// (positions 1..N); nothing is cleared. True when the two had a position each.
bool learnIntoRom(RomImage& rom, const Vector& question, const Vector& answer);

// Sets every cell of the matrix that is set in the image; the other cells stay as they are.
// The sizes must agree.
void pourIntoMatrix(const RomImage& rom, AssocMatrix& m);

// The image of a matrix: set where the line exists and has the column set.
RomImage imageOfMatrix(const AssocMatrix& m);

}  // namespace lumor
