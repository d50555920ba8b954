/*
 * Tests LanguageLists, which holds error texts, messages, captions, number words and direction
 * words. Each has built-in German presets, which the files of the chosen language in a folder's
 * lists overwrite. Numbered "n=text" lines fill error texts, messages and captions, while number
 * words and direction words take one line each in order. numberWord joins hundreds and a rest from
 * the number entries. formatErrorMessage builds a message from the language's word for "line", the
 * error text and a detail, in a form chosen by the error number.
 */
#include "core/sprachlisten.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/textdatei.h"

namespace lumor {
namespace {

// A program folder whose "listen" holds: "FehlerD.txt" (Windows-1252, one line for error 7),
// "fehlere.txt", "meldungd.txt" and "menued.txt" (both UTF-8).
const std::string kFixtureFolder = std::string(LUMOR_TEST_DATA) + "/testordner";

// Expected texts are written in UTF-8 here and compared in the machine's encoding.
std::string cp1252(std::string_view utf8) {
    return utf8ToWindows1252(utf8);
}

TEST(LanguageLists, PresetsStandWithoutFiles) {
    // Default lists and lists loaded from a missing folder give the same presets: "Fehler" for
    // every error number, empty messages and words, and German captions.
    for (const LanguageLists& lists :
         {LanguageLists(),
          LanguageLists::load(std::string(LUMOR_TEST_DATA) + "/fehlt", Language::German)}) {
        EXPECT_EQ(lists.errorText(1), "Fehler");
        EXPECT_EQ(lists.errorText(100), "Fehler");
        EXPECT_EQ(lists.message(1), "");
        EXPECT_EQ(lists.numberEntry(0), "");
        EXPECT_EQ(lists.directionWord(7), "");
        EXPECT_EQ(lists.caption(3), cp1252("Öffnen"));
        EXPECT_EQ(lists.caption(113), cp1252(" Kurzzeitgedächtnis"));
        EXPECT_EQ(lists.caption(180), " +++ Fehler");
        EXPECT_EQ(lists.caption(249), cp1252("französisch"));
        EXPECT_EQ(lists.caption(279), "Kommentar");
    }
}

TEST(LanguageLists, OnlyTheNumbersOfTheWindowGroupsNameCaptions) {
    // The window groups, and from 300 on the groups of our own numbers.
    const std::pair<int, int> groups[] = {
        {1, 15},    {20, 22},   {30, 38},   {40, 43},   {50, 52},   {60, 68},   {100, 104},
        {111, 114}, {124, 132}, {141, 147}, {150, 163}, {170, 173}, {180, 181}, {190, 190},
        {200, 206}, {210, 214}, {220, 220}, {230, 263}, {270, 279}, {300, 309}, {310, 311},
        {315, 321}, {325, 328}, {330, 335}, {340, 344}, {350, 352}, {355, 355}, {360, 368},
        {370, 371}, {380, 393}, {400, 434}, {450, 470}, {500, 523}, {550, 597}, {599, 599},
    };
    const LanguageLists lists;
    // Checks every number from -1 to kMaxCaption + 1: a number names a caption exactly when it
    // lies in a group, and the presets fill all of them.
    for (int n = -1; n <= LanguageLists::kMaxCaption + 1; ++n) {
        bool inGroup = false;
        for (const auto& [first, last] : groups) inGroup = inGroup || (n >= first && n <= last);
        EXPECT_EQ(isCaptionNumber(n), inGroup) << n;
        EXPECT_EQ(!lists.caption(n).empty(), inGroup) << n;
    }
}

TEST(LanguageLists, LoadsTheFilesOfTheLanguageWhateverTheirCaseAndEncoding) {
    // File names match whatever their case, and both the Windows-1252 file and the UTF-8 files are
    // read. Error numbers that the file leaves out keep "Fehler".
    const LanguageLists german = LanguageLists::load(kFixtureFolder, Language::German);
    EXPECT_EQ(german.errorText(7), cp1252("Anzahl ist keine gültige Zahl"));
    for (int n : {1, 6, 8, 100}) EXPECT_EQ(german.errorText(n), "Fehler") << n;
    EXPECT_EQ(german.message(32), cp1252("+++ Modelldatei lässt sich nicht öffnen:"));
    EXPECT_EQ(german.caption(3), cp1252("Öffnen…"));
    EXPECT_EQ(german.caption(16), "");  // names no caption
    EXPECT_EQ(german.caption(4), "Speichern");

    // No English message or caption file is in the fixture, so the presets stay: an empty message
    // and the German caption.
    const LanguageLists english = LanguageLists::load(kFixtureFolder, Language::English);
    EXPECT_EQ(english.errorText(7), "Count is no number");
    EXPECT_EQ(english.message(32), "");
    EXPECT_EQ(english.caption(3), cp1252("Öffnen"));
}

TEST(LanguageLists, NumberedLinesTakeTheTextAfterTheFirstEqualsSign) {
    LanguageLists lists;
    // The text after the first "=" is kept exactly, with its blanks and any later "=". A "\r"
    // before the line end goes. Numbers outside 1 to 100, and keys that are not decimal, are
    // skipped. The last line is read without a line end.
    lists.readErrorTexts(
        "5=  blanks stay  \r\n3=a=b\n8=\n0=zero\n101=too far\n-1=negative\n$A=hex\nabc=x\n"
        "12 no equals sign\n9=last line without line end");
    const std::pair<int, const char*> expected[] = {
        {5, "  blanks stay  "}, {3, "a=b"},     {8, ""},        {9, "last line without line end"},
        {1, "Fehler"},          {10, "Fehler"}, {12, "Fehler"}, {100, "Fehler"},
    };
    for (const auto& [n, text] : expected) EXPECT_EQ(lists.errorText(n), text) << n;
}

TEST(LanguageLists, CaptionLinesChangeOnlyCaptions) {
    LanguageLists lists;
    // Numbers outside the caption groups are ignored, including gaps from 300 on, and they stay
    // empty.
    lists.readCaptions(
        "3=Open\n16=gap\n280=beyond\n299=beyond\n0=zero\n37=Tabellen\n300=Reopen...\n"
        "312=gap\n395=gap\n600=beyond\n");
    EXPECT_EQ(lists.caption(3), "Open");
    EXPECT_EQ(lists.caption(37), "Tabellen");
    EXPECT_EQ(lists.caption(4), "Speichern");
    // Captions of our own numbers have German defaults and are read like the others.
    EXPECT_EQ(lists.caption(300), "Reopen...");
    EXPECT_EQ(lists.caption(301), "Tabellen");
    for (int n : {0, 16, 280, 299, 312, 395, 600}) EXPECT_EQ(lists.caption(n), "") << n;
}

TEST(LanguageLists, SequentialLinesFillTheirEntryAndTheRestIsIgnored) {
    std::string manyWords;
    // Lines fill entries 0 to 100, and the rest are dropped.
    for (int k = 0; k < 105; ++k) manyWords += "w" + std::to_string(k) + "\r\n";
    LanguageLists lists;
    lists.readNumberWords(manyWords);
    EXPECT_EQ(lists.numberEntry(0), "w0");
    EXPECT_EQ(lists.numberEntry(100), "w100");
    EXPECT_EQ(lists.numberEntry(101), "");

    lists.readDirectionWords("nord\n\nsued\n");  // an empty line fills its entry too
    EXPECT_EQ(lists.directionWord(0), "nord");
    EXPECT_EQ(lists.directionWord(1), "");
    EXPECT_EQ(lists.directionWord(2), "sued");
    EXPECT_EQ(lists.directionWord(3), "");
}

TEST(LanguageLists, NumberWordsJoinHundredsAndRest) {
    std::string words;
    for (int k = 0; k <= 100; ++k) words += "[" + std::to_string(k) + "]\n";
    LanguageLists lists;
    lists.readNumberWords(words);
    // 250 gives hundreds 2 as "[2][100]" followed by the rest "[50]". A rest of 0 is omitted, and
    // one hundred is written without a factor. 1001 and 10100 give an empty word.
    const std::pair<int, const char*> cases[] = {
        {-1, ""},
        {0, "[0]"},
        {100, "[100]"},
        {101, "[100][1]"},
        {199, "[100][99]"},
        {200, "[2][100]"},
        {250, "[2][100][50]"},
        {999, "[9][100][99]"},
        {1000, "[10][100]"},
        {1001, ""},
        {10000, "[100][100]"},
        {10100, ""},
    };
    for (const auto& [n, word] : cases) EXPECT_EQ(lists.numberWord(n), word) << n;
}

TEST(ErrorMessages, TakeTheFormOfTheirNumber) {
    LanguageLists lists;
    lists.readErrorTexts(
        "1=Unbekannter Befehl\n11=Falsche Ziffer\n2=Parameter fehlt\n20=Kein Platz\n34=Vier\n");
    struct Case {
        Language language;
        int line, number;
        const char* detail;
        const char* message;
    };
    // The language picks only the word for "line", and the line counts from 0, so 4 is shown as 5
    // and -1 as 0. Number 1 appends the detail, 11 and 16 give its place, and 47 appends it.
    // Numbers 2 and 48 drop it, while 34 and 49 put "Fehler" before the line word. A number
    // without a text uses "Fehler".
    const Case cases[] = {
        {Language::German, 4, 1, "gehe x", " +++ Zeile 5: Unbekannter Befehl gehe x"},
        {Language::English, 0, 11, "3", " +++ Line 1: Falsche Ziffer an der 3. Stelle"},
        {Language::Italian, 9, 2, "ignored", " +++ Riga 10: Parameter fehlt"},
        {Language::French, 2, 34, "x", " +++ Fehler Ligne 3: "},
        {Language::German, -1, 20, "", " +++ Zeile 0: Kein Platz"},
        {Language::German, 0, 16, "7", " +++ Zeile 1: Fehler an der 7. Stelle"},
        {Language::German, 0, 47, "a.var", " +++ Zeile 1: Fehler a.var"},
        {Language::German, 0, 48, "x", " +++ Zeile 1: Fehler"},
        {Language::German, 0, 49, "x", " +++ Fehler Zeile 1: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatErrorMessage(lists, c.language, c.line, c.number, c.detail), c.message)
            << c.number;
}

}  // namespace
}  // namespace lumor
