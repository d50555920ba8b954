// Recognition of recalled Vectors as known symbols.
//
// Two Vectors are the same symbol when they differ in at most `tolerance` positions of 1..n, the
// tolerance being round(n × bit density / 1000). Recognition compares with the known codes
// directly; it never consults the associative matrices.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modell.h"
#include "core/variablen.h"
#include "core/vektor.h"

namespace lumor {

// round(n × density / 1000), halves to the even neighbour; a density that is not above 0 gives 0.
int similarityTolerance(int n, double bitDensity);
int similarityTolerance(const ModelParams& params);

// True when x and y differ in at most `tolerance` positions of 1..n (tolerance 0: equal).
bool similar(const Vector& x, const Vector& y, int n, int tolerance);
bool similar(const Vector& x, const Vector& y, const ModelParams& params);

// True when more than `tolerance` positions of x are set (an address that is there at all).
bool isPresent(const Vector& x, int n, int tolerance);
bool isPresent(const Vector& x, const ModelParams& params);

// The name of the last command word whose code is similar to x; nothing when none is.
std::optional<std::string> commandWordOf(const Vector& x, const CommandTable& commands,
                                         const ModelParams& params);

// The name of the first variable whose code equals x in all of 1..n; nothing when none does.
std::optional<std::string> variableNameOf(const Vector& x, int n,
                                          const std::vector<VariableEntry>& variables);

// The code of the first variable of exactly that name; all 0 for an unknown name.
Vector variableCodeOf(std::string_view name, const std::vector<VariableEntry>& variables);

}  // namespace lumor

namespace lumor {

// Recognises command codes the way commandWordOf does, for a run that decodes a command every
// cycle. A recalled command is nearly always exactly one of the codes: those are found through a
// small hash table whose entries already hold the answer of the full search. Any other Vector is
// compared with every code, each code keeping only its non-zero words.
class CommandRecogniser {
  public:
    CommandRecogniser(const CommandTable& commands, const ModelParams& params);
    // The index of the last entry whose code is similar to x, 0 when none is.
    int indexOf(const Vector& x) const { return decode(x).index; }
    struct Decoded {
        int index = 0;  // as indexOf
        int code = 0;   // the entry whose code x is exactly, 0 when x is none of them
    };
    Decoded decode(const Vector& x) const;
    // decode, trying first whether x is exactly the code of entry `expected` (0: no guess). A run
    // guesses the command that followed the previous one last time, and a loop is nearly always
    // right: the guess then costs one comparison instead of the hash and the comparison.
    Decoded decode(const Vector& x, int expected) const {
        if (expected && isCode(x, expected))
            return {answers_[static_cast<std::size_t>(expected - 1)], expected};
        return decode(x);
    }
    int entries() const { return static_cast<int>(codes_.size()); }
    // Whether x is exactly the code of entry k (1-based) in 1..n.
    bool isCode(const Vector& x, int k) const {
        const int words = wordsFor(n_);
        if (words == 0) return true;
        const Word* code = flatCodes_.data() + static_cast<std::size_t>(k - 1) * words;
        Word differ = 0;
        for (int i = 0; i + 1 < words; ++i) differ |= x.word(i) ^ code[i];
        differ |= (x.word(words - 1) & maskOfWord(n_, words - 1)) ^ code[words - 1];
        return differ == 0;
    }
    // isPresent(x, params) with the tolerance worked out once.
    bool present(const Vector& x) const { return x.count(n_) > tolerance_; }
    int tolerance() const { return tolerance_; }

  private:
    struct Code {
        int bits = 0;
        std::vector<std::pair<int, Word>> words;  // index and value of every non-zero word
    };
    struct Exact {
        std::size_t hash = 0;  // the code's full hash, so that most other probes end here
        int code = 0;          // 1-based entry whose code this is; 0: a free slot
        int answer = 0;        // what the full search answers for exactly that code
    };
    std::size_t hashOf(const Vector& x) const;
    int search(const Vector& x, int bits) const;

    int n_ = 0;
    int tolerance_ = 0;
    std::vector<Code> codes_;
    // Every code masked to 1..n, word for word, one after the other: the exact check compares
    // whole codes without a branch per word.
    std::vector<Word> flatCodes_;
    std::vector<int> answers_;  // what decode answers for exactly each entry's code
    std::vector<Exact> exact_;  // open addressing, a power of two above four times the codes
};

}  // namespace lumor
