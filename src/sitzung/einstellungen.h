// The settings file "lumor.init": user preferences, the current program and model, the recently
// used names, window geometry and a few world values that survive between runs.
//
// The file holds one "key=value" line per setting, Windows-1252 text, lines ended by "\n" ("\r\n"
// is read as well). Reading lower-cases keys and values (letters A-Z) and trims them; keys that
// are not known and lines without "=" are passed over, so a file of an older or newer version
// reads as far as it goes. Writing rewrites the whole file in a fixed order: the three header
// lines "version", "aktpfad" and "letzterlauf", the options, the recent-name lists, "sliderpos",
// the window keys by window number (each window's further keys directly after its geometry) and
// last the nine "nxt_" movement amounts.
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sprachlisten.h"
#include "nxt/nxt.h"

namespace lumor {

inline constexpr std::string_view kSettingsFileName = "lumor.init";

// Shown by the caller when saveSettingsFile fails (Windows-1252).
inline constexpr std::string_view kSettingsNotWritable =
    "+++ Initdatei 'lumor.init' l\xE4sst sich nicht schreiben";

// The words in the file are given in the comments; the enumerators keep their order.
enum class DisturbanceKind {
    WateringCan,
    Punch,
    CircleSet,
    CircleXor
};                                                         // giesskanne, lochen,
                                                           // kreissetzen, kreisxor
enum class NameDisplay { PathRight, PathLeft, FileName };  // pfadrechts, pfadlinks, dateiname
enum class PaperShape {
    Rectangles,
    Hexagons,
    Octagons,
    Triangles
};                                                      // rechtecke, sechsecke,
                                                        // achtecke, dreiecke
enum class PaperSize { A4, A3, A2, A1, A0 };            // dina4 ... dina0
enum class PaperColours { BlackAndWhite, Coloured };    // schwarzweiss, farbig
enum class MotorMode { Exact, Regulated };              // exakt, reguliert
enum class MotorRegulation { Speed, Synchronisation };  // geschwindigkeit, synchronisation
enum class MotorRun { RampUp, Constant, RampDown };     // ansteigend, gleichbleibend, abfallend

// Position and size of a window in pixels; a value that is absent leaves the window's built-in one.
struct WindowGeometry {
    std::optional<int> left;    // form<n>left
    std::optional<int> top;     // form<n>top
    std::optional<int> width;   // form<n>width
    std::optional<int> height;  // form<n>height
    bool operator==(const WindowGeometry&) const = default;
};

// Motor degrees of the NXT movement commands.
struct NxtMoves {
    int forward = 15;         // nxt_vorwaerts
    int littleForward = 10;   // nxt_wenigvor
    int backward = 15;        // nxt_rueckwaerts
    int littleBackward = 10;  // nxt_wenigzurueck
    int right = 220;          // nxt_rechts
    int littleRight = 110;    // nxt_wenigrechts
    int left = 220;           // nxt_links
    int littleLeft = 110;     // nxt_weniglinks
    int turnAround = 1136;    // nxt_umkehren
    bool operator==(const NxtMoves&) const = default;
};

// The amounts in the order the NXT model keeps them.
inline MovementAmounts movementAmounts(const NxtMoves& m) {
    return {m.forward,     m.littleForward, m.backward,   m.littleBackward, m.right,
            m.littleRight, m.left,          m.littleLeft, m.turnAround};
}

// Every setting with its default. Names of files are relative to the program folder.
struct Settings {
    static constexpr std::size_t kListCapacity = 10;
    // The windows that have geometry keys; window 14 (the save prompt) has left and top only.
    static constexpr std::array<int, 38> kWindowNumbers = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 21, 23,
        24, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};
    static constexpr int kHighestWindow = 44;

    std::string currentProgram = "programme/prog1.txt";          // aktprogramm
    std::string currentModel = "modelle/modell1.txt";            // aktmodell
    std::string serialPort = "com5";                             // comportname
    bool animation = false;                                      // animation
    bool singleStep = false;                                     // einzelschritt
    bool protocol = false;                                       // protokoll
    bool printerPort = false;                                    // druckerport
    DisturbanceKind disturbance = DisturbanceKind::WateringCan;  // zerstoerung
    NameDisplay programNameDisplay = NameDisplay::PathRight;     // datanzeigeformat
    NameDisplay romNameDisplay = NameDisplay::PathRight;         // romdatanzeigeformat
    NameDisplay pairsNameDisplay = NameDisplay::PathRight;       // datromanzeigeformat
    NameDisplay subroutineNameDisplay = NameDisplay::PathRight;  // uprgdatanzeigeformat
    Language language = Language::German;                        // sprache
    int disturbanceRuns = 0;                                     // zerstoerlaeufe
    int lastOptionsPage = 0;                                     // letzteoptionenkarte
    bool commandLineNumbers = false;                             // befehlszeilennummerierung
    bool subroutineCommandLineNumbers = false;  // unterprogrammbefehlszeilennummerierung
    bool printProgramLineNumbers = true;        // programmzeilennummerdrucken
    bool printCommandLineNumbers = false;       // befehlszeilennummerdrucken
    bool printMatrixContents = false;           // matrizenbelegungdrucken
    bool printVariables = false;                // variablenverzeichnisdrucken
    bool printLabels = false;                   // sprungmarkenverzeichnisdrucken
    bool insertSeparator = false;               // trennzeicheneinfuegen
    char separator = '\'';                      // trennzeichen
    int translationDelay = 200;                 // zwischenzeit, milliseconds
    bool showTables = true;                     // tabellenanzeigen
    bool showMatrixTable = true;                // matrizentabelleanzeigen
    bool showVariableTable = true;              // variablentabelleanzeigen
    bool showLabelTable = false;                // sprungmarkentabelleanzeigen
    bool showAllCharacters = false;             // unzeichenanzeigen
    bool protocolCommands = true;               // befehleinsprotokollausgeben
    bool protocolPairsDecoded = false;          // dzentschluesseltausgeben
    bool protocolTriplesDecoded = false;        // tzentschluesseltausgeben
    bool analyseCoding = false;                 // kodierunganalysieren
    bool textsIntoDrawing = true;               // inbmpdateischreiben
    bool protocolBitPositions = false;          // bitpositionenlisten
    bool thresholdScaleOfTen = false;           // schwellvektorzehnerskala
    bool protocolRegister1 = true;              // ausgabeR1
    int fillFeature = 0;                        // fuellmerkmal, 0..255
    double paperBoxWidth = 12;                  // farbfeldbreite, millimetres
    double paperBoxHeight = 16;                 // farbfeldhoehe, millimetres

    // Newest first, at most kListCapacity entries each.
    std::vector<std::string> recentPrograms;     // vorherigesprogramm
    std::vector<std::string> recentNxtPrograms;  // vorherigesnxtprogramm
    std::vector<std::string> recentNxtSounds;    // vorherigenxtsounddatei

    std::optional<int> editorPaneWidth;  // sliderpos; absent: the main window's built-in width

    // Indexed by window number; only the numbers of kWindowNumbers are read and written.
    std::array<WindowGeometry, kHighestWindow + 1> windows{};

    // Further keys of single windows. An absent slider keeps the window's built-in position; an
    // empty file name means the world's own default and is not written.
    std::optional<int> durovuSpeed;                          // form5position
    std::optional<int> turtleSpeed;                          // form13position
    std::string turtleCodingFile;                            // form13kodierung
    std::optional<int> robotSpeed;                           // form15position
    std::optional<int> homunculusSpeed;                      // form17position
    std::string mazeFile;                                    // form17feld
    std::string homunculusCodingFile;                        // form17kodierung
    std::string robotFieldFile;                              // form26feld
    std::string robotPathFile;                               // form26weg
    std::string robotCodingFile;                             // form26kodierung
    std::optional<PaperShape> paperShape;                    // form29gestalt
    std::optional<PaperSize> paperSize;                      // form29groesse
    std::optional<PaperColours> paperColours;                // form29farbig
    std::array<std::optional<int>, 2> toneSliders{};         // form34position1, 2
    std::array<std::optional<int>, 9> outputStateSliders{};  // form35position1 ... 9
    std::array<std::optional<MotorMode>, 3> motorModes{};    // form35betriebsart_a, _b, _c
    std::array<std::optional<MotorRegulation>, 3> motorRegulations{};  // form35regulierung_a ...
    std::array<std::optional<MotorRun>, 3> motorRuns{};                // form35motorlauf_a, _b, _c

    NxtMoves nxtMoves;  // nxt_...

    bool operator==(const Settings&) const = default;
};

// Applies the lines of a settings file (Windows-1252 bytes) over the settings. Booleans are on
// exactly for "ein"; enumerations take their listed words and keep their value for any other;
// "zwischenzeit" is taken only when the whole value is a number; the other whole numbers take the
// decimal digits after optional blanks and a sign, as far as they go ("12,00" gives 12), and
// "fuellmerkmal" outside 0..255 is passed over; each line of a list key appends its value while the
// list holds fewer than kListCapacity entries; an empty "trennzeichen" is a blank.
void readSettings(std::string_view bytes, Settings& settings);

// The whole file, lines ended by "\n". programFolder is written as "aktpfad" and dateTime as
// "letzterlauf", both only for the reader of the file. Empty list entries, absent window values
// and empty file names are left out.
std::string writeSettings(const Settings& settings, std::string_view programFolder,
                          std::string_view dateTime);

// "letzterlauf" of a save at that moment: the local date and time as "dd.mm.yyyy hh:mm:ss".
std::string lastRunText(std::time_t moment);

// The folder of the settings file, ending in "/": "$XDG_CONFIG_HOME/lumor/", else
// "$HOME/.config/lumor/", created when missing; the program folder when neither can be made.
std::string settingsFolder(std::string_view programFolder);

// Reads folder + "lumor.init" over the settings (a UTF-8 file is converted). A missing or
// unreadable file leaves them as they are; the result says whether the file was read.
bool loadSettingsFile(std::string_view folder, Settings& settings);

// Replaces folder + "lumor.init" with the settings, stamped with the current time. On failure the
// old file stays as it was and the result is false; the caller shows kSettingsNotWritable.
bool saveSettingsFile(std::string_view folder, const Settings& settings,
                      std::string_view programFolder);

}  // namespace lumor
