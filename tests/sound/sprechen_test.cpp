// Speaking and listening over a sound device that notes what it is asked: the files played, the
// part of the current file written for playback, and the order of the recording commands.
#include "sound/sprechen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/kodierung.h"
#include "core/textdatei.h"
#include "klangproben.h"
#include "sound/wavdatei.h"

namespace lumor {
namespace {

// Records every request in log instead of making sound. For a SAVE command it writes the recorded
// samples as a 22050 Hz WAV file at the quoted path, so the listener finds a file to read.
class NotingDevice : public SoundDevice {
  public:
    void playWaveFile(const std::string& path) override { log.push_back("play " + path); }
    std::string command(const std::string& text) override {
        log.push_back(text);
        const std::size_t quote = text.find('"');
        if (text.starts_with("SAVE") && quote != std::string::npos) {
            // The path starts after the first quote, and its length leaves out the closing quote,
            // which is the last character of the command.
            std::ofstream(text.substr(quote + 1, text.size() - quote - 2), std::ios::binary)
                << waveFileBytes(recorded, 22050);
        }
        return {};
    }
    void waitRecording(int ms) override { log.push_back("wait " + std::to_string(ms)); }
    std::vector<std::string> log;
    std::vector<std::int16_t> recorded;
};

class Sprechen : public ::testing::Test {
  protected:
    // The wavs subfolder is created because every path under test is built as folder + "wavs/...".
    // The recording callback writes into the same log as the device, so its place among the
    // recording commands can be checked.
    void SetUp() override {
        root =
            std::filesystem::temp_directory_path() / ("lumor-sprechen-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "wavs");
        folder = root.string() + "/";
        for (int c = 0; c < 256; ++c) place.coding.alphabet.push_back(static_cast<char>(c));
        place.coding.n = 1024;
        place.recording = [this](bool on) {
            device.log.push_back(on ? "indicator on" : "indicator off");
        };
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void writeWave(const std::string& name, const std::vector<std::int16_t>& samples) {
        std::ofstream(root / "wavs" / name, std::ios::binary) << waveFileBytes(samples, 22050);
    }

    std::filesystem::path root;
    std::string folder;
    SpeechFile speech;
    NotingDevice device;
    // place holds speech and device, which are declared before it, so they are built before place
    // is.
    SpeechPlace place{"", speech, device, {}, {}};
};

// "ja.wav" finds "Ja.wav". A missing name and an empty name both play hust.wav instead, so exactly
// three plays are logged.
TEST_F(Sprechen, AbspielenMitHustenAlsErsatz) {
    place.programFolder = folder;
    writeWave("hust.wav", {1, 2});
    writeWave("Ja.wav", {3});
    playSpeechFile(place, "ja.wav");  // names are matched in any case
    playSpeechFile(place, "fehlt.wav");
    playSpeechFile(place, "");
    const std::string wavs = (root / "wavs").string();
    EXPECT_EQ(device.log,
              (std::vector<std::string>{"play " + wavs + "/Ja.wav", "play " + wavs + "/hust.wav",
                                        "play " + wavs + "/hust.wav"}));
}

TEST_F(Sprechen, TeilDerDateiAlsTempWav) {
    place.programFolder = folder;
    speech.samples = {10, 20, 30, 40, 50};
    speech.sampleRate = 8000;  // played at 22050 Hz whatever the source's rate
    const struct {
        int first, n;
        std::vector<std::int16_t> written;
    } cases[] = {{2, 3, {20, 30, 40}}, {4, 10, {40, 50}}, {-1, 3, {10}}, {6, 2, {}}};
    for (const auto& c : cases) {
        device.log.clear();
        writeTempWave(place, c.first, c.n);
        // Each call writes temp.wav and then makes exactly one device request, the playback.
        ASSERT_EQ(device.log.size(), 1u);
        const auto bytes = readFileBytes(folder + "wavs/temp.wav");
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, waveFileBytes(c.written, 22050)) << c.first << "+" << c.n;
    }
    // A playback file that cannot be written is passed over without a sound.
    device.log.clear();
    // The folder does not exist, so temp.wav cannot be written and nothing is played.
    place.programFolder = folder + "fehlt/";
    writeTempWave(place, 1, 2);
    EXPECT_TRUE(device.log.empty());
}

TEST_F(Sprechen, HoerenAusDateiUndAusAufnahme) {
    place.programFolder = folder;
    // 4096 samples are four frames, each holding two tones, so the peak text is "2222". Listening
    // to a file makes no device request, and the protocol is written into the program folder.
    const auto word = test::sines(4096, 1024, {{8000, 10}, {6000, 30}});
    writeWave("wort.wav", word);
    const Vector fromFile = listenToSpeech(place, "wort.wav");
    EXPECT_EQ(speech.fileName, folder + "wavs/wort.wav");
    EXPECT_EQ(fromFile, encodeDisplayText(1024, place.coding.alphabet, "2222"));
    EXPECT_TRUE(device.log.empty());
    EXPECT_TRUE(readFileBytes(folder + "protokoll.txt")) << "the protocol stays in the folder";

    // An empty name records instead. The device saves two frames of one tone, which gives "11",
    // and the log fixes the order: open, set the format, record, indicator on, wait 800 ms,
    // indicator off, stop, save, close.
    device.recorded = test::sines(2048, 1024, {{8000, 10}});
    const Vector recorded = listenToSpeech(place, "");
    const std::string file = (root / "wavs" / "hoere_tmp.wav").string();
    EXPECT_EQ(device.log,
              (std::vector<std::string>{
                  "OPEN NEW TYPE WAVEAUDIO ALIAS mySound",
                  "SET mySound TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 22050 "
                  "BYTESPERSEC 44100 ALIGNMENT 2",
                  "RECORD mySound", "indicator on", "wait 800", "indicator off", "STOP mySound",
                  "SAVE mySound \"" + file + "\"", "CLOSE mySound"}));
    EXPECT_EQ(speech.fileName, folder + "wavs/hoere_tmp.wav");
    EXPECT_EQ(recorded, encodeDisplayText(1024, place.coding.alphabet, "11"));

    // Nothing recorded: an empty file and the all-0 Vector.
    device.recorded.clear();
    // An empty recording and a missing file both give the all-0 Vector.
    EXPECT_EQ(listenToSpeech(place, ""), Vector());
    EXPECT_EQ(listenToSpeech(place, "fehlt.wav"), Vector());
}

}  // namespace
}  // namespace lumor
