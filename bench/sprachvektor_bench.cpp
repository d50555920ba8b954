// A speech file of 300000 samples (the longest kept) as a Vector at chunk size 1024, against the
// FFTs alone: the spectra of its 292 frames, computed once. The analysis computes each spectrum
// once too and keeps the amplitudes for its second pass, so the rest of the ratio is the peak
// search, the coding and the protocol file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "sound/spektrum.h"
#include "sound/sprachdatei.h"
#include "sound/sprachvektor.h"
#include "verhaeltnisse.h"

namespace {

// The bundled spoken words one after the other, as often as 300000 samples hold them.
lumor::SpeechFile longSpeech() {
    lumor::SpeechFile all;
    all.sampleRate = 22050;
    while (all.count() < lumor::SpeechFile::kMaxSamples) {
        for (const char* word : {"ja", "nein", "links", "rechts", "stopp", "hallo"}) {
            lumor::SpeechFile one;
            one.fileName = std::string(LUMOR_PROGRAM_FOLDER) + "/wavs/" + word + ".wav";
            lumor::readWaveFile(one);
            all.samples.insert(all.samples.end(), one.samples.begin(), one.samples.end());
        }
    }
    all.samples.resize(lumor::SpeechFile::kMaxSamples);
    all.chunkSize = 1024;
    return all;
}

const lumor::SpeechFile& speech() {
    static const lumor::SpeechFile file = longSpeech();
    return file;
}

std::string protocolFile() {
    return (std::filesystem::temp_directory_path() /
            ("lumor-sprachbench-" + std::to_string(::getpid()) + ".txt"))
        .string();
}

void BM_SpeechFileToVector(benchmark::State& state) {
    lumor::SpeechCoding coding{1024, {}};
    for (int c = 0; c < 256; ++c) coding.alphabet.push_back(static_cast<char>(c));
    const std::string protocol = state.range(0) ? protocolFile() : std::string();
    for (auto _ : state) {
        auto result = lumor::speechFileToVector(speech(), coding, protocol);
        benchmark::DoNotOptimize(result);
    }
}

void BM_FftsAlone(benchmark::State& state) {
    const lumor::SpeechFile& file = speech();
    lumor::Spectrum spectrum(1024);
    for (auto _ : state) {
        for (int k = 0; k < file.frameCount(); ++k) {
            spectrum.compute(
                std::span(file.samples).subspan(static_cast<std::size_t>(k) * 1024, 1024));
            benchmark::DoNotOptimize(spectrum.amplitudes().data());
        }
    }
}

BENCHMARK(BM_SpeechFileToVector)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FftsAlone)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    lumor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::remove(protocolFile().c_str());
    const double ffts = reporter.time("BM_FftsAlone/repeats:3");
    std::printf("\nRatios to the FFTs alone of the same 292 frames:\n");
    std::printf("  with the protocol file %5.2f   without it %5.2f\n",
                reporter.time("BM_SpeechFileToVector/1/repeats:3") / ffts,
                reporter.time("BM_SpeechFileToVector/0/repeats:3") / ffts);
    benchmark::Shutdown();
    return 0;
}
