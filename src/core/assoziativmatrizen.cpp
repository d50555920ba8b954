#include "core/assoziativmatrizen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <numbers>

#include "core/abrufkerne.h"
#include "core/zahlen.h"

namespace lumor {

AssocMatrix::AssocMatrix() = default;
AssocMatrix::~AssocMatrix() = default;
AssocMatrix::AssocMatrix(AssocMatrix&&) noexcept = default;
AssocMatrix& AssocMatrix::operator=(AssocMatrix&&) noexcept = default;

namespace {
constexpr std::align_val_t kLineAlignment{kerne::kRowAlignWords * sizeof(Word)};
}  // namespace

void AssocMatrix::AlignedDelete::operator()(Word* p) const {
    ::operator delete[](p, kLineAlignment);
}

AssocMatrix::AlignedWords AssocMatrix::allocateWords(int count) {
    const std::size_t n = static_cast<std::size_t>(count);
    Word* p = static_cast<Word*>(::operator new[](n * sizeof(Word), kLineAlignment));
    std::fill_n(p, n, Word{0});
    return AlignedWords(p);
}

void AssocMatrix::init(MatrixMode mode, int n) {
    mode_ = mode;
    n_ = std::clamp(n, 0, kMaxSize);
    paddedWords_ = kerne::paddedWordsFor(n_);
    present_.clear();
    // Whole words of lines, so that gathering may name any line of a word.
    space_.reserve(wordsFor(n_) * kWordBits, paddedWords_);
    rows_.assign(static_cast<std::size_t>(n_) + 4, nullptr);
    rowCount_ = 0;
    lastMax_ = 0;
    active_.clear();
    sumsPending_ = false;
    planeCount_ = 0;
    planes_.reset();
    planeCapacity_ = 0;
    source_ = paddedWords_ > 0 ? allocateWords(paddedWords_) : nullptr;
}

void AssocMatrix::release() {
    settleSums();
    present_.clear();
    space_.discard();
    lastMax_ = 0;
    active_.clear();
}

bool AssocMatrix::cell(int line, int column) const {
    const Word* words = lineWords(line);
    return words && ((words[(column - 1) / kWordBits] >> ((column - 1) % kWordBits)) & 1U);
}

int AssocMatrix::presentLines() const {
    return present_.count(n_);
}

Word* AssocMatrix::ensureLine(int line) {
    // A line that never existed since the space was reserved or discarded reads all 0.
    present_.set(line);
    return space_.line(line - 1);
}

void AssocMatrix::setCell(int line, int column) {
    settleSums();
    ensureLine(line)[(column - 1) / kWordBits] |= Word{1} << ((column - 1) % kWordBits);
}

void AssocMatrix::clearCell(int line, int column) {
    settleSums();
    if (linePresent(line))
        space_.line(line - 1)[(column - 1) / kWordBits] &= ~(Word{1} << ((column - 1) % kWordBits));
}

void AssocMatrix::learn(const Vector& question, const Vector& answer) {
    settleSums();
    if (n_ == 0) return;
    const int w = words();
    // The answer's positions 1..N, the rest of the line 0. Only rows change below, so question
    // and answer may well be the same Vector.
    Word* source = source_.get();
    Word anySet = 0;
    for (int i = 0; i < w; ++i) anySet |= (source[i] = answer.word(i) & maskOfWord(n_, i));
    const bool emptyAnswer = anySet == 0;
    if (emptyAnswer && mode_ == MatrixMode::Accumulating) return;

    std::size_t count = 0;
    for (int i = 0; i < w; ++i) {
        const Word selected = question.word(i) & maskOfWord(n_, i);
        // An empty answer only clears lines that are there; any other creates them (a line
        // never written reads all 0).
        if (!emptyAnswer) present_.word(i) |= selected;
        count = appendLines(selected & present_.word(i), i, count);
    }
    if (count == 0) return;
    if (mode_ == MatrixMode::Accumulating)
        kerne::orIntoRows(rows_.data(), count, source, paddedWords_);
    else
        kerne::assignRows(rows_.data(), count, source, paddedWords_);
}

std::size_t AssocMatrix::appendLines(Word bits, int word, std::size_t count) const {
    // Four entries are written whether the word has that many bits or not: a loop over the bits
    // would end at an unpredictable point on nearly every word of a sparse question, and the
    // mispredicted ends cost more than the whole gathering. A word without a fourth bit writes
    // line 63 of the word, which the space always has, past the count, where it is ignored.
    constexpr Word kLast = Word{1} << (kWordBits - 1);
    const int first = word * kWordBits;
    const int bitCount = std::popcount(bits);
    Word** out = rows_.data() + count;
    for (int j = 0; j < 4; ++j) {
        out[j] = space_.line(first + std::countr_zero(bits | kLast));
        bits &= bits - 1;
    }
    for (int j = 4; j < bitCount; ++j) {
        out[j] = space_.line(first + std::countr_zero(bits));
        bits &= bits - 1;
    }
    return count + static_cast<std::size_t>(bitCount);
}

int AssocMatrix::gatherRows(const Vector& lines) const {
    std::size_t count = 0;
    int selected = 0;
    for (int i = 0; i < words(); ++i) {
        const Word q = lines.word(i) & maskOfWord(n_, i);
        selected += std::popcount(q);
        count = appendLines(q & present_.word(i), i, count);
    }
    rowCount_ = count;
    return selected;
}

RecallResult AssocMatrix::recall(const Vector& question, Vector& answer) {
    // The previous recall's sums are no longer wanted; forget them before anything else.
    sumsPending_ = false;
    lastMax_ = 0;
    planeCount_ = 0;
    const int w = words();
    // The question is read completely before the answer is written: they may be the same Vector.
    for (int i = 0; i < w; ++i) active_.word(i) = question.word(i) & maskOfWord(n_, i);
    const int selected = gatherRows(active_);

    Word* out = answer.data();
    if (rowCount_ == 0) {
        std::fill_n(out, w, Word{0});
        return {false, 0.0};
    }
    const Word* const* rows = rows_.data();
    // No column can be supported by more lines than are present, so the columns common to all
    // present selected lines, when there are any, are exactly the answer.
    if (kerne::commonOfRows(rows, rowCount_, paddedWords_, out)) {
        lastMax_ = static_cast<int>(rowCount_);
        sumsPending_ = true;
    } else {
        countGathered();
        lastMax_ = kerne::largestSum(planes_.get(), planeCount_, paddedWords_, out);
    }
    const double percent = lastMax_ * 100.0 / selected;
    return {percent > 0.0, percent};
}

void AssocMatrix::countColumns() const {
    gatherRows(active_);
    countGathered();
}

void AssocMatrix::countGathered() const {
    sumsPending_ = false;
    // At least the four planes the counters fold sixteen lines into.
    planeCount_ = std::max(4, static_cast<int>(std::bit_width(rowCount_)));
    const int planeWords = planeCount_ * paddedWords_;
    if (planeWords > planeCapacity_) {
        planes_ = allocateWords(planeWords);
        planeCapacity_ = planeWords;
    }
    kerne::countRows(rows_.data(), rowCount_, paddedWords_, planes_.get(), planeCount_);
}

int AssocMatrix::columnSum(int column) const {
    settleSums();
    const int word = (column - 1) / kWordBits;
    const int bit = (column - 1) % kWordBits;
    int sum = 0;
    for (int b = 0; b < planeCount_; ++b)
        sum |= static_cast<int>((planes_[static_cast<std::size_t>(b * paddedWords_ + word)] >> bit) &
                                1U)
               << b;
    return sum;
}

std::vector<int> AssocMatrix::columnSums() const {
    std::vector<int> sums(static_cast<std::size_t>(n_));
    for (int j = 1; j <= n_; ++j) sums[static_cast<std::size_t>(j - 1)] = columnSum(j);
    return sums;
}

void initMatrix(AssocMatrix& m, MatrixMode mode, int n) {
    m.init(mode, n);
}
void releaseMatrix(AssocMatrix& m) {
    m.release();
}

int sprinkleCountFor(int n) {
    return std::max(1, n * n / 100);
}

int circleRadiusFor(int n) {
    const double r = std::sqrt(static_cast<double>(n) * n / 1000.0 / std::numbers::pi);
    return std::max(1, static_cast<int>(roundHalfEven(r)));
}

void initMatrixSet(MatrixSet& set, int n) {
    for (int i = 0; i < kMatrixCount; ++i) {
        const MatrixMode mode =
            i == kShortTermMatrix ? MatrixMode::Overwriting : MatrixMode::Accumulating;
        initMatrix(set.matrices[static_cast<std::size_t>(i)], mode, n);
    }
    set.size = n;
    set.sprinkleCount = sprinkleCountFor(n);
    set.circleRadius = circleRadiusFor(n);
}

void releaseMatrixSet(MatrixSet& set) {
    for (AssocMatrix& m : set.matrices) releaseMatrix(m);
}

void learn(AssocMatrix& m, const Vector& question, const Vector& answer) {
    m.learn(question, answer);
}

void recall(MatrixSet& set, MatrixIndex which, const Vector& question, Vector& answer, bool& ok,
            double& percent) {
    if (!set.programEntered) return;
    const RecallResult r = set[which].recall(question, answer);
    ok = r.ok;
    percent = r.percent;
}

void setCell(AssocMatrix& m, int line, int column) {
    m.setCell(line, column);
}
void clearCell(AssocMatrix& m, int line, int column) {
    m.clearCell(line, column);
}

}  // namespace lumor
