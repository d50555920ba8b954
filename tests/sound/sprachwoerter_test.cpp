// The bundled spoken words (made with a speech synthesiser by scripts/sprachdateien): different
// words give different Vectors, the same word read again gives the same Vector.
#include <gtest/gtest.h>

#include <map>

#include "sound/sprachdatei.h"
#include "sound/sprachvektor.h"

namespace lumor {
namespace {

// Reads a bundled word from the program folder's wavs directory. It checks that the word is a
// 22050 Hz file longer than a quarter second (5512 samples), then analyses it with a 1024-long
// coding over all 256 byte values and without a protocol.
SpeechAnalysis analyse(const std::string& word, int chunkSize) {
    SpeechFile speech;
    speech.chunkSize = chunkSize;
    speech.fileName = std::string(LUMOR_PROGRAM_FOLDER) + "/wavs/" + word + ".wav";
    EXPECT_EQ(readWaveFile(speech), "") << word;
    EXPECT_EQ(speech.sampleRate, 22050) << word;
    EXPECT_GT(speech.count(), 22050 / 4) << word;
    SpeechCoding coding{1024, {}};
    for (int c = 0; c < 256; ++c) coding.alphabet.push_back(static_cast<char>(c));
    return speechFileToVector(speech, coding, "");
}

// The check runs at both chunk sizes. Every word must have a non-zero peak count in some frame,
// must give the same Vector when read again, and must differ from each word analysed before it at
// that size.
TEST(Sprachwoerter, VerschiedeneWoerterVerschiedeneVektoren) {
    const std::vector<std::string> words = {"ja", "nein", "links", "rechts", "stopp", "hallo"};
    for (int chunk : {256, 1024}) {
        std::map<std::string, SpeechAnalysis> seen;
        for (const std::string& word : words) {
            const SpeechAnalysis a = analyse(word, chunk);
            EXPECT_NE(a.peakText.find_first_not_of('0'), std::string::npos)
                << word << " has peaks at S=" << chunk;
            EXPECT_EQ(analyse(word, chunk).vector, a.vector) << word << " read again";
            for (const auto& [other, b] : seen)
                EXPECT_NE(a.vector, b.vector) << word << " and " << other << " at S=" << chunk;
            seen.emplace(word, a);
        }
    }
}

}  // namespace
}  // namespace lumor
