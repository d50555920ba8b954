// A sound device for runs nobody listens to (the unattended command line): nothing is played,
// and a recording saves a WAV file without samples, as where the machine has no sound device.
#pragma once

#include "sound/tongeraet.h"

namespace lumor {

class SilentSoundDevice : public SoundDevice {
  public:
    void playWaveFile(const std::string& path) override { (void)path; }
    // "SAVE alias \"file\"" writes an empty 16-bit mono recording there; every other command is
    // accepted and does nothing.
    std::string command(const std::string& text) override;
    void waitRecording(int milliseconds) override { (void)milliseconds; }
};

}  // namespace lumor
