// The sound device as the speech functions see it: playing a WAV file to its end, and recording
// through the multimedia command strings ("OPEN NEW TYPE WAVEAUDIO ALIAS mySound", "SET ...",
// "RECORD mySound", "STOP mySound", "SAVE mySound \"file\"", "CLOSE mySound").
#pragma once

#include <string>

namespace lumor {

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // Plays a WAV file and returns once it has played, or when a time limit derived from its
    // length has passed. A file that cannot be read or played is passed over.
    virtual void playWaveFile(const std::string& path) = 0;
    // One command string; returns an empty text when it was carried out, else why not.
    virtual std::string command(const std::string& text) = 0;
    // Waits the given time while a recording goes on; the user's input waits meanwhile.
    virtual void waitRecording(int milliseconds) = 0;
};

}  // namespace lumor
