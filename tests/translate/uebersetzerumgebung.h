// A translator over a small model, with program files held in memory.
#pragma once

#include <map>
#include <string>

#include "core/modellbeschreibung.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "translate/uebersetzer.h"

namespace lumor::test {

// The bare machine's words with their kinds, N = 256 at 2 % (5 positions a code, 51 lines).
inline constexpr const char* kTestModel =
    "name = Durovu 9 Test\nmatsize = 256\nbitdichte = 2\ndispalphabet = <ascii256>\n"
    "$merke = %, vkz, vkz\n$zeige = %, vkz\n$lerne = %, vkz, vkz\n$lerneregister = %\n"
    "$beantworte = %, vkz\n$maskiere = %\n$vereine = %\n$lies = %, vkz\n$zeigeweiter = %\n"
    "$frageweiter = %\n$nullspringe = %, m\n$gleichspringe = %, m\n$hole = %, vkz\n"
    "$kopiere = %\n$ereipok = %\n$laderom = %\n$pausiere = %\n$wuerfle = %\n"
    "$speicheredaten = %, vk\n$ladedaten = %, vk\n";

struct TranslatorFixture {
    explicit TranslatorFixture(const char* model = kTestModel, std::uint64_t seed = 42)
        : random(seed),
          codes(random),
          lists(LanguageLists::load(LUMOR_PROGRAM_FOLDER, Language::German)) {
        readModelDescription(model, params, commands, codes, {});
        TranslationSetup setup = translationSetupOver(params, commands, codes, random, lists);
        setup.programFolder = "pf/";
        setup.programFileFolder = "pf/programme/";
        setup.readFile = [this](const std::string& name) -> std::optional<std::string> {
            const auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        translator.emplace(std::move(setup));
    }

    // Translates a program given as one text with "\n" between lines.
    Translator& translate(std::string_view text) {
        translator->translateProgram(splitLines(text));
        return *translator;
    }
    // A file beside the program (include or subroutine), by its name without folder.
    void file(const std::string& name, const std::string& text) {
        files["pf/programme/" + name] = text;
    }
    // A fixture file of tests/data/uebersetzung, placed beside the program.
    void fixture(const std::string& name) {
        const auto text = readFileBytes(std::string(LUMOR_TEST_DATA) + "/uebersetzung/" + name);
        if (text) file(name, *text);
    }
    // Translates a fixture program.
    Translator& translateFixture(const std::string& name) {
        fixture(name);
        return translate(files["pf/programme/" + name]);
    }

    const MachineLine& line(int j) const { return translator->program().line(j); }
    int count() const { return translator->program().count(); }
    Vector code(std::string_view word) const { return commands.at(commands.indexOf(word)).code; }
    Vector var(std::string_view name) const { return translator->variables().codeOf(name); }
    std::string message(int line, int number, std::string_view detail = {}) const {
        return formatErrorMessage(lists, Language::German, line, number, detail);
    }

    ModelParams params;
    CommandTable commands;
    Random random;
    CodeAllocator codes;
    LanguageLists lists;
    std::map<std::string, std::string> files;
    std::optional<Translator> translator;
};

}  // namespace lumor::test
