/*
 * Tests the logic that manages the personal program folder. updatePersonalFolder copies the
 * bundled folder on a first start; on later starts it adds new files, replaces untouched copies
 * and keeps the learner's changes. chooseProgramFolder picks the folder to work in from the
 * current directory, the bundled folder and the personal folder. bundledProgramFolder locates the
 * bundled folder from the executable's path, programArgument resolves a program named on the
 * command line, and personalProgramFolderPath derives the folder from HOME. Each test builds its
 * files in its own scratch folder; the last test changes the process environment and puts HOME
 * back before it ends.
 */
#include "sitzung/persoenlicherordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/testordner.h"

namespace lumor {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Takes the list by value and returns it sorted, so the five-file comparison does not depend on
// the order in which updatePersonalFolder reports what it copied.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A small bundled program folder in a scratch folder: "bundled/", the personal one is "home/Lumor".
struct Installation {
    // Members are built in declaration order, and bundled and personal call scratch.path(), so
    // scratch must stay declared first or they would read an unbuilt object.
    test::ScratchFolder scratch;
    fs::path bundled = scratch.path() / "bundled";
    fs::path personal = scratch.path() / "home" / "Lumor";

    // modelle/modell1.txt and listen/menuee.txt together are what makes a program folder, so the
    // copy passes isProgramFolder; the other three give the update tests files to change, delete
    // and keep.
    Installation() {
        scratch.write("bundled/modelle/modell1.txt", "matsize=64\n");
        scratch.write("bundled/listen/menuee.txt", "1=File\n");
        scratch.write("bundled/programme/prog1.txt", "zeige \"eins\"\n");
        scratch.write("bundled/programme/kette.txt", "zeige \"kette\"\n");
        scratch.write("bundled/rom/zahlwoerter.lerne1024", "\"eins\\\"1\n");
    }
    std::string personalFile(const std::string& name) const {
        // Paths are relative to the scratch root, so "home/Lumor/" here must match the personal
        // path above.
        return scratch.read(("home/Lumor/" + name));
    }
    void learnerWrites(const std::string& name, const std::string& bytes) const {
        scratch.write("home/Lumor/" + name, bytes);
    }
};

TEST(PersonalFolder, FirstStartCopiesTheBundledFolderAndLaterStartsKeepTheLearnersWork) {
    Installation in;
    const FolderUpdate first = updatePersonalFolder(in.bundled, in.personal);
    EXPECT_TRUE(first.created);
    EXPECT_EQ(sorted(first.added),
              (Names{"listen/menuee.txt", "modelle/modell1.txt", "programme/kette.txt",
                     "programme/prog1.txt", "rom/zahlwoerter.lerne1024"}));
    EXPECT_TRUE(first.failures.empty());
    EXPECT_TRUE(isProgramFolder(in.personal));
    EXPECT_EQ(in.personalFile("programme/prog1.txt"), "zeige \"eins\"\n");

    // The learner changes an example, deletes another and writes a program of their own; a newer
    // version brings a changed version of both examples, of an untouched file, and a new example.
    in.learnerWrites("programme/prog1.txt", "zeige \"meins\"\n");
    fs::remove(in.personal / "programme/kette.txt");
    in.learnerWrites("programme/eigen.txt", "zeige \"eigen\"\n");
    in.scratch.write("bundled/programme/prog1.txt", "zeige \"eins, neu\"\n");
    in.scratch.write("bundled/programme/kette.txt", "zeige \"kette, neu\"\n");
    in.scratch.write("bundled/modelle/modell1.txt", "matsize=128\n");
    in.scratch.write("bundled/programme/neu.txt", "zeige \"neu\"\n");

    // Two later starts check that a second update with nothing new changes nothing: start 2 adds
    // neu.txt and replaces the untouched modell1.txt, start 3 adds and updates nothing, and both
    // keep the changed prog1.txt and leave the deleted kette.txt deleted.
    for (int start = 2; start <= 3; ++start) {
        const FolderUpdate later = updatePersonalFolder(in.bundled, in.personal);
        EXPECT_FALSE(later.created);
        EXPECT_EQ(later.added, start == 2 ? Names{"programme/neu.txt"} : Names{}) << start;
        EXPECT_EQ(later.updated, start == 2 ? Names{"modelle/modell1.txt"} : Names{}) << start;
        EXPECT_EQ(later.kept, Names{"programme/prog1.txt"}) << start;
        EXPECT_EQ(in.personalFile("programme/prog1.txt"), "zeige \"meins\"\n");
        EXPECT_FALSE(fs::exists(in.personal / "programme/kette.txt"));
        EXPECT_EQ(in.personalFile("programme/eigen.txt"), "zeige \"eigen\"\n");
        EXPECT_EQ(in.personalFile("modelle/modell1.txt"), "matsize=128\n");
        EXPECT_EQ(in.personalFile("programme/neu.txt"), "zeige \"neu\"\n");
    }
}

TEST(PersonalFolder, ASecondFirstStartWithoutTheCopyRecordOverwritesNothing) {
    // A folder from before the record was kept, or one whose record was lost: whatever is there
    // counts as the learner's unless it holds exactly the bundled content.
    Installation in;
    ASSERT_TRUE(updatePersonalFolder(in.bundled, in.personal).failures.empty());
    in.learnerWrites("programme/prog1.txt", "zeige \"meins\"\n");
    // Without the copy record the update cannot tell a copy from the learner's file, so each
    // existing file is judged by its content alone.
    fs::remove(in.personal / kCopyRecordName);
    fs::remove(in.personal / "programme/kette.txt");

    const FolderUpdate again = updatePersonalFolder(in.bundled, in.personal);
    EXPECT_FALSE(again.created);
    // The deleted kette.txt comes back here, unlike in the first test, because no record shows it
    // was ever copied.
    EXPECT_EQ(again.added, Names{"programme/kette.txt"});
    // prog1.txt differs from the bundled content, so it is counted as the learner's and kept.
    EXPECT_EQ(again.kept, Names{"programme/prog1.txt"});
    EXPECT_EQ(in.personalFile("programme/prog1.txt"), "zeige \"meins\"\n");

    // The copies found identical are the bundled ones again: a newer version replaces them.
    in.scratch.write("bundled/programme/prog1.txt", "zeige \"eins, neu\"\n");
    in.scratch.write("bundled/modelle/modell1.txt", "matsize=128\n");
    // modell1.txt matched the bundled bytes in the update above and so counts as a copy again; the
    // newer bundled version replaces it, while prog1.txt stays the learner's.
    const FolderUpdate newer = updatePersonalFolder(in.bundled, in.personal);
    EXPECT_EQ(newer.updated, Names{"modelle/modell1.txt"});
    EXPECT_EQ(in.personalFile("programme/prog1.txt"), "zeige \"meins\"\n");
}

TEST(PersonalFolder, WhatStandsInTheWayIsReportedAndLeftAlone) {
    Installation in;
    // A file of the learner's where a bundled folder goes, and a folder where a bundled file goes.
    in.learnerWrites("rom", "meine Notizen\n");
    fs::create_directories(in.personal / "programme" / "prog1.txt");
    const FolderUpdate update = updatePersonalFolder(in.bundled, in.personal);
    // The two obstacles, a file named "rom" and a folder named prog1.txt, give a single failure
    // entry; neither is removed, and files with nothing in their way, such as kette.txt, are still
    // copied.
    EXPECT_EQ(update.failures.size(), 1u);
    EXPECT_EQ(in.personalFile("rom"), "meine Notizen\n");
    EXPECT_TRUE(fs::is_directory(in.personal / "programme" / "prog1.txt"));
    EXPECT_EQ(in.personalFile("programme/kette.txt"), "zeige \"kette\"\n");

    // A personal folder that cannot be made at all.
    in.scratch.write("blocked", "a file");
    // The parent "blocked" is a file, so no folder can be made beneath it, and the update must
    // report a failure instead of succeeding silently.
    const FolderUpdate blocked =
        updatePersonalFolder(in.bundled, in.scratch.path() / "blocked" / "Lumor");
    EXPECT_FALSE(blocked.failures.empty());
}

TEST(PersonalFolder, TheCurrentDirectoryIsUsedWhenItIsAProgramFolder) {
    Installation in;
    in.scratch.write("klasse/modelle/modell1.txt", "");
    in.scratch.write("klasse/listen/menuee.txt", "");
    in.scratch.write("woanders/notiz.txt", "");
    in.scratch.write("alt/Lumor/modelle/modell1.txt", "");
    in.scratch.write("alt/Lumor/listen/menuee.txt", "");
    in.scratch.write("datei", "");
    const fs::path root = in.scratch.path();
    const std::string elsewhere = (root / "woanders").string() + "/";
    // current is relative to root; folder is the expected program folder with its trailing slash;
    // personalUsed and problem are the expected flags of the result.
    const struct {
        const char* current;
        std::optional<fs::path> bundled;
        std::optional<fs::path> personal;
        std::string folder;
        bool personalUsed;
        bool problem;
    } cases[] = {
        // Only "modelle" and "listen" together make a program folder.
        {"klasse", in.bundled, in.personal, (root / "klasse").string() + "/", false, false},
        {"klasse/modelle", in.bundled, in.personal, in.personal.string() + "/", true, false},
        {"woanders", in.bundled, in.personal, in.personal.string() + "/", true, false},
        // No home folder, or one where nothing can be made: the current directory after all.
        {"woanders", in.bundled, std::nullopt, elsewhere, false, true},
        {"woanders", in.bundled, root / "datei" / "Lumor", elsewhere, false, true},
        // Nothing bundled: an existing personal folder still serves, a missing one cannot be made.
        {"woanders", std::nullopt, root / "alt" / "Lumor", (root / "alt/Lumor").string() + "/",
         true, false},
        {"woanders", std::nullopt, root / "neu" / "Lumor", elsewhere, false, true},
    };
    // For example "klasse/modelle" holds neither modelle nor listen itself, so the personal folder
    // is chosen, while "klasse" holds both and is used as it is.
    for (const auto& c : cases) {
        const StartFolder start = chooseProgramFolder(root / c.current, c.bundled, c.personal);
        EXPECT_EQ(start.programFolder, c.folder) << c.current;
        EXPECT_EQ(start.personal, c.personalUsed) << c.current;
        EXPECT_EQ(!start.problem.empty(), c.problem) << c.current;
    }
    // The last case has nothing bundled to copy, so choosing a folder must not create the missing
    // personal folder.
    EXPECT_FALSE(fs::exists(root / "neu"));
}

TEST(PersonalFolder, TheBundledFolderIsFoundFromTheExecutable) {
    test::ScratchFolder scratch;
    const fs::path root = scratch.path();
    scratch.write("usr/bin/lumor", "");
    scratch.write("usr/share/lumor/programmordner/modelle/modell1.txt", "");
    scratch.write("usr/share/lumor/programmordner/listen/menuee.txt", "");
    scratch.write("build/lumor", "");
    scratch.write("build/programmordner/modelle/modell1.txt", "");
    scratch.write("build/programmordner/listen/menuee.txt", "");
    scratch.write("leer/bin/lumor", "");

    // An installed binary in usr/bin finds the folder under share/lumor; a build binary finds
    // programmordner beside it; leer has neither, so the result is nullopt.
    EXPECT_EQ(bundledProgramFolder(root / "usr/bin/lumor"),
              root / "usr/share/lumor/programmordner");
    EXPECT_EQ(bundledProgramFolder(root / "build/lumor"), root / "build/programmordner");
    EXPECT_EQ(bundledProgramFolder(root / "leer/bin/lumor"), std::nullopt);
}

TEST(PersonalFolder, AProgramOnTheCommandLineIsLookedForInTheCurrentDirectoryFirst) {
    test::ScratchFolder scratch;
    scratch.write("hier/mein.txt", "zeige 1\n");
    const fs::path here = scratch.path() / "hier";
    // A file present in the current directory becomes a full path; a name not found there is
    // returned unchanged, and an absolute name is returned as given.
    EXPECT_EQ(programArgument("mein.txt", here), (here / "mein.txt").string());
    EXPECT_EQ(programArgument("./mein.txt", here), (here / "mein.txt").string());
    EXPECT_EQ(programArgument("programme/prog1.txt", here), "programme/prog1.txt");
    EXPECT_EQ(programArgument("/abs/prog.txt", here), "/abs/prog.txt");
}

TEST(PersonalFolder, ThePersonalFolderLiesInTheHomeFolder) {
    // The value is copied into before, since the pointer from getenv need not stay valid after
    // setenv.
    const char* saved = std::getenv("HOME");
    const std::string before = saved ? saved : "";
    setenv("HOME", "/home/lernende", 1);
    EXPECT_EQ(personalProgramFolderPath(), fs::path("/home/lernende/Lumor"));
    // Without a usable HOME the password database names the home folder.
    setenv("HOME", "relativ", 1);
    const std::optional<fs::path> fromDatabase = personalProgramFolderPath();
    if (fromDatabase) {
        EXPECT_EQ(fromDatabase->filename(), "Lumor");
    }
    // Restores or removes HOME so that later tests in the process see the environment they started
    // with.
    if (saved)
        setenv("HOME", before.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace lumor
