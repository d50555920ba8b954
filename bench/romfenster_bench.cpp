// Opening the ROM window at N = 8192: reading the 201 MB bit file into the grid and painting the
// first view, against merely reading a file of the same size. Runs on the offscreen platform.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/romfenster.h"
#include "app/romraster.h"
#include "machine/datendateien.h"
#include "rom/rombits.h"
#include "sitzung/sitzung.h"
#include "verhaeltnisse.h"

namespace {

namespace fs = std::filesystem;

// A program folder of its own with a model of the size asked for and a ROM bit file in it.
struct Folder {
    explicit Folder(int n) {
        root = fs::temp_directory_path() / ("lumor-romfenster-" + std::to_string(::getpid()));
        fs::create_directories(root / "rom");
        fs::create_directories(root / "modelle");
        std::ofstream(root / "modelle" / "modell1.txt")
            << "name = Durovu 9\nmatsize = " << n << "\n$laderom = %\n";
        lumor::RomImage rom(n);
        for (int i = 1; i <= n; i += 7) rom.set(i, n + 1 - i);
        lumor::saveRomBitsFile(lumor::romFilePath(folder(), n), rom);
    }
    ~Folder() { fs::remove_all(root); }
    std::string folder() const { return root.string() + "/"; }
    fs::path root;
};

void BM_OpenRomWindow(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Folder folder(n);
    lumor::Session session(folder.folder(), lumor::Random(1));
    session.loadLanguage();
    if (!session.loadStartModel() || session.params.matrixSize != n) {
        state.SkipWithError("model not read");
        return;
    }
    for (auto _ : state) {
        auto window = std::make_unique<lumor::RomWindow>(session);
        window->resize(700, 500);
        window->show();
        window->grid().repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->image().row(1));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_PlainReadOfTheSameSize(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Folder folder(n);
    const std::string file = lumor::romFilePath(folder.folder(), n);
    std::string buffer(4 << 20, '\0');
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        long long sum = 0;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) sum += buffer[0];
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_OpenRomWindow)->Arg(8192)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainReadOfTheSameSize)->Arg(8192)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    lumor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double open = reporter.time("BM_OpenRomWindow/8192/repeats:3");
    const double read = reporter.time("BM_PlainReadOfTheSameSize/8192/repeats:3");
    // The reporter gives each time in the benchmark's unit, here milliseconds.
    std::printf("\nN=8192 opening the ROM window %.0f ms = %.2f x reading its file\n", open,
                open / read);
    benchmark::Shutdown();
    return 0;
}
