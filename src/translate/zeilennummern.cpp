/*
 * Numbers each editor line with the first machine line it produces, and maps a machine line back
 * to its editor line. firstMachineLines feeds every editor line through one Counter, and an
 * include line is replaced by the lines of its file. The count therefore runs on across includes.
 * editorLineOfMachineLine then searches the vector this produces.
 */
#include "translate/zeilennummern.h"

#include <algorithm>

#include "core/texte.h"
#include "translate/zeilenarten.h"

namespace lumor {

namespace {

// Walks expanded lines with the link pass's counter.
class Counter {
  public:
    explicit Counter(const Translator& translator) : translator_(translator) {}

    // The first machine line of the expanded line, 0 when it makes none.
    int add(std::string_view line) {
        const std::string l = lowerAscii(trim(line));
        if (l.empty() || l.front() == '!') return 0;
        long long made = 0;
        if (const int macro = translator_.macroLineCount(l); macro >= 0)
            made = macro;
        else if (isCallLine(l))
            made = translator_.machineLinesOfCall(callTextOf(l), lineNumberOf(k_));
        else if (!startsWith(l, "springe ") && translator_.commandLineIndex(l))
            made = 1;
        const int first = made > 0 ? lineNumberOf(k_ + 1) : 0;
        k_ += made;
        return first;
    }

  private:
    const Translator& translator_;
    long long k_ = 0;
};

}  // namespace

std::vector<int> firstMachineLines(Translator& translator,
                                   const std::vector<std::string>& editorLines) {
    TranslationSetup& setup = translator.setup();
    Counter counter(translator);
    std::vector<int> firsts;
    firsts.reserve(editorLines.size());
    for (const std::string& line : editorLines) {
        const std::string include = includeNameOf(line);
        if (include.empty()) {
            firsts.push_back(counter.add(line));
            continue;
        }
        int first = 0;
        if (const auto bytes = setup.readFile(setup.programFileFolder + include))
            for (const std::string& included : splitLines(*bytes)) {
                const int f = counter.add(included);
                // The include line takes the first nonzero number among its lines; if none produce
                // a machine line it stays 0.
                if (first == 0) first = f;
            }
        firsts.push_back(first);
    }
    return firsts;
}

int editorLineOfMachineLine(const std::vector<int>& firstMachineLines, int machineLine) {
    int found = -1;
    for (std::size_t i = 0; i < firstMachineLines.size(); ++i) {
        const int first = firstMachineLines[i];
        if (first == 0) continue;
        if (first > machineLine) break;
        found = static_cast<int>(i);
    }
    return found;
}

}  // namespace lumor
