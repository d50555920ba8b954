// The sound device on the machine's real sound path: a tone played into the sound server and
// recorded back from it at the same time, and what happens where there is no sound device.
// The recording test needs a sound server whose recording hears what is played (scripts/tonserver
// starts one with a null sink); without one it is skipped, unless LUMOR_SOUND_REQUIRED is set, as
// in CI, where it must run.
#include "sound/klangdienst.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "klangproben.h"
#include "sound/spektrum.h"
#include "sound/sprachdatei.h"
#include "sound/sprechen.h"
#include "sound/wavdatei.h"

namespace lumor {
namespace {

class TempFolder {
  public:
    explicit TempFolder(const std::string& purpose)
        : path_(std::filesystem::temp_directory_path() /
                ("lumor-" + purpose + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_ / "wavs");
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::vector<std::string> allCommands(const std::string& file) {
    std::vector<std::string> all = recordingStartCommands();
    for (const std::string& c : recordingStopCommands(file)) all.push_back(c);
    return all;
}

TEST(Klangdienst, SpieltUndNimmtUeberDenTonserverAuf) {
    if (QMediaDevices::audioOutputs().isEmpty() || QMediaDevices::audioInputs().isEmpty()) {
        if (std::getenv("LUMOR_SOUND_REQUIRED"))
            FAIL() << "no sound server reachable, but LUMOR_SOUND_REQUIRED is set";
        GTEST_SKIP() << "no sound server with an output and an input is reachable "
                        "(scripts/tonserver start gives one)";
    }
    TempFolder folder("klangdienst");
    std::vector<std::string> messages;
    SoundService service([&](const std::string& m) { messages.push_back(m); });

    // One second of a tone at bin 20 of 1024 (about 431 Hz).
    const std::string tone = (folder.path() / "wavs" / "ton.wav").string();
    std::ofstream(tone, std::ios::binary)
        << waveFileBytes(test::sines(22050, 1024, {{12000, 20}}), 22050);
    const std::string recorded = (folder.path() / "wavs" / "aufnahme.wav").string();
    std::ofstream(recorded) << "an older recording";

    const std::vector<std::string> commands = allCommands(recorded);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(service.command(commands[i]), "") << commands[i];
    QElapsedTimer clock;
    clock.start();
    service.playWaveFile(tone);
    const qint64 played = clock.elapsed();
    for (int i = 3; i < 6; ++i) EXPECT_EQ(service.command(commands[i]), "") << commands[i];
    EXPECT_TRUE(messages.empty()) << messages.front();

    // Playback waited for the sound, within its time limit.
    EXPECT_GE(played, 1000);
    EXPECT_LT(played, SoundService::playbackLimitMs(1000));
    EXPECT_FALSE(service.lastPlaybackTimedOut());

    SpeechFile speech;
    speech.fileName = recorded;
    ASSERT_EQ(readWaveFile(speech), "");
    EXPECT_EQ(speech.info[1], "PCM");
    EXPECT_EQ(speech.info[2], "Mono");
    EXPECT_EQ(speech.info[3], "22050 Hz Abtastrate");
    EXPECT_EQ(speech.info[4], "44100 Bytes/Sekunde");
    EXPECT_EQ(speech.info[5], "16 Bits/Abtastwert");
    // The recording lasted as long as the playback, less the time the source takes to start.
    EXPECT_GT(speech.count(), 22050 * 7 / 10);
    EXPECT_LT(speech.count(), 22050 * played / 1000 + 22050 / 2);
    EXPECT_EQ(speech.info[6], std::to_string(speech.count()) + " Abtastwerte");

    // And it holds the tone: some frame has its strongest bin at 20.
    Spectrum spectrum(1024);
    bool heard = false;
    for (int k = 0; k + 1024 <= speech.count() && !heard; k += 1024) {
        spectrum.compute(std::span(speech.samples).subspan(static_cast<std::size_t>(k), 1024));
        const auto a = spectrum.amplitudes();
        heard = std::max_element(a.begin() + 1, a.end()) - a.begin() == 20 && a[20] > 3000;
    }
    EXPECT_TRUE(heard) << "the recording does not hold the tone played";
}

TEST(Klangdienst, BefehleDieNichtPassen) {
    SoundService service(nullptr);
    const struct {
        const char* command;
        bool accepted;
    } cases[] = {
        {"RECORD mySound", false},  // not open
        {"OPEN NEW TYPE WAVEAUDIO ALIAS mySound", true},
        {"set mySound time format ms bitspersample 16 channels 1 samplespersec 11025", true},
        {"SET mySound BITSPERSAMPLE 8", false},
        {"SET mySound CHANNELS 2", false},
        {"SET mySound SAMPLESPERSEC 22050 BYTESPERSEC 22050", false},
        {"SET mySound FARBE 3", false},
        {"SET mySound CHANNELS", false},
        {"SAVE mySound", false},
        {"PAUSE mySound", false},
        {"OPEN cdaudio", false},
        {"CLOSE mySound", true},
        {"STOP mySound", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(service.command(c.command).empty(), c.accepted) << c.command;
}

// Runs only as the ctest entry Klangdienst.OhneGeraet, which points the process at a sound
// server that does not exist.
TEST(KlangdienstOhneGeraet, EineMeldungUndEineLeereAufnahme) {
    if (!std::getenv("LUMOR_EXPECT_NO_SOUND"))
        GTEST_SKIP() << "runs as its own ctest entry without a sound server";
    ASSERT_TRUE(QMediaDevices::audioOutputs().isEmpty());
    TempFolder folder("ohnegeraet");
    std::vector<std::string> messages;
    SoundService service([&](const std::string& m) { messages.push_back(m); });
    const std::string tone = (folder.path() / "wavs" / "ton.wav").string();
    std::ofstream(tone, std::ios::binary)
        << waveFileBytes(test::sines(2205, 1024, {{9000, 20}}), 22050);
    service.playWaveFile(tone);
    service.playWaveFile(tone);

    SpeechFile speech;
    SpeechPlace place{folder.path().string() + "/", speech, service, {1024, "01"}, {}};
    EXPECT_EQ(listenToSpeech(place, ""), Vector());
    EXPECT_EQ(listenToSpeech(place, ""), Vector());
    EXPECT_EQ(messages, (std::vector<std::string>{kNoOutputDevice, kNoInputDevice}));
    EXPECT_EQ(readWaveFile(speech), "") << "the empty recording is a valid WAV file";
    EXPECT_EQ(speech.count(), 0);
    EXPECT_EQ(speech.info[6], "0 Abtastwerte");
}

}  // namespace
}  // namespace lumor
