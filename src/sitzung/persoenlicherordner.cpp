/*
 * Finds the program folder at start and keeps a personal copy of the bundled program folder up to
 * date in the home directory. updatePersonalFolder walks the bundled tree and compares three check
 * values per file: the bundled content, the learner's copy, and the value recorded when the file
 * was last copied in. From these it decides whether to add, replace or keep each file. The record
 * lives in a file inside the personal folder and is rewritten only when an entry changed.
 * chooseProgramFolder prefers the current directory when it is a program folder and otherwise
 * falls back to the personal folder after updating it.
 */
#include "sitzung/persoenlicherordner.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "core/textdatei.h"

namespace lumor {

namespace fs = std::filesystem;

namespace {

// Files are read and copied in pieces of 1 MiB, so memory use does not grow with the file's size.
constexpr std::size_t kChunk = 1 << 20;

// A check value of a file's content (64-bit FNV-1a): enough to tell whether a copy still holds
// what was copied; nothing here guards against someone forging a file.
std::optional<std::uint64_t> contentHash(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The loop XORs each byte in before multiplying, the FNV-1a order. An empty file keeps the
    // starting value.
    std::uint64_t hash = 14695981039346656037ULL;
    std::string chunk(kChunk, '\0');
    // The last read hits the end of the file and sets failbit, but gcount still reports the bytes
    // it got; only badbit counts as a read error.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            hash ^= static_cast<unsigned char>(chunk[static_cast<std::size_t>(i)]);
            hash *= 1099511628211ULL;
        }
    }
    if (in.bad()) return std::nullopt;
    return hash;
}

std::string hexOf(std::uint64_t value) {
    // Sixteen zero-padded hex digits plus the terminator, the exact width readCopyRecord expects
    // in front of the blank.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Copies in pieces through the atomic save, so an interrupted start never leaves a half file
// that would later look like the learner's own. The copy gets the permissions of a new file of
// the learner's, not the read-only ones of the installation.
bool copyContent(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    // Stops copying as soon as a write fails; a false result from the callback is taken to leave
    // the old target in place.
    return writeFileAtomically(to.string(), [&](const ByteSink& write) {
        std::string chunk(kChunk, '\0');
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got > 0 && !write(std::string_view(chunk.data(), got))) return false;
        }
        return !in.bad();
    });
}

using CopyRecord = std::map<std::string, std::string>;  // relative path -> check value

// A missing or unreadable record gives an empty map, so every file is treated as never copied.
CopyRecord readCopyRecord(const fs::path& personal) {
    CopyRecord record;
    std::ifstream in(personal / kCopyRecordName, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        // Only lines with a 16-character value, a blank at position 16 and a non-empty name count;
        // the name is everything after that blank, spaces included. A repeated name keeps its last
        // value.
        if (blank != 16 || line.size() <= 17) continue;
        record[line.substr(17)] = line.substr(0, 16);
    }
    return record;
}

bool writeCopyRecord(const fs::path& personal, const CopyRecord& record) {
    std::string bytes;
    // The map's order puts the lines in sorted order by name.
    for (const auto& [name, hash] : record) bytes += hash + " " + name + "\n";
    return writeFileAtomically((personal / kCopyRecordName).string(), bytes);
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

// A folder counts as a program folder only when both "modelle" and "listen" subfolders are there.
bool isProgramFolder(const fs::path& folder) {
    return isDirectory(folder / "modelle") && isDirectory(folder / "listen");
}

fs::path runningExecutable(std::string_view argv0) {
    std::error_code ec;
    // Uses Linux's /proc/self/exe. If that link cannot be read, argv0 is used and only made
    // absolute when it has a folder part, as in "./bin/lumor"; a bare name is returned as it is.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    fs::path named(argv0);
    if (named.is_relative() && named.has_parent_path()) named = fs::absolute(named, ec);
    return named;
}

std::optional<fs::path> bundledProgramFolder(const fs::path& executable) {
    const fs::path folder = executable.parent_path();
    // The folder below the installation prefix is tried before the one beside the executable.
    for (const fs::path& candidate :
         {folder.parent_path() / kBundledBelowPrefix, folder / kBundledBesideExecutable})
        if (isProgramFolder(candidate)) return candidate;
    return std::nullopt;
}

std::optional<fs::path> personalProgramFolderPath() {
    const char* home = std::getenv("HOME");
    // HOME is only used when it is an absolute path; otherwise the password database's home
    // directory is tried, with the same condition.
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return std::nullopt;
    return fs::path(home) / kPersonalFolderName;
}

FolderUpdate updatePersonalFolder(const fs::path& bundled, const fs::path& personal) {
    FolderUpdate update;
    std::error_code ec;
    // symlink_status makes a dangling link at that place count as existing, so created is only
    // true when nothing at all was there.
    update.created = !fs::exists(fs::symlink_status(personal, ec));
    fs::create_directories(personal, ec);
    if (!isDirectory(personal)) {
        update.failures.push_back(personal.string() + ": " + ec.message());
        return update;
    }
    CopyRecord record = readCopyRecord(personal);
    bool recordChanged = false;
    const auto fail = [&](const std::string& name, const std::string& why) {
        update.failures.push_back(name + ": " + why);
    };

    fs::recursive_directory_iterator walk(bundled, ec);
    if (ec) {
        fail(bundled.string(), ec.message());
        return update;
    }
    // increment with an error code never throws; the first error of the walk is reported and ends
    // the walk.
    for (; walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        if (ec) {
            fail(bundled.string(), ec.message());
            break;
        }
        const fs::directory_entry& entry = *walk;
        const std::string name = entry.path().lexically_relative(bundled).generic_string();
        // The bundle's own record file, if it has one, is never copied over the learner's.
        if (name == kCopyRecordName) continue;
        const fs::path target = personal / name;
        std::error_code entryError;
        if (entry.is_directory(entryError)) {
            // A file of the learner's where a bundled folder should be stays; nothing goes below.
            if (!fs::create_directories(target, entryError) && !isDirectory(target)) {
                fail(name, entryError ? entryError.message() : "kein Ordner");
                // Nothing below a folder that could not be made is visited, so its files are
                // neither copied nor reported.
                walk.disable_recursion_pending();
            }
            continue;
        }
        // Anything that is neither a folder nor a regular file in the bundle is skipped.
        if (!entry.is_regular_file(entryError)) continue;
        const std::optional<std::uint64_t> bundledHash = contentHash(entry.path());
        if (!bundledHash) {
            fail(name, "nicht lesbar");
            continue;
        }
        const std::string hash = hexOf(*bundledHash);
        // Copies the bundled file over the target and records it under the list it belongs to.
        const auto copyIn = [&](std::vector<std::string>& list) {
            if (!copyContent(entry.path(), target)) {
                fail(name, "l\xE4sst sich nicht schreiben");
                return;
            }
            record[name] = hash;
            recordChanged = true;
            list.push_back(name);
        };
        const auto recorded = record.find(name);
        const fs::file_status there = fs::symlink_status(target, entryError);
        // Nothing at the target: a file that was never recorded is new and gets copied; a recorded
        // one stays absent.
        if (!fs::exists(there)) {
            // Copied once and gone since: the learner deleted it.
            if (recorded == record.end()) copyIn(update.added);
            continue;
        }
        // A folder or link of the learner's in the file's place is left alone.
        if (!fs::is_regular_file(there)) continue;
        // The record already holds the bundled value, so the file was handled before and needs no
        // read.
        if (recorded != record.end() && recorded->second == hash) continue;
        const std::optional<std::uint64_t> ownHash = contentHash(target);
        // An unreadable copy gives an empty string, which never equals a 16-digit value, so the
        // file ends up kept.
        const std::string own = ownHash ? hexOf(*ownHash) : std::string();
        if (own == hash) {
            // The same content, copied before this record was kept or by the learner.
            record[name] = hash;
            recordChanged = true;
        } else if (recorded != record.end() && own == recorded->second) {
            // Untouched since it was copied: the newer bundled version takes its place.
            copyIn(update.updated);
        } else {
            // Changed by the learner, or present without a record and different from the bundle:
            // the learner's content stays.
            update.kept.push_back(name);
        }
    }
    // The record is rewritten only when an entry changed; a failed write leaves the old record and
    // is reported like a file.
    if (recordChanged && !writeCopyRecord(personal, record))
        fail(std::string(kCopyRecordName), "l\xE4sst sich nicht schreiben");
    return update;
}

StartFolder chooseProgramFolder(const fs::path& currentDirectory,
                                const std::optional<fs::path>& bundled,
                                const std::optional<fs::path>& personal) {
    StartFolder start;
    const auto withSlash = [](const fs::path& folder) {
        std::string name = folder.string();
        if (name.empty() || name.back() != '/') name.push_back('/');
        return name;
    };
    // The current directory is the result even when a problem is returned, so the caller always
    // has a folder name ending in '/'.
    start.programFolder = withSlash(currentDirectory);
    if (isProgramFolder(currentDirectory)) return start;
    if (!personal) {
        start.problem = "kein Heimatordner f\xFCr den pers\xF6nlichen Programmordner";
        return start;
    }
    // Without a bundle an existing personal folder is still used, only not updated.
    if (bundled) {
        start.update = updatePersonalFolder(*bundled, *personal);
    } else if (!isProgramFolder(*personal)) {
        start.problem = "kein mitgelieferter Programmordner zum Kopieren gefunden";
        return start;
    }
    // Checked again after the update, since copying may have failed to make the two subfolders.
    if (!isProgramFolder(*personal)) {
        start.problem = "der pers\xF6nliche Programmordner " + personal->string() +
                        " l\xE4sst sich nicht anlegen";
        return start;
    }
    start.programFolder = withSlash(*personal);
    start.personal = true;
    return start;
}

std::string programArgument(const std::string& programFile, const fs::path& currentDirectory) {
    // Absolute and empty names stay as they are. A relative name is taken from the current
    // directory only when a regular file is there; otherwise it is returned unchanged and read
    // relative to the program folder.
    if (programFile.empty() || programFile.front() == '/') return programFile;
    std::error_code ec;
    const fs::path here = currentDirectory / programFile;
    if (fs::is_regular_file(here, ec)) return here.lexically_normal().string();
    return programFile;
}

}  // namespace lumor
