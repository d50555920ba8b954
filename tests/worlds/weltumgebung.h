// A world model's tests: the bundled model over a scratch program folder holding bundled files;
// the world's words are carried out one by one, or programs run through the one run loop.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/testordner.h"
#include "core/textdatei.h"
#include "machine/eintragen.h"
#include "machine/maschinenumgebung.h"

namespace lumor::test {

// A file of the bundled program folder, "" when it is missing.
inline std::string bundled(const std::string& relative) {
    return readFileBytes(std::string(LUMOR_PROGRAM_FOLDER) + "/" + relative).value_or("");
}

struct WorldFixture : MachineFixture {
    // The model text, and the bundled files (relative to the program folder) to copy.
    WorldFixture(const std::string& model, std::initializer_list<const char*> files)
        : MachineFixture(model.c_str()) {
        for (const char* name : files) folder.write(name, bundled(name));
        context.programFolder = folder.str() + "/";
        control.pauses = false;
        matrices.programEntered = true;
    }
    RunContext runContext() { return {context, state, host, control, lists}; }
    // Starts a run of nothing: the world's run start alone.
    void startIn(ModelExecutor& world) {
        startRun(context, state, ProgramTable{});
        RunContext run = runContext();
        world.runStarted(run);
    }
    void wordIn(ModelExecutor& world, const std::string& w, const Vector& param1) {
        state.word = w;
        state.param1 = param1;
        RunContext run = runContext();
        world.execute(run);
    }
    const std::vector<std::string>& runIn(ModelExecutor& world, std::string_view program) {
        translate(program);
        context.variables = &translator->variables();
        enterProgram(matrices, translator->program(), params.matrixSize);
        result = lumor::runProgram(context, state, translator->program(), host, control, lists,
                                   translator->switches(), display, world);
        return host.lines;
    }
    int n() const { return params.matrixSize; }

    ScratchFolder folder;
};

}  // namespace lumor::test
