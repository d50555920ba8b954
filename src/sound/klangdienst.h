// The sound device on this machine: plays WAV files and records 16-bit PCM through Qt
// Multimedia's audio sink and source, with our own WAV reading and writing, and accepts the
// multimedia command strings of the recording. Where the machine has no sound device, the first
// attempt to play or to record says so once through the report function and nothing else
// happens; a recording then saves a WAV file without samples.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sound/tongeraet.h"

class QAudioSource;
class QIODevice;

namespace lumor {

inline constexpr const char* kNoOutputDevice =
    "+++ Kein Tonausgabeger\xE4t gefunden: Sprachdateien werden nicht abgespielt.";
inline constexpr const char* kNoInputDevice =
    "+++ Kein Tonaufnahmeger\xE4t gefunden: Aufnahmen bleiben leer.";

class SoundService : public QObject, public SoundDevice {
  public:
    // report shows a message (Windows-1252) to the user.
    explicit SoundService(std::function<void(const std::string&)> report);
    ~SoundService() override;

    void playWaveFile(const std::string& path) override;
    std::string command(const std::string& text) override;
    void waitRecording(int milliseconds) override;

    // The longest a sound of the given length may take to play before it is given up.
    static int playbackLimitMs(int soundMs) { return soundMs * 3 / 2 + 2000; }
    // Whether the last playback was given up at its time limit.
    bool lastPlaybackTimedOut() const { return timedOut_; }

  private:
    struct Recording;
    void reportOnce(bool& reported, const char* text);
    std::string setFormat(Recording& r, const std::string& settings);
    std::string save(Recording& r, const std::string& fileName);
    void collect(Recording& r);

    std::function<void(const std::string&)> report_;
    bool outputReported_ = false;
    bool inputReported_ = false;
    bool timedOut_ = false;
    std::map<std::string, std::unique_ptr<Recording>> recordings_;  // by alias
};

}  // namespace lumor
