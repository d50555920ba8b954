/*
 * Turns a marked part into a bit pattern by dispatching on its first character, and feeds whole
 * learning files through that coding into the ROM image, counting the lines that took.
 */
#include "rom/lerndatei.h"

#include "core/kodierung.h"
#include "core/texte.h"

namespace lumor {

std::optional<Vector> codeMarkedPart(std::string_view part, const RomCoding& c) {
    if (part.empty()) return std::nullopt;
    // Only the mark is removed; the rest goes to the encoder unchanged, untrimmed.
    const std::string_view rest = part.substr(1);
    switch (part.front()) {
        case '*': {
            Vector v;
            // Characters past N are ignored and a shorter rest leaves the remaining positions
            // clear; for N = 4, "*1101" sets positions 1, 2 and 4.
            const std::size_t usable = std::min(rest.size(), static_cast<std::size_t>(c.n));
            for (std::size_t k = 0; k < usable; ++k)
                if (rest[k] == '1') v.set(static_cast<int>(k) + 1);
            return v;
        }
        case '"':
            return encodeDisplayText(c.n, c.alphabet, rest);
        case '#':
            return encodePairs(c.n, rest);
        case '\xA7':
            return encodeTriples(c.n, rest);
        case '!':
            return encodePositions(c.n, c.features, rest);
        case '$':
            return encodeHex(c.n, rest);
        case '&':
            return encodeSegments(c.n, rest);
        default:
            return std::nullopt;
    }
}

int learnFileIntoRom(std::string_view bytes, const RomCoding& coding, RomImage& rom) {
    int entered = 0;
    for (const std::string& line : splitLines(bytes)) {
        // The first backslash splits the line, so any later one belongs to the answer.
        const std::size_t split = line.find('\\');
        if (split == std::string::npos) continue;
        const std::string_view text(line);
        const auto question = codeMarkedPart(trim(text.substr(0, split)), coding);
        const auto answer = codeMarkedPart(trim(text.substr(split + 1)), coding);
        // A line counts whenever learnIntoRom returns true, that is when both patterns have a set
        // position, even if every cell it touches was already set.
        if (question && answer && learnIntoRom(rom, *question, *answer)) ++entered;
    }
    return entered;
}

std::string learnFileExtension(int n) {
    return ".lerne" + std::to_string(n);
}

}  // namespace lumor
