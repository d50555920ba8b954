// Cycles of the machine without pauses, against the four recalls each cycle makes, measured in
// the same run. A long loop of cheap commands shows what a cycle adds to its recalls: fetching,
// decoding the command and carrying it out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/modellbeschreibung.h"
#include "core/texte.h"
#include "machine/eintragen.h"
#include "machine/virizu9zer.h"
#include "translate/uebersetzer.h"
#include "verhaeltnisse.h"

namespace {

using namespace lumor;

// A loop of the register commands, jumping back forever; the memories are used only before it,
// so a cycle costs its recalls and the machine's own work.
constexpr const char* kLoop =
    "var a, b\nmerke a = b\nzeige a\nkopiere\nmarkiere oben\nereipok\nmaskiere\nvereine\n"
    "kopiere\npausiere\ngleichspringe oben\nspringe oben\n";

struct Machine {
    explicit Machine(int n) : random(7), codes(random) {
        const std::string model =
            "name = Durovu 9 Bank\nmatsize = " + std::to_string(n) +
            "\nbitdichte = " + (n == 8192 ? "0.1" : "1") +
            "\n$merke = %, v, v\n$zeige = %, v\n$lerneregister = %\n$maskiere = %\n"
            "$vereine = %\n$kopiere = %\n$ereipok = %\n$pausiere = %\n$gleichspringe = %, m\n"
            "$nullspringe = %, m\n$lerne = %, v, v\n$beantworte = %, v\n";
        readModelDescription(model, params, commands, codes, {});
        TranslationSetup setup = translationSetupOver(params, commands, codes, random, lists);
        translator = std::make_unique<Translator>(setup);
        translator->translateProgram(splitLines(kLoop));
        enterProgram(matrices, translator->program(), n);
        context.matrices = &matrices;
        context.params = &params;
        context.commands = &commands;
        context.variables = &translator->variables();
        context.random = &random;
        startRun(context, state, translator->program());
    }
    Random random;
    CodeAllocator codes;
    ModelParams params;
    CommandTable commands;
    LanguageLists lists;
    MatrixSet matrices;
    std::unique_ptr<Translator> translator;
    MachineContext context;
    RunState state;
};

void BM_Cycle(benchmark::State& bench) {
    Machine m(static_cast<int>(bench.range(0)));
    bool present = addressPresent(m.context, m.state);
    for (auto _ : bench) {
        if (!present) bench.SkipWithError("the loop ended");
        fetch(m.context, m.state);
        executeCommand(m.context, m.state);
        ++m.state.cycles;
        present = advance(m.context, m.state);
    }
    bench.counters["cycles/s"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

// The same walk through the loop, but only the four recalls of each cycle.
void BM_FourRecalls(benchmark::State& bench) {
    Machine m(static_cast<int>(bench.range(0)));
    std::vector<Vector> addresses;
    for (int i = 0; i < 64; ++i) {
        addresses.push_back(m.state.address);
        fetch(m.context, m.state);
        executeCommand(m.context, m.state);
        m.state.address = m.state.next;
    }
    Vector next, command, p1, p2;
    std::size_t i = 0;
    for (auto _ : bench) {
        const Vector& a = addresses[i++ % addresses.size()];
        bool ok = false;
        double percent = 0;
        recall(m.matrices, kSequenceMatrix, a, next, ok, percent);
        recall(m.matrices, kCommandMatrix, a, command, ok, percent);
        recall(m.matrices, kParam1Matrix, a, p1, ok, percent);
        recall(m.matrices, kParam2Matrix, a, p2, ok, percent);
        benchmark::DoNotOptimize(next);
    }
}

BENCHMARK(BM_Cycle)->Arg(1024)->Arg(8192);
BENCHMARK(BM_FourRecalls)->Arg(1024)->Arg(8192);

}  // namespace

int main(int argc, char** argv) {
    // Several repetitions in random order and CPU time, so that other work on the machine meets
    // the cycle and its recalls alike; flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    lumor::bench::RatioReporter reporter(/*cpuTime=*/true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (medians, CPU time):\n");
    for (const char* n : {"1024", "8192"}) {
        const double cycle = reporter.time(std::string("BM_Cycle/") + n);
        const double recalls = reporter.time(std::string("BM_FourRecalls/") + n);
        std::printf("  N=%-5s one cycle / its four recalls = %5.2f   (%.0f cycles per second)\n", n,
                    cycle / recalls, 1e9 / cycle);
    }
    benchmark::Shutdown();
    return 0;
}
