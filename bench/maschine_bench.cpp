// Cycles of the machine without pauses, against the four recalls each cycle makes, measured in
// the same run. A long loop of cheap commands shows what a cycle adds to its recalls: fetching,
// decoding the command and carrying it out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// One cycle as the run loop makes it, without pauses and hosts.
bool cycle(Machine& m) {
    fetch(m.context, m.state);
    executeCommand(m.context, m.state);
    ++m.state.cycles;
    return advance(m.context, m.state);
}

// The addresses the loop walks through, in order, for recalling without running.
std::vector<Vector> addressesOfTheLoop(Machine& m) {
    std::vector<Vector> addresses;
    for (int i = 0; i < 64; ++i) {
        addresses.push_back(m.state.address);
        cycle(m);
    }
    return addresses;
}

// Just the four recalls a cycle at that address makes.
struct Recalls {
    Vector next, command, p1, p2;
    void at(MatrixSet& matrices, const Vector& a) {
        bool ok = false;
        double percent = 0;
        recall(matrices, kSequenceMatrix, a, next, ok, percent);
        recall(matrices, kCommandMatrix, a, command, ok, percent);
        recall(matrices, kParam1Matrix, a, p1, ok, percent);
        recall(matrices, kParam2Matrix, a, p2, ok, percent);
        benchmark::DoNotOptimize(next);
    }
};

void BM_Cycle(benchmark::State& bench) {
    Machine m(static_cast<int>(bench.range(0)));
    bool present = addressPresent(m.context, m.state);
    for (auto _ : bench) {
        if (!present) bench.SkipWithError("the loop ended");
        present = cycle(m);
    }
    bench.counters["cycles/s"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

// The same walk through the loop, but only the four recalls of each cycle.
void BM_FourRecalls(benchmark::State& bench) {
    Machine m(static_cast<int>(bench.range(0)));
    const std::vector<Vector> addresses = addressesOfTheLoop(m);
    Recalls r;
    std::size_t i = 0;
    for (auto _ : bench) r.at(m.matrices, addresses[i++ % addresses.size()]);
}

double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct PairedRatio {
    double median, low, high;  // median and quartiles of the rounds' ratios
};

// The ratio measured in pairs: each round times a batch of cycles and right after it (or right
// before, every other round) a batch of the same cycles' recalls, so that both meet the same
// state of the machine; separate benchmarks, even interleaved, drift apart by more than the
// difference sought.
PairedRatio pairedRatio(int n) {
    Machine running(n);
    Machine recalling(n);
    const std::vector<Vector> addresses = addressesOfTheLoop(recalling);
    Recalls r;
    const int batch = n == 8192 ? 400 : 4000;
    std::size_t next = 0;
    auto timeCycles = [&] {
        const double start = threadCpuNs();
        for (int i = 0; i < batch; ++i)
            if (!cycle(running)) std::abort();  // the loop never ends
        return threadCpuNs() - start;
    };
    auto timeRecalls = [&] {
        const double start = threadCpuNs();
        for (int i = 0; i < batch; ++i)
            r.at(recalling.matrices, addresses[next++ % addresses.size()]);
        return threadCpuNs() - start;
    };
    timeCycles();
    timeRecalls();
    std::vector<double> ratios;
    for (int round = 0; round < 201; ++round) {
        double cycles = 0;
        double recalls = 0;
        if (round % 2) {
            recalls = timeRecalls();
            cycles = timeCycles();
        } else {
            cycles = timeCycles();
            recalls = timeRecalls();
        }
        ratios.push_back(cycles / recalls);
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t k = ratios.size();
    return {ratios[k / 2], ratios[k / 4], ratios[3 * k / 4]};
}

BENCHMARK(BM_Cycle)->Arg(1024)->Arg(8192);
BENCHMARK(BM_FourRecalls)->Arg(1024)->Arg(8192);

}  // namespace

int main(int argc, char** argv) {
    // Several repetitions in random order and CPU time, so that other work on the machine meets
    // the cycle and its recalls alike; flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    lumor::bench::RatioReporter reporter(/*cpuTime=*/true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\nRatios (CPU time; 201 rounds of a batch of cycles against a batch of their recalls):\n");
    for (const int n : {1024, 8192}) {
        const PairedRatio ratio = pairedRatio(n);
        const double cycle = reporter.time("BM_Cycle/" + std::to_string(n));
        std::printf(
            "  N=%-5d one cycle / its four recalls = %5.2f  (quartiles %.2f-%.2f; aim <= 1.2)   "
            "%.0f cycles per second\n",
            n, ratio.median, ratio.low, ratio.high, 1e9 / cycle);
    }
    benchmark::Shutdown();
    return 0;
}
