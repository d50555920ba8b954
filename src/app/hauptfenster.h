// The main window: the program editor with its number columns, the tables of the last
// translation, the file-name panel, the progress bar, the message panel and the main menu from
// which every other window is opened. It owns no machine logic: files, translation, entering and
// runs go through the session.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/matrixansicht.h"
#include "app/programmtabellenfenster.h"
#include "app/rueckfragen.h"
#include "app/unterprogrammeditor.h"
#include "app/unterprogrammfenster.h"
#include "sound/sprachdatei.h"
#include "translate/fehlerorte.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QSplitter;

namespace lumor {

class AboutDialog;
class Durovu9Window;
class RobotWindow;
class HomunculusWindow;
class FileNamePanel;
class HelpWindow;
class NxtWindow;
class OptionsDialog;
class ProgramEditor;
class ProtocolWindow;
class RomWindow;
class Session;
class SoundService;
class SpeechWindow;
class TurtleWindow;
class TablesPane;

// The recent-programs list after opening or creating a program: the name without everything up
// to and including "programme/" goes to place 1; an entry already in the list moves up from its
// place, otherwise the tenth entry falls off a full list.
void rememberRecentProgram(std::vector<std::string>& recent, const std::string& programName);

// "Start" of a faulty program: the number of errors and whether to run anyway.
QString runWithErrorsQuestion(const LanguageLists& lists, int errors);

// The questions and windows a person answers. Each is a replaceable function so that tests can
// answer them without a modal loop; the defaults show the real dialogs.
struct MainWindowDialogs : EditorDialogs {
    // " Alles löschen?" / "Vorgang nicht umkehrbar"; true for "Ja".
    std::function<bool()> confirmDeleteAll;
    // "Start" of a program with translation errors: how many there are, and whether to run
    // anyway; true to run.
    std::function<bool(int errors)> confirmRunWithErrors;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The session has gone through start-up (settings, language, model, program); the window
    // shows its program and its last translation.
    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowDialogs dialogs;

    // Menu "Datei".
    void newProgram();           // "Neu"
    void openProgram();          // "Öffnen"
    void openRecent(int place);  // "Wieder öffnen..." entry 1..10
    bool save();                 // "Speichern"
    void saveAs();               // "Sichern als..."
    void changeModel();          // "Modell wechseln"
    void setUpPrinter();         // "Drucker einrichten..."
    void print();                // "Drucken"
    // Menu "Bearbeiten".
    void deleteAll();       // "Alles löschen"
    void commentLines();    // "Auskommentieren"
    void uncommentLines();  // "Entkommentieren"
    // Menu "Anzeige".
    void setTablesShown(bool on);  // "Tabellen"
    void setAnimation(bool on);
    void setSingleStep(bool on);
    void setProtocol(bool on);
    void showOptions();            // "Optionen"
    void toggleMatrices();         // "Matrizen"
    void arrangeMatrices();        // "Matrizen anordnen"
    void disturbSequenceMatrix();  // "Stören" > "Abfolgematrix"
    void disturbCommandMatrix();   // "Stören" > "Befehlsmatrix"
    void showProgramTable();       // "Programmtabelle"
    void showSubroutines();        // "Unterprogramme"
    // A double click on "§name" opens that subroutine in the subroutine editor.
    void openSubroutineOfSelection();
    void arrangeWindows();  // "Fenster anordnen"
    void showRom();         // "ROM"
    // "Sprachdatei": a WAV file of "wavs" becomes the current speech file, shown in the speech
    // window.
    void showSpeechFile();
    // "Turtle": the Turtle's window.
    void showTurtle();
    void showNxt();         // "Lego NXT"
    // Menu "Simulation".
    void checkSyntax();     // "Syntaxprüfung"
    void enterProgram();    // "Programm eintragen"
    void start();           // "Start"
    void showRobot();       // "Roboter"
    void showHomunculus();  // "Homunkulus": the window, without a run
    // Menu "Hilfe".
    void showCommandHelp();  // "Befehle"
    void showAbout();        // "Über..."

    // The errors of the last translation, each with its file and line. F8 (and a click on the
    // message panel) moves to the next one, Shift+F8 to the one before: the caret goes to the
    // faulty line, in the subroutine editor for a line of an included or subroutine file.
    const std::vector<ErrorPlace>& errorPlaces() const { return errorPlaces_; }
    void nextError();
    void previousError();
    int currentError() const { return errorIndex_; }

    // Loads a program (relative to the program folder) as "Öffnen" does after its dialog. False
    // when the file cannot be read; the editor stays as it was.
    bool loadProgram(const std::string& programName);
    // Reads the lists of the language the settings name, translates again and re-captions every
    // window.
    void languageChanged();
    // Sets every caption of the window from the language lists.
    void applyCaptions();
    // Writes the settings file; shows the error window when it cannot be written.
    bool writeSettings();

    bool isModified() const { return modified_; }
    // Translations of the program text since the window was made (the automatic ones included).
    int translationCount() const { return translations_; }
    ProgramEditor& editor() const { return *editor_; }
    TablesPane& tables() const { return *tables_; }
    FileNamePanel& fileNamePanel() const { return *fileName_; }
    QLabel& messagePanel() const { return *messages_; }
    QProgressBar& progressBar() const { return *progress_; }
    Durovu9Window& durovuWindow() const { return *durovu_; }
    RobotWindow& robotWindow() const { return *robot_; }
    HomunculusWindow& homunculusWindow() const { return *homunculus_; }
    ProtocolWindow& protocolWindow() const { return *protocol_; }
    HelpWindow& helpWindow() const { return *help_; }
    RomWindow& romWindow() const { return *rom_; }
    SpeechWindow& speechWindow() const { return *speech_; }
    TurtleWindow& turtleWindow() const { return *turtle_; }
    // The one speech file and the sound device, shared with the models that speak and listen.
    SpeechFile& speechFile() { return speechFile_; }
    SoundService& soundService() const { return *sound_; }
    // The NXT window, made when first asked for (it opens the serial port then).
    NxtWindow& nxtWindow();
    QMenu& recentMenu() const { return *recentMenu_; }
    int editorPaneWidth() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void buildMenus();
    QAction* addAction(QMenu& menu, const char* name, void (MainWindow::*slot)());
    QAction* addToggle(QMenu& menu, const char* name, void (MainWindow::*slot)(bool));
    void buildWindows();
    void buildViewWindows();
    // After every translation: the matrix views, the program table and the subroutine windows.
    void refreshViewWindows();
    void installDefaultDialogs();

    // The editor and its state.
    void textEdited();
    void showText(const std::vector<std::string>& lines);
    std::vector<std::string> editorLines() const;
    void setModified(bool on);
    // Hands the editor's text to the session and translates it; refreshes the number columns,
    // the tables and the message panel.
    void translateNow();
    // Counts a translation the session made and shows it.
    void translationDone();
    void showTranslation();
    void showMessage(const QString& text, bool error);
    void changeLines(void (ProgramEditor::*change)());
    void askToSaveIfModified();
    bool writeProgramFile(const std::string& programName);

    // Files.
    QString programsFolder() const;
    QString programFilter() const;
    std::string relativeName(const QString& chosenPath) const;
    bool fileExists(const std::string& programName) const;
    void afterProgramChanged(const std::string& programName);
    void refreshRecentMenu();
    void refreshFileName();
    void refreshCaption();
    void closeProgramWindows(bool modelWindows);

    // The run.
    // Reads the model the settings name when it is not the one last read; false when it cannot
    // be read (the error window says why).
    bool switchModelIfNeeded();
    void showEnterMessages();
    void syncChecks();
    void applyViewSettings();
    void applyPaneWidth();
    void showCommandLine(int machineLine);
    void showRunningLine(int commandLine);
    // The matrix views during a world model's run (false) and at its end (true).
    void repaintWorldViews(bool endOfRun);

    // Errors: the marks in both editors and the way to each.
    void markErrors();
    void goToError(int index);
    // Colours the editors again when the model's command words changed.
    void recolourIfModelChanged();

    Session& session_;
    ProgramEditor* editor_ = nullptr;
    TablesPane* tables_ = nullptr;
    QSplitter* splitter_ = nullptr;
    FileNamePanel* fileName_ = nullptr;
    QLabel* hoverLine_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* messages_ = nullptr;

    ProtocolWindow* protocol_ = nullptr;
    Durovu9Window* durovu_ = nullptr;
    RobotWindow* robot_ = nullptr;
    HomunculusWindow* homunculus_ = nullptr;
    HelpWindow* help_ = nullptr;
    AboutDialog* about_ = nullptr;
    OptionsDialog* options_ = nullptr;
    std::unique_ptr<MatrixViews> matrixViews_;
    // Top-level windows of their own, outside the main window's object tree, so that their
    // menus' actions never stand in for the main window's.
    std::unique_ptr<ProgramTableWindow> programTable_;
    std::unique_ptr<SubroutineEditor> subroutineEditor_;
    std::unique_ptr<SubroutineListWindow> subroutineList_;
    std::unique_ptr<RomWindow> rom_;  // with its pair window
    SpeechFile speechFile_;
    std::unique_ptr<SoundService> sound_;
    std::unique_ptr<SpeechWindow> speech_;
    std::unique_ptr<TurtleWindow> turtle_;
    std::unique_ptr<NxtWindow> nxt_;
    QMenu* disturbMenu_ = nullptr;
    QAction* matricesAction_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool printerChosen_ = false;  // "Drucker einrichten..." chose the printer for the next printout

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* simulationMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::array<QAction*, 10> recentActions_{};
    std::vector<std::pair<QAction*, int>> captioned_;  // actions with their caption numbers
    QAction* tablesAction_ = nullptr;
    QAction* animationAction_ = nullptr;
    QAction* singleStepAction_ = nullptr;
    QAction* protocolAction_ = nullptr;

    std::string colouredModel_;  // the model whose words the editors are coloured with
    std::vector<ErrorPlace> errorPlaces_;
    int errorIndex_ = -1;

    bool modified_ = false;
    bool suppressChange_ = false;
    bool textPending_ = false;  // edits the session has not translated yet
    int translations_ = 0;
    QElapsedTimer lastTranslation_;
    QTimer lateTranslation_;  // translates the last edits once typing has paused
    int paneWidth_ = 0;       // the editor pane's width while the tables were last shown
    bool paneWidthApplied_ = false;
};

}  // namespace lumor
