// Feeding arbitrary bytes to every reader of files and of the command line: the body of the
// reader fuzz target, shared with the regular test that replays the inputs it found.
//
// The first byte chooses the reader (its value % 6), the rest is the input:
//   0 a text file on disk, read back under another case and with "\" between its folders
//     (the UTF-8 to Windows-1252 conversion and the case-insensitive lookup);
//   1 the settings file, read, written and read again;
//   2 the five language lists, and every error message formatted from them;
//   3 a matrix data file and 4 a ROM bit file, added to a matrix whose size the next two bytes
//     choose (1 to 8192);
//   5 the command line, its arguments separated by NUL bytes.
// A first byte from 0xF0 on chooses the readers that came later (keeping the meaning of the older
// seeds): 0xF0 the world files (field, maze, path, coding field), 0xF1 a WAV file, 0xF2 a reply
// of the robot link decoded and shown as every command would.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/assoziativmatrizen.h"
#include "core/sprachlisten.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "fuzz/einmalordner.h"
#include "machine/datendateien.h"
#include "nxt/nxttelegramme.h"
#include "sound/sprachdatei.h"
#include "worlds/weltdateien.h"
#include "sitzung/einstellungen.h"
#include "sitzung/kommandozeile.h"

namespace lumor::fuzz {

// A folder made once per process for the files of mode 0.
inline const std::string& scratchReaderFolder() {
    static const ScratchFolderOnce scratch("lumor-lesen-XXXXXX");
    static const std::string folder = [] {
        if (scratch.path.empty()) return std::string("/nonexistent");
        const std::string& path = scratch.path;
        std::error_code ec;
        std::filesystem::create_directories(path + "/Programme", ec);
        return path + "";
    }();
    return folder;
}

inline std::string readFileFromDisk(std::string_view bytes) {
    const std::string& folder = scratchReaderFolder();
    if (!writeFileAtomically(folder + "/Programme/Prog.TXT", bytes)) return "file not written";
    const std::optional<TextFile> file = readTextFile(folder + "\\programme\\PROG.txt");
    if (!file) return "file written but not found under another case";
    const bool utf8 = isValidUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(), [](char c) {
                          return static_cast<unsigned char>(c) >= 0x80;
                      });
    if (file->convertedFromUtf8 != utf8) return "conversion chosen wrongly";
    if (!utf8 && file->bytes != bytes) return "bytes changed";
    // Every byte survives the way to UTF-8 and back.
    if (utf8ToWindows1252(windows1252ToUtf8(file->bytes)) != file->bytes)
        return "round trip through UTF-8 changed the text";
    // The input as a stored name: resolving it must neither fail nor make anything.
    const std::string name(bytes.substr(0, std::min<std::size_t>(bytes.size(), 300)));
    if (name.find('\0') == std::string::npos) (void)resolvePath(folder + "/" + name);
    return {};
}

inline std::string readSettingsText(std::string_view bytes) {
    Settings settings;
    readSettings(bytes, settings);
    const std::string written = writeSettings(settings, "/pf/", "01.01.2000 00:00:00");
    Settings back;
    readSettings(written, back);
    if (writeSettings(back, "/pf/", "01.01.2000 00:00:00") != written)
        return "settings read back differ from the settings written";
    return {};
}

inline std::string readLanguageLists(std::string_view bytes) {
    LanguageLists lists;
    lists.readNumberWords(bytes);
    lists.readDirectionWords(bytes);
    lists.readErrorTexts(bytes);
    lists.readMessages(bytes);
    lists.readCaptions(bytes);
    for (int number = -1; number <= LanguageLists::kErrorTexts + 1; ++number)
        (void)formatErrorMessage(lists, static_cast<Language>((number + 1) % 4), number - 1, number,
                                 "x");
    for (int n = -1; n <= 1001; ++n) (void)lists.numberWord(n);
    for (int n = -1; n <= LanguageLists::kMaxCaption + 1; ++n) (void)lists.caption(n);
    return {};
}

inline std::string readMatrixFile(std::string_view bytes, bool rom) {
    if (bytes.size() < 2) return {};
    const int n =
        1 + (static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1])) %
                kMaxSize;
    AssocMatrix m;
    initMatrix(m, MatrixMode::Overwriting, n);
    if (rom)
        addRomBits(bytes.substr(2), m);
    else
        addMatrixFileBytes(bytes.substr(2), m);
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (!rom && bytes.size() - 2 <= cells && cells <= 1U << 20) {
        // Within N x N characters, writing gives back every "1" at its place (checked for the
        // sizes whose file is small enough to write in every run).
        const std::string written = matrixFileBytes(m);
        for (std::size_t k = 0; k < bytes.size() - 2; ++k)
            if ((bytes[k + 2] == '1') != (written[k] == '1')) return "matrix file cell moved";
    }
    return {};
}

inline std::string readCommandLine(std::string_view bytes) {
    std::vector<std::string> arguments;
    for (const std::string& a : split(bytes, '\0')) arguments.push_back(a);
    const CommandLine line = parseCommandLine(arguments);
    if (line.cycleLimit && *line.cycleLimit < 1) return "cycle limit below 1";
    if ((line.mode == CommandLine::Mode::Unattended || line.mode == CommandLine::Mode::Check) &&
        line.programFile.empty())
        return "a run without a program";
    if (line.mode == CommandLine::Mode::Invalid && line.problem.empty())
        return "an invalid line without its problem";
    return {};
}

inline std::string readWorldFiles(std::string_view bytes) {
    RobotField field;
    RobotField maze;
    RobotPath path;
    CodingField coding;
    readFieldBytes(bytes, "f.fld.txt", field);
    readMazeBytes(bytes, "m.irr.txt", maze);
    readPathBytes(bytes, "w.weg.txt", path);
    readCodingFieldBytes(bytes, "k.kod.txt", coding);
    for (const RobotField* f : {&field, &maze})
        if (f->columns < 0 || f->columns > 70 || f->rows < 0 || f->rows > 50)
            return "a field larger than its store";
    if (path.count < 0 || path.count > 1000) return "a path beyond 1000 steps";
    return {};
}

inline std::string readWave(std::string_view bytes) {
    SpeechFile speech;
    readWaveBytes(speech, bytes, bytes.size());
    return {};
}

inline std::string readNxtReply(std::string_view bytes) {
    const Bytes reply(bytes.begin(), bytes.end());
    replyDisplayText(reply);
    replyBytesText(reply);
    // The values are read only from a reply as long as the link demands for its command.
    const auto longEnough = [&](NxtOpcode op) { return reply.size() >= replyLengthNeeded(op); };
    if (longEnough(kGetBatteryLevel)) batteryMillivolts(reply);
    if (longEnough(kGetOutputState)) outputStateOf(reply);
    if (longEnough(kGetInputValues)) inputValuesOf(reply);
    if (longEnough(kGetCurrentProgramName)) programNameOf(reply);
    return {};
}

// Returns what went wrong, empty when nothing did.
inline std::string readerFuzzInput(std::string_view bytes) {
    if (bytes.empty()) return {};
    const std::string_view rest = bytes.substr(1);
    switch (static_cast<unsigned char>(bytes.front())) {
        case 0xF0:
            return readWorldFiles(rest);
        case 0xF1:
            return readWave(rest);
        case 0xF2:
            return readNxtReply(rest);
        default:
            break;
    }
    switch (static_cast<unsigned char>(bytes.front()) % 6) {
        case 0:
            return readFileFromDisk(rest);
        case 1:
            return readSettingsText(rest);
        case 2:
            return readLanguageLists(rest);
        case 3:
            return readMatrixFile(rest, false);
        case 4:
            return readMatrixFile(rest, true);
        default:
            return readCommandLine(rest);
    }
}

}  // namespace lumor::fuzz
