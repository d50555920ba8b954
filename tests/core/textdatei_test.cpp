/*
 * Tests the text and file layer. It covers conversion between Windows-1252 and UTF-8, the UTF-8
 * check, readTextFile's choice whether to convert, and resolvePath's matching of stored names
 * against the names on disk. It also tests writing through writeFileAtomically and
 * AtomicFileWriter. File tests run in a ScratchFolder; cases that change limits or the user, or
 * that could block, run in a forked child through inChildProcess, whose exit status carries the
 * result. Write tests check both the final content and that no extra file is left beside the
 * target.
 */
#include "core/textdatei.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "testordner.h"

namespace lumor {
namespace {

using test::ScratchFolder;

TEST(Windows1252, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    // All 256 byte values in order; the round trip only succeeds if each byte maps to its own
    // valid UTF-8 form and back.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = windows1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToWindows1252(utf8), all);
}

TEST(Windows1252, ConvertsBothWays) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\x80", "\xE2\x82\xAC"},  // euro sign
        {"\x85", "\xE2\x80\xA6"},  // ellipsis
        {"\x8A", "\xC5\xA0"},      // S with caron
        {"\x96", "\xE2\x80\x93"},  // en dash
        {"\x9F", "\xC5\xB8"},      // Y with diaeresis
        {"\xA0", "\xC2\xA0"},      // no-break space
        {"\xE4\xF6\xFC\xC4\xD6\xDC\xDF",
         "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F"},
        {"plain", "plain"},
    };
    // Each pair is checked in both directions, so each conversion must undo the other for these
    // values.
    for (const auto& [w1252, utf8] : cases) {
        EXPECT_EQ(windows1252ToUtf8(w1252), utf8) << w1252;
        EXPECT_EQ(utf8ToWindows1252(utf8), w1252) << w1252;
    }
}

TEST(Windows1252, WhatItCannotHoldAndMalformedUtf8BecomeQuestionMarks) {
    // "a\xFC" "b" is split because a \x escape takes every following hex digit, and b is one; the
    // truncated case yields one "?" and keeps the x, while the overlong case gives one "?" per
    // byte.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\xCE\xA9", "?"},              // Greek Omega
        {"a\xF0\x9F\x98\x80z", "a?z"},  // a four-byte character
        {"\xC2\x80", "?"},              // U+0080: no byte stands for it
        {"a\xFC"
         "b",
         "a?b"},              // a Windows-1252 byte inside UTF-8
        {"\xE2\x82x", "?x"},  // truncated sequence
        {"\xC0\xAF", "??"},   // overlong form
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(utf8ToWindows1252(utf8), expected) << utf8;
}

TEST(Utf8, RecognisesWellFormedText) {
    const std::pair<std::string_view, bool> cases[] = {
        {"", true},
        {"f\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"f\xFCr", false},            // Windows-1252
        {"\xC3", false},              // truncated
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
    };
    for (const auto& [bytes, valid] : cases) EXPECT_EQ(isValidUtf8(bytes), valid) << bytes;
}

// Conversion happens only for valid UTF-8 holding non-ASCII bytes: ASCII text and the empty file
// keep convertedFromUtf8 false, and a Windows-1252 file is taken unchanged.
TEST(TextFile, ConvertsUtf8WithNonAsciiAndTakesEverythingElseAsItIs) {
    struct Case {
        std::string_view onDisk, expected;
        bool converted;
    };
    const Case cases[] = {
        {"f\xC3\xBCr\r\n", "f\xFCr\r\n", true},
        {"\xEF\xBB\xBFs\xC3\xBC\xC3\x9F", "s\xFC\xDF", true},  // byte-order mark dropped
        {"f\xFCr", "f\xFCr", false},
        {"plain\n", "plain\n", false},
        {"", "", false},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        folder.write("t.txt", c.onDisk);
        const std::optional<TextFile> file = readTextFile(folder.str() + "/t.txt");
        // Even the empty file yields a value.
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->bytes, c.expected) << c.onDisk;
        EXPECT_EQ(file->convertedFromUtf8, c.converted) << c.onDisk;
    }
}

TEST(FilePaths, StoredNamesFindFilesWhateverTheirCaseAndSeparators) {
    ScratchFolder folder;
    folder.write("Modelle/Durovu 9 (Grundmaschine).txt", "m");
    folder.write("listen/FehlerD.txt", "f");
    folder.write("f\xC3\xBCr.txt", "u");  // a UTF-8 name on disk
    const std::string base = folder.str();
    const std::pair<std::string, std::string> cases[] = {
        {"/modelle\\durovu 9 (grundmaschine).txt", "/Modelle/Durovu 9 (Grundmaschine).txt"},
        {"\\LISTEN\\fehlerd.TXT", "/listen/FehlerD.txt"},
        {"/listen/FehlerD.txt", "/listen/FehlerD.txt"},
        {"/F\xFCR.txt", "/f\xC3\xBCr.txt"},          // Windows-1252 name, other case
        {"\\MODELLE\\neu.txt", "/Modelle/neu.txt"},  // new file in an existing folder
        {"/fehlt/Datei.txt", "/fehlt/Datei.txt"},    // nothing matches: kept as written
    };
    // Stored names may use backslashes and any case, and the result uses the spelling on disk. A
    // name with no match, like fehlt, is kept as written, while a new file in an existing folder
    // takes that folder's spelling.
    for (const auto& [stored, onDisk] : cases)
        EXPECT_EQ(resolvePath(base + stored), std::filesystem::path(base + onDisk)) << stored;

    // readFileBytes resolves the stored name the same way before reading.
    EXPECT_EQ(readFileBytes(base + "\\modelle\\DUROVU 9 (GRUNDMASCHINE).TXT"), "m");
    EXPECT_FALSE(readFileBytes(base + "/fehlt.txt").has_value());
    EXPECT_FALSE(readFileBytes(base + "/listen").has_value());  // a folder is no file
}

TEST(FilePaths, JoinsFolderAndNameWithOneSeparator) {
    // The join adds "/" only when the folder doesn't already end in / or \; backslashes inside the
    // name are left alone, and an empty folder gives the name alone.
    EXPECT_EQ(joinStoredName("/p", "modelle\\m.txt"), "/p/modelle\\m.txt");
    EXPECT_EQ(joinStoredName("/p/", "m.txt"), "/p/m.txt");
    EXPECT_EQ(joinStoredName("c:\\p\\", "m.txt"), "c:\\p\\m.txt");
    EXPECT_EQ(joinStoredName("", "m.txt"), "m.txt");
}

TEST(AtomicWrite, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse) {
    ScratchFolder folder;
    folder.write("Prog.txt", "old content");
    ::chmod((folder.path() / "Prog.txt").c_str(), 0640);

    // Written in another case and with a backslash, so the write must resolve to the existing
    // Prog.txt instead of creating prog.TXT.
    ASSERT_TRUE(writeFileAtomically(folder.str() + "\\prog.TXT", "new"));
    EXPECT_EQ(folder.read("Prog.txt"), "new");
    // Only the target remains: no temporary file and no second spelling.
    EXPECT_EQ(folder.names(), std::set<std::string>{"Prog.txt"});
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "Prog.txt").c_str(), &info), 0);
    // Masking with 07777 keeps only permission bits; the 0640 set before must survive the
    // replacement.
    EXPECT_EQ(info.st_mode & 07777, 0640U);

    const std::string large(300 * 1024, 'x');  // several chunks
    ASSERT_TRUE(writeFileAtomically(folder.str() + "/neu.txt", large));
    EXPECT_EQ(folder.read("neu.txt"), large);
}

// Runs the step in a child process, so that limits and a change of user stay there.
bool inChildProcess(const std::function<bool()>& step) {
    const pid_t child = ::fork();
    // The child leaves through _exit, skipping the exit handlers it shares with the parent; exit
    // code 1 stands for true.
    if (child == 0) ::_exit(step() ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal, such as SIGALRM or SIGXFSZ, has not exited normally, so it
    // counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string newBytes(200 * 1024, 'n');
    const std::pair<const char*, std::function<bool(const ScratchFolder&)>> failures[] = {
        {"folder not writable",
         [&](const ScratchFolder& f) {
             ::chmod(f.path().c_str(), 0755);
             ::chmod((f.path() / "d").c_str(), 0555);
             // d at 0555 blocks creating a file inside it, and the outer folder at 0755 lets a
             // child running as another user still reach d.
             return inChildProcess([&] {
                 // Root may write into any folder; an ordinary user may not.
                 if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                     return true;
                 return writeFileAtomically(f.str() + "/d/prog.txt", newBytes);
             });
         }},
        {"disk full after a short write",
         [&](const ScratchFolder& f) {
             return inChildProcess([&] {
                 // With SIGXFSZ ignored, a write past the limit fails with an error instead of
                 // killing the child, so writeFileAtomically itself sees the failure.
                 std::signal(SIGXFSZ, SIG_IGN);
                 rlimit limit{};
                 ::getrlimit(RLIMIT_FSIZE, &limit);
                 // 4096 bytes is far below the 200 KiB to be written, so the write stops partway.
                 limit.rlim_cur = 4096;
                 ::setrlimit(RLIMIT_FSIZE, &limit);
                 return writeFileAtomically(f.str() + "/d/prog.txt", newBytes);
             });
         }},
    };
    for (const auto& [what, write] : failures) {
        ScratchFolder folder;
        folder.write("d/prog.txt", "old content");
        EXPECT_FALSE(write(folder)) << what;
        EXPECT_EQ(folder.read("d/prog.txt"), "old content") << what;
        // Nothing else is in d: the temporary file from the failed attempt must be gone.
        EXPECT_EQ(folder.names("d"), std::set<std::string>{"prog.txt"}) << what;
    }
}

TEST(FilePaths, OnlyRegularFilesAreReadAndNothingWaitsForAFifoOrDevice) {
    ScratchFolder folder;
    const std::string fifo = folder.str() + "/modell.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for reading would wait for a writer forever; the alarm ends such a wait.
    for (const std::string& name : {fifo, std::string("/dev/tty"), std::string("/dev/zero")}) {
        // A blocked read ends with the child killed, which makes inChildProcess false and the
        // expectation fail; /dev/zero would read without end.
        EXPECT_TRUE(inChildProcess([&] {
            ::alarm(10);
            return !readFileBytes(name).has_value() && !readTextFile(name).has_value();
        })) << name;
    }
}

TEST(AtomicWrite, AWriteProtectedFileIsKeptAndALinkIsWrittenThrough) {
    ScratchFolder folder;
    folder.write("fest.init", "old");
    ::chmod((folder.path() / "fest.init").c_str(), 0444);
    // A read-only file is not replaced even though its folder is writable, and the call reports
    // false.
    EXPECT_FALSE(writeFileAtomically(folder.str() + "/fest.init", "new"));
    EXPECT_EQ(folder.read("fest.init"), "old");
    EXPECT_EQ(folder.names(), std::set<std::string>{"fest.init"});

    // A link, and a link to a link, whose file is in another folder; and a link that leads to a
    // file not made yet.
    folder.write("ziel/lumor.init", "old");
    ASSERT_EQ(::symlink("ziel/lumor.init", (folder.path() / "zwischen").c_str()), 0);
    ASSERT_EQ(::symlink("zwischen", (folder.path() / "lumor.init").c_str()), 0);
    ASSERT_EQ(::symlink("ziel/neu.init", (folder.path() / "neu.init").c_str()), 0);
    // Writing through lumor.init follows zwischen to ziel/lumor.init, and the links stay links.
    ASSERT_TRUE(writeFileAtomically(folder.str() + "/lumor.init", "new"));
    // The dangling link neu.init gets its target ziel/neu.init created.
    ASSERT_TRUE(writeFileAtomically(folder.str() + "/neu.init", "neu"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "lumor.init"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "neu.init"));
    EXPECT_EQ(folder.read("ziel/lumor.init"), "new");
    EXPECT_EQ(folder.read("ziel/neu.init"), "neu");
    // Only the two targets are in ziel, with no temporary file beside them.
    EXPECT_EQ(folder.names("ziel"), (std::set<std::string>{"lumor.init", "neu.init"}));
}

TEST(AtomicWrite, AStreamedFileAppearsOnlyWhenCommitted) {
    ScratchFolder folder;
    folder.write("lauf.prot", "old");
    std::string expected;
    {
        AtomicFileWriter writer(folder.str() + "/lauf.prot");
        for (int i = 0; i < 20000; ++i) {
            const std::string line = "Zeile " + std::to_string(i) + "\n";
            writer.append(line);
            expected += line;
        }
        writer.append(std::string(100 * 1024, 'x'));  // a piece larger than the buffer
        expected += std::string(100 * 1024, 'x');
        // Before commit the target still holds its old content, though over 100 KiB have been
        // appended.
        EXPECT_EQ(folder.read("lauf.prot"), "old");
        ASSERT_TRUE(writer.commit());
    }
    EXPECT_EQ(folder.read("lauf.prot"), expected);
    {
        // Destroyed without commit: the target keeps its content and no temporary file remains, as
        // the two checks below show.
        AtomicFileWriter abandoned(folder.str() + "/lauf.prot");
        abandoned.append("half");
    }
    EXPECT_EQ(folder.read("lauf.prot"), expected);
    EXPECT_EQ(folder.names(), std::set<std::string>{"lauf.prot"});
}

TEST(AtomicWrite, AFailedRenameRemovesTheTemporaryFile) {
    ScratchFolder folder;
    // Writing d/prog.txt/inside makes prog.txt a folder, so the final rename onto it fails.
    folder.write("d/prog.txt/inside", "x");  // the target is a folder
    EXPECT_FALSE(writeFileAtomically(folder.str() + "/d/prog.txt", "new"));
    // The temporary file written before the rename is gone, and the folder and its file are
    // untouched.
    EXPECT_EQ(folder.names("d"), std::set<std::string>{"prog.txt"});
    EXPECT_EQ(folder.read("d/prog.txt/inside"), "x");
}

}  // namespace
}  // namespace lumor
