#include "translate/zeilennummern.h"

#include <algorithm>
#include <climits>

#include "core/texte.h"
#include "core/zahlen.h"
#include "translate/zeilenarten.h"

namespace lumor {

namespace {

int clampedLine(long long k) {
    return static_cast<int>(std::clamp<long long>(k, INT_MIN, INT_MAX));
}

// Machine lines a macro line makes by its text, as the link pass reads it; -1 for no such macro.
long long macroLines(std::string_view l) {
    auto numberAfter = [](std::string_view text) {
        const std::string_view rest = trim(text);
        return leadingInteger(rest.substr(0, rest.find(' ')));
    };
    if (startsWith(l, "&afolge ") || startsWith(l, "&ifolge ")) {
        const std::size_t comma = l.find(',');
        return comma == std::string_view::npos ? 0 : numberAfter(l.substr(comma + 1));
    }
    if (startsWith(l, "&zfolge ")) return numberAfter(afterBlank(l)) - 1;
    if (startsWith(l, "&zkreis")) return numberAfter(afterBlank(l));
    if (startsWith(l, "&rkreis")) return 8;
    if (startsWith(l, "&inkk ") || startsWith(l, "&inkl ")) return 3;
    return -1;
}

// A call makes the whole body the first time and only the argument copies and the jump after.
long long callLines(std::string_view callText, long long k, const SubroutineTable& subroutines) {
    const std::string_view name = callText.substr(0, callText.find(' '));
    const int index = subroutines.indexOf(name);
    if (!index) return 0;
    const SubroutineEntry& s = subroutines.at(index);
    const long long arguments = 2LL * s.parameterCount + 2LL * s.starredCount;
    if (clampedLine(k) >= s.first) return arguments + 2;
    return (s.last - s.first + 1) + s.extra + arguments;
}

bool isCommandLine(std::string_view l, const CommandTable& commands) {
    if (startsWith(l, "&") || startsWith(l, "markiere ") || startsWith(l, "var") ||
        startsWith(l, "springe") || startsWith(l, "!"))
        return false;
    return commands.indexOf(l.substr(0, l.find(' '))) != 0;
}

// Walks expanded lines with the link pass's counter.
class Counter {
  public:
    Counter(const CommandTable& commands, const SubroutineTable& subroutines)
        : commands_(commands), subroutines_(subroutines) {}

    // The first machine line of the expanded line, 0 when it makes none.
    int add(std::string_view line) {
        const std::string l = lowerAscii(trim(line));
        if (l.empty() || l.front() == '!') return 0;
        long long made = 0;
        if (const long long macro = macroLines(l); macro >= 0)
            made = macro;
        else if (isCallLine(l))
            made = callLines(callTextOf(l), k_, subroutines_);
        else if (!startsWith(l, "springe ") && isCommandLine(l, commands_))
            made = 1;
        const int first = made > 0 ? clampedLine(k_ + 1) : 0;
        k_ += made;
        return first;
    }

  private:
    const CommandTable& commands_;
    const SubroutineTable& subroutines_;
    long long k_ = 0;
};

// The name an include line reads, as the include expansion forms it; empty for other lines.
std::string includeName(std::string_view line) {
    const std::string_view t = trim(line);
    if (!startsWith(t, "&\"")) return {};
    std::string name(trim(t.substr(2)));
    if (const std::size_t quote = name.find('"'); quote != std::string::npos) name.resize(quote);
    if (name.find(".txt") == std::string::npos) name += ".txt";
    return name;
}

}  // namespace

std::vector<int> firstMachineLines(Translator& translator,
                                   const std::vector<std::string>& editorLines) {
    TranslationSetup& setup = translator.setup();
    Counter counter(*setup.commands, translator.subroutines());
    std::vector<int> firsts;
    firsts.reserve(editorLines.size());
    for (const std::string& line : editorLines) {
        const std::string include = includeName(line);
        if (include.empty()) {
            firsts.push_back(counter.add(line));
            continue;
        }
        int first = 0;
        if (const auto bytes = setup.readFile(setup.programFileFolder + include))
            for (const std::string& included : splitLines(*bytes)) {
                const int f = counter.add(included);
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
