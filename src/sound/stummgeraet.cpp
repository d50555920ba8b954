/*
 * Gives unattended runs a device whose only effect is writing an empty 22050 Hz WAV file on SAVE.
 */
#include "sound/stummgeraet.h"

#include "core/textdatei.h"
#include "core/texte.h"
#include "sound/sprechen.h"
#include "sound/wavdatei.h"

namespace lumor {

std::string SilentSoundDevice::command(const std::string& text) {
    // The command is upper-cased before the prefix test, so "save " matches too.
    if (!startsWith(upperAscii(text), "SAVE ")) return {};
    const std::size_t open = text.find('"');
    const std::size_t close = text.rfind('"');
    // A single quote mark makes open and close equal, which is refused as well.
    if (open == std::string::npos || close <= open) return "no file name";
    const std::string file = text.substr(open + 1, close - open - 1);
    if (!writeFileAtomically(file, waveFileBytes({}, kPlaybackRate))) return "not written";
    return {};
}

}  // namespace lumor
