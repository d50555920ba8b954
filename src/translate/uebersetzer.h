// The translator: turns a program text into the program table of coded machine lines.
//
// One translation runs include expansion, a declaration pass, a label pass, the drawing of the
// variable codes, the main pass that makes the machine lines (command lines, macro instructions,
// subroutine calls), and a link pass that resolves jumps and label parameters. Errors are
// reported with their line and translation goes on with the next line. Every translation starts
// from empty tables; the results stay until the next one.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codezuteilung.h"
#include "core/modell.h"
#include "core/sprachlisten.h"
#include "core/zufall.h"
#include "translate/programmtabelle.h"
#include "translate/symboltabellen.h"

namespace lumor {

// Switches of the output protocol that "&&" lines set; the options window shares them.
struct ProtocolSwitches {
    bool commands = true;         // "bef": command lines in the protocol
    bool pairs = false;           // "edz": pair-decoded output
    bool triples = false;         // "etz": triple-decoded output
    bool bitPositions = false;    // "ebl": list of set positions
    bool register1Output = true;  // "aus": output of register 1
};

// What translation reads and where: the model, the codes, the texts of the language, the files.
struct TranslationSetup {
    ModelParams* params = nullptr;  // a bit density outside (0, 50] is replaced by 3.0
    const CommandTable* commands = nullptr;
    CodeAllocator* codes = nullptr;
    Random* random = nullptr;  // for "%" constants
    const LanguageLists* lists = nullptr;
    Language language = Language::German;
    std::string programFolder;      // ends with "/"; "&ladevartab" reads from its "programme/"
    std::string programFileFolder;  // folder of the current program file, ends with "/"
    // Reads a text file by its stored name (Windows-1252 bytes), nothing when it cannot be read.
    std::function<std::optional<std::string>(const std::string& name)> readFile;
};

// A setup over the given model, codes and texts; folders and the file reader are left to fill in.
inline TranslationSetup translationSetupOver(ModelParams& params, const CommandTable& commands,
                                             CodeAllocator& codes, Random& random,
                                             const LanguageLists& lists) {
    TranslationSetup setup;
    setup.params = &params;
    setup.commands = &commands;
    setup.codes = &codes;
    setup.random = &random;
    setup.lists = &lists;
    return setup;
}

struct ErrorReport {
    std::string scope;  // subroutine name, empty at top level
    int line = 0;       // 0-based line of the expanded text (or of the subroutine file)
    int number = 0;     // 1..48, or 0 for the translator's own messages
    std::string detail;
    std::string message;  // as the message panel shows it
    // Where the line is: the file it belongs to (an included or subroutine file, by the name the
    // program gives it; empty for the program itself) and its 0-based line in that file.
    std::string file;
    int fileLine = 0;
};

// The message of an error with the line counted in the file it belongs to and that file named
// after the line, in the manner of compilers: " +++ Zeile 2 in 'ufehler.txt': ...". An error of
// the program itself keeps its form, with the program's own line.
std::string locatedMessage(const ErrorReport& error, const LanguageLists& lists, Language language);

// Where a line of the expanded text comes from: its editor line, and for a line of an included
// file its 0-based line in that file (-1 for the editor's own lines).
struct TextOrigin {
    int editorLine = 0;
    int fileLine = -1;
};

// The result of splitting a command line: command index (0 for no command word), form 0 (the
// word alone), 1 (word and one parameter text) or 2 (word, parameter 1 "=" parameter 2).
struct SplitLine {
    int command = 0;
    int form = 0;
    std::string word;
    std::string text1;
    std::string text2;
};

class Translator {
  public:
    explicit Translator(TranslationSetup setup);

    // Translates the editor's lines; the results below stay until the next translation.
    void translateProgram(const std::vector<std::string>& editorLines);

    // Results.
    const ProgramTable& program() const { return program_; }
    const VariableTable& variables() const { return variables_; }
    const LabelTable& labels() const { return labels_; }
    const ParameterTable& parameters() const { return parameters_; }
    const SubroutineTable& subroutines() const { return subroutines_; }
    const std::vector<std::string>& expandedText() const { return progText_; }
    // One entry per line of the expanded text.
    const std::vector<TextOrigin>& origins() const { return origins_; }
    const std::vector<ErrorReport>& errors() const { return errors_; }
    // The main window's and the subroutine editor's message panels: the last message each got.
    const std::string& mainPanel() const { return mainPanel_; }
    const std::string& subroutinePanel() const { return subroutinePanel_; }
    // The subroutine file the last subroutine error belongs to (for the subroutine editor).
    const std::string& subroutineErrorFile() const { return subroutineErrorFile_; }
    // Set when translation had to stop at once (an unreadable variable file); the application's
    // general error display shows it.
    const std::optional<std::string>& abortMessage() const { return abortMessage_; }
    // "modelle\" + name + ".txt" of the last "::" line; kept across translations.
    const std::string& namedModel() const { return namedModel_; }
    ProtocolSwitches& switches() { return switches_; }
    // The setup may change between translations (another program folder, language or model).
    TranslationSetup& setup() { return setup_; }
    const TranslationSetup& setup() const { return setup_; }
    const ProtocolSwitches& switches() const { return switches_; }

    // The steps of translation, public for the tests of each.
    SplitLine splitCommandLine(std::string_view line) const;
    Vector parseOperand(std::string_view text, std::string_view scope, int lineNumber,
                        ParamKinds allowed);
    void translateCommandLine(std::string_view line, std::string_view scope, int lineNumber);
    void declareLine(std::string_view line, std::string_view scope, int lineNumber);
    void labelLine(std::string_view line, std::string_view scope, int lineNumber);
    // Appends a machine line and draws the address that follows it; 0 when the table is full.
    int appendMachineLine(const Vector& command, const Vector& param1, const Vector& param2);
    void reportError(std::string_view scope, int line, int number, std::string_view detail = {});
    // The translator's own messages (capacities, recursion), in the same panels.
    void reportProblem(std::string_view scope, int line, std::string_view text);

    // How the link pass counts the machine lines of a lower-cased source line: a macro by the
    // size its text names (-1: no such macro), a call by its subroutine's size (k: the machine
    // lines made before it), an ordinary command line by its command index (0: no command line).
    int macroLineCount(std::string_view lower) const;
    int machineLinesOfCall(std::string_view callText, int k) const;
    int commandLineIndex(std::string_view lower) const;

  private:
    struct Aborted {};  // thrown to stop the whole translation at once

    bool errorListFull();  // true once the list holds its capacity and the note that says so
    // Fills in the file and file line of an error whose line belongs to the scope's file (the
    // program's expanded text when the scope is empty).
    void locate(ErrorReport& error, std::string_view lineScope) const;
    int n() const { return setup_.params->matrixSize; }
    double density() const { return setup_.params->bitDensity; }
    static std::string prefixOf(std::string_view scope);
    Vector commandCode(std::string_view word) const;  // all 0 when the model lacks the word

    // Codes; an exhausted class reports error 20 and gives all 0.
    Vector newCode(CodeClass cls);
    Vector newCodeInRange(CodeClass cls, int first, int last);
    // Creates a variable with a fresh code unless the table is full; returns its code.
    Vector createVariable(const std::string& name, CodeClass cls = CodeClass::Variables);
    void declareVariable(const std::string& name, std::string_view scope, int lineNumber);

    // Driver.
    void reset();
    void expandIncludes(const std::vector<std::string>& editorLines);
    void mainPass();
    void protocolSwitchLine(std::string_view rest, int lineNumber);
    bool translateStatement(std::string_view trimmed, std::string_view scope, int lineNumber);
    void linkPass();
    void resolveLabel(int k, std::string_view labelName, bool isJump, std::string_view scope,
                      int lineNumber, bool insideBody);
    void closeProgram();

    // Macro instructions; each reports its own errors and makes no line after one.
    bool expandMacro(std::string_view lower, std::string_view scope, int lineNumber);
    int macroCount(std::string_view text, std::string_view scope, int lineNumber);
    void learnSequence(const std::vector<Vector>& codes);
    std::string numberVariable(int number, std::string_view scope) const;
    void chainMacro(std::string_view args, std::string_view scope, int lineNumber);
    void numberSequenceMacro(std::string_view args, std::string_view scope, int lineNumber);
    void numberCircleMacro(std::string_view args, std::string_view scope, int lineNumber);
    void directionCircleMacro(std::string_view line, std::string_view scope, int lineNumber);
    void indexedChainMacro(std::string_view args, std::string_view scope, int lineNumber);
    void incrementMacro(std::string_view args, bool longTerm, std::string_view scope,
                        int lineNumber);
    void numberPairsMacro(std::string_view args, std::string_view scope, int lineNumber);
    void loadVariablesMacro(std::string_view args, int lineNumber);

    // Subroutines.
    void expandCall(std::string_view callText, std::string_view callerScope, int lineNumber);
    // The lines of a subroutine file, read once per translation; nullptr when it cannot be read.
    const std::vector<std::string>* subroutineFile(const std::string& name);
    Vector argumentCode(std::string_view argument, std::string_view callerScope, int lineNumber);
    void translateBody(int sub, const std::vector<std::string>& body);
    void linkBody(int sub, const std::vector<std::string>& body);
    void resolveBodyLabel(const SubroutineEntry& s, int line, std::string_view label, bool isJump,
                          int lineNumber);
    void insertReturnTest(int sub, const Vector& returnAddress, const Vector& callNumber);
    void addMark(const std::string& mark);

    TranslationSetup setup_;
    ProgramTable program_;
    VariableTable variables_;
    LabelTable labels_;
    ParameterTable parameters_;
    SubroutineTable subroutines_;
    std::vector<Vector> chainCodes_;
    std::vector<Vector> callNumbers_;
    std::vector<std::string> progText_;
    std::vector<TextOrigin> origins_;
    // The file each include line of the editor names, by editor line.
    std::map<int, std::string> includeNames_;
    bool includesExpanded_ = false;  // error lines count progText_ lines from then on

    bool onceChain_ = false;  // "&ifolge"
    bool onceNumberSequence_ = false;
    bool onceNumberCircle_ = false;
    bool onceDirectionCircle_ = false;
    bool callFlag_ = false;
    bool jumpFlag_ = false;
    bool capacityReported_ = false;
    std::vector<std::string> expanding_;  // subroutines whose first expansion is under way
    std::map<std::string, std::optional<std::vector<std::string>>> subroutineFiles_;

    std::vector<ErrorReport> errors_;
    std::string mainPanel_;
    std::string subroutinePanel_;
    std::string subroutineErrorFile_;
    std::optional<std::string> abortMessage_;
    std::string namedModel_;
    ProtocolSwitches switches_;
};

}  // namespace lumor
