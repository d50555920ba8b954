// Recognition of recalled Vectors as known symbols.
//
// Two Vectors are the same symbol when they differ in at most `tolerance` positions of 1..n, the
// tolerance being round(n × bit density / 1000). Recognition compares with the known codes
// directly; it never consults the associative matrices.
#pragma once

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
// cycle: each code keeps only its non-zero words, so a recalled Vector is read once and then
// compared with every code through a handful of words.
class CommandRecogniser {
  public:
    CommandRecogniser(const CommandTable& commands, const ModelParams& params);
    // The index of the last entry whose code is similar to x, 0 when none is.
    int indexOf(const Vector& x) const;

  private:
    struct Code {
        int bits = 0;
        std::vector<std::pair<int, Word>> words;  // index and value of every non-zero word
    };
    int n_ = 0;
    int tolerance_ = 0;
    std::vector<Code> codes_;
};

}  // namespace lumor
