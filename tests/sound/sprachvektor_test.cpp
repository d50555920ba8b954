// A speech file as a Vector: the peak count of every frame, the threshold from the largest
// amplitude, and the analysis protocol.
#include "sound/sprachvektor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/kodierung.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "klangproben.h"

namespace lumor {
namespace {

// Each test gets its own temporary folder named after the process id, a coding of length 1024
// whose alphabet holds all 256 byte values, and a 22050 Hz speech file that the test fills with
// samples.
class Sprachvektor : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("lumor-sprachvektor-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        for (int c = 0; c < 256; ++c) coding.alphabet.push_back(static_cast<char>(c));
        speech.sampleRate = 22050;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string protocolPath() const { return (folder / "protokoll.txt").string(); }
    // A protocol file that was never written gives an empty list of lines, not a failure.
    std::vector<std::string> protocolLines() const {
        const auto text = readFileBytes(protocolPath());
        return text ? splitLines(*text) : std::vector<std::string>{};
    }

    std::filesystem::path folder;
    SpeechCoding coding{1024, {}};
    SpeechFile speech;
};

// 1023 samples do not fill one frame, so no frame is analysed. The result is the empty peak text
// and the all-0 Vector, while the protocol still gets its two heading lines and a maximum of 0.
TEST_F(Sprachvektor, OhneRahmenDerNullvektorUndDreiKopfzeilen) {
    speech.samples.assign(1023, 500);  // one sample short of a frame
    const SpeechAnalysis a = speechFileToVector(speech, coding, protocolPath());
    EXPECT_EQ(a.peakText, "");
    EXPECT_EQ(a.vector, Vector());
    EXPECT_TRUE(a.protocolWritten);
    EXPECT_EQ(protocolLines(), (std::vector<std::string>{
                                   "Spalte, Frequenz, St\xE4rke, Differenz, Peak?",
                                   "------------------------------------------", "Maximum: 0"}));
}

// Each case feeds three whole frames plus 17 samples. The part frame is not analysed, so the peak
// text has exactly three characters, each giving the peak count of one frame. The Vector must be
// the display coding of that text.
TEST_F(Sprachvektor, SpitzenZaehlenJeRahmen) {
    const struct {
        const char* what;
        int chunk;
        std::vector<std::pair<double, int>> tones;  // amplitude, bin
        char perFrame;
    } cases[] = {
        {"silence", 1024, {}, '0'},
        {"two tones", 1024, {{8000, 10}, {4000, 40}}, '2'},
        {"a tone beyond bin 140 is not looked at", 1024, {{8000, 200}}, '0'},
        {"a tone below the threshold", 1024, {{8000, 10}, {100, 40}}, '1'},
        {"S = 128: bins above 64 are 0", 128, {{8000, 60}}, '1'},
        {"three tones at S = 256", 256, {{3000, 5}, {3000, 50}, {3000, 120}}, '3'},
    };
    for (const auto& c : cases) {
        speech.chunkSize = c.chunk;
        // Each tone makes a whole number of cycles per chunk, so it falls exactly on its bin in
        // every frame.
        speech.samples = test::sines(3 * c.chunk + 17, c.chunk, c.tones);
        const SpeechAnalysis a = speechFileToVector(speech, coding, "");
        EXPECT_EQ(a.peakText, std::string(3, c.perFrame)) << c.what;
        EXPECT_EQ(a.vector, encodeDisplayText(coding.n, coding.alphabet, a.peakText)) << c.what;
    }
}

TEST_F(Sprachvektor, FlachesSpektrumHatKeineSpitze) {
    // An impulse has the same amplitude in every bin: no rises, no peaks.
    speech.samples.assign(2048, 0);
    speech.samples[0] = 20000;
    speech.samples[1024] = 20000;
    const SpeechAnalysis a = speechFileToVector(speech, coding, "");
    EXPECT_EQ(a.peakText, "00");
    // The maximum is the largest bin amplitude: an impulse of 20000 spreads 2 × 20000 / 1024 ≈
    // 39.06 into each bin, which is kept as 39.
    EXPECT_EQ(a.maximum, 39);  // 2 x 20000 / 1024
}

// Ten frames of one tone give one peak each. The protocol holds frames 6 to 8 only, one line for
// each of bins 1 to 255, after three heading lines: 3 + 3 × 255 lines.
TEST_F(Sprachvektor, ProtokollDerRahmenSechsBisAcht) {
    speech.chunkSize = 1024;
    speech.samples = test::sines(10 * 1024, 1024, {{8000, 10}});
    const SpeechAnalysis a = speechFileToVector(speech, coding, protocolPath());
    EXPECT_EQ(a.peakText, "1111111111");
    EXPECT_EQ(a.maximum, 8000);
    const std::vector<std::string> lines = protocolLines();
    ASSERT_EQ(lines.size(), 3u + 3 * 255);
    EXPECT_EQ(lines[2], "Maximum: 8000");
    // Bin 1 is at 22050 / 1024 ≈ 21.5 Hz, shown as 22. A line reads frame,bin: frequency,
    // amplitude, difference from the previous bin, and -1 for a peak or 0 for none.
    EXPECT_EQ(lines[3], "6,1: 22, 0, 0, 0");
    // Bin 10: 215 Hz, amplitude 8000, rise 8000 from bin 9, a peak.
    EXPECT_EQ(lines[3 + 9], "6,10: 215, 8000, 8000, -1");
    EXPECT_EQ(lines[3 + 10], "6,11: 237, 0, -8000, 0");
    // Bin 255 is at 255 × 22050 / 1024 ≈ 5491 Hz.
    EXPECT_EQ(lines.back(), "8,255: 5491, 0, 0, 0");
}

}  // namespace
}  // namespace lumor
