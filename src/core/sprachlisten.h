// The texts that vary with the interface language, read from the program folder's "listen" files.
//
// Five tables per language: number words 0..100 and direction words 0..7 (they name the variables
// that macro instructions create), error texts 1..100 of translation errors, message texts 1..100
// (titles, questions, notices) and window captions. Only the German captions are built in;
// everything else comes from the files "zahlen", "richtung", "fehler", "meldung" and "menue",
// each followed by the language's letter and ".txt". A missing file leaves its table's presets.
// All texts are Windows-1252.
//
// Caption numbers: 1..279 are the captions of the lists as they have always been numbered, by
// window (1..68 the main window's menus and tables, 100..279 the other windows). Captions that
// numbering lacks have numbers of our own from 300 on, again grouped by window:
//   300..309 main window (recent programs, tables, program table, subroutines, delete-all
//            question, title, speech file), 310..319 subroutine editor and subroutine list,
//   320..329 protocol window, matrix views and threshold window,
//   330..339 single-step and continue prompts, 340..349 options window,
//   350..359 About window and program table, 360..369 the coding-field dialog and menu,
//   380..399 the speech window,
//   400..449 the Robot window, 450..499 the Turtle window, 500..549 the Homunkulus window,
//   550..599 the NXT windows, each group named in the table as its window is built.
// 280..299 and every number that names no caption are ignored when a list is read.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lumor {

enum class Language { German = 0, English = 1, Italian = 2, French = 3 };

// "d", "e", "i" or "f": the letter that ends the names of the language's list files.
char languageLetter(Language language);

// True for the numbers that name a caption; the others (16 to 19, 23 to 29, ...) name none.
bool isCaptionNumber(int number);

class LanguageLists {
  public:
    static constexpr int kMaxNumberWord = 100;
    static constexpr int kDirections = 8;
    static constexpr int kErrorTexts = 100;
    static constexpr int kMessageTexts = 100;
    static constexpr int kMaxCaption = 599;  // the highest caption number of our own

    // The presets: empty words and messages, "Fehler" as every error text, German captions.
    LanguageLists();

    // Reads the five files of the language from programFolder + "listen/" over the presets.
    static LanguageLists load(std::string_view programFolder, Language language);

    // Each accessor gives an empty text for a number outside its table.
    const std::string& numberEntry(int n) const;    // entry n of the number list, 0..100
    const std::string& directionWord(int n) const;  // 0..7
    const std::string& errorText(int n) const;      // 1..100
    const std::string& message(int n) const;        // 1..100
    const std::string& caption(int n) const;        // caption numbers only

    // The word that names the number n in variables made by macro instructions: entry n up to 100;
    // entry 100 + entry n-100 up to 199; for a multiple of 100 from 200 on, entry n/100 +
    // entry 100; for the other n up to 999, entry n/100 + entry 100 + entry n%100; else empty.
    std::string numberWord(int n) const;

    // Reading one file's lines into a table; the loader uses these, tests feed them directly.
    void readNumberWords(std::string_view bytes);
    void readDirectionWords(std::string_view bytes);
    void readErrorTexts(std::string_view bytes);
    void readMessages(std::string_view bytes);
    void readCaptions(std::string_view bytes);

  private:
    std::array<std::string, kMaxNumberWord + 1> numberWords_;
    std::array<std::string, kDirections> directionWords_;
    std::array<std::string, kErrorTexts + 1> errorTexts_;  // index 0 unused
    std::array<std::string, kMessageTexts + 1> messages_;  // index 0 unused
    std::array<std::string, kMaxCaption + 1> captions_;    // empty where no caption is named
};

// The message of a translation error as the message panel shows it. line is 0-based (the message
// shows line + 1, so -1 shows 0 for errors that belong to no line); detail is the name, position
// or text that some errors add.
std::string formatErrorMessage(const LanguageLists& lists, Language language, int line, int number,
                               std::string_view detail);

}  // namespace lumor
