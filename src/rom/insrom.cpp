/*
 * Walks the pair table once, in order: each open row has both parts trimmed and coded through
 * codeMarkedPart, then sets cells through learnIntoRom. A row that fails adds one message and
 * leaves the image untouched.
 */
#include "rom/insrom.h"

#include "core/texte.h"

namespace lumor {

EnterPairsResult enterPairsIntoRom(const PairTable& rows, const RomCoding& coding,
                                   const LanguageLists& lists, RomImage& rom) {
    EnterPairsResult result;
    for (const PairRow& row : rows) {
        if (row.locked) continue;
        const std::string_view question = trim(row.question);
        const std::string_view answer = trim(row.answer);
        if (question.empty() || answer.empty()) {
            result.messages.push_back(lists.message(7));
            continue;
        }
        const auto q = codeMarkedPart(question, coding);
        const auto a = codeMarkedPart(answer, coding);
        if (!q || !a) {
            result.messages.push_back(lists.message(8) + " " + std::string(question) + " - " +
                                      std::string(answer));
            continue;
        }
        // learnIntoRom returns false when either pattern has no set position, so such a row
        // changes nothing and adds no message either.
        if (learnIntoRom(rom, *q, *a)) result.changed = true;
    }
    return result;
}

}  // namespace lumor
