/*
 * Ties the speech file to the sound device. Playback writes or picks a WAV file and hands its
 * resolved path to playWaveFile. Listening records through the command strings when no name is
 * given, reads the file into the shared SpeechFile and analyses it into a Vector.
 */
#include "sound/sprechen.h"

#include <algorithm>
#include <span>

#include "core/textdatei.h"
#include "sound/wavdatei.h"

namespace lumor {

void writeTempWave(const SpeechPlace& place, int first, int n) {
    const SpeechFile& speech = place.speech;
    // Clamped to the file: first -5 with n 10 keeps samples 1 to 4. An empty range still writes
    // and plays a file without samples.
    const int from = std::max(first, 1);
    const int to = std::min(first + n - 1, speech.count());
    std::span<const std::int16_t> part;
    if (to >= from)
        part = std::span(speech.samples)
                   .subspan(static_cast<std::size_t>(from - 1),
                            static_cast<std::size_t>(to - from + 1));
    const std::string path = place.programFolder + kSpeechFolder + kPlaybackFile;
    if (!writeFileAtomically(path, waveFileBytes(part, kPlaybackRate))) return;
    place.device.playWaveFile(resolvePath(path).string());
}

void playSpeechFile(const SpeechPlace& place, const std::string& name) {
    std::string path = place.programFolder + kSpeechFolder + name;
    // An empty name or an unreadable file falls back to the fallback sound.
    if (name.empty() || !readFileBytes(path))
        path = place.programFolder + kSpeechFolder + kFallbackSound;
    place.device.playWaveFile(resolvePath(path).string());
}

std::vector<std::string> recordingStartCommands() {
    return {"OPEN NEW TYPE WAVEAUDIO ALIAS mySound",
            "SET mySound TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 22050 "
            "BYTESPERSEC 44100 ALIGNMENT 2",
            "RECORD mySound"};
}

std::vector<std::string> recordingStopCommands(const std::string& fullFileName) {
    return {"STOP mySound", "SAVE mySound \"" + fullFileName + "\"", "CLOSE mySound"};
}

// The device is opened and recording before the indicator turns on, and it is stopped and saved
// only after the wait. Command results are not checked.
void recordSpeech(const SpeechPlace& place, const std::string& fullFileName, int milliseconds) {
    for (const std::string& c : recordingStartCommands()) place.device.command(c);
    if (place.recording) place.recording(true);
    place.device.waitRecording(milliseconds);
    if (place.recording) place.recording(false);
    for (const std::string& c : recordingStopCommands(fullFileName)) place.device.command(c);
}

Vector listenToSpeech(const SpeechPlace& place, const std::string& name) {
    SpeechFile& speech = place.speech;
    if (!name.empty()) {
        speech.fileName = place.programFolder + kSpeechFolder + name;
    } else {
        speech.fileName = place.programFolder + kSpeechFolder + kListenFile;
        recordSpeech(place, resolvePath(speech.fileName).string(), kListenMilliseconds);
    }
    // The read status is not looked at; a file without samples gives an empty peak text.
    readWaveFile(speech);
    return speechFileToVector(speech, place.coding, place.programFolder + kAnalysisProtocol).vector;
}

}  // namespace lumor
