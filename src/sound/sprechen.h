// Speaking and listening with speech files in the program folder's "wavs" folder: playing a
// file or part of the current one, and turning a file, or a fresh recording, into a Vector.
#pragma once

#include <functional>
#include <string>

#include "core/vektor.h"
#include "sound/sprachdatei.h"
#include "sound/sprachvektor.h"
#include "sound/tongeraet.h"

namespace lumor {

inline constexpr const char* kSpeechFolder = "wavs/";
inline constexpr const char* kPlaybackFile = "temp.wav";
inline constexpr const char* kListenFile = "hoere_tmp.wav";
inline constexpr const char* kFallbackSound = "hust.wav";
inline constexpr int kListenMilliseconds = 800;
inline constexpr int kPlaybackRate = 22050;

// What the speech functions work with: the program folder (ending with "/"), the one speech
// file, the sound device and the coding of Vectors.
struct SpeechPlace {
    std::string programFolder;
    SpeechFile& speech;
    SoundDevice& device;
    SpeechCoding coding;
    // Called with true when recording starts and false when it ends (the recording indicator).
    std::function<void(bool)> recording;
};

// Writes samples first .. first + n - 1 of the current file into "wavs/temp.wav" as 16-bit mono
// at 22050 Hz and plays it to its end. Samples outside the file are left out; nothing is played
// when the file cannot be written.
void writeTempWave(const SpeechPlace& place, int first, int n);

// Plays "wavs/" + name, or "wavs/hust.wav" when that file cannot be opened.
void playSpeechFile(const SpeechPlace& place, const std::string& name);

// The recording commands, in the order they are sent: the first three start recording, the rest
// stop it and save it into the file (an existing file is deleted first).
std::vector<std::string> recordingStartCommands();
std::vector<std::string> recordingStopCommands(const std::string& fullFileName);

// Records for the given time into a file (full path) through the command strings.
void recordSpeech(const SpeechPlace& place, const std::string& fullFileName, int milliseconds);

// With a name, "wavs/" + name becomes the current speech file; with an empty name 800 ms are
// recorded into "wavs/hoere_tmp.wav", which becomes the current file. The file is read and
// analysed (the protocol goes to the program folder's "protokoll.txt").
Vector listenToSpeech(const SpeechPlace& place, const std::string& name);

}  // namespace lumor
