/*
 * Member functions of Session, which owns everything one run of Lumor works on. The constructor
 * builds the translator over the session's own tables, and everything later goes through it.
 * Reading a model or a program text clears the entered mark and translates again. Start first
 * switches to the model the program names, enters the program if needed, picks the executor for
 * the model kind and runs. Stored names are kept relative to programFolder_, and pathOf turns them
 * back into paths.
 */
#include "sitzung/sitzung.h"

#include <filesystem>

#include "core/modellbeschreibung.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "machine/eintragen.h"

namespace lumor {

// Takes its own copy, so the caller's string is left untouched.
std::string withSlashes(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// Compares after both steps, so "Modelle\M1.TXT" and "modelle/m1.txt" name the same file and a
// settings value that differs only this way does not cause the model to be read again.
bool sameStoredName(const std::string& a, const std::string& b) {
    return lowerAscii(withSlashes(a)) == lowerAscii(withSlashes(b));
}

// Keeps the trailing "/" so the result can be appended straight to a folder:
// "programme\teil\a.txt" gives "programme/teil/", and "a.txt" (no slash) gives "", which means the
// program folder itself.
std::string folderPartOf(const std::string& relativeName) {
    const std::string name = withSlashes(relativeName);
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// codes is built from this->random, which has already been constructed from the argument because
// random is declared before codes in the class.
Session::Session(std::string programFolder, Random random)
    : random(std::move(random)), codes(this->random), programFolder_(std::move(programFolder)) {
    // The matrices start out sized by the default parameters, before any model has been read.
    initMatrixSet(matrices, params.matrixSize);
    TranslationSetup setup = translationSetupOver(params, commands, codes, this->random, lists);
    setup.programFolder = programFolder_;
    // Includes and subroutines are read from "programme/" until setProgramFile names another
    // folder.
    setup.programFileFolder = programFolder_ + "programme/";
    translator_.emplace(std::move(setup));
}

// All members are pointers into this session, valid only while it lives; this is why Session
// cannot be copied.
MachineContext Session::machineContext() {
    MachineContext c;
    c.matrices = &matrices;
    c.params = &params;
    c.commands = &commands;
    c.variables = &translator_->variables();
    c.random = &random;
    c.programFolder = programFolder_;
    c.loadRom = loadRom;
    return c;
}

DisplayOptions Session::displayOptions() const {
    DisplayOptions display;
    display.showControlCodes = settings.showAllCharacters;
    display.insertSeparators = settings.insertSeparator;
    display.separator = settings.separator;
    return display;
}

CodeDisplay Session::codeDisplay() const {
    return {params.matrixSize, params.displayAlphabet, displayOptions()};
}

std::optional<std::string> Session::loadModel(const std::string& modelFile) {
    std::vector<std::string> messages;
    ModelReadReports reports;
    // Reports are collected locally and only stored in modelMessages_ once the file has been read,
    // so a failed read leaves the earlier messages in place.
    reports.noRoomForCode = [this, &messages] {
        messages.push_back(formatErrorMessage(lists, settings.language, -1, 20, ""));
    };
    reports.refused = [&messages](const std::string& text) { messages.push_back(text); };
    // A file that cannot be read changes nothing: the model, the matrices and the entered
    // program stay as they were.
    const ModelFileStatus status =
        readModelFile(programFolder_, modelFile, lists, params, commands, codes, reports);
    if (!status.ok) return status.message;
    modelMessages_ = std::move(messages);
    // The matrices are made again because the new model may have another matrixSize; the old
    // program must then be entered again.
    releaseMatrixSet(matrices);
    initMatrixSet(matrices, params.matrixSize);
    matrices.programEntered = false;
    modelLastRead = modelFile;
    // Translates again because the commands and parameters may have changed with the model.
    translate();
    return std::nullopt;
}

std::optional<std::string> Session::switchToNamedModel() {
    const std::string& named = translator_->namedModel();
    const std::string previous = settings.currentModel;
    // If the program names no model, or names the one already set, the setting stays; the model is
    // read only when the setting then differs from modelLastRead.
    if (!named.empty() && !sameStoredName(named, previous)) settings.currentModel = named;
    if (sameStoredName(settings.currentModel, modelLastRead)) return std::nullopt;
    auto error = loadModel(settings.currentModel);
    // Nothing that cannot be read is remembered: the next start uses the model in force.
    if (error) settings.currentModel = previous;
    return error;
}

bool Session::loadStartModel() {
    const std::string fallback = "modelle/modell1.txt";
    // A stored model that is missing, or that cannot be read at all, gives way to the fallback.
    if (std::filesystem::exists(resolvePath(programFolder_ + settings.currentModel)) &&
        !loadModel(settings.currentModel))
        return true;
    settings.currentModel = fallback;
    if (!std::filesystem::exists(resolvePath(programFolder_ + fallback))) {
        std::error_code error;
        // An error making the folder is ignored; it shows up as a failed write just below.
        std::filesystem::create_directories(programFolder_ + "modelle", error);
        if (!writeFileAtomically(programFolder_ + fallback, "")) return false;
    }
    return !loadModel(settings.currentModel).has_value();
}

void Session::loadLanguage() {
    lists = LanguageLists::load(programFolder_, settings.language);
    translator_->setup().language = settings.language;
}

std::string Session::pathOf(const std::string& storedName) const {
    // An empty name gives the program folder itself.
    if (!storedName.empty() && storedName.front() == '/') return storedName;
    return programFolder_ + storedName;
}

bool Session::loadProgram(const std::string& programFile) {
    const auto file = readTextFile(pathOf(programFile));
    if (!file) return false;
    // Must come before setting programFromUtf8_, because setProgramFile resets that flag to false.
    setProgramFile(programFile);
    programFromUtf8_ = file->convertedFromUtf8;
    setProgramText(splitLines(file->bytes));
    return true;
}

void Session::setProgramFile(const std::string& programFile) {
    programFile_ = withSlashes(programFile);
    // A full name is kept relative to the program folder ("../" where it lies outside), as the
    // file dialogs name what they choose, so that every stored name is a relative one.
    if (!programFile_.empty() && programFile_.front() == '/') {
        // Example: folder "/home/u/Lumor/" becomes "/home/u/Lumor", so
        // "/home/u/Lumor/programme/a.txt" is stored as "programme/a.txt" and "/home/u/x.txt" as
        // "../x.txt".
        std::filesystem::path folder(programFolder_);
        if (!folder.has_filename()) folder = folder.parent_path();  // the trailing "/"
        const std::string relative = std::filesystem::path(programFile_)
                                         .lexically_normal()
                                         .lexically_relative(folder)
                                         .generic_string();
        // An empty result (no relative path) or "." (the folder itself) leaves the full name as it
        // was.
        if (!relative.empty() && relative != ".") programFile_ = relative;
    }
    programFromUtf8_ = false;
    // A name with no folder part reads includes from the program folder itself.
    translator_->setup().programFileFolder = pathOf(folderPartOf(programFile_));
}

bool Session::loadStartProgram() {
    if (!std::filesystem::exists(resolvePath(pathOf(settings.currentProgram))))
        settings.currentProgram = "programme/prog1.txt";
    return loadProgram(settings.currentProgram);
}

void Session::setProgramText(std::vector<std::string> lines) {
    programText_ = std::move(lines);
    // Clearing the mark makes the next start enter the new text.
    matrices.programEntered = false;
    translate();
}

ProtocolSwitches Session::switchesFromSettings() const {
    ProtocolSwitches s;
    s.commands = settings.protocolCommands;
    s.pairs = settings.protocolPairsDecoded;
    s.triples = settings.protocolTriplesDecoded;
    s.bitPositions = settings.protocolBitPositions;
    s.register1Output = settings.protocolRegister1;
    return s;
}

void Session::translate() {
    // The program's "&&" lines switch the protocol options the settings hold.
    translator_->switches() = switchesFromSettings();
    translator_->translateProgram(programText_);
    const ProtocolSwitches& s = translator_->switches();
    settings.protocolCommands = s.commands;
    settings.protocolPairsDecoded = s.pairs;
    settings.protocolTriplesDecoded = s.triples;
    settings.protocolBitPositions = s.bitPositions;
    settings.protocolRegister1 = s.register1Output;
}

std::vector<std::string> Session::enter() {
    // Translating first makes sure what is entered matches the current text and model.
    translate();
    enterMessages_ = enterProgram(matrices, translator_->program(), params.matrixSize);
    return enterMessages_;
}

StartOutcome Session::start(MachineHost& host) {
    if (auto error = switchToNamedModel()) return {false, std::move(error)};
    if (!matrices.programEntered) enter();
    const ModelKind kind = modelKindOf(params.name);
    ModelExecutor* model = &bareMachine();
    // Durovu9 uses the bare machine; any other kind needs worldFor, and without an executor an
    // empty outcome (not started) is returned.
    if (kind != ModelKind::Durovu9) model = worldFor ? worldFor(kind) : nullptr;
    if (!model) return {};
    control.singleStep = settings.singleStep;
    control.animation = settings.animation;
    control.showProtocol = settings.protocol;
    const RunResult result =
        runProgram(machineContext(), state, translator_->program(), host, control, lists,
                   translator_->switches(), displayOptions(), *model);
    // Only single-step is copied back, as the run can switch it.
    settings.singleStep = control.singleStep;
    return {result.started, std::nullopt};
}

}  // namespace lumor
