/*
 * Helpers the world models share: a failed world file's message goes to the view, P1 becomes a
 * command's name, and a run's end line is built.
 */
#include "worlds/weltmodell.h"

#include <cstdint>

#include "core/anzeige.h"
#include "core/texte.h"

namespace lumor {

bool reportWorldFile(WorldView* view, const WorldFileStatus& status) {
    if (!status.ok() && !status.message.empty() && view) view->fileMessage(status.message);
    return status.ok();
}

std::string parameterText(const RunContext& run) {
    const ModelParams& params = *run.machine.params;
    return std::string(trim(
        bitsToDisplay(vectorToBits(run.state.param1, params.matrixSize), params.displayAlphabet)));
}

std::string stepsEndLine(const RunContext& run, int caption) {
    // The cast keeps only the low 16 bits of the cycle count, so 70000 cycles show as 4464.
    return std::to_string(static_cast<std::uint16_t>(run.state.cycles)) + " " +
           run.lists.caption(caption);
}

}  // namespace lumor
