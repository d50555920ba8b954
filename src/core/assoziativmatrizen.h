// The binary associative matrices that are the machine's only memory.
//
// A matrix learns a pair of Vectors by setting the cells where the question's set positions (the
// lines) cross the answer's set positions (the columns). It recalls by summing, column by column,
// the cells of the lines a question selects, and answers with every column whose sum equals the
// largest sum, all ties included.
//
// Storage: a line exists only once a cell of it was set; it is packed 64 cells to a word, in
// whole cache lines (the words above N are 0), at its place in the matrix's LineSpace. Recall works on whole words with
// the vector unit (core/abrufkerne.h): when the selected lines have a column in common that is
// already the answer; otherwise bit-sliced column counters (carry-save adders over groups of 16
// lines) give every sum, and the largest is found bit-plane by bit-plane. Recall and learning
// touch only the words in use and allocate nothing once the scratch lists have grown.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/vektor.h"
#include "core/zeilenraum.h"

namespace lumor {

enum class MatrixMode : std::uint8_t {
    Overwriting = 0,   // learning replaces the selected lines
    Accumulating = 1,  // learning only sets cells
};

struct RecallResult {
    bool ok = false;       // percent above 0
    double percent = 0.0;  // largest sum × 100 / number of set question positions
};

class AssocMatrix {
  public:
    AssocMatrix();
    ~AssocMatrix();
    AssocMatrix(AssocMatrix&&) noexcept;
    AssocMatrix& operator=(AssocMatrix&&) noexcept;

    int size() const { return n_; }
    MatrixMode mode() const { return mode_; }

    // Cells and lines, 1-based. Reading never creates a line.
    bool linePresent(int line) const { return present_.test(line); }
    bool cell(int line, int column) const;
    // The packed words of a present line (wordsFor(size()) of them, followed by 0 words up to a
    // whole cache line), nullptr for an absent line.
    const Word* lineWords(int line) const {
        return linePresent(line) ? space_.line(line - 1) : nullptr;
    }
    int presentLines() const;
    // The present lines among the set positions 1..N of `lines`, ascending; valid until the
    // matrix's next operation. Recall and learning find their lines this way.
    std::span<const Word* const> presentLinesOf(const Vector& lines) const {
        gatherRows(lines);
        return {rows_.data(), rowCount_};
    }

    // The last recall: its threshold, column sums and selected lines.
    int lastMax() const { return lastMax_; }
    int columnSum(int column) const;
    std::vector<int> columnSums() const;
    const Vector& activeLines() const { return active_; }

    // The operations below are the free functions' bodies; see there.
    void init(MatrixMode mode, int n);
    void release();
    void learn(const Vector& question, const Vector& answer);
    RecallResult recall(const Vector& question, Vector& answer);
    void setCell(int line, int column);
    void clearCell(int line, int column);

  private:
    // Words aligned to a cache line, released with the matching alignment.
    struct AlignedDelete {
        void operator()(Word* p) const;
    };
    using AlignedWords = std::unique_ptr<Word[], AlignedDelete>;
    static AlignedWords allocateWords(int count);

    Word* ensureLine(int line);
    int words() const { return wordsFor(n_); }
    // Collects the present lines among the set positions 1..n of `lines` into rows_; returns the
    // number of set positions.
    int gatherRows(const Vector& lines) const;
    // Writes the lines of the set bits of `bits`, word `word` of a line Vector, into rows_ from
    // entry `count` on; returns the new count.
    std::size_t appendLines(Word bits, int word, std::size_t count) const;
    // Column sums are kept as bit planes: bit b of column j's sum is bit j of plane b.
    void countColumns() const;
    void countGathered() const;  // the same for the lines already in rows_
    void settleSums() const {
        if (sumsPending_) countColumns();
    }

    int n_ = 0;
    int paddedWords_ = 0;  // words of a line, a whole number of cache lines
    MatrixMode mode_ = MatrixMode::Accumulating;
    Vector present_;    // the lines that exist
    LineSpace space_;   // where each line's words are

    int lastMax_ = 0;
    Vector active_;
    // After a recall that found a column common to all selected lines the sums are counted only
    // when someone reads them, or before the matrix changes (so they stay those of that recall).
    mutable bool sumsPending_ = false;
    mutable int planeCount_ = 0;
    mutable AlignedWords planes_;  // planeCount_ planes of paddedWords_ words
    mutable int planeCapacity_ = 0;
    // Scratch: the present selected lines of a recall or learn (room for N + 4).
    mutable std::vector<Word*> rows_;
    mutable std::size_t rowCount_ = 0;
    AlignedWords source_;              // scratch: the answer a learn writes, masked to 1..N
};

// The seven matrices in their fixed order.
enum MatrixIndex : int {
    kSequenceMatrix = 0,    // Abfolgematrix: line address -> address of the following line
    kCommandMatrix = 1,     // Befehlsmatrix: line address -> command code
    kParam1Matrix = 2,      // line address -> parameter 1
    kParam2Matrix = 3,      // line address -> parameter 2
    kLongTermMatrix = 4,    // Langzeitmatrix, accumulating
    kShortTermMatrix = 5,   // Kurzzeitmatrix, overwriting
    kLineNumberMatrix = 6,  // line address -> unit Vector of the line's number
    kMatrixCount = 7,
};

struct MatrixSet {
    std::array<AssocMatrix, kMatrixCount> matrices;
    int size = 16;
    bool programEntered = false;  // recall and disturbance do nothing while false
    int sprinkleCount = 2;        // cells the watering can clears: N·N div 100, at least 1
    int circleRadius = 1;         // radius of a punched or set disc, at least 1

    AssocMatrix& operator[](MatrixIndex i) { return matrices[static_cast<std::size_t>(i)]; }
    const AssocMatrix& operator[](MatrixIndex i) const {
        return matrices[static_cast<std::size_t>(i)];
    }
};

// Empties the matrix and sizes it for N = n; previous lines are released.
void initMatrix(AssocMatrix& m, MatrixMode mode, int n);
// Releases every line; the last recall's threshold and selected lines are cleared.
void releaseMatrix(AssocMatrix& m);
// Sizes all seven matrices for N = n with their modes and recomputes the derived values.
void initMatrixSet(MatrixSet& set, int n);
void releaseMatrixSet(MatrixSet& set);

// Accumulating: sets the cells of every selected line at the answer's positions. Overwriting:
// every selected line holds exactly the answer afterwards (an empty answer clears present lines
// and creates none). An empty question changes nothing.
void learn(AssocMatrix& m, const Vector& question, const Vector& answer);

// Recall of the running machine: does nothing at all while no program is entered (answer, ok
// and percent keep their values). Otherwise answer gets every column whose sum equals the
// largest sum when that sum is above 0, and is all 0 else. Question and answer may be the same.
void recall(MatrixSet& set, MatrixIndex which, const Vector& question, Vector& answer, bool& ok,
            double& percent);

void setCell(AssocMatrix& m, int line, int column);    // creates an absent line
void clearCell(AssocMatrix& m, int line, int column);  // never creates a line

int sprinkleCountFor(int n);
int circleRadiusFor(int n);

}  // namespace lumor
