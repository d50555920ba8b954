// One working session of Lumor: the machine's memory, the model, the language, the settings,
// the program and its translation, owned in one place so that the desktop application, the
// unattended command line and the tests each start from a fresh one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/assoziativmatrizen.h"
#include "core/codezuteilung.h"
#include "core/modell.h"
#include "core/sprachlisten.h"
#include "core/zufall.h"
#include "machine/lauf.h"
#include "machine/virizu9zer.h"
#include "sitzung/einstellungen.h"
#include "translate/tabellendaten.h"
#include "translate/uebersetzer.h"

namespace lumor {

// What "Start" did: whether a run was started, and the message when the model the program names
// cannot be read (the model in force stays).
struct StartOutcome {
    bool started = false;
    std::optional<std::string> modelError;
};

class Session {
  public:
    // programFolder: the folder every relative name is resolved in, ending with "/".
    Session(std::string programFolder, Random random);
    // The translator and the code drawing point into the session: it stays where it was made.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the model named by the setting (the caller has chosen it): reads the description,
    // empties the matrices, marks the program not entered and translates again. Returns the
    // error text for the error dialog when the file cannot be read (nothing changed then: the
    // model, the matrices and the entered program stay).
    std::optional<std::string> loadModel(const std::string& modelFile);
    // As "Start" does first: reads the model the program's "::" line names when it is not the
    // one read last. When it cannot be read, the error text; the model setting keeps the model
    // in force then.
    std::optional<std::string> switchToNamedModel();
    // At start-up: a stored model that is missing or cannot be read falls back to
    // "modelle/modell1.txt", created empty when it is missing too. False when even that fails.
    bool loadStartModel();
    // Reads the language lists of the setting's language and gives them to translation.
    void loadLanguage();
    // The path of a stored name: a full name ("/...") as it is, any other relative to the
    // program folder.
    std::string pathOf(const std::string& storedName) const;
    // Loads a program text (a full name, or relative to the program folder) and translates it.
    // False when it cannot be read; the previous program stays.
    bool loadProgram(const std::string& programFile);
    // At start-up: the program of the settings, or "programme/prog1.txt" when it is missing.
    bool loadStartProgram();
    // A program that has no file yet ("Neu") or a new name for the text: includes and
    // subroutines are read from its folder from now on; it will be saved as Windows-1252.
    void setProgramFile(const std::string& programFile);
    void setProgramText(std::vector<std::string> lines);

    void translate();
    // Translates and learns the program into the matrices; returns the address-check messages.
    std::vector<std::string> enter();
    // "Start": switches to the model the program names, enters the program when it is not
    // entered, and runs it: in the bare machine with the common command set, in another model
    // with that model's executor, which worldFor supplies (nothing runs when it has none).
    StartOutcome start(MachineHost& host);
    // The executor of a world model for start(); unset, only the bare machine runs.
    std::function<ModelExecutor*(ModelKind)> worldFor;

    const std::string& programFolder() const { return programFolder_; }
    const std::string& programFile() const { return programFile_; }
    const std::vector<std::string>& programText() const { return programText_; }
    bool programFromUtf8() const { return programFromUtf8_; }
    Translator& translator() { return *translator_; }
    MachineContext machineContext();
    // How codes are shown as text: the model's alphabet and the display settings.
    DisplayOptions displayOptions() const;
    CodeDisplay codeDisplay() const;
    // The messages the model reader wants shown in the main window's message panel.
    const std::vector<std::string>& modelMessages() const { return modelMessages_; }
    // The address-check messages of the last entering.
    const std::vector<std::string>& enterMessages() const { return enterMessages_; }

    Settings settings;
    ModelParams params;
    CommandTable commands;
    Random random;
    CodeAllocator codes;
    LanguageLists lists;
    MatrixSet matrices;
    RunState state;
    RunControl control;
    std::string modelLastRead;
    // The ROM that "laderom" reads when a window keeps it; see MachineContext::loadRom.
    std::function<void(AssocMatrix&)> loadRom;

  private:
    ProtocolSwitches switchesFromSettings() const;

    std::string programFolder_;
    std::string programFile_;
    std::vector<std::string> programText_;
    bool programFromUtf8_ = false;
    std::optional<Translator> translator_;
    std::vector<std::string> modelMessages_;
    std::vector<std::string> enterMessages_;
};

// Where a program file lives, relative to the program folder: its folder part, with "/".
std::string folderPartOf(const std::string& relativeName);
// Stored names may use "\" between folders; new names are written with "/".
std::string withSlashes(std::string name);
// Two stored names of the same file: the same apart from the folder separators and the case of
// the letters A to Z.
bool sameStoredName(const std::string& a, const std::string& b);

}  // namespace lumor
