// The NXT robot in an unattended run: the link to the port of the settings, the robot model and
// its executor, without any window.
#pragma once

#include <optional>

#include "sitzung/sitzung.h"

namespace lumor {

// The NXT model's run for Session::modelRuns; nothing for other models. The link and the model
// live until the end of the program. Messages go to the error output.
std::optional<ModelRun> unattendedModelRun(Session& session, ModelKind kind);

}  // namespace lumor
