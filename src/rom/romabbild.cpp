/*
 * Implements the ROM image's bulk operations and its bridges to the associative matrix: learning
 * question-answer pairs into the image and pouring the image into a matrix or back.
 */
#include "rom/romabbild.h"

#include <algorithm>
#include <bit>

namespace lumor {

void RomImage::fill(bool on) {
    // Clearing first lets fill(false) stop here.
    std::fill(words_.begin(), words_.end(), Word{0});
    if (!on) return;
    for (int i = 1; i <= n_; ++i)
        for (int w = 0; w < rowWords_; ++w) row(i)[w] = maskOfWord(n_, w);
}

long long RomImage::setCells() const {
    long long count = 0;
    for (Word w : words_) count += std::popcount(w);
    return count;
}

bool learnIntoRom(RomImage& rom, const Vector& question, const Vector& answer) {
    const int n = rom.size();
    if (question.none(n) || answer.none(n)) return false;
    question.forEachSet(n, [&](int i) {
        Word* row = rom.row(i);
        // Bits are only ORed in, so earlier cells survive.
        for (int w = 0; w < rom.rowWords(); ++w) row[w] |= answer.word(w) & maskOfWord(n, w);
    });
    return true;
}

void pourIntoMatrix(const RomImage& rom, AssocMatrix& m) {
    assert(rom.size() == m.size());
    const int n = rom.size();
    for (int i = 1; i <= n; ++i) {
        const Word* row = rom.row(i);
        for (int w = 0; w < rom.rowWords(); ++w)
            for (Word bits = row[w]; bits; bits &= bits - 1)
                setCell(m, i, w * kWordBits + std::countr_zero(bits) + 1);
    }
}

RomImage imageOfMatrix(const AssocMatrix& m) {
    RomImage rom(m.size());
    for (int i = 1; i <= m.size(); ++i)
        if (const Word* line = m.lineWords(i)) std::copy_n(line, rom.rowWords(), rom.row(i));
    return rom;
}

}  // namespace lumor
