// Vector: the bit vector every datum of the machine is made of.
//
// Positions are numbered 1..8192; the current matrix size N says how many of them are in use.
// Storage is packed: position p lives in bit (p - 1) % 64 of word (p - 1) / 64. Positions above N
// are never set by any operation of the core, so whole-word operations need no masking.
// A Vector is a plain value of 1 KiB, copied by value, never allocating.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <initializer_list>

namespace lumor {

inline constexpr int kMaxSize = 8192;  // capacity of every Vector and every matrix line
inline constexpr int kWordBits = 64;
inline constexpr int kMaxWords = kMaxSize / kWordBits;

using Word = std::uint64_t;

// Number of words that hold positions 1..n.
constexpr int wordsFor(int n) {
    return (n + kWordBits - 1) / kWordBits;
}

// Mask of the positions 1..n inside word i (all ones for words entirely below n).
constexpr Word maskOfWord(int n, int i) {
    const int bitsBefore = i * kWordBits;
    if (n >= bitsBefore + kWordBits) return ~Word{0};
    if (n <= bitsBefore) return 0;
    return (Word{1} << (n - bitsBefore)) - 1;
}

class alignas(64) Vector {
  public:
    Vector() = default;
    Vector(std::initializer_list<int> positions) {
        for (int p : positions) set(p);
    }

    bool test(int p) const {
        assert(p >= 1 && p <= kMaxSize);
        return (w_[(p - 1) / kWordBits] >> ((p - 1) % kWordBits)) & 1U;
    }
    void set(int p) {
        assert(p >= 1 && p <= kMaxSize);
        w_[(p - 1) / kWordBits] |= Word{1} << ((p - 1) % kWordBits);
    }
    void reset(int p) {
        assert(p >= 1 && p <= kMaxSize);
        w_[(p - 1) / kWordBits] &= ~(Word{1} << ((p - 1) % kWordBits));
    }
    void assign(int p, bool value) { value ? set(p) : reset(p); }
    void flip(int p) { test(p) ? reset(p) : set(p); }
    void clear() { w_.fill(0); }
    // Clears the words that hold positions 1..n.
    void clear(int n) {
        for (int i = 0; i < wordsFor(n); ++i) w_[i] = 0;
    }

    // Number of set positions among 1..n.
    int count(int n) const {
        if (n <= 0) return 0;
        // Whole words without a mask, so that the loop stays a plain sum; then the partial one.
        const int full = n / kWordBits;
        int c = 0;
        for (int i = 0; i < full; ++i) c += std::popcount(w_[i]);
        if (n % kWordBits) c += std::popcount(w_[full] & maskOfWord(n, full));
        return c;
    }
    bool none(int n) const {
        for (int i = 0; i < wordsFor(n); ++i)
            if (w_[i] & maskOfWord(n, i)) return false;
        return true;
    }
    // Equality over positions 1..n only.
    bool sameAs(const Vector& other, int n) const {
        if (n <= 0) return true;
        // One test at the end instead of a branch per word: the registers compared in a run are
        // short, and an early exit mispredicts more than it saves.
        const int full = n / kWordBits;
        Word differ = 0;
        for (int i = 0; i < full; ++i) differ |= w_[i] ^ other.w_[i];
        if (n % kWordBits) differ |= (w_[full] ^ other.w_[full]) & maskOfWord(n, full);
        return differ == 0;
    }
    // Number of positions among 1..n where the two differ.
    int distance(const Vector& other, int n) const {
        int c = 0;
        for (int i = 0; i < wordsFor(n); ++i)
            c += std::popcount((w_[i] ^ other.w_[i]) & maskOfWord(n, i));
        return c;
    }
    // First set position among 1..n, 0 when there is none.
    int firstSet(int n) const {
        for (int i = 0; i < wordsFor(n); ++i) {
            const Word w = w_[i] & maskOfWord(n, i);
            if (w) return i * kWordBits + std::countr_zero(w) + 1;
        }
        return 0;
    }
    // Calls f(p) for every set position p among 1..n in ascending order.
    template <class F>
    void forEachSet(int n, F&& f) const {
        for (int i = 0; i < wordsFor(n); ++i) {
            Word w = w_[i] & maskOfWord(n, i);
            while (w) {
                f(i * kWordBits + std::countr_zero(w) + 1);
                w &= w - 1;
            }
        }
    }

    // The register operations of a run touch only the words that hold positions 1..n.
    void copyFrom(const Vector& o, int n) {
        for (int i = 0; i < wordsFor(n); ++i) w_[i] = o.w_[i];
    }
    // copyFrom, returning the number of set positions among 1..n it copied.
    int copyCounting(const Vector& o, int n) {
        if (n <= 0) return 0;
        const int full = n / kWordBits;
        int c = 0;
        for (int i = 0; i < full; ++i) c += std::popcount(w_[i] = o.w_[i]);
        if (n % kWordBits) c += std::popcount((w_[full] = o.w_[full]) & maskOfWord(n, full));
        return c;
    }
    void orWith(const Vector& o, int n) {
        for (int i = 0; i < wordsFor(n); ++i) w_[i] |= o.w_[i];
    }
    void andWith(const Vector& o, int n) {
        for (int i = 0; i < wordsFor(n); ++i) w_[i] &= o.w_[i];
    }

    Vector& operator|=(const Vector& o) {
        for (int i = 0; i < kMaxWords; ++i) w_[i] |= o.w_[i];
        return *this;
    }
    Vector& operator&=(const Vector& o) {
        for (int i = 0; i < kMaxWords; ++i) w_[i] &= o.w_[i];
        return *this;
    }
    friend bool operator==(const Vector&, const Vector&) = default;

    Word word(int i) const { return w_[i]; }
    Word& word(int i) { return w_[i]; }
    const Word* data() const { return w_.data(); }
    Word* data() { return w_.data(); }

  private:
    std::array<Word, kMaxWords> w_{};
};

}  // namespace lumor
