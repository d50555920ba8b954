/*
 * Decides whether recalled Vectors are known symbols by comparing them with command and variable
 * codes in positions 1..n, within a tolerance derived from matrix size and bit density. The free
 * functions rescan their tables on every call. CommandRecogniser prepares masked copies of the
 * command codes, their bit counts and a hash table of exact codes. decode then usually answers
 * with one hash and one comparison and only runs search for a Vector that is no code exactly.
 */
#include "core/erkennung.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "core/zahlen.h"

namespace lumor {

int similarityTolerance(int n, double bitDensity) {
    // E.g. n 1000 and density 2.5 give 2.5, which rounds to the even 2.
    const double raw = n * bitDensity / 1000.0;
    if (!(raw > 0.0)) return 0;  // also catches a density that is no number
    // A tolerance of n makes every pair of Vectors similar.
    if (raw >= n) return n;
    return static_cast<int>(roundHalfEven(raw));
}

int similarityTolerance(const ModelParams& params) {
    return similarityTolerance(params.matrixSize, params.bitDensity);
}

bool similar(const Vector& x, const Vector& y, int n, int tolerance) {
    n = std::clamp(n, 0, kMaxSize);
    return tolerance == 0 ? x.sameAs(y, n) : x.distance(y, n) <= tolerance;
}

bool similar(const Vector& x, const Vector& y, const ModelParams& params) {
    return similar(x, y, params.matrixSize, similarityTolerance(params));
}

bool isPresent(const Vector& x, int n, int tolerance) {
    return x.count(std::clamp(n, 0, kMaxSize)) > tolerance;
}

bool isPresent(const Vector& x, const ModelParams& params) {
    return isPresent(x, params.matrixSize, similarityTolerance(params));
}

std::optional<std::string> commandWordOf(const Vector& x, const CommandTable& commands,
                                         const ModelParams& params) {
    const int tolerance = similarityTolerance(params);
    // Searching from the end finds the last similar entry first.
    for (auto it = commands.entries.rbegin(); it != commands.entries.rend(); ++it)
        if (similar(x, it->code, params.matrixSize, tolerance)) return it->name;
    return std::nullopt;
}

std::optional<std::string> variableNameOf(const Vector& x, int n,
                                          const std::vector<VariableEntry>& variables) {
    n = std::clamp(n, 0, kMaxSize);
    for (const VariableEntry& v : variables)
        if (v.code.sameAs(x, n)) return v.name;
    return std::nullopt;
}

Vector variableCodeOf(std::string_view name, const std::vector<VariableEntry>& variables) {
    for (const VariableEntry& v : variables)
        if (v.name == name) return v.code;
    return Vector{};
}

}  // namespace lumor

namespace lumor {

CommandRecogniser::CommandRecogniser(const CommandTable& commands, const ModelParams& params)
    : n_(std::clamp(params.matrixSize, 0, kMaxSize)), tolerance_(similarityTolerance(params)) {
    const int words = wordsFor(n_);
    for (const CommandEntry& e : commands.entries) {
        Code code;
        // Masking to 1..n keeps positions above n out of the copies, the counts and the word
        // lists.
        for (int i = 0; i < words; ++i) {
            const Word w = e.code.word(i) & maskOfWord(n_, i);
            // Each entry takes wordsFor(n_) words, so isCode finds entry k at (k - 1) × words.
            flatCodes_.push_back(w);
            if (w) code.words.emplace_back(i, w);
            code.bits += std::popcount(w);
        }
        codes_.push_back(std::move(code));
    }
    // More than four slots per code, in a power of two so that & mask wraps; e.g. 5 codes ask for
    // 21 and get 32. A free slot always remains, so every probe loop ends.
    exact_.assign(std::bit_ceil(4 * codes_.size() + 1), Exact{});
    const std::size_t mask = exact_.size() - 1;
    // Runs only after codes_ is complete, because each answer is a search over all codes.
    for (int k = 1; k <= static_cast<int>(codes_.size()); ++k) {
        const Vector& code = commands.entries[static_cast<std::size_t>(k - 1)].code;
        const std::size_t hash = hashOf(code);
        std::size_t slot = hash & mask;
        // Equal codes share one slot: the search's answer is the same for both.
        while (exact_[slot].code && !(exact_[slot].hash == hash && isCode(code, exact_[slot].code)))
            slot = (slot + 1) & mask;
        // A duplicate code keeps the slot of its first entry, so decode reports that entry for
        // both.
        if (!exact_[slot].code)
            exact_[slot] = {hash, k, search(code, codes_[static_cast<std::size_t>(k - 1)].bits)};
        answers_.push_back(exact_[slot].answer);
    }
}

std::size_t CommandRecogniser::hashOf(const Vector& x) const {
    // Folds that the compiler runs several words at a time; codes that fold alike only cost
    // another probe.
    const int words = wordsFor(n_);
    Word folded = 0;
    Word sum = 0;
    for (int i = 0; i + 1 < words; ++i) {
        folded ^= x.word(i);
        sum += x.word(i);
    }
    if (words > 0) {
        // The last word is masked as isCode masks it, so positions above n never change the hash
        // of Vectors that isCode counts as equal.
        const Word last = x.word(words - 1) & maskOfWord(n_, words - 1);
        folded ^= last;
        sum += last;
    }
    const std::uint64_t h = (folded ^ std::rotl(sum, 29)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

CommandRecogniser::Decoded CommandRecogniser::decode(const Vector& x) const {
    const std::size_t mask = exact_.size() - 1;
    const std::size_t hash = hashOf(x);
    // Probing stops at the first free slot; a match needs the stored hash and an exact comparison,
    // so a hash collision alone never answers.
    for (std::size_t slot = hash & mask; exact_[slot].code; slot = (slot + 1) & mask)
        if (exact_[slot].hash == hash && isCode(x, exact_[slot].code))
            return {exact_[slot].answer, exact_[slot].code};
    // x is no code exactly: a full search with its own bit count in 1..n, reported with entry 0.
    return {search(x, x.count(n_)), 0};
}

int CommandRecogniser::search(const Vector& x, int bits) const {
    for (int k = static_cast<int>(codes_.size()); k >= 1; --k) {
        const Code& code = codes_[static_cast<std::size_t>(k - 1)];
        // The distance is at least the difference of the bit counts, so such codes are skipped
        // without comparing words.
        if (std::abs(bits - code.bits) > tolerance_) continue;
        // Similar needs bits + code.bits - 2 * common <= tolerance: at least this many common
        // positions. Stop as soon as the code's remaining positions cannot make them up.
        const int needed = (bits + code.bits - tolerance_ + 1) / 2;
        int common = 0;
        int remaining = code.bits;
        bool possible = true;
        // Common positions can only lie in the code's non-zero words; e.g. 20 and 20 bits with
        // tolerance 2 need 19, so the scan stops once common plus remaining falls below 19.
        for (const auto& [i, w] : code.words) {
            common += std::popcount(x.word(i) & w);
            remaining -= std::popcount(w);
            if (common + remaining < needed) {
                possible = false;
                break;
            }
        }
        // bits + code.bits - 2 × common counts the positions set in only one of the two.
        if (possible && bits + code.bits - 2 * common <= tolerance_) return k;
    }
    return 0;
}

}  // namespace lumor
