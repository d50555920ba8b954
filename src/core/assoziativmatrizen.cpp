#include "core/assoziativmatrizen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "core/zahlen.h"

namespace lumor {

namespace {

constexpr int kBlockWords = 8;  // 512 columns: one cache line of every selected line

// Adds the block of each line in `rows` (kBlockWords words starting at word `first`) into the
// bit-sliced counters `planes` (plane b, word w at planes[b * stride + w]). Lines are combined in
// groups of 16 by carry-save adders; the counters then receive only the group's sixteens.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void countBlock(const Word* const* rows, std::size_t rowCount, int first, int blockWords,
                Word* planes, int stride, int planeCount) {
    Word ones[kBlockWords] = {}, twos[kBlockWords] = {}, fours[kBlockWords] = {},
         eights[kBlockWords] = {};
    auto csa = [](Word& high, Word& low, Word a, Word b) {
        const Word u = low ^ a;
        high = (low & a) | (u & b);
        low = u ^ b;
    };
    // Adds x (weight 2^level) into the counters from `level` on.
    auto ripple = [&](int w, Word x, int level) {
        for (int b = level; x != 0 && b < planeCount; ++b) {
            Word& p = planes[b * stride + first + w];
            const Word carry = p & x;
            p ^= x;
            x = carry;
        }
    };
    std::size_t r = 0;
    for (; r + 16 <= rowCount; r += 16) {
        const Word* const* g = rows + r;
        for (int w = 0; w < blockWords; ++w) {
            const int c = first + w;
            Word twosA, twosB, foursA, foursB, eightsA, eightsB, sixteens;
            csa(twosA, ones[w], g[0][c], g[1][c]);
            csa(twosB, ones[w], g[2][c], g[3][c]);
            csa(foursA, twos[w], twosA, twosB);
            csa(twosA, ones[w], g[4][c], g[5][c]);
            csa(twosB, ones[w], g[6][c], g[7][c]);
            csa(foursB, twos[w], twosA, twosB);
            csa(eightsA, fours[w], foursA, foursB);
            csa(twosA, ones[w], g[8][c], g[9][c]);
            csa(twosB, ones[w], g[10][c], g[11][c]);
            csa(foursA, twos[w], twosA, twosB);
            csa(twosA, ones[w], g[12][c], g[13][c]);
            csa(twosB, ones[w], g[14][c], g[15][c]);
            csa(foursB, twos[w], twosA, twosB);
            csa(eightsB, fours[w], foursA, foursB);
            csa(sixteens, eights[w], eightsA, eightsB);
            ripple(w, sixteens, 4);
        }
    }
    // The counters' low planes are ones, twos, fours and eights; the leftover lines go in whole.
    for (int w = 0; w < blockWords; ++w) {
        const Word low[4] = {ones[w], twos[w], fours[w], eights[w]};
        for (int b = 0; b < 4 && b < planeCount; ++b) planes[b * stride + first + w] = low[b];
        for (std::size_t k = r; k < rowCount; ++k) ripple(w, rows[k][first + w], 0);
    }
}

}  // namespace

AssocMatrix::AssocMatrix() = default;
AssocMatrix::~AssocMatrix() = default;
AssocMatrix::AssocMatrix(AssocMatrix&&) noexcept = default;
AssocMatrix& AssocMatrix::operator=(AssocMatrix&&) noexcept = default;

void AssocMatrix::init(MatrixMode mode, int n) {
    mode_ = mode;
    n_ = std::clamp(n, 0, kMaxSize);
    lines_.clear();
    lines_.resize(static_cast<std::size_t>(n_));
    lastMax_ = 0;
    active_.clear();
    sumsPending_ = false;
    planeCount_ = 0;
    planes_.clear();
}

void AssocMatrix::release() {
    settleSums();
    for (auto& line : lines_) line.reset();
    lastMax_ = 0;
    active_.clear();
}

bool AssocMatrix::cell(int line, int column) const {
    const Word* words = lineWords(line);
    return words && ((words[(column - 1) / kWordBits] >> ((column - 1) % kWordBits)) & 1U);
}

int AssocMatrix::presentLines() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [](const auto& line) { return line != nullptr; }));
}

Word* AssocMatrix::ensureLine(int line) {
    auto& slot = lines_[static_cast<std::size_t>(line - 1)];
    if (!slot) slot = std::make_unique<Word[]>(static_cast<std::size_t>(words()));
    return slot.get();
}

void AssocMatrix::setCell(int line, int column) {
    settleSums();
    ensureLine(line)[(column - 1) / kWordBits] |= Word{1} << ((column - 1) % kWordBits);
}

void AssocMatrix::clearCell(int line, int column) {
    settleSums();
    if (Word* words = lines_[static_cast<std::size_t>(line - 1)].get())
        words[(column - 1) / kWordBits] &= ~(Word{1} << ((column - 1) % kWordBits));
}

void AssocMatrix::learn(const Vector& question, const Vector& answer) {
    settleSums();
    const int w = words();
    const bool emptyAnswer = answer.none(n_);
    // Copies first: question and answer may be the same Vector, or a line's own source.
    const Vector q = question;
    const Vector a = answer;
    q.forEachSet(n_, [&](int line) {
        if (mode_ == MatrixMode::Accumulating) {
            if (emptyAnswer) return;
            Word* row = ensureLine(line);
            for (int i = 0; i < w; ++i) row[i] |= a.word(i);
        } else {
            Word* row =
                emptyAnswer ? lines_[static_cast<std::size_t>(line - 1)].get() : ensureLine(line);
            if (!row) return;
            for (int i = 0; i < w; ++i) row[i] = a.word(i) & maskOfWord(n_, i);
        }
    });
}

RecallResult AssocMatrix::recall(const Vector& question, Vector& answer) {
    // The previous recall's sums are no longer wanted; forget them before anything else.
    sumsPending_ = false;
    const int w = words();
    active_.clear();
    for (int i = 0; i < w; ++i) active_.word(i) = question.word(i) & maskOfWord(n_, i);
    const int selected = active_.count(n_);

    selected_.clear();
    active_.forEachSet(n_, [&](int line) {
        if (const Word* row = lines_[static_cast<std::size_t>(line - 1)].get())
            selected_.push_back(row);
    });

    answer.clear();
    lastMax_ = 0;
    planeCount_ = 0;
    if (selected_.empty()) return {false, 0.0};

    // No column can be supported by more lines than are present, so the columns common to all
    // present selected lines, when there are any, are exactly the answer.
    Word common[kMaxWords];
    Word first = 0;
    for (int i = 0; i < w; ++i) first |= (common[i] = selected_.front()[i]);
    bool anyCommon = first != 0;
    for (std::size_t k = 1; k < selected_.size() && anyCommon; ++k) {
        const Word* row = selected_[k];
        Word any = 0;
        for (int i = 0; i < w; ++i) any |= (common[i] &= row[i]);
        anyCommon = any != 0;
    }
    if (anyCommon) {
        for (int i = 0; i < w; ++i) answer.word(i) = common[i];
        lastMax_ = static_cast<int>(selected_.size());
        sumsPending_ = true;
    } else {
        countColumns();
        // The largest sum, bit-plane by bit-plane from the top: keep the columns that have the
        // highest bit set where any column has it.
        Word candidates[kMaxWords];
        for (int i = 0; i < w; ++i) candidates[i] = maskOfWord(n_, i);
        for (int b = planeCount_ - 1; b >= 0; --b) {
            const Word* plane = &planes_[static_cast<std::size_t>(b * w)];
            Word any = 0;
            for (int i = 0; i < w; ++i) any |= candidates[i] & plane[i];
            if (!any) continue;
            lastMax_ |= 1 << b;
            for (int i = 0; i < w; ++i) candidates[i] &= plane[i];
        }
        if (lastMax_ > 0)
            for (int i = 0; i < w; ++i) answer.word(i) = candidates[i];
    }
    const double percent = lastMax_ * 100.0 / selected;
    return {percent > 0.0, percent};
}

void AssocMatrix::countColumns() const {
    sumsPending_ = false;
    const int w = words();
    std::vector<const Word*> rows;
    active_.forEachSet(n_, [&](int line) {
        if (const Word* row = lines_[static_cast<std::size_t>(line - 1)].get()) rows.push_back(row);
    });
    planeCount_ = std::bit_width(rows.size());
    planes_.assign(static_cast<std::size_t>(planeCount_ * w), 0);
    for (int first = 0; first < w; first += kBlockWords)
        countBlock(rows.data(), rows.size(), first, std::min(kBlockWords, w - first),
                   planes_.data(), w, planeCount_);
}

int AssocMatrix::columnSum(int column) const {
    settleSums();
    const int w = words();
    const int word = (column - 1) / kWordBits;
    const int bit = (column - 1) % kWordBits;
    int sum = 0;
    for (int b = 0; b < planeCount_; ++b)
        sum |= static_cast<int>((planes_[static_cast<std::size_t>(b * w + word)] >> bit) & 1U) << b;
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
