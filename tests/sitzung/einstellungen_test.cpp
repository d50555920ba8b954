/*
 * Checks how Settings are read from and written to the "key=value" settings text, and where that
 * file lives. readSettings applies lines to a Settings object it is given, and writeSettings
 * produces the text with three header lines first. settingsFolder picks the folder from the
 * environment, and saveSettingsFile and loadSettingsFile move the text through "lumor.init" in
 * that folder. The everythingChanged fixture moves every written field away from its default, so a
 * round trip that drops or mixes up any field fails. The Environment guard sets variables for one
 * case and restores them afterwards.
 */
#include "sitzung/einstellungen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "core/testordner.h"
#include "core/texte.h"

namespace lumor {

// A failing comparison shows the settings as the file would hold them.
void PrintTo(const Settings& settings, std::ostream* os) {
    *os << "\n" << writeSettings(settings, "", "");
}

namespace {

using test::ScratchFolder;

// The key is everything before the first '='. A line without '=' yields the whole line, because
// find returns npos and substr(0, npos) takes the rest.
std::vector<std::string> keysOf(std::string_view file) {
    std::vector<std::string> keys;
    for (const std::string& line : splitLines(file)) keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

// Every setting away from its default, as a file can hold it: names in lower case, whole
// millimetres, lists full.
Settings everythingChanged() {
    Settings s;
    // All values are lower case because reading lowercases them, as the "Programme" and "COM7"
    // cases below show. A mixed-case value would come back changed and break the round trip.
    s.currentProgram =
        "programme\\kurs/\xFC"
        "bung 3.txt";
    s.currentModel = "modelle/robot.txt";
    s.serialPort = "com3";
    s.animation = s.singleStep = s.protocol = s.printerPort = true;
    s.disturbance = DisturbanceKind::CircleXor;
    s.programNameDisplay = NameDisplay::FileName;
    s.romNameDisplay = NameDisplay::PathLeft;
    s.pairsNameDisplay = NameDisplay::FileName;
    s.subroutineNameDisplay = NameDisplay::PathLeft;
    s.language = Language::French;
    s.disturbanceRuns = 7;
    s.lastOptionsPage = 4;
    s.commandLineNumbers = s.subroutineCommandLineNumbers = true;
    s.printProgramLineNumbers = false;
    s.printCommandLineNumbers = s.printMatrixContents = s.printVariables = s.printLabels = true;
    s.insertSeparator = true;
    // A space reads back even though the reader trims values: "trennzeichen= " trims to empty, and
    // an empty value gives ' ' by the read rules below. The space also differs from the default
    // apostrophe.
    s.separator = ' ';
    // Negative amounts are accepted by the reader, like "zerstoerlaeufe=-3" below, so this still
    // round-trips.
    s.translationDelay = -50;
    s.showTables = s.showMatrixTable = s.showVariableTable = false;
    s.showLabelTable = s.showAllCharacters = true;
    s.protocolCommands = false;
    s.protocolPairsDecoded = s.protocolTriplesDecoded = s.analyseCoding = true;
    s.textsIntoDrawing = false;
    s.protocolBitPositions = s.thresholdScaleOfTen = true;
    s.protocolRegister1 = false;
    // 255 is the largest value kept, since "fuellmerkmal=256" is rejected below.
    s.fillFeature = 255;
    // The file holds two decimals after a comma, but reading "20,75" keeps only 20. A fractional
    // width would therefore not survive reading back.
    s.paperBoxWidth = 20;
    s.paperBoxHeight = 5;
    // Ten entries each, because reading keeps only the first ten lines of each list.
    for (int i = 1; i <= 10; ++i) {
        s.recentPrograms.push_back("p" + std::to_string(i) + ".txt");
        s.recentNxtPrograms.push_back("n" + std::to_string(i));
        s.recentNxtSounds.push_back("s" + std::to_string(i) + ".rso");
    }
    s.editorPaneWidth = 333;
    // Each field gets a number unique to its window, e.g. window 1 has left -90, top 11, width 12
    // and height 13. Window 14 has only left and top: the writer writes no size for it and the
    // reader ignores "form14width".
    for (const int n : Settings::kWindowNumbers) {
        WindowGeometry& w = s.windows[static_cast<std::size_t>(n)];
        w.left = n * 10 - 100;
        w.top = n * 10 + 1;
        if (n != 14) {
            w.width = n * 10 + 2;
            w.height = n * 10 + 3;
        }
    }
    s.durovuSpeed = 1;
    s.turtleSpeed = 2;
    s.turtleCodingFile = "felderundwege\\t.kod.txt";
    s.robotSpeed = 3;
    s.homunculusSpeed = 4;
    s.mazeFile = "felderundwege/labyrinth.txt";
    s.homunculusCodingFile = "felderundwege/h.kod.txt";
    s.robotFieldFile = "felderundwege/feld2.txt";
    s.robotPathFile = "felderundwege/weg2.weg.txt";
    s.robotCodingFile = "felderundwege/k2.kod.txt";
    s.paperShape = PaperShape::Triangles;
    s.paperSize = PaperSize::A3;
    s.paperColours = PaperColours::BlackAndWhite;
    s.toneSliders = {5, 6};
    // Slider i holds i * 11, so window 35's "positionN" lines carry (N - 1) * 11, as the writer
    // test below expects.
    for (std::size_t i = 0; i < s.outputStateSliders.size(); ++i)
        s.outputStateSliders[i] = static_cast<int>(i) * 11;
    s.motorModes = {MotorMode::Regulated, MotorMode::Exact, MotorMode::Regulated};
    s.motorRegulations = {MotorRegulation::Synchronisation, MotorRegulation::Speed,
                          MotorRegulation::Synchronisation};
    s.motorRuns = {MotorRun::RampDown, MotorRun::Constant, MotorRun::RampUp};
    // Nine amounts, one for each of the nine "nxt_" keys that close the file.
    s.nxtMoves = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    return s;
}

// Each case reads into default Settings and is compared with defaults changed by its lambda, so
// "none" means the file changed nothing. The rules shown: keys match in any case, and only "ein"
// switches on. Numbers may carry a sign; "zwischenzeit" rejects any junk or overflow.
// "zerstoerlaeufe" takes the leading digits, with no digits giving 0 and overflow clamped to
// INT32_MAX. For "zerstoerung" and "sprache", an unknown word keeps the earlier value.
TEST(ReadSettings, EachLineChangesItsSettingByTheRules) {
    const auto none = [](Settings&) {};
    const struct {
        const char* file;
        std::function<void(Settings&)> change;
    } cases[] = {
        {"ANIMATION = EIN", [](Settings& s) { s.animation = true; }},
        {"animation=ein\r\nanimation=an\r\n", none},  // the last line counts; only "ein" is on
        {"tabellenanzeigen=ja", [](Settings& s) { s.showTables = false; }},
        {"ausgabeR1=aus", [](Settings& s) { s.protocolRegister1 = false; }},
        {" AUSGABER1 =AUS ", [](Settings& s) { s.protocolRegister1 = false; }},
        {"trennzeichen=", [](Settings& s) { s.separator = ' '; }},
        {"trennzeichen=  ;  ", [](Settings& s) { s.separator = ';'; }},
        {"trennzeichen=XY", [](Settings& s) { s.separator = 'x'; }},
        {"zwischenzeit=abc", none},
        {"zwischenzeit=12,00", none},
        {"zwischenzeit= +350 ", [](Settings& s) { s.translationDelay = 350; }},
        {"zwischenzeit=99999999999", none},
        {"fuellmerkmal=7x", [](Settings& s) { s.fillFeature = 7; }},
        {"fuellmerkmal=256", none},
        {"zerstoerlaeufe=12,00", [](Settings& s) { s.disturbanceRuns = 12; }},
        {"zerstoerlaeufe=-3", [](Settings& s) { s.disturbanceRuns = -3; }},
        {"zerstoerlaeufe=0x10", none},
        {"zerstoerlaeufe=99999999999", [](Settings& s) { s.disturbanceRuns = INT32_MAX; }},
        {"letzteoptionenkarte=x\nzerstoerlaeufe=5\nzerstoerlaeufe=zwei",
         none},  // no digits read give 0
        {"farbfeldbreite=20,75", [](Settings& s) { s.paperBoxWidth = 20; }},
        {"zerstoerung=KREISXOR", [](Settings& s) { s.disturbance = DisturbanceKind::CircleXor; }},
        {"zerstoerung=lochen\nzerstoerung=feuer",
         [](Settings& s) { s.disturbance = DisturbanceKind::Punch; }},
        {"sprache=Franzoesisch", [](Settings& s) { s.language = Language::French; }},
        {"sprache=french", none},
        {"datanzeigeformat=dateiname\nuprgdatanzeigeformat=pfadlinks",
         [](Settings& s) {
             // "datanzeigeformat" sets the program display and "uprgdatanzeigeformat" the
             // subroutine one. The values map to FileName and PathLeft.
             s.programNameDisplay = NameDisplay::FileName;
             s.subroutineNameDisplay = NameDisplay::PathLeft;
         }},
        {"aktprogramm = Programme\\\xDC"
         "bung.TXT",
         [](Settings& s) {
             // The key is matched despite the spaces around '='. The value is lowercased, the
             // backslash is kept, and bytes above ASCII stay as they are.
             s.currentProgram =
                 "programme\\\xDC"
                 "bung.txt";
         }},
        {"comportname=COM7", [](Settings& s) { s.serialPort = "com7"; }},
        {"vorherigesprogramm=B.txt\nvorherigesprogramm=a.txt",
         [](Settings& s) {
             // List lines append in file order, each lowercased.
             s.recentPrograms = {"b.txt", "a.txt"};
         }},
        {"sliderpos=250px", [](Settings& s) { s.editorPaneWidth = 250; }},
        {"form1left=12,5\nform1HEIGHT=-20",
         [](Settings& s) {
             // "12,5" gives 12, the key "form1HEIGHT" is matched in any case, and a negative
             // height is kept.
             s.windows[1].left = 12;
             s.windows[1].height = -20;
         }},
        {"form14top=7\nform14width=300\nform16left=3\nform45top=1\nform0left=1",
         [](Settings& s) { s.windows[14].top = 7; }},
        {"form29gestalt=sechsecke\nform29farbig=bunt",
         [](Settings& s) { s.paperShape = PaperShape::Hexagons; }},
        {"form35motorlauf_b=abfallend\nform35position9=40\nform34position2=3",
         [](Settings& s) {
             // Suffix letters and numbers are counted from one: "_b" is index 1, "position9" index
             // 8, and "form34position2" tone slider 1.
             s.motorRuns[1] = MotorRun::RampDown;
             s.outputStateSliders[8] = 40;
             s.toneSliders[1] = 3;
         }},
        {"form26weg=Felderundwege\\Weg2.weg.txt",
         [](Settings& s) { s.robotPathFile = "felderundwege\\weg2.weg.txt"; }},
        {"nxt_umkehren=1000", [](Settings& s) { s.nxtMoves.turnAround = 1000; }},
        {"animation ein\n=ein\nversion=Lumor 5.15\naktpfad=/x/\nunbekannt=1", none},
    };
    // Fresh Settings per case, so no case sees another's lines.
    for (const auto& c : cases) {
        Settings read;
        readSettings(c.file, read);
        Settings expected;
        c.change(expected);
        EXPECT_EQ(read, expected) << c.file;
    }
}

// Eleven lines per list: the eleventh is dropped and the first ten are kept lowercased.
TEST(ReadSettings, EachListKeepsItsFirstTenLines) {
    for (const char* key :
         {"vorherigesprogramm", "vorherigesnxtprogramm", "vorherigenxtsounddatei"}) {
        std::string file;
        std::vector<std::string> firstTen;
        for (int i = 1; i <= 11; ++i) {
            const std::string value = "Name" + std::to_string(i);
            file.append(key).append("=").append(value).append("\n");
            if (i <= 10) firstTen.push_back(lowerAscii(value));
        }
        Settings read;
        readSettings(file, read);
        Settings expected;
        (std::string_view(key) == "vorherigesprogramm"      ? expected.recentPrograms
         : std::string_view(key) == "vorherigesnxtprogramm" ? expected.recentNxtPrograms
                                                            : expected.recentNxtSounds) = firstTen;
        EXPECT_EQ(read, expected) << key;
    }
}

// The second and third arguments land verbatim in "aktpfad" and "letzterlauf". With defaults no
// list, window or file-name lines appear, and widths are written with a comma and two decimals.
TEST(WriteSettings, TheDefaultsGiveThisFile) {
    EXPECT_EQ(writeSettings(Settings{}, "/home/lerner/lumor/", "01.02.2025 10:20:30"),
              "version=Lumor 5.15\n"
              "aktpfad=/home/lerner/lumor/\n"
              "letzterlauf=01.02.2025 10:20:30\n"
              "aktprogramm=programme/prog1.txt\n"
              "aktmodell=modelle/modell1.txt\n"
              "comportname=com5\n"
              "animation=aus\n"
              "einzelschritt=aus\n"
              "protokoll=aus\n"
              "druckerport=aus\n"
              "zerstoerung=giesskanne\n"
              "datanzeigeformat=pfadrechts\n"
              "romdatanzeigeformat=pfadrechts\n"
              "datromanzeigeformat=pfadrechts\n"
              "uprgdatanzeigeformat=pfadrechts\n"
              "sprache=deutsch\n"
              "zerstoerlaeufe=0\n"
              "letzteoptionenkarte=0\n"
              "befehlszeilennummerierung=aus\n"
              "unterprogrammbefehlszeilennummerierung=aus\n"
              "programmzeilennummerdrucken=ein\n"
              "befehlszeilennummerdrucken=aus\n"
              "matrizenbelegungdrucken=aus\n"
              "variablenverzeichnisdrucken=aus\n"
              "sprungmarkenverzeichnisdrucken=aus\n"
              "trennzeicheneinfuegen=aus\n"
              "trennzeichen='\n"
              "zwischenzeit=200\n"
              "tabellenanzeigen=ein\n"
              "matrizentabelleanzeigen=ein\n"
              "variablentabelleanzeigen=ein\n"
              "sprungmarkentabelleanzeigen=aus\n"
              "unzeichenanzeigen=aus\n"
              "befehleinsprotokollausgeben=ein\n"
              "dzentschluesseltausgeben=aus\n"
              "tzentschluesseltausgeben=aus\n"
              "kodierunganalysieren=aus\n"
              "inbmpdateischreiben=ein\n"
              "bitpositionenlisten=aus\n"
              "schwellvektorzehnerskala=aus\n"
              "ausgabeR1=ein\n"
              "fuellmerkmal=0\n"
              "farbfeldbreite=12,00\n"
              "farbfeldhoehe=16,00\n"
              "nxt_vorwaerts=15\n"
              "nxt_wenigvor=10\n"
              "nxt_rueckwaerts=15\n"
              "nxt_wenigzurueck=10\n"
              "nxt_rechts=220\n"
              "nxt_wenigrechts=110\n"
              "nxt_links=220\n"
              "nxt_weniglinks=110\n"
              "nxt_umkehren=1136\n");
}

// Blank and space-only list entries are skipped, so only a.txt and b.txt are written. A width of
// 12.5 is written as "12,50".
TEST(WriteSettings, ListsThenWindowsWithTheirFurtherKeysThenMovementAmounts) {
    Settings s = everythingChanged();
    s.recentPrograms = {"a.txt", "  ", "", "b.txt"};
    s.paperBoxWidth = 12.5;
    const std::string file = writeSettings(s, "/p/", "");
    EXPECT_NE(file.find("farbfeldbreite=12,50\nfarbfeldhoehe=5,00\nvorherigesnxtprogramm=n1\n"),
              std::string::npos);
    EXPECT_NE(file.find("vorherigenxtsounddatei=s10.rso\n"
                        "vorherigesprogramm=a.txt\nvorherigesprogramm=b.txt\nsliderpos=333\n"
                        "form1left=-90\n"),
              std::string::npos);

    // After "sliderpos": window by window, the geometry first, then the window's further keys;
    // the nine movement amounts close the file.
    const std::vector<std::string> keys = keysOf(file);
    // The check starts just after "sliderpos". For each window it walks the geometry keys, then
    // skips the window's further keys. A key counts as further only if the text after the prefix
    // does not start with a digit. Thus for "form1", "form13left" is not skipped, since "3left"
    // starts with a digit.
    auto key = std::find(keys.begin(), keys.end(), "sliderpos") + 1;
    for (const int n : Settings::kWindowNumbers) {
        const std::string form = "form" + std::to_string(n);
        std::vector<std::string> expected = {form + "left", form + "top"};
        if (n != 14) expected.insert(expected.end(), {form + "width", form + "height"});
        for (const std::string& k : expected) {
            ASSERT_NE(key, keys.end());
            EXPECT_EQ(*key++, k);
        }
        while (key != keys.end() && startsWith(*key, form) &&
               std::string_view(*key).substr(form.size()).find_first_of("0123456789") != 0)
            ++key;
    }
    // Whatever follows the last window must be exactly the nine movement keys, in this order.
    const std::vector<std::string> rest(key, keys.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"nxt_vorwaerts", "nxt_wenigvor", "nxt_rueckwaerts",
                                              "nxt_wenigzurueck", "nxt_rechts", "nxt_wenigrechts",
                                              "nxt_links", "nxt_weniglinks", "nxt_umkehren"}));

    // Two windows in full.
    EXPECT_NE(file.find("form13height=133\nform13position=2\nform13kodierung=felderundwege\\t."
                        "kod.txt\nform14left=40\nform14top=141\nform15left=50\n"),
              std::string::npos);
    // Window 35 runs height, nine positions, then modes, regulations and runs for motors a to c.
    // The window after it starts with "form36left=260", which is 36 * 10 - 100.
    std::string window35 = "form35height=353\n";
    for (int i = 1; i <= 9; ++i)
        window35.append("form35position" + std::to_string(i) + "=" + std::to_string(i * 11 - 11) +
                        "\n");
    window35.append(
        "form35betriebsart_a=reguliert\nform35betriebsart_b=exakt\nform35betriebsart_c=reguliert\n"
        "form35regulierung_a=synchronisation\nform35regulierung_b=geschwindigkeit\n"
        "form35regulierung_c=synchronisation\nform35motorlauf_a=abfallend\n"
        "form35motorlauf_b=gleichbleibend\nform35motorlauf_c=ansteigend\nform36left=260\n");
    EXPECT_NE(file.find(window35), std::string::npos) << file;
}

// Only window 3's top has a value, so only "form3top" is written for any window. The one file name
// set is written as "form26weg", between the paper box lines and the movement amounts.
TEST(WriteSettings, AbsentWindowValuesAndEmptyFileNamesAreLeftOut) {
    Settings s;
    s.windows[3].top = 5;
    s.robotPathFile = "weg.txt";
    const std::string file = writeSettings(s, "", "");
    EXPECT_NE(file.find("\nfuellmerkmal=0\nfarbfeldbreite=12,00\nfarbfeldhoehe=16,00\n"
                        "form3top=5\nform26weg=weg.txt\nnxt_vorwaerts=15\n"),
              std::string::npos)
        << file;
}

// After the round trip, each default line from index 3 on must be missing from the changed file.
// That proves every written value differs from its default; indices 0 to 2 are the header lines.
TEST(WriteSettings, ReadingTheFileBackGivesTheSameSettings) {
    const Settings changed = everythingChanged();
    const std::string file = writeSettings(changed, "/p/", "x");
    Settings read;
    readSettings(file, read);
    EXPECT_EQ(read, changed);

    // The fixture moves every written setting away from its default.
    const std::vector<std::string> defaults = splitLines(writeSettings(Settings{}, "/p/", "x"));
    const std::vector<std::string> lines = splitLines(file);
    for (std::size_t i = 3; i < defaults.size(); ++i)
        EXPECT_EQ(std::find(lines.begin(), lines.end(), defaults[i]), lines.end()) << defaults[i];
}

// The text is local time, so TZ is set to UTC and tzset called to make the result independent of
// the machine's zone. Restoring afterwards runs even if an expectation fails, since EXPECT does
// not return.
TEST(WriteSettings, LastRunIsTheLocalDateAndTime) {
    const char* zone = std::getenv("TZ");
    const std::optional<std::string> saved = zone ? std::optional<std::string>(zone) : std::nullopt;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(lastRunText(1738405230), "01.02.2025 10:20:30");
    EXPECT_EQ(lastRunText(0), "01.01.1970 00:00:00");
    if (saved)
        ::setenv("TZ", saved->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// Sets environment variables for the life of the guard; nullptr removes one.
class Environment {
  public:
    // Records each name's old value before setting it. If a name is given twice, map emplace keeps
    // the first saved value, so the true original is restored.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
            set(name, value);
        }
    }
    // No copies, so the restore in the destructor runs once.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    // Variables that were unset before are removed again rather than set to empty.
    ~Environment() {
        for (const auto& [name, value] : saved_) set(name, value ? value->c_str() : nullptr);
    }

  private:
    static void set(const std::string& name, const char* value) {
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    // Old value per name; nullopt marks a variable that was not set.
    std::map<std::string, std::optional<std::string>> saved_;
};

// XDG_CONFIG_HOME is used only when it names an absolute folder; empty or relative values fall
// back to HOME plus "/.config". A regular file in the way, or no usable variable at all, leads to
// the program folder.
TEST(SettingsFolder, ConfigHomeThenHomeThenTheProgramFolder) {
    ScratchFolder scratch;
    scratch.write("datei", "");
    const std::string config = scratch.str() + "/config";
    const std::string home = scratch.str() + "/home";
    const std::string file = scratch.str() + "/datei";
    const struct {
        const char* configHome;
        const char* home;
        std::string expected;
    } cases[] = {
        {config.c_str(), home.c_str(), config + "/lumor/"},
        {nullptr, home.c_str(), home + "/.config/lumor/"},
        {"", home.c_str(), home + "/.config/lumor/"},
        {"relativ/config", home.c_str(), home + "/.config/lumor/"},
        {file.c_str(), home.c_str(), "/programm/"},  // a file stands where the folder would be
        {nullptr, file.c_str(), "/programm/"},
        {nullptr, nullptr, "/programm/"},
    };
    for (const auto& c : cases) {
        // Both variables are restored when the guard goes out of scope at the end of each
        // iteration.
        const Environment environment{{"XDG_CONFIG_HOME", c.configHome}, {"HOME", c.home}};
        const std::string folder = settingsFolder("/programm/");
        EXPECT_EQ(folder, c.expected)
            << (c.configHome ? c.configHome : "-") << " " << (c.home ? c.home : "-");
        // Any folder other than the program folder exists after the call, so settingsFolder
        // creates it.
        EXPECT_TRUE(folder == "/programm/" || std::filesystem::is_directory(folder)) << folder;
    }
}

TEST(SettingsFile, SavedSettingsLoadBack) {
    ScratchFolder folder;
    const Settings changed = everythingChanged();
    // The save gets a folder with a trailing slash and the load one without; both forms must reach
    // the same "lumor.init".
    ASSERT_TRUE(saveSettingsFile(folder.str() + "/", changed, "/programm/"));
    EXPECT_TRUE(startsWith(folder.read("lumor.init"),
                           "version=Lumor 5.15\naktpfad=/programm/\nletzterlauf="));
    Settings loaded;
    EXPECT_TRUE(loadSettingsFile(folder.str(), loaded));
    EXPECT_EQ(loaded, changed);
}

TEST(SettingsFile, AMissingFileLeavesTheSettingsAndAUtf8FileIsConverted) {
    ScratchFolder folder;
    Settings settings;
    // A failed load returns false and leaves the settings at their defaults.
    EXPECT_FALSE(loadSettingsFile(folder.str(), settings));
    EXPECT_EQ(settings, Settings{});

    // A two-byte UTF-8 sequence in the file must come back as the single byte the settings hold.
    folder.write("lumor.init",
                 "aktprogramm=programme/\xC3\x9C"
                 "bung.txt\n");
    EXPECT_TRUE(loadSettingsFile(folder.str(), settings));
    EXPECT_EQ(settings.currentProgram,
              "programme/\xDC"
              "bung.txt");
}

TEST(SettingsFile, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    ScratchFolder folder;
    // The scratch folder is opened to others so the unprivileged child can reach "d", which is
    // made read-only.
    folder.write("d/lumor.init", "animation=ein\n");
    ::chmod(folder.path().c_str(), 0755);
    ::chmod((folder.path() / "d").c_str(), 0555);
    // The save runs in a child process so dropping root to user 65534 does not affect the test
    // process. The exit code says what happened: 0 refused, 1 saved, 2 could not drop root.
    const pid_t child = ::fork();
    if (child == 0) {
        // Root may write into any folder; an ordinary user may not.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(saveSettingsFile(folder.str() + "/d", Settings{}, "/programm/") ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: could not drop root";
    EXPECT_EQ(folder.read("d/lumor.init"), "animation=ein\n");
    // Only "lumor.init" may be in the folder, so a refused save leaves no other file behind.
    EXPECT_EQ(folder.names("d"), std::set<std::string>{"lumor.init"});

    // A folder that does not exist also fails.
    EXPECT_FALSE(saveSettingsFile(folder.str() + "/fehlt", Settings{}, "/programm/"));
    EXPECT_EQ(kSettingsNotWritable, "+++ Initdatei 'lumor.init' l\xE4sst sich nicht schreiben");
}

// "Not writable: message, nothing written" holds for a read-only file too, whoever runs; a file
// that is a symbolic link (settings kept elsewhere) stays a link and its target gets the lines.
TEST(SettingsFile, AReadOnlyFileIsKeptAndALinkIsSavedThrough) {
    ScratchFolder folder;
    folder.write("fest/lumor.init", "animation=ein\n");
    ::chmod((folder.path() / "fest" / "lumor.init").c_str(), 0444);
    // A 0444 file in a writable folder is refused.
    EXPECT_FALSE(saveSettingsFile(folder.str() + "/fest", Settings{}, "/programm/"));
    EXPECT_EQ(folder.read("fest/lumor.init"), "animation=ein\n");

    folder.write("punkte/lumor.init", "animation=ein\n");
    std::filesystem::create_directories(folder.path() / "link");
    ASSERT_EQ(::symlink("../punkte/lumor.init", (folder.path() / "link" / "lumor.init").c_str()),
              0);
    Settings settings;
    settings.translationDelay = 321;
    // Saving through the link must leave it a link and put the lines into its target, read back
    // from "punkte".
    ASSERT_TRUE(saveSettingsFile(folder.str() + "/link", settings, "/programm/"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link" / "lumor.init"));
    Settings back;
    ASSERT_TRUE(loadSettingsFile(folder.str() + "/punkte", back));
    EXPECT_EQ(back.translationDelay, 321);
}

}  // namespace
}  // namespace lumor
