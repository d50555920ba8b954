// What the world models (Robot, Homunkulus, Turtle) share: the calls every world window takes,
// the messages of world files, the text parameter of a world command and the end line of a run.
#pragma once

#include <string>

#include "machine/lauf.h"
#include "worlds/weltdateien.h"

namespace lumor {

// What a world's window does for it; every call is optional. Each world's view adds its own.
class WorldView {
  public:
    virtual ~WorldView() = default;
    // The picture changed (the field, maze or drawing shown, or a mark drawn).
    virtual void pictureChanged() {}
    virtual void captionChanged(const std::string& caption) { (void)caption; }
    // A world file could not be read or written: the message box.
    virtual void fileMessage(const std::string& message) { (void)message; }
};

// Whether the file was read or written; when not, its message (if it has one) goes to the view.
bool reportWorldFile(WorldView* view, const WorldFileStatus& status);

// P1 in the model's display alphabet, blanks trimmed: the name a world command takes.
std::string parameterText(const RunContext& run);

// A world run's end line: the steps, counted as the protocol's 16-bit step counter, and the
// caption.
std::string stepsEndLine(const RunContext& run, int caption);

}  // namespace lumor
