// Feeding arbitrary bytes through the model reader and the translator: the body of the
// translation fuzz target, shared with the regular test that replays the inputs it found.
//
// The input is split at every "\n~~~\n" into parts:
//   the first byte chooses the base model (its value % 3: 0 none, 1 the bundled model of the
//   program folder, 2 a small model of the bare machine) and the language ((value / 3) % 4);
//   part 1 (after that byte) is read as model description lines after the base model's;
//   part 2 is the program text;
//   every further part is a file beside the program: its first line is the file's name, the rest
//   its content. A file "name" serves every request for "name" and "name.<anything>", so one part
//   can be an include ("&\"name\""), a subroutine ("rufe name", "\xA7name") or a variable file
//   ("&ladevartab name", read as "name.var<N>").
// Each program is translated twice with the same translator, so that a second translation starts
// from the tables the first one left.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codezuteilung.h"
#include "core/modellbeschreibung.h"
#include "core/sprachlisten.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zufall.h"
#include "translate/uebersetzer.h"

namespace lumor::fuzz {

inline constexpr std::string_view kPartSeparator = "\n~~~\n";

// The bare machine's words over 128 positions at 3 %, small enough that codes run out quickly.
inline constexpr std::string_view kSmallModel =
    "name = Durovu 9 Klein\nmatsize = 128\nbitdichte = 3\n"
    "$merke = %, vkz, vkz\n$zeige = %, vkz\n$lerne = %, vkz, vkz\n$lerneregister = %\n"
    "$beantworte = %, vkz\n$maskiere = %\n$vereine = %\n$lies = %, vkz\n$zeigeweiter = %\n"
    "$frageweiter = %\n$nullspringe = %, m\n$gleichspringe = %, m\n$hole = %, vkz\n"
    "$kopiere = %\n$ereipok = %\n$laderom = %\n$pausiere = %\n$wuerfle = %\n"
    "$speicheredaten = %, vk\n$ladedaten = %, vk\n";

// What stays the same for every input: the language lists and the bundled model's text.
struct FuzzEnvironment {
    std::array<LanguageLists, 4> lists;
    std::string bundledModel;

    static const FuzzEnvironment& get() {
        static const FuzzEnvironment environment = [] {
            FuzzEnvironment e;
            for (int l = 0; l < 4; ++l)
                e.lists[static_cast<std::size_t>(l)] =
                    LanguageLists::load(LUMOR_PROGRAM_FOLDER, static_cast<Language>(l));
            if (auto file = readTextFile(LUMOR_PROGRAM_FOLDER "/modelle/modell1.txt"))
                e.bundledModel = std::move(file->bytes);
            return e;
        }();
        return environment;
    }
};

inline std::vector<std::string_view> splitParts(std::string_view bytes) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = bytes.find(kPartSeparator);
        parts.push_back(bytes.substr(0, at));
        if (at == std::string_view::npos) return parts;
        bytes.remove_prefix(at + kPartSeparator.size());
    }
}

// Checks what must hold after any translation; returns a description of the first breach, empty
// when all holds.
inline std::string checkResults(const Translator& t, int n) {
    const ProgramTable& program = t.program();
    if (program.count() < 0 || program.count() > ProgramTable::kCapacity)
        return "program line count " + std::to_string(program.count());
    if (t.variables().count() > kTableCapacity)
        return "variable count " + std::to_string(t.variables().count());
    auto inside = [n](const Vector& v) { return v.count(kMaxSize) == v.count(n); };
    for (int j = 1; j <= program.count() + 1; ++j) {
        const MachineLine& line = program.line(j);
        if (!inside(line.address)) return "address beyond N in line " + std::to_string(j);
        if (j > program.count()) break;
        if (!inside(line.next) || !inside(line.param1) || !inside(line.param2))
            return "code beyond N in line " + std::to_string(j);
    }
    for (const VariableEntry& v : t.variables().entries())
        if (!inside(v.code)) return "variable code beyond N: " + v.name;
    return {};
}

// The model and the translator an input sets up: the base model and the input's model lines
// read, the program's lines and the files beside it in place.
struct FuzzTranslation {
    Random random{42};
    CodeAllocator codes{random};
    ModelParams params;
    CommandTable commands;
    std::map<std::string, std::string, std::less<>> files;
    std::vector<std::string> lines;
    std::optional<Translator> translator;

    explicit FuzzTranslation(std::string_view bytes) {
        const FuzzEnvironment& environment = FuzzEnvironment::get();
        const auto selector = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front());
        const std::vector<std::string_view> parts =
            splitParts(bytes.empty() ? bytes : bytes.substr(1));

        std::string model;
        if (selector % 3 == 1) model = environment.bundledModel + "\n";
        if (selector % 3 == 2) model = std::string(kSmallModel);
        model += parts[0];
        ModelReadReports readReports;
        readReports.noRoomForCode = [] {};
        readReports.refused = [](const std::string&) {};
        readModelDescription(model, params, commands, codes, readReports);

        for (std::size_t i = 2; i < parts.size(); ++i) {
            const std::string_view part = parts[i];
            const std::size_t eol = part.find('\n');
            const std::string_view name = part.substr(0, eol);
            const std::string_view content =
                eol == std::string_view::npos ? std::string_view() : part.substr(eol + 1);
            files.try_emplace(std::string(name), content);
        }

        const int language = (selector / 3) % 4;
        TranslationSetup setup;
        setup.params = &params;
        setup.commands = &commands;
        setup.codes = &codes;
        setup.random = &random;
        setup.lists = &environment.lists[static_cast<std::size_t>(language)];
        setup.language = static_cast<Language>(language);
        setup.programFolder = "pf/";
        setup.programFileFolder = "pf/programme/";
        setup.readFile = [this](const std::string& path) -> std::optional<std::string> {
            constexpr std::string_view folder = "pf/programme/";
            if (path.compare(0, folder.size(), folder) != 0) return std::nullopt;
            const std::string_view wanted = std::string_view(path).substr(folder.size());
            for (const auto& [name, content] : files) {
                if (wanted == name) return content;
                if (wanted.size() > name.size() && wanted.compare(0, name.size(), name) == 0 &&
                    wanted[name.size()] == '.')
                    return content;
            }
            return std::nullopt;
        };
        if (parts.size() > 1) lines = splitLines(parts[1]);
        translator.emplace(std::move(setup));
    }
    FuzzTranslation(const FuzzTranslation&) = delete;
    FuzzTranslation& operator=(const FuzzTranslation&) = delete;
};

// Reads the model, translates the program with its files and checks the results. Returns what
// went wrong, empty when nothing did; crashes, hangs and sanitizer reports show themselves.
inline std::string translateFuzzInput(std::string_view bytes) {
    if (bytes.empty()) return {};
    FuzzTranslation f(bytes);
    if (f.params.matrixSize < 1 || f.params.matrixSize > kMaxSize)
        return "matrix size " + std::to_string(f.params.matrixSize);
    for (int round = 0; round < 2; ++round) {
        f.translator->translateProgram(f.lines);
        if (std::string breach = checkResults(*f.translator, f.params.matrixSize); !breach.empty())
            return breach;
    }
    return {};
}

}  // namespace lumor::fuzz
