// The model's dimensions and command words, as a model description file sets them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/vektor.h"

namespace lumor {

// Dimensions and world parameters of the loaded model.
struct ModelParams {
    int matrixSize = 16;      // N, the size of every Vector and matrix in use (1..8192)
    double bitDensity = 1.0;  // percent of positions set in generated codes
    int randomBits = 1;       // positions set by "wuerfle"
    int features = 30;        // distinct feature values of the worlds (1..255)
    int homunculi = 1;        // 1..10
    int nxtVariant = 1;
    std::string name;                    // chooses the model window by its beginning
    std::string displayAlphabet = "01";  // characters that show Vectors as text
};

// Kinds of parameter a command word accepts, one bit each.
enum ParamKind : std::uint8_t {
    kKindVariable = 1,    // "v": a variable
    kKindConstant = 2,    // "k": a constant of any marked form
    kKindAtVariable = 4,  // "z": a variable named with "@"
    kKindLabel = 8,       // "m": a jump label (parameter 1 only)
};
using ParamKinds = std::uint8_t;

struct CommandEntry {
    std::string name;  // lower case, as written in programs
    Vector code;
    ParamKinds kinds1 = 0;  // empty: the command takes no parameter
    ParamKinds kinds2 = 0;  // empty: no second parameter
};

inline constexpr int kMaxCommandWords = 8192;

// The command words of the model in file order. Indexes are 1-based as programs and messages
// count them; 0 means "no such word".
struct CommandTable {
    std::vector<CommandEntry> entries;

    int count() const { return static_cast<int>(entries.size()); }
    const CommandEntry& at(int index) const {
        return entries.at(static_cast<std::size_t>(index - 1));
    }
    // Index of the word (exact comparison), 0 when the model has no such word.
    int indexOf(std::string_view word) const;
};

// The model window a model name selects, by the first prefix the name begins with.
enum class ModelKind { None, Durovu9, Turtle, Robot, Homunkulus, Nxt };
ModelKind modelKindOf(std::string_view modelName);

}  // namespace lumor
