/*
 * Reads and writes the settings file by walking one fixed list of keys twice. visitKeys calls a
 * visitor method for each setting, naming its key and member, and the visitor decides what that
 * means. Reader parses every "key=value" line up front and applies each visited key's lines in
 * file order, so the last valid line of a repeated key wins, while a list key gathers its lines.
 * Writer emits one line per visited key in the same order, leaving out absent optionals and empty
 * file names. The folder lookup, load and save functions wrap these two for the file on disk.
 */
#include "sitzung/einstellungen.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/textdatei.h"
#include "core/texte.h"

namespace lumor {

namespace {

using Words = std::span<const std::string_view>;

// Each word list is indexed by the enumerator's value: the Reader casts a found index to the
// enumeration and the Writer indexes the list by it, so every list's order must match its
// enumeration's declaration.
constexpr std::string_view kDisturbanceWords[] = {"giesskanne", "lochen", "kreissetzen",
                                                  "kreisxor"};
constexpr std::string_view kNameDisplayWords[] = {"pfadrechts", "pfadlinks", "dateiname"};
constexpr std::string_view kLanguageWords[] = {"deutsch", "englisch", "italienisch",
                                               "franzoesisch"};
constexpr std::string_view kPaperShapeWords[] = {"rechtecke", "sechsecke", "achtecke", "dreiecke"};
constexpr std::string_view kPaperSizeWords[] = {"dina4", "dina3", "dina2", "dina1", "dina0"};
constexpr std::string_view kPaperColourWords[] = {"schwarzweiss", "farbig"};
constexpr std::string_view kMotorModeWords[] = {"exakt", "reguliert"};
constexpr std::string_view kMotorRegulationWords[] = {"geschwindigkeit", "synchronisation"};
constexpr std::string_view kMotorRunWords[] = {"ansteigend", "gleichbleibend", "abfallend"};

// For this window only left and top are visited; its width and height are neither read nor
// written.
constexpr int kWindowWithoutSize = 14;

// For example, window 13 and "left" give "form13left".
std::string formKey(int window, std::string_view property) {
    std::string key("form");
    key.append(std::to_string(window)).append(property);
    return key;
}

// "form34position" + "1" for slider 0.
std::string sliderKey(std::string_view property, std::size_t slider) {
    std::string key(property);
    key.append(std::to_string(slider + 1));
    return key;
}

// "form35betriebsart_" + "a", "b" or "c" for motor 0, 1 or 2.
std::string motorKey(std::string_view property, std::size_t motor) {
    std::string key(property);
    // Only motors 0 to 2 map to the letters a to c, and the callers loop exactly three times.
    key.push_back(static_cast<char>('a' + motor));
    return key;
}

// Digits after optional blanks and a sign, as far as they go; none read give 0. Values beyond the
// 32-bit range are clamped.
int leadingDecimalDigits(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // Reading stops at the first non-digit, so "12,00" yields 12 and "abc" yields 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT32_MAX + 1LL);
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A value that is wholly a decimal number within the 32-bit range, sign allowed.
std::optional<int> wholeDecimal(std::string_view text) {
    // from_chars does not take a leading '+', so it is stripped first; a lone "+" then becomes
    // empty and is refused below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and from_chars must succeed, so "200ms" and values beyond
    // the int range give nullopt.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The further keys of a window, in the order they follow its geometry keys.
template <class S, class Visitor>
void visitWindowExtras(int window, S& s, Visitor& v) {
    // Called right after a window's geometry keys, so this switch fixes the written order of each
    // window's further keys; windows not listed here have none.
    switch (window) {
        case 5:
            v.optionalNumber("form5position", s.durovuSpeed);
            break;
        case 13:
            v.optionalNumber("form13position", s.turtleSpeed);
            v.fileName("form13kodierung", s.turtleCodingFile);
            break;
        case 15:
            v.optionalNumber("form15position", s.robotSpeed);
            break;
        case 17:
            v.optionalNumber("form17position", s.homunculusSpeed);
            v.fileName("form17feld", s.mazeFile);
            v.fileName("form17kodierung", s.homunculusCodingFile);
            break;
        case 26:
            v.fileName("form26feld", s.robotFieldFile);
            v.fileName("form26weg", s.robotPathFile);
            v.fileName("form26kodierung", s.robotCodingFile);
            break;
        case 29:
            v.word("form29gestalt", s.paperShape, kPaperShapeWords);
            v.word("form29groesse", s.paperSize, kPaperSizeWords);
            v.word("form29farbig", s.paperColours, kPaperColourWords);
            break;
        case 34:
            // Slider keys count from 1: the two tone sliders are form34position1 and
            // form34position2.
            for (std::size_t i = 0; i < s.toneSliders.size(); ++i)
                v.optionalNumber(sliderKey("form34position", i), s.toneSliders[i]);
            break;
        case 35:
            for (std::size_t i = 0; i < s.outputStateSliders.size(); ++i)
                v.optionalNumber(sliderKey("form35position", i), s.outputStateSliders[i]);
            // All three motors' modes come first, then all regulations, then all runs, each in the
            // order a, b, c.
            for (std::size_t m = 0; m < 3; ++m)
                v.word(motorKey("form35betriebsart_", m), s.motorModes[m], kMotorModeWords);
            for (std::size_t m = 0; m < 3; ++m)
                v.word(motorKey("form35regulierung_", m), s.motorRegulations[m],
                       kMotorRegulationWords);
            for (std::size_t m = 0; m < 3; ++m)
                v.word(motorKey("form35motorlauf_", m), s.motorRuns[m], kMotorRunWords);
            break;
        default:
            break;
    }
}

// The place of the value among the words, if it is one of them.
std::optional<std::size_t> wordIndex(std::string_view value, Words words) {
    // The comparison is exact; it matches because the Reader has lower-cased the value and every
    // word list is in lower case.
    const auto found = std::find(words.begin(), words.end(), value);
    if (found == words.end()) return std::nullopt;
    return static_cast<std::size_t>(found - words.begin());
}

// Visits every key in the order it is written, with the member that holds it. S is Settings when
// reading and const Settings when writing.
template <class S, class Visitor>
void visitKeys(S& s, Visitor& v) {
    // The visitor method chosen for a key decides both how it is parsed and how it is formatted,
    // so a setting added here is read and written alike.
    v.text("aktprogramm", s.currentProgram);
    v.text("aktmodell", s.currentModel);
    v.text("comportname", s.serialPort);
    v.flag("animation", s.animation);
    v.flag("einzelschritt", s.singleStep);
    v.flag("protokoll", s.protocol);
    v.flag("druckerport", s.printerPort);
    v.word("zerstoerung", s.disturbance, kDisturbanceWords);
    v.word("datanzeigeformat", s.programNameDisplay, kNameDisplayWords);
    v.word("romdatanzeigeformat", s.romNameDisplay, kNameDisplayWords);
    v.word("datromanzeigeformat", s.pairsNameDisplay, kNameDisplayWords);
    v.word("uprgdatanzeigeformat", s.subroutineNameDisplay, kNameDisplayWords);
    v.word("sprache", s.language, kLanguageWords);
    v.number("zerstoerlaeufe", s.disturbanceRuns);
    v.number("letzteoptionenkarte", s.lastOptionsPage);
    v.flag("befehlszeilennummerierung", s.commandLineNumbers);
    v.flag("unterprogrammbefehlszeilennummerierung", s.subroutineCommandLineNumbers);
    v.flag("programmzeilennummerdrucken", s.printProgramLineNumbers);
    v.flag("befehlszeilennummerdrucken", s.printCommandLineNumbers);
    v.flag("matrizenbelegungdrucken", s.printMatrixContents);
    v.flag("variablenverzeichnisdrucken", s.printVariables);
    v.flag("sprungmarkenverzeichnisdrucken", s.printLabels);
    v.flag("trennzeicheneinfuegen", s.insertSeparator);
    v.separator("trennzeichen", s.separator);
    v.wholeNumber("zwischenzeit", s.translationDelay);
    v.flag("tabellenanzeigen", s.showTables);
    v.flag("matrizentabelleanzeigen", s.showMatrixTable);
    v.flag("variablentabelleanzeigen", s.showVariableTable);
    v.flag("sprungmarkentabelleanzeigen", s.showLabelTable);
    v.flag("unzeichenanzeigen", s.showAllCharacters);
    v.flag("befehleinsprotokollausgeben", s.protocolCommands);
    v.flag("dzentschluesseltausgeben", s.protocolPairsDecoded);
    v.flag("tzentschluesseltausgeben", s.protocolTriplesDecoded);
    v.flag("kodierunganalysieren", s.analyseCoding);
    v.flag("inbmpdateischreiben", s.textsIntoDrawing);
    v.flag("bitpositionenlisten", s.protocolBitPositions);
    v.flag("schwellvektorzehnerskala", s.thresholdScaleOfTen);
    v.flag("ausgabeR1", s.protocolRegister1);
    v.byteNumber("fuellmerkmal", s.fillFeature);
    v.millimetres("farbfeldbreite", s.paperBoxWidth);
    v.millimetres("farbfeldhoehe", s.paperBoxHeight);
    v.list("vorherigesnxtprogramm", s.recentNxtPrograms);
    v.list("vorherigenxtsounddatei", s.recentNxtSounds);
    v.list("vorherigesprogramm", s.recentPrograms);
    v.optionalNumber("sliderpos", s.editorPaneWidth);
    // Windows are visited in kWindowNumbers order, keeping each window's keys together; array
    // slots for numbers not in that list are never read or written.
    for (const int n : Settings::kWindowNumbers) {
        // The window number is the array index; the array has kHighestWindow + 1 slots, so window
        // 44 fits.
        auto& w = s.windows[static_cast<std::size_t>(n)];
        v.optionalNumber(formKey(n, "left"), w.left);
        v.optionalNumber(formKey(n, "top"), w.top);
        if (n != kWindowWithoutSize) {
            v.optionalNumber(formKey(n, "width"), w.width);
            v.optionalNumber(formKey(n, "height"), w.height);
        }
        visitWindowExtras(n, s, v);
    }
    v.number("nxt_vorwaerts", s.nxtMoves.forward);
    v.number("nxt_wenigvor", s.nxtMoves.littleForward);
    v.number("nxt_rueckwaerts", s.nxtMoves.backward);
    v.number("nxt_wenigzurueck", s.nxtMoves.littleBackward);
    v.number("nxt_rechts", s.nxtMoves.right);
    v.number("nxt_wenigrechts", s.nxtMoves.littleRight);
    v.number("nxt_links", s.nxtMoves.left);
    v.number("nxt_weniglinks", s.nxtMoves.littleLeft);
    v.number("nxt_umkehren", s.nxtMoves.turnAround);
}

// Applies the file's lines key by key. Every setting depends on its own key's lines alone, so
// taking the keys in turn and each key's lines in file order gives the result of reading the
// lines in order.
class Reader {
  public:
    // The key is everything before the first '=', so a value may itself contain '='; both sides
    // are trimmed and lower-cased, which is why each lookup lowers its key too.
    explicit Reader(std::string_view bytes) {
        for (const std::string& line : splitLines(bytes)) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string_view l(line);
            lines_.push_back(
                {lowerAscii(trim(l.substr(0, eq))), lowerAscii(trim(l.substr(eq + 1)))});
        }
    }

    void text(std::string_view key, std::string& m) {
        each(key, [&](const std::string& v) { m = v; });
    }
    void fileName(std::string_view key, std::string& m) { text(key, m); }
    void flag(std::string_view key, bool& m) {
        // Any value other than exactly "ein" turns the flag off, including "aus", an empty value
        // or an unknown word.
        each(key, [&](const std::string& v) { m = v == "ein"; });
    }
    void number(std::string_view key, int& m) {
        each(key, [&](const std::string& v) { m = leadingDecimalDigits(v); });
    }
    void optionalNumber(std::string_view key, std::optional<int>& m) {
        // A present key always fills the optional, even with 0 when no digits lead the value.
        each(key, [&](const std::string& v) { m = leadingDecimalDigits(v); });
    }
    void wholeNumber(std::string_view key, int& m) {
        // A value that is not wholly a number keeps the current one, so "abc" or "200ms" leave
        // translationDelay unchanged.
        each(key, [&](const std::string& v) { m = wholeDecimal(v).value_or(m); });
    }
    void byteNumber(std::string_view key, int& m) {
        // Out-of-range values such as 300 or -1 are ignored, but a value without leading digits
        // reads as 0 and is taken.
        each(key, [&](const std::string& v) {
            const int n = leadingDecimalDigits(v);
            if (n >= 0 && n <= 255) m = n;
        });
    }
    void millimetres(std::string_view key, double& m) {
        // Only leading digits count, so a written "12,50" reads back as 12.
        each(key, [&](const std::string& v) { m = leadingDecimalDigits(v); });
    }
    void separator(std::string_view key, char& m) {
        // Only the first character is kept, so "ab" gives 'a'. A blank separator is written as
        // "trennzeichen= ", trimmed to empty on reading, and so comes back as a blank.
        each(key, [&](const std::string& v) { m = v.empty() ? ' ' : v.front(); });
    }
    void list(std::string_view key, std::vector<std::string>& m) {
        each(key, [&](const std::string& v) {
            // Entries are appended in file order, so the first lines form the front of the list;
            // lines past kListCapacity are dropped, while duplicates are kept.
            if (m.size() < Settings::kListCapacity) m.push_back(v);
        });
    }
    template <class E>
    void word(std::string_view key, E& m, Words words) {
        each(key, [&](const std::string& v) {
            // An unknown word leaves the member unchanged, so the last line with a listed word
            // decides.
            if (const auto i = wordIndex(v, words)) m = static_cast<E>(*i);
        });
    }
    template <class E>
    void word(std::string_view key, std::optional<E>& m, Words words) {
        each(key, [&](const std::string& v) {
            // A listed word also fills an absent optional; an unknown one leaves it absent.
            if (const auto i = wordIndex(v, words)) m = static_cast<E>(*i);
        });
    }

  private:
    struct Line {
        std::string key;
        std::string value;
    };

    template <class Apply>
    void each(std::string_view name, Apply apply) const {
        // Lowering the name makes keys written with capitals, such as "ausgabeR1", match the
        // lower-cased keys stored by the constructor.
        const std::string key = lowerAscii(name);
        // Every line with this key is applied in order; with no such line the member keeps its
        // default or earlier value.
        for (const Line& line : lines_)
            if (line.key == key) apply(line.value);
    }

    std::vector<Line> lines_;
};

class Writer {
  public:
    // Appends to a string the caller owns, which must outlive the Writer.
    explicit Writer(std::string& out) : out_(out) {}

    void line(std::string_view key, std::string_view value) {
        // Keys keep their capitals here; the Reader lower-cases them again on reading.
        out_.append(key).append("=").append(value).append("\n");
    }

    void text(std::string_view key, const std::string& m) { line(key, m); }
    void fileName(std::string_view key, const std::string& m) {
        // An empty name is left out, so reading the file back keeps the member's own default.
        if (!m.empty()) line(key, m);
    }
    void flag(std::string_view key, bool m) { line(key, m ? "ein" : "aus"); }
    void number(std::string_view key, int m) { line(key, std::to_string(m)); }
    void optionalNumber(std::string_view key, const std::optional<int>& m) {
        if (m) number(key, *m);
    }
    void wholeNumber(std::string_view key, int m) { number(key, m); }
    void byteNumber(std::string_view key, int m) { number(key, m); }
    // Two decimals with a decimal comma, as the settings window shows them, whatever the locale.
    void millimetres(std::string_view key, double m) {
        // Two fixed decimals turn 12.5 into "12.50", then "12,50"; if the conversion fails, the
        // value is written empty.
        char buffer[400];
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, m, std::chars_format::fixed, 2);
        std::string value(buffer, ec == std::errc{} ? end : buffer);
        if (const std::size_t dot = value.find('.'); dot != std::string::npos) value[dot] = ',';
        line(key, value);
    }
    void separator(std::string_view key, char m) { line(key, std::string_view(&m, 1)); }
    void list(std::string_view key, const std::vector<std::string>& m) {
        // Entries blank after trimming are skipped, while the others are written untrimmed.
        for (const std::string& entry : m)
            if (!trim(entry).empty()) line(key, entry);
    }
    template <class E>
    void word(std::string_view key, const E& m, Words words) {
        // The enumerator's value indexes its word list; the assert stops on a value past the
        // list's end.
        const auto index = static_cast<std::size_t>(m);
        assert(index < words.size());
        line(key, words[index]);
    }
    template <class E>
    void word(std::string_view key, const std::optional<E>& m, Words words) {
        if (m) word(key, *m, words);
    }

  private:
    std::string& out_;
};

}  // namespace

// Settings whose keys have no line in the file keep their current values.
void readSettings(std::string_view bytes, Settings& settings) {
    Reader reader(bytes);
    visitKeys(settings, reader);
}

std::string writeSettings(const Settings& settings, std::string_view programFolder,
                          std::string_view dateTime) {
    std::string out;
    Writer writer(out);
    // The three header lines come before the visited keys; the Reader never asks for these keys,
    // so it passes over them.
    writer.line("version", "Lumor 5.15");
    writer.line("aktpfad", programFolder);
    writer.line("letzterlauf", dateTime);
    visitKeys(settings, writer);
    return out;
}

std::string lastRunText(std::time_t moment) {
    std::tm local{};
    // When localtime_r cannot convert the moment, the stamp is empty.
    if (::localtime_r(&moment, &local) == nullptr) return {};
    char buffer[32];
    // The 32-byte buffer holds the 19 characters of the format; strftime returns 0 when the text
    // does not fit, which yields an empty string.
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
    return std::string(buffer, length);
}

std::string settingsFolder(std::string_view programFolder) {
    namespace fs = std::filesystem;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    fs::path base;
    // A relative XDG_CONFIG_HOME is to be ignored, as if it were not set.
    if (configHome != nullptr && configHome[0] == '/')
        base = configHome;
    else if (home != nullptr && home[0] != '\0')
        base = fs::path(home) / ".config";
    else
        return std::string(programFolder);
    const fs::path folder = base / "lumor";
    std::error_code ec;
    // Creation errors land in ec and are not reported; the is_directory check decides, so an
    // existing or newly made folder is used and anything else falls back to the program folder.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return std::string(programFolder);
    std::string name = folder.string();
    name.push_back('/');
    return name;
}

bool loadSettingsFile(std::string_view folder, Settings& settings) {
    // On a failed read, readSettings is never called, so the settings stay exactly as they were.
    const std::optional<TextFile> file = readTextFile(joinStoredName(folder, kSettingsFileName));
    if (!file) return false;
    readSettings(file->bytes, settings);
    return true;
}

bool saveSettingsFile(std::string_view folder, const Settings& settings,
                      std::string_view programFolder) {
    // The save is stamped with the local time of this call.
    const std::string bytes =
        writeSettings(settings, programFolder, lastRunText(std::time(nullptr)));
    return writeFileAtomically(joinStoredName(folder, kSettingsFileName), bytes);
}

}  // namespace lumor
