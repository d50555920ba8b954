// Translation of generated programs of 100, 300 and 1000 lines at N=8192 with 0.1 % bit density
// (8 positions a code), and of the 100-line program at N=1024 with 1 % (10 positions a code).
//
// The programs mix what learners write: declarations, command lines with variables and constants
// of every notation, labels with conditional and plain jumps, chain, increment and number
// macros, and calls of three subroutines held in memory. "rechne" calls "hilfe" once in its body;
// "rechne" and "zaehle" are called again and again, so every later call inserts a return test
// after their bodies. Line addresses of one program are pairwise disjoint, so a program can have
// at most N / (positions a code) - 1 machine lines: 1023 at N=8192, 101 at N=1024. The generator
// counts the machine lines it expects, and the set-up checks that translation made exactly these
// without any error.
//
// The figures printed at the end: the fastest of five repeated measurements of each program, the
// growth from 300 to 1000 lines (linear growth gives about 3.3), and the 300-line time against the
// 200 ms typing pause after which the editor translates again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/modellbeschreibung.h"
#include "core/texte.h"
#include "translate/uebersetzer.h"

namespace lumor {
namespace {

constexpr double kTypingPauseMs = 200.0;

// The bare machine's command words, each with a fresh random code.
std::string modelText(int n, double density) {
    char head[128];
    std::snprintf(
        head, sizeof head,
        "name = Durovu 9 Bench\nmatsize = %d\nbitdichte = %g\ndispalphabet = <ascii256>\n", n,
        density);
    std::string text = head;
    text.append(
        "$merke = %, vkz, vkz\n$zeige = %, vkz\n$lerne = %, vkz, vkz\n$lerneregister = %\n"
        "$beantworte = %, vkz\n$maskiere = %\n$vereine = %\n$lies = %, vkz\n$zeigeweiter = %\n"
        "$frageweiter = %\n$nullspringe = %, m\n$gleichspringe = %, m\n$hole = %, vkz\n"
        "$kopiere = %\n$ereipok = %\n$laderom = %\n$pausiere = %\n$wuerfle = %\n"
        "$speicheredaten = %, vk\n$ladedaten = %, vk\n");
    return text;
}

// The subroutine files with the machine lines of their bodies.
//   hilfe   par u, *v   body 2 lines
//   rechne  par a, *b   body 4 lines and the first call of hilfe
//   zaehle  par n       body 4 lines (an increment macro and a command)
const std::map<std::string, std::string> kSubroutineFiles = {
    {"pf/programme/hilfe.txt",
     "! Hilfsroutine: zeigt u und legt es unter v ab\r\npar u, *v\r\nzeige u\r\nhole v\r\n"},
    {"pf/programme/rechne.txt",
     "! Rechnet mit a und b und ruft die Hilfsroutine\r\npar a, *b\r\nvar t\r\nzeige a\r\n"
     "nullspringe fertig\r\nmerke t = $1f\r\nrufe hilfe t, b\r\nmarkiere fertig\r\n"
     "lerne b = t\r\n"},
    {"pf/programme/zaehle.txt",
     "! Zaehlt n einen Schritt weiter\r\npar n\r\n&inkk n\r\nzeige n\r\n"},
};

// Machine lines of a call: each argument is shown and stored (2 lines), a starred one is copied
// back (2 more); the first call expands the body, every later one sets and clears the call number
// (2 lines) and adds a return test of 5 lines after the body.
struct SubroutineShape {
    int parameters, starred, bodyLines;
    constexpr int firstCall() const { return 2 * parameters + bodyLines + 2 * starred; }
    constexpr int laterCall() const { return 2 * parameters + 2 + 2 * starred + 5; }
};
constexpr SubroutineShape kHilfe{2, 1, 2};
constexpr SubroutineShape kRechne{2, 1, 4 + kHilfe.firstCall()};
constexpr SubroutineShape kZaehle{1, 0, 4};

// Constants in every notation the command language knows.
constexpr const char* kConstants[] = {"*101",  "$1f",    "\"text\"", "#haus#",
                                      "!1,5!", "&2,*11", "*1100101", "\"wort \\> ende\""};
constexpr int kConstantCount = sizeof kConstants / sizeof kConstants[0];

class ProgramGenerator {
  public:
    explicit ProgramGenerator(int lines) : target_(lines) {}

    std::vector<std::string> make() {
        prologue();
        for (int i = 1; lines_.size() + kBlockLines + 2 <= static_cast<std::size_t>(target_); ++i)
            block(i);
        for (int k = 0; lines_.size() + 1 < static_cast<std::size_t>(target_); ++k) filler(k);
        emit("zeige x", 1);
        return lines_;
    }
    int machineLines() const { return machineLines_; }

  private:
    static constexpr int kBlockLines = 14;  // the longest block

    void emit(std::string line, int machineLines) {
        lines_.push_back(std::move(line));
        machineLines_ += machineLines;
    }
    std::string constant() { return kConstants[nextConstant_++ % kConstantCount]; }

    void prologue() {
        emit("! Erzeugtes Uebungsprogramm", 0);
        emit("var a, b, x, y", 0);
        emit("&zfolge 3", 2);
        emit("merke x = " + constant(), 1);
        emit("merke y = " + constant(), 1);
    }

    void call(const std::string& text, const SubroutineShape& shape, bool& called) {
        emit(text, called ? shape.laterCall() : shape.firstCall());
        called = true;
    }

    // One section of 13 or 14 lines with 5 machine lines and those of its variant, which changes
    // over eight sections.
    void block(int i) {
        const std::string s = std::to_string(i);
        const std::string p = "p" + s, q = "q" + s, r = "r" + s;
        emit("! Abschnitt " + s, 0);
        emit("var " + p + ", " + q + ", " + r, 0);
        emit("merke " + p + " = " + constant(), 1);
        emit("merke " + q + " = " + constant(), 1);
        emit("markiere m" + s, 0);
        emit("nullspringe w" + s, 1);
        emit("lerne " + p + " = " + constant(), 1);
        emit("markiere w" + s, 0);
        switch (i % 8) {
            case 1:
                call("rufe rechne " + p + ", " + q, kRechne, rechneCalled_);
                break;
            case 2:
                call("rufe zaehle " + r, kZaehle, zaehleCalled_);
                break;
            case 3:
                emit("&afolge " + r + ", 3", 3);
                break;
            case 4:
                call("rufe rechne " + r + ", " + q, kRechne, rechneCalled_);
                break;
            case 5:
                emit("&inkk " + r, 3);
                emit("beantworte " + constant(), 1);
                break;
            case 6:
                call("rufe zaehle " + q, kZaehle, zaehleCalled_);
                break;
            case 7:
                emit("gleichspringe m" + s, 1);
                break;
            default:
                emit("&ifolge f" + s + ", 2", 2);
                emit("zeige f" + s + "_2", 1);
                break;
        }
        emit("springe e" + s, 0);
        emit("beantworte " + q, 1);
        emit("markiere e" + s, 0);
        emit("! Ende von Abschnitt " + s, 0);
    }

    void filler(int k) {
        if (k % 2 == 1)
            emit("! Fuellzeile", 0);
        else
            emit("zeige " + constant(), 1);
    }

    int target_;
    std::vector<std::string> lines_;
    int machineLines_ = 0;
    int nextConstant_ = 0;
    bool rechneCalled_ = false;
    bool zaehleCalled_ = false;
};

// A translator over the bench model, its subroutine files in memory, and one generated program.
struct Translation {
    Translation(int programLines, int n, double density) : random(2026), codes(random) {
        readModelDescription(modelText(n, density), params, commands, codes, {});
        lists.readNumberWords("null\r\neins\r\nzwei\r\ndrei\r\nvier\r\n");
        TranslationSetup setup = translationSetupOver(params, commands, codes, random, lists);
        setup.programFolder = "pf/";
        setup.programFileFolder = "pf/programme/";
        setup.readFile = [](const std::string& name) -> std::optional<std::string> {
            const auto it = kSubroutineFiles.find(name);
            if (it == kSubroutineFiles.end()) return std::nullopt;
            return it->second;
        };
        translator = std::make_unique<Translator>(std::move(setup));
        ProgramGenerator generator(programLines);
        program = generator.make();
        expectedMachineLines = generator.machineLines();
    }

    ModelParams params;
    CommandTable commands;
    Random random;
    CodeAllocator codes;
    LanguageLists lists;
    std::unique_ptr<Translator> translator;
    std::vector<std::string> program;
    int expectedMachineLines = 0;
};

struct Figures {
    int sourceLines = 0;
    int machineLines = 0;
    int variables = 0;
    int labels = 0;
};
std::map<std::pair<int, int>, Figures> figures;  // (program lines, N) -> figures

// Stops the whole run: a benchmark of a translation that fails measures nothing.
[[noreturn]] void fail(const Translation& t, const char* what) {
    std::fprintf(stderr, "uebersetzung_bench: %zu-line program at N=%d: %s\n", t.program.size(),
                 t.params.matrixSize, what);
    for (const ErrorReport& e : t.translator->errors())
        std::fprintf(stderr, "  error %d, line %d of '%s': %s %s\n", e.number, e.line + 1,
                     e.scope.empty() ? "main" : e.scope.c_str(), e.detail.c_str(),
                     e.message.c_str());
    std::exit(EXIT_FAILURE);
}

void check(const Translation& t) {
    const Translator& tr = *t.translator;
    if (!tr.errors().empty()) fail(t, "translation reported errors");
    if (tr.abortMessage()) fail(t, tr.abortMessage()->c_str());
    if (tr.program().count() != t.expectedMachineLines) {
        char text[96];
        std::snprintf(text, sizeof text, "%d machine lines made, %d expected", tr.program().count(),
                      t.expectedMachineLines);
        fail(t, text);
    }
}

Translation& translation(int lines, int n) {
    static std::map<std::pair<int, int>, std::unique_ptr<Translation>> cache;
    auto& slot = cache[{lines, n}];
    if (slot) return *slot;
    slot = std::make_unique<Translation>(lines, n, n == 1024 ? 1.0 : 0.1);
    Translation& t = *slot;
    if (static_cast<int>(t.program.size()) != lines) {
        std::fprintf(stderr, "uebersetzung_bench: generated %zu lines instead of %d\n",
                     t.program.size(), lines);
        std::exit(EXIT_FAILURE);
    }
    t.translator->translateProgram(t.program);
    check(t);
    figures[{lines, n}] = {lines, t.translator->program().count(),
                           t.translator->variables().count(),
                           static_cast<int>(t.translator->labels().entries.size())};
    return t;
}

void BM_Translate(benchmark::State& state) {
    Translation& t =
        translation(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        t.translator->translateProgram(t.program);
        benchmark::DoNotOptimize(t.translator->program().count());
    }
    check(t);
    state.counters["machine_lines"] = t.translator->program().count();
}

// Five repetitions, of which the fastest counts: the machine is shared, and a translation of a few
// milliseconds is easily interrupted.
BENCHMARK(BM_Translate)
    ->Args({100, 8192})
    ->Args({300, 8192})
    ->Args({1000, 8192})
    ->Args({100, 1024})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->DisplayAggregatesOnly(true);

// Collects each benchmark's fastest time per iteration so the ratios can be printed after the
// table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool counts = run.run_type == Run::RT_Iteration ||
                                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min");
            if (!counts) continue;
            const auto [it, made] = times.try_emplace(
                run.run_name.function_name + "/" + run.run_name.args, run.GetAdjustedRealTime());
            if (!made) it->second = std::min(it->second, run.GetAdjustedRealTime());
        }
    }
    std::map<std::string, double> times;  // microseconds
};

std::string nameOf(int lines, int n) {
    char text[48];
    std::snprintf(text, sizeof text, "BM_Translate/%d/%d", lines, n);
    return text;
}

void printRatios(const std::map<std::string, double>& t) {
    auto at = [&](int lines, int n) {
        const auto it = t.find(nameOf(lines, n));
        return it == t.end() ? NAN : it->second;
    };
    std::printf("\nTranslation of generated programs (time per translation):\n");
    for (const auto& [key, f] : figures) {
        const auto& [lines, n] = key;
        std::printf("  %4d lines  N=%-5d %4d machine lines, %4d variables, %3d labels  %9.3f ms\n",
                    f.sourceLines, n, f.machineLines, f.variables, f.labels, at(lines, n) / 1000.0);
    }
    const auto machineLines = [](int lines) {
        const auto it = figures.find({lines, 8192});
        return it == figures.end() ? NAN : static_cast<double>(it->second.machineLines);
    };
    std::printf("\nRatios:\n");
    std::printf(
        "  1000-line / 300-line time = %5.2f  (linear: about 3.3; at most about 4)"
        "   machine lines %4.2f x\n",
        at(1000, 8192) / at(300, 8192), machineLines(1000) / machineLines(300));
    std::printf("  300-line time / 200 ms typing pause = %7.4f  (%.2f %%)\n",
                at(300, 8192) / 1000.0 / kTypingPauseMs,
                100.0 * at(300, 8192) / 1000.0 / kTypingPauseMs);
    std::printf("  100 lines: N=1024 at 1 %% / N=8192 at 0.1 %% = %5.2f\n",
                at(100, 1024) / at(100, 8192));
}

}  // namespace
}  // namespace lumor

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    lumor::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    lumor::printRatios(reporter.times);
    benchmark::Shutdown();
    return 0;
}
