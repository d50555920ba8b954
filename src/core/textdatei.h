// Text files as the machine sees them: Windows-1252 bytes, names with "\" or "/" and any case.
//
// Every file name stored by the machine may separate its folders with "\" or "/" and may differ
// in case from the name on disk; resolvePath turns such a name into the path of the file that is
// there. Files written by today's editors are often UTF-8; readTextFile converts them to the
// single-byte text the machine works with and says so, so that an editor can save them back
// the way they came.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumor {

// The path a stored file name stands for. "\" and "/" both separate folders. When the exact path
// does not exist, each missing component is looked up case-insensitively (letters A-Z) in the
// folder reached so far; a name stored in Windows-1252 also matches its UTF-8 spelling on disk.
// Components that match nothing are kept as written, so the result also serves to create a new
// file in an existing folder.
std::filesystem::path resolvePath(std::string_view storedName);

// The stored name of an entry of a folder: folder + "/" + name, without doubling a "/" or "\" the
// folder already ends with. An empty folder gives the name alone.
std::string joinStoredName(std::string_view folder, std::string_view name);

// The whole content of the file, or nothing when it cannot be opened or read (missing, a folder,
// no permission). Only regular files are read: a FIFO or a device is refused without waiting for
// it. The name is resolved with resolvePath.
std::optional<std::string> readFileBytes(std::string_view storedName);

// Why a file cannot be read (or made): what the file system says of its name.
enum class FileProblem { Missing, NameTooLong, NoAccess, Folder, NotRegular, Unreadable };
FileProblem fileProblemOf(std::string_view storedName);
// The problem in a few words for a message (Windows-1252): "nicht vorhanden", "Name zu lang",
// "kein Zugriff", "ist ein Ordner", "ist keine gew\xF6hnliche Datei", "nicht lesbar".
std::string_view reasonText(FileProblem problem);
inline std::string unreadableReason(std::string_view storedName) {
    return std::string(reasonText(fileProblemOf(storedName)));
}

struct TextFile {
    std::string bytes;               // Windows-1252
    bool convertedFromUtf8 = false;  // the file was UTF-8 with non-ASCII characters
};

// Reads a text file. A file that is valid UTF-8 and holds non-ASCII characters is converted to
// Windows-1252 (a leading byte-order mark is dropped); any other file is taken byte for byte.
std::optional<TextFile> readTextFile(std::string_view storedName);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Conversion between UTF-8 and Windows-1252, including the 27 characters of 0x80-0x9F. The five
// bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, so every byte survives a round trip. A character that
// Windows-1252 cannot hold, and every malformed UTF-8 sequence, becomes "?".
std::string utf8ToWindows1252(std::string_view utf8);
std::string windows1252ToUtf8(std::string_view text);

// Replaces the file's content so that a failure never destroys the old file: the bytes go to a
// temporary file in the same folder, every write is checked, the data is flushed to disk, and only
// then the temporary file is renamed over the target. On any failure the temporary file is
// removed, the old file is untouched, and the result is false. The name is resolved with
// resolvePath; a symbolic link is written through to the file it points at; an existing file keeps
// its permissions, and one without any write permission (or one this process may not write) is
// left alone: the result is false.
bool writeFileAtomically(std::string_view storedName, std::string_view bytes);

// The same replacement for content that is produced piece by piece (a protocol that grows while
// a run goes on): the pieces go to the temporary file as they come, through a buffer of bounded
// size, and commit() puts the file in place. A writer that is destroyed without a successful
// commit removes its temporary file and leaves the old file untouched.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::string_view storedName);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once opening or any write has failed; appending then does nothing.
    bool ok() const { return fd_ >= 0; }
    void append(std::string_view bytes);
    // Writes what is buffered, flushes it to disk and renames the file over the target. False on
    // any failure (then nothing changed on disk).
    bool commit();

  private:
    bool flushBuffer();
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::string buffer_;
};

// The same for content too large to hold at once: produce hands its pieces, in order, to the sink
// it is given, and returns false (the sink's false included) to abandon the save.
using ByteSink = std::function<bool(std::string_view piece)>;
using ByteProducer = std::function<bool(const ByteSink& write)>;
bool writeFileAtomically(std::string_view storedName, const ByteProducer& produce);

}  // namespace lumor
