// Drawing the picture of a matrix view: a full matrix (half of its cells set, every line
// present) painted into an 800 × 800 picture, at N = 1024 (cells below one pixel wide: a
// rectangle each) and N = 8192 (cells below a pixel: one pixel each).
#include <benchmark/benchmark.h>

#include <QImage>

#include "app/matrixbild.h"
#include "core/assoziativmatrizen.h"

namespace {

using lumor::AssocMatrix;
using lumor::Vector;

// Every line learns every other column.
AssocMatrix halfFullMatrix(int n) {
    AssocMatrix m;
    lumor::initMatrix(m, lumor::MatrixMode::Accumulating, n);
    Vector lines;
    Vector columns;
    for (int p = 1; p <= n; ++p) {
        lines.set(p);
        if (p % 2) columns.set(p);
    }
    lumor::learn(m, lines, columns);
    return m;
}

void BM_MatrixPicture(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const AssocMatrix m = halfFullMatrix(n);
    QImage picture(800, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        lumor::drawMatrixPicture(picture, m);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["cells"] = static_cast<double>(n) * n / 2;
}
BENCHMARK(BM_MatrixPicture)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
