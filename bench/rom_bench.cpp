// Reading and writing the ROM bit file (3 × N × N bytes: 3 MB at N = 1024, 201 MB at N = 8192)
// against the floor of merely reading and writing a file of the same size in the same blocks.
// Both writers flush to disk before they end, as the atomic save does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "rom/rombits.h"
#include "verhaeltnisse.h"

namespace {

// The plain writer and reader move data in pieces of 4 MiB (4,194,304 bytes); at N = 8192 the
// 201,326,592 bytes are exactly 48 such pieces.
constexpr std::size_t kBlock = 4 << 20;

// The process id in the name keeps two runs at once from sharing files. For example, n = 1024 with
// what "rom" gives lumor-rombench-<pid>-rom1024 in the temp folder, and BM_RomBitsRead and
// BM_PlainRead both read that file.
std::string fileFor(int n, const char* what) {
    return (std::filesystem::temp_directory_path() /
            ("lumor-rombench-" + std::to_string(::getpid()) + "-" + what + std::to_string(n)))
        .string();
}

// A third of the cells set, in a pattern that is no multiple of the word size.
lumor::RomImage patternImage(int n) {
    lumor::RomImage rom(n);
    // Row i starts at column 1 + i % 3 and steps by 3, so rows 1, 2 and 3 begin at columns 2, 3
    // and 1, and each row holds about n / 3 set cells.
    for (int i = 1; i <= n; ++i)
        for (int j = 1 + i % 3; j <= n; j += 3) rom.set(i, j);
    return rom;
}

void BM_RomBitsWrite(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const lumor::RomImage rom = patternImage(n);
    const std::string file = fileFor(n, "rom");
    for (auto _ : state) {
        if (!lumor::saveRomBitsFile(file, rom)) state.SkipWithError("cannot write");
    }
    // Each iteration counts 3·n·n bytes, for example 3,145,728 bytes at n = 1024.
    state.SetBytesProcessed(state.iterations() * 3LL * n * n);
}

void BM_PlainWrite(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = fileFor(n, "plain");
    const std::string block(kBlock, '0');
    const long long total = 3LL * n * n;
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The last piece is whatever is left of total. At N = 1024 that is one write of 3,145,728
        // bytes.
        for (long long done = 0; done < total;) {
            const auto piece = static_cast<std::size_t>(std::min<long long>(kBlock, total - done));
            if (::write(fd, block.data(), piece) != static_cast<ssize_t>(piece)) break;
            done += static_cast<long long>(piece);
        }
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * total);
    // Only the plain file is removed here; main removes the "rom" files once every benchmark has
    // run.
    std::remove(file.c_str());
}

void BM_RomBitsRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = fileFor(n, "rom");
    // The file is written again before timing starts, so this read does not depend on an earlier
    // benchmark.
    lumor::saveRomBitsFile(file, patternImage(n));
    for (auto _ : state) {
        const lumor::RomBitsResult r = lumor::readRomBitsFile(file, n);
        if (r.status != lumor::RomFileStatus::Ok) state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(r.image.row(1));
    }
    state.SetBytesProcessed(state.iterations() * 3LL * n * n);
}

void BM_PlainRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // This reads the "rom" file left by the benchmarks registered before it, so the order of
    // registration matters.
    const std::string file = fileFor(n, "rom");
    std::string buffer(kBlock, '\0');
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) state.SkipWithError("no file to read");
        long long sum = 0;
        // Adding one byte of each block to sum makes every read feed a value that DoNotOptimize
        // keeps.
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) sum += buffer[0];
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * 3LL * n * n);
}

// Writes first, so that the reads find their file.
BENCHMARK(BM_RomBitsWrite)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainWrite)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_RomBitsRead)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainRead)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    lumor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int n : {1024, 8192}) std::remove(fileFor(n, "rom").c_str());
    std::printf("\nRatios to the plain file of the same size:\n");
    for (const char* n : {"1024", "8192"}) {
        // Each benchmark runs with Repetitions(3), so its name carries the "/repeats:3" suffix,
        // for example "BM_PlainRead/1024/repeats:3".
        const std::string suffix = std::string("/") + n + "/repeats:3";
        std::printf(
            "  N=%-5s write %5.2f   read %5.2f\n", n,
            reporter.time("BM_RomBitsWrite" + suffix) / reporter.time("BM_PlainWrite" + suffix),
            reporter.time("BM_RomBitsRead" + suffix) / reporter.time("BM_PlainRead" + suffix));
    }
    benchmark::Shutdown();
    return 0;
}
