/*
 * Holds the texts a language needs (number words, direction words, error texts, messages and
 * captions), starting from built-in German captions and a placeholder error text, and replaces
 * them from per-language list files. load builds a default LanguageLists and reads up to five
 * files from the "listen" folder, each into its own table; a file that cannot be read leaves that
 * table's defaults. Number and direction files fill entries by line order from 0, the other three
 * by "number=text" lines. Getters return a shared empty text for any index outside a table, and
 * formatErrorMessage assembles an error line from the loaded error texts.
 */
#include "core/sprachlisten.h"

#include <algorithm>
#include <utility>

#include "core/textdatei.h"
#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

// The German captions, which stand until a caption file of the current language replaces them.
// One line group per window; "\xDF" "e" splits a literal where a letter would extend the escape.
// clang-format off
constexpr std::pair<int, std::string_view> kGermanCaptions[] = {
    {1, "Datei"}, {2, "Neu"}, {3, "\xD6" "ffnen"}, {4, "Speichern"}, {5, "Sichern als..."},
    {6, "Modell wechseln"}, {7, "Drucker einrichten..."}, {8, "Drucken"}, {9, "Beenden"},
    {10, "Bearbeiten"}, {11, "R\xFC" "ckg\xE4ngig machen"}, {12, "Alles markieren"},
    {13, "Alles l\xF6schen"}, {14, "Auskommentieren"}, {15, "Entkommentieren"},
    {20, "St\xF6ren"}, {21, "Abfolgematrix"}, {22, "Befehlsmatrix"},
    {30, "Anzeige"}, {31, "Matrizen"}, {32, "Matrizen anordnen"}, {33, "Fenster anordnen"},
    {34, "ROM"}, {35, "Animation"}, {36, "Einzelschritt"}, {37, "Protokoll"}, {38, "Optionen"},
    {40, "Simulation"}, {41, "Syntaxpr\xFC" "fung"}, {42, "Programm eintragen"}, {43, "Start"},
    {50, "Hilfe"}, {51, "Befehle"}, {52, "\xDC" "ber..."},
    {60, "Zeile"}, {61, "Folgezeile"}, {62, "Befehl"}, {63, "Parameter 1"}, {64, "Parameter 2"},
    {65, "Variable"}, {66, "Adresse"}, {67, "Sprungmarke"}, {68, "Befehlszeile"},
    {100, " Ausgabeprotokoll"}, {101, "Protokoll"}, {102, "Sichern als..."}, {103, "Drucken..."},
    {104, "Schlie\xDF" "en"},
    {111, " Ablaufmatrix"}, {112, " Befehlsmatrix"}, {113, " Kurzzeitged\xE4" "chtnis"},
    {114, " Langzeitged\xE4" "chtnis"},
    {124, "Ablaufadresse:"}, {125, "Befehl:"}, {126, "Eingabe:"}, {127, "Ausgabe:"},
    {128, "Geschwindigkeit:"}, {129, "Stopp"}, {130, "Start"}, {131, "Protokoll"},
    {132, "Schlie\xDF" "en"},
    {141, "ROM"}, {142, "Speichern"}, {143, "L\xF6schen"}, {144, "Schlie\xDF" "en"},
    {145, "Lernen"}, {146, "Frage-Antwort-Paare"}, {147, "Lerndatei"},
    {150, " Frage-Antwort-Paare eingeben"}, {151, "Daten"}, {152, "Neu"}, {153, "L\xF6schen"},
    {154, "Alles l\xF6schen"}, {155, "Speichern"}, {156, "Sichern als..."},
    {157, "Schlie\xDF" "en"}, {158, "Eintragen"}, {159, "ins ROM"}, {160, "freigeben"},
    {161, "sperren"}, {162, "Frage"}, {163, "Antwort"},
    {170, " Abspeichern?"}, {171, "Abspeichern?"}, {172, "Ja"}, {173, "Nein"},
    {180, " +++ Fehler"}, {181, "OK"},
    {190, "\xDC" "ber..."},
    {200, " Zerst\xF6rungsart"}, {201, "Gie\xDFkanne"}, {202, "Lochen"}, {203, "Kreis setzen"},
    {204, "Kreis XOR"}, {205, "Anzahl:"}, {206, "OK"},
    {210, " Zoombox"}, {211, "Gie\xDFkanne"}, {212, "Lochen"}, {213, "Kreis setzen"},
    {214, "Kreis XOR"},
    {220, " Zoombox"},
    {230, " Optionen"}, {231, "Editor"}, {232, "Ausdrucke"}, {233, "Druckerschnittstelle"},
    {234, "Programmzeilennummern ausdrucken"}, {235, "Befehlszeilennummern ausdrucken"},
    {236, "Matrixbelegungen ausdrucken"}, {237, "Variablenverzeichnis ausdrucken"},
    {238, "Druckerschnittstelle benutzen"}, {239, "Befehlszeilennummerierung anzeigen"},
    {240, "Trennzeichen einf\xFCgen"}, {241, "Matrizentabelle anzeigen"},
    {242, "Variablentabelle anzeigen"}, {243, "Sprungmarkentabelle anzeigen"},
    {244, "Tabellen anzeigen"}, {245, "Sprungmarkentabelle ausdrucken"}, {246, "deutsch"},
    {247, "englisch"}, {248, "italienisch"}, {249, "franz\xF6sisch"},
    {250, "Adresse der Druckerschnittstelle:"}, {251, "Schriftfont:"}, {252, "Trennzeichen:"},
    {253, " Sprache "}, {254, "\xE4ndern"}, {255, "OK"}, {256, "Abbruch"}, {257, "Wartezeit:"},
    {258, "alle Zeichen anzeigen"}, {259, "Ausgabeprotokoll"}, {260, "Befehle anzeigen"},
    {261, "Eigenschaften Paar-entschl\xFCsselt anzeigen"},
    {262, "Eigenschaften Tripel-entschl\xFCsselt anzeigen"}, {263, "Bitpositionen auflisten"},
    {270, " Programmtabelle"}, {271, "Zeile"}, {272, "Folge"}, {273, "Befehl"},
    {274, "Parameter 1"}, {275, "Parameter 2"}, {276, "Tabelle"}, {277, "Drucken"},
    {278, "Schlie\xDF" "en"}, {279, "Kommentar"},
    // Numbers of our own.
    {300, "Wieder \xF6" "ffnen..."}, {301, "Tabellen"}, {302, "Programmtabelle"},
    {303, "Unterprogramme"}, {304, " Alles l\xF6schen?"}, {305, "Vorgang nicht umkehrbar"},
    {306, "Modell:"}, {307, "Das Programm hat %1 Fehler. Trotzdem starten?"},
    {308, "F8 oder ein Klick hier: zum n\xE4" "chsten Fehler, Umschalt+F8: zum vorigen"},
    {309, "Der pers\xF6nliche Programmordner ist angelegt: %1. Dort liegen die Beispiele; Lumor "
          "arbeitet darin, wenn es nicht in einem Programmordner gestartet wird. Ge\xE4nderte "
          "Dateien werden nie \xFC" "berschrieben."},
    {310, " Unterprogrammeditor"}, {311, "Schlie\xDF" "en"}, {315, " Unterprogramme"},
    {316, "Name"}, {317, "Parameter"}, {318, "Zeilen"}, {319, "Aufrufe"},
    {320, "Filtertext:"}, {321, "L\xF6schen"}, {325, "% belegt"}, {326, "Bild speichern..."},
    {327, "Bild speichern"}, {328, "Wert:"},
    {330, " Einzelschritt"}, {331, "Weiter?"}, {332, "Ja"}, {333, "Nein"}, {334, "Abbruch"},
    {335, "Ja"},
    {340, "Sonstiges"}, {341, "Inhalt von Register 1 ausgeben"},
    {342, "Turtle-Modelle:Texte in Zeichenebene schreiben"},
    {343, "Schwellwertdarstellung: Zehnerskala benutzen"},
    {344, "Befehlszeilennummerierung im Unterprogrammeditor anzeigen"},
    {350, "Ein Simulator eines Rechners, dessen einziger Speicher bin\xE4re assoziative Matrizen "
          "sind."},
    {351, "Adressen, Befehle, Parameter und Daten sind d\xFCnn besetzte Bitvektoren; jeder "
          "Schritt erinnert die n\xE4" "chste Adresse, den Befehl und seine Parameter aus den "
          "Matrizen, in die das Programm gelernt wurde. St\xF6rungen der Matrizen zeigen, wie eine "
          "assoziative Maschine nachl\xE4sst."},
    {352, "OK"}, {355, "Drucker einrichten..."},
    {360, "Umgebungskodierung festlegen"}, {361, "OK"}, {362, "Abbruch"}, {363, "l\xF6schen"},
    {364, "Kodierfeld"}, {365, "Neu"}, {366, "Laden..."}, {367, "Bearbeiten"},
    {368, "Sichern als..."},
    {370, "Laden"}, {371, "F\xFCllen"},
    {380, " Sprachdatei anzeigen"}, {381, "Datei"}, {382, "\xD6" "ffnen"},
    {383, "Schlie\xDF" "en"}, {384, "Anzeige"}, {385, "zur\xFC" "cksetzen"}, {386, "FFT"},
    {387, "Chunksize"}, {388, "Anzahl Streifen"}, {389, "abspielen"},
    {390, "Chunks abspielen"}, {391, "Sprachdatei \xF6" "ffnen"}, {392, "Sprachdateien"}, {393, "Sprachdatei"},
    // The Robot window.
    {400, "Schritte"}, {401, " Robot"}, {402, "Simulation"}, {403, "Start"},
    {404, "Schlie\xDF" "en"}, {405, "Feld"}, {406, "Neu"}, {407, "Laden..."},
    {408, "aktuelles Feld laden..."}, {409, "aktuelles Feld \xE4ndern"}, {410, "Sichern als..."},
    {411, "originales Feld anzeigen"}, {412, "aktuelles Feld anzeigen"},
    {413, "Unterschiede anzeigen"}, {414, "Weg"}, {415, "Neu"}, {416, "Laden..."},
    {417, "Sichern als..."}, {418, "Lernen"}, {419, "Abfragen"}, {420, "Lernweg anzeigen"},
    {421, "Suchweg anzeigen"}, {422, "Analyse"}, {423, "Start"}, {424, "Stopp"}, {425, "Protokoll"},
    {426, "Schlie\xDF" "en"}, {427, "Lernpfad"}, {428, "Suchpfad"}, {429, "beide"}, {430, "Fertig"},
    {431, "F\xFCllen"}, {432, "L\xF6schen"}, {433, "Geschwindigkeit:"}, {434, "Roboter"},
    // The Turtle window.
    {450, "Schritte"}, {451, " Turtle-Grafik"}, {452, "Simulation"},
    {453, "Start"}, {454, "Zeichnung sichern als..."}, {455, "Zeichnung laden..."},
    {456, "Sprachdatei aufnehmen..."}, {457, "Schlie\xDF" "en"}, {458, "Anzeige"},
    {459, "Zeichenebene"}, {460, "Sprachdatei"}, {461, "Start"}, {462, "Stopp"},
    {463, "Protokoll"}, {464, "Schlie\xDF" "en"}, {465, "Aufnahme"}, {466, "Stopp"},
    {467, "Geschwindigkeit:"}, {468, "Zeichnungen"}, {469, "Sprachdateien"}, {470, "Turtle"},
    // The Homunkulus window.
    {500, "Schritte"}, {501, " Homunkulus"}, {502, "Simulation"}, {503, "Start"},
    {504, "Schlie\xDF" "en"}, {505, "Irrgarten"}, {506, "Neu"}, {507, "Laden..."},
    {508, "\xC4" "ndern"}, {509, "Anzeigen"}, {510, "Sichern als..."}, {511, "Start"},
    {512, "Stopp"}, {513, "Protokoll"}, {514, "Schlie\xDF" "en"}, {515, "Irrgarten"},
    {516, "Fertig"}, {517, "L\xF6schen"}, {518, "F\xFCllen"}, {519, "Geschwindigkeit:"},
    {520, "Irrgarten laden"}, {521, "Irrgarten sichern"}, {522, "Irrgartendateien"}, {523, "Homunkulus"},
    // The NXT windows.
    {550, " LEGO Mindstorms NXT"}, {551, "Programm"}, {552, "Start"}, {553, "Schlie\xDF" "en"},
    {554, "Roboter"}, {555, "NXT Direct Commands"}, {556, "Zendrabox"}, {557, "Extras"},
    {558, "Stopp"}, {559, "Protokoll"}, {560, "Schnittstelle w\xE4hlen"}, {561, "eingeben"},
    {562, "NBC-Programme hochladen"}, {563, "Batteriezustand anzeigen"}, {564, "ohnestopp"},
    {565, "Motor-Einstellungen"}, {566, "Kalibrierung"}, {567, "weiss"}, {568, "schwarz"},
    {569, "Kalibrierungsfeld drucken"}, {570, "Streifen"}, {571, "Quadrate"},
    {572, "Zufallsfeld"}, {573, "neues Feld erzeugen"}, {574, "Feld laden"},
    {575, "Feld anzeigen"}, {576, "Feld drucken"}, {577, "Verz\xF6gerung [ms]:"},
    {578, "Schnittstelle:"}, {579, "Antwort:"}, {580, "Batterie:"},
    {581, " Lego NXT Einstellungen"}, {582, "Test"}, {583, "Ok"}, {584, "Abbruch"},
    {585, " Zufallspapier Einstellungen"}, {586, "Breite der Farbk\xE4stchen [mm]:"},
    {587, "H\xF6he der Farbk\xE4stchen [mm]:"}, {588, " Gestalt "}, {589, " Gr\xF6\xDF" "e "},
    {590, "s/w"}, {591, "Rechteck"}, {592, "Sechseck"}, {593, "Achteck"}, {594, "Dreieck"},
    {595, "OK"}, {596, "Lego NXT"}, {597, "Zufallspapier"}, {599, "Status:"},
};
// clang-format on

const std::string kNoText;

// Entries below first are unreachable through the getters, so index 0 of the error, message and
// caption tables is never returned. Any index outside first..Size-1 yields the shared empty
// kNoText, so the returned reference stays valid after the call.
template <std::size_t Size>
const std::string& entryOf(const std::array<std::string, Size>& table, int n, int first) {
    if (n < first || n >= static_cast<int>(Size)) return kNoText;
    return table[static_cast<std::size_t>(n)];
}

// Calls store(number, text) for every line of the form number "=" text. The number is the
// decimal whole number before the first "="; the text is everything after it, untrimmed. Lines
// without "=" or without a valid number are passed over.
template <class Store>
void forEachNumberedLine(std::string_view bytes, Store&& store) {
    for (const std::string& line : splitLines(bytes)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The number is read from the untrimmed text before the "=", so how blanks around it are
        // treated rests on wholeNumber; a later line with the same number calls store again, so in
        // the callers the last such line wins.
        const std::optional<long long> n = wholeNumber(std::string_view(line).substr(0, eq));
        if (n) store(*n, line.substr(eq + 1));
    }
}

template <std::size_t Size>
void readNumbered(std::array<std::string, Size>& table, std::string_view bytes) {
    forEachNumberedLine(bytes, [&](long long n, std::string text) {
        // Only 1..Size-1 are stored, so a "0=" line and numbers beyond the table are dropped;
        // entries that no line names keep their defaults.
        if (n >= 1 && n < static_cast<long long>(Size))
            table[static_cast<std::size_t>(n)] = std::move(text);
    });
}

// Line k of the file fills entry k; lines beyond the table are ignored.
template <std::size_t Size>
void readSequential(std::array<std::string, Size>& table, std::string_view bytes) {
    const std::vector<std::string> lines = splitLines(bytes);
    // Entry 0 takes the first line, which is why the number and direction getters start at 0:
    // numberWord(0) returns the first line of the number-word file. Entries past the file's last
    // line keep what they held.
    for (std::size_t k = 0; k < std::min(Size, lines.size()); ++k) table[k] = lines[k];
}

// How formatErrorMessage builds the text after the line number: with the caller's detail appended,
// with the detail as a position, with the error text alone, or with only a generic head for
// numbers that no list names.
enum class MessageForm { WithDetail, WithPosition, Plain, Unlisted };

MessageForm messageFormOf(int number) {
    static constexpr int kWithDetail[] = {1, 9, 19, 29, 30, 31, 32, 33, 43, 44, 45, 46, 47};
    static constexpr int kWithPosition[] = {11, 16, 37, 38};
    static constexpr int kPlain[] = {2,  3,  4,  5,  6,  7,  8,  10, 12, 13, 14, 15, 17, 18, 20,
                                     21, 22, 23, 24, 25, 26, 27, 28, 35, 36, 39, 40, 41, 42, 48};
    // The three lists share no number, so the order of the checks does not change the result;
    // numbers in none of them, such as 0, 34 and anything from 49 on, are Unlisted.
    const auto listed = [number](const auto& set) {
        return std::find(std::begin(set), std::end(set), number) != std::end(set);
    };
    if (listed(kWithDetail)) return MessageForm::WithDetail;
    if (listed(kWithPosition)) return MessageForm::WithPosition;
    if (listed(kPlain)) return MessageForm::Plain;
    return MessageForm::Unlisted;
}

}  // namespace

// The letter completes the list file names in load, such as "fehler" + 'e' + ".txt" for English;
// German and any value outside the four cases give 'd'.
char languageLetter(Language language) {
    switch (language) {
        case Language::English:
            return 'e';
        case Language::Italian:
            return 'i';
        case Language::French:
            return 'f';
        case Language::German:
            break;
    }
    return 'd';
}

// A linear search of the German table, so only numbers that have a built-in caption count; a
// caption file cannot add new numbers.
bool isCaptionNumber(int number) {
    return std::any_of(std::begin(kGermanCaptions), std::end(kGermanCaptions),
                       [number](const auto& caption) { return caption.first == number; });
}

LanguageLists::LanguageLists() {
    // Every error text starts as the same placeholder, so each error number from 1 on that a file
    // does not list still yields this text; entry 0 is emptied, though errorText never returns it.
    errorTexts_.fill("Fehler");
    errorTexts_[0].clear();
    // Captions are stored at their own number, so captions_ must hold index 599, the largest
    // number in the table.
    for (const auto& [number, text] : kGermanCaptions)
        captions_[static_cast<std::size_t>(number)] = text;
}

LanguageLists LanguageLists::load(std::string_view programFolder, Language language) {
    // Starts from the constructor's defaults, so any list whose file is missing or unreadable
    // keeps them.
    LanguageLists lists;
    const std::string listFolder = joinStoredName(programFolder, "listen");
    const auto readList = [&](std::string_view stem,
                              void (LanguageLists::*read)(std::string_view)) {
        // For example the English message list is the file "meldunge.txt" in the "listen" folder
        // under the program folder.
        const std::string name = std::string(stem) + languageLetter(language) + ".txt";
        // The member-function pointer lets one lambda feed each file to its own reader; a file
        // that readTextFile does not return is passed over without a report.
        if (const auto file = readTextFile(joinStoredName(listFolder, name)))
            (lists.*read)(file->bytes);
    };
    // The five tables are independent, so the order of these calls does not matter.
    readList("zahlen", &LanguageLists::readNumberWords);
    readList("richtung", &LanguageLists::readDirectionWords);
    readList("fehler", &LanguageLists::readErrorTexts);
    readList("meldung", &LanguageLists::readMessages);
    readList("menue", &LanguageLists::readCaptions);
    return lists;
}

// The getters differ only in their first valid index: number and direction words count from 0,
// errors, messages and captions from 1.
const std::string& LanguageLists::numberEntry(int n) const {
    return entryOf(numberWords_, n, 0);
}
const std::string& LanguageLists::directionWord(int n) const {
    return entryOf(directionWords_, n, 0);
}
const std::string& LanguageLists::errorText(int n) const {
    return entryOf(errorTexts_, n, 1);
}
const std::string& LanguageLists::message(int n) const {
    return entryOf(messages_, n, 1);
}
const std::string& LanguageLists::caption(int n) const {
    return entryOf(captions_, n, 1);
}

// Builds the word from table entries by plain concatenation with no separator: 123 gives entry 100
// then entry 23, 457 gives entry 4, entry 100, entry 57, and 2500 gives entry 25 then entry 100.
std::string LanguageLists::numberWord(int n) const {
    const std::string& hundred = numberEntry(100);
    if (n < 0) return {};
    // 100 itself is taken from its own entry, not built from entry 1 and entry 100.
    if (n <= 100) return numberEntry(n);
    if (n <= 199) return hundred + numberEntry(n - 100);
    // Multiples of 100 whose count of hundreds has no entry (from 10100 on) give an empty text.
    if (n % 100 == 0) return n / 100 <= 100 ? numberEntry(n / 100) + hundred : std::string();
    if (n <= 999) return numberEntry(n / 100) + hundred + numberEntry(n % 100);
    // Numbers from 1000 on that are not multiples of 100 have no word.
    return {};
}

void LanguageLists::readNumberWords(std::string_view bytes) {
    readSequential(numberWords_, bytes);
}
void LanguageLists::readDirectionWords(std::string_view bytes) {
    readSequential(directionWords_, bytes);
}
// A numbered line overwrites the placeholder; error numbers absent from the file keep it.
void LanguageLists::readErrorTexts(std::string_view bytes) {
    readNumbered(errorTexts_, bytes);
}
void LanguageLists::readMessages(std::string_view bytes) {
    readNumbered(messages_, bytes);
}

void LanguageLists::readCaptions(std::string_view bytes) {
    // Unlike the other numbered lists, captions are accepted only for numbers that already have a
    // German caption, and the text is kept untrimmed, so a window title keeps its leading blank.
    forEachNumberedLine(bytes, [&](long long n, std::string text) {
        // Numbers that name no caption (280 to 299 among them) change nothing.
        if (n >= 1 && n <= kMaxCaption && isCaptionNumber(static_cast<int>(n)))
            captions_[static_cast<std::size_t>(n)] = std::move(text);
    });
}

std::string formatErrorMessage(const LanguageLists& lists, Language language, int line, int number,
                               std::string_view detail) {
    static constexpr std::string_view kLineWords[] = {"Zeile ", "Line ", "Riga ", "Ligne "};
    // kLineWords is indexed by the enum's integer value, so its order must follow the order of
    // Language, and language must be one of its four values.
    const std::string lineText =
        std::string(kLineWords[static_cast<int>(language)]) + std::to_string(line + 1) + ": ";
    // An error number outside the table gives an empty text, which the formats below still frame.
    const std::string& text = lists.errorText(number);
    switch (messageFormOf(number)) {
        case MessageForm::WithDetail:
            return " +++ " + lineText + text + " " + std::string(detail);
        case MessageForm::WithPosition:
            return " +++ " + lineText + text + " an der " + std::string(detail) + ". Stelle";
        case MessageForm::Plain:
            return " +++ " + lineText + text;
        case MessageForm::Unlisted:
            break;
    }
    // Unlisted numbers drop the error text and the detail and keep only the generic head with the
    // line.
    return " +++ Fehler " + lineText;
}

}  // namespace lumor
