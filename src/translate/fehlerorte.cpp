/*
 * Maps each recorded translation error to a file, a 0-based line in it and the main-program editor
 * line that leads there. An error with a scope belongs to that subroutine's file in the program
 * folder and leads to the first editor line calling it. Error 46 keeps its line as both line and
 * editor line. Any other error uses its line as an index into the origins of the expanded text,
 * which tell whether that line came from the editor itself or from an included file.
 */
#include "translate/fehlerorte.h"

#include "core/texte.h"
#include "translate/zeilenarten.h"

namespace lumor {

namespace {

constexpr int kIncludeNotFound = 46;  // counts editor lines, not lines of the expanded text

// The first editor line that calls the subroutine directly, -1 when none does.
int callingLine(const std::vector<std::string>& editorLines, const std::string& name) {
    for (std::size_t i = 0; i < editorLines.size(); ++i) {
        // Lines are lower-cased before the compare, so a name containing capitals never matches.
        // Only the call text up to its first blank is compared with the name.
        const std::string l = lowerAscii(trim(editorLines[i]));
        if (!isCallLine(l)) continue;
        const std::string_view call = callTextOf(l);
        if (call.substr(0, call.find(' ')) == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::vector<ErrorPlace> errorPlaces(const Translator& translator,
                                    const std::vector<std::string>& editorLines) {
    const std::string& folder = translator.setup().programFileFolder;
    const std::vector<TextOrigin>& origins = translator.origins();
    std::vector<ErrorPlace> places;
    places.reserve(translator.errors().size());
    for (const ErrorReport& e : translator.errors()) {
        ErrorPlace p;
        p.message = e.message;
        if (!e.scope.empty()) {
            std::string name = e.scope;
            // A scope may end in '.', as qualified prefixes do, so "sub." becomes the file
            // "sub.txt" in the folder.
            if (name.back() == '.') name.pop_back();
            p.file = folder + name + ".txt";
            p.line = e.line;
            p.editorLine = callingLine(editorLines, name);
        } else if (e.number == kIncludeNotFound) {
            p.line = p.editorLine = e.line;
        } else if (e.line >= 0 && static_cast<std::size_t>(e.line) < origins.size()) {
            const TextOrigin& o = origins[static_cast<std::size_t>(e.line)];
            p.editorLine = o.editorLine;
            if (o.fileLine < 0) {
                p.line = o.editorLine;
            } else {
                p.file =
                    folder + includeNameOf(editorLines[static_cast<std::size_t>(o.editorLine)]);
                p.line = o.fileLine;
            }
        }
        places.push_back(std::move(p));
    }
    return places;
}

}  // namespace lumor
