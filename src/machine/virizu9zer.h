// The machine: one cycle per call, recalling the next address, the command and its parameters
// from the matrices and carrying out the command on the registers and the two memories.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/assoziativmatrizen.h"
#include "core/erkennung.h"
#include "core/modell.h"
#include "core/sprachlisten.h"
#include "core/zufall.h"
#include "translate/programmtabelle.h"
#include "translate/symboltabellen.h"
#include "translate/uebersetzer.h"

namespace lumor {

// The words of the command set every model shares; Other for a model's own words.
enum class CommonCommand {
    Unknown,
    Merke,
    Zeige,
    Lerne,
    Lerneregister,
    Beantworte,
    Maskiere,
    Vereine,
    Lies,
    Zeigeweiter,
    Frageweiter,
    Nullspringe,
    Gleichspringe,
    Hole,
    Kopiere,
    Ereipok,
    Laderom,
    Pausiere,
    Wuerfle,
    Speicheredaten,
    Ladedaten,
    Other,
};
CommonCommand commonCommandOf(std::string_view word);

// The model's command codes prepared for a run, with the common command of every entry.
class RunRecogniser : public CommandRecogniser {
  public:
    RunRecogniser(const CommandTable& commands, const ModelParams& params);
    CommonCommand kindOf(int index) const { return kinds_[static_cast<std::size_t>(index - 1)]; }
    // Whether the entry's word is one of the commands that show the output register.
    bool showsOutput(int index) const { return showsOutput_[static_cast<std::size_t>(index - 1)]; }

  private:
    std::vector<CommonCommand> kinds_;
    std::vector<bool> showsOutput_;
};

// The registers and the display values of a run.
struct RunState {
    Vector address;          // A: the current address ("Ablaufadresse")
    Vector next;             // B: the recalled next address
    Vector command;          // C
    Vector param1;           // P1
    Vector param2;           // P2
    Vector input;            // "Eingabe"
    Vector output;           // "Ausgabe"
    double nextPercent = 0;  // percentage of the recall of B
    double commandPercent = 0;
    double outputPercent = 0;  // percentage of the last recalling command
    std::string word;          // the recognised command word, empty when none
    bool outputShown = false;  // the command changed or recalled "Ausgabe"
    bool isOutputCommand = false;
    std::int64_t cycles = 0;
    // The command line of the current cycle as the line-number matrix recalls it; 0 when the run
    // does not need it (nobody shows it and the protocol does not write it).
    int commandLine = 0;
    // The model's command codes, prepared at the start of a run for the decoding of every cycle.
    std::shared_ptr<const RunRecogniser> recogniser;
    // What the last fetch decoded, so that carrying the command out needs no second search:
    // the entry index, and the entry whose code C was exactly (then C is checked against that
    // code) or else a copy of C.
    int decodedIndex = -1;
    int decodedCode = 0;
    Vector decodedCommand;
    // For each exact code (0: none), the one decoded right after it the last time: the guess
    // the next fetch checks first.
    std::vector<int> followedBy;
    // Messages of the last command for the host (a data file that failed), and the data files
    // whose failure was reported in this run: each is reported once.
    std::vector<std::string> messages;
    std::set<std::string> failedFiles;
};

// Everything a run reads and changes besides its registers.
struct MachineContext {
    MatrixSet* matrices = nullptr;
    const ModelParams* params = nullptr;
    const CommandTable* commands = nullptr;
    const VariableTable* variables = nullptr;  // of the last translation
    Random* random = nullptr;
    std::string programFolder;  // ends with "/"
    // "laderom" of a host that keeps the ROM itself (the desktop application's ROM window): sets
    // the ROM's cells in the matrix. Unset, the ROM bit file is read.
    std::function<void(AssocMatrix&)> loadRom;
};

// Clears the registers and empties both memories; the run starts at line 1's address.
void startRun(const MachineContext& context, RunState& state, const ProgramTable& program);

// The four recalls of a cycle and the recognition of the command word.
void fetch(const MachineContext& context, RunState& state);

// The command set every model shares, applied to the state's command and parameters. Unknown
// commands do nothing and leave outputShown as it was; every other word clears it first.
void executeCommand(const MachineContext& context, RunState& state);

// True while a cycle can run: the current address is present.
bool addressPresent(const MachineContext& context, const RunState& state);
// The end of a cycle: the recalled next address becomes the current one (A := B). Returns
// addressPresent for it, counted while copying.
bool advance(const MachineContext& context, RunState& state);

// The number of the machine line the current address belongs to, from the line-number matrix:
// its first set position, N + 1 when none.
int currentLineNumber(const MachineContext& context, const RunState& state);

}  // namespace lumor
