/*
 * Maps the machine's stored file names onto the disk, reads files as Windows-1252 text and writes
 * files so that a failure leaves the old content intact. resolvePath rebuilds a missing path
 * component by component through matchComponent. readTextFile checks UTF-8 with decodeAt and
 * converts it through windows1252Of. AtomicFileWriter's constructor resolves the name, follows
 * links and opens a temporary file. append buffers the bytes, and commit flushes, syncs, closes
 * and renames the file. discard removes the temporary file on each failure and when the writer is
 * destroyed without a commit.
 */
#include "core/textdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include "core/texte.h"

namespace lumor {

namespace fs = std::filesystem;

namespace {

// Characters of the bytes 0x80 to 0x9F. The five bytes without a character of their own stand for
// the control character of the same number.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Dropped only in readTextFile's UTF-8 branch; a file that is taken byte for byte keeps it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 1;  // bytes taken; for a malformed sequence, its longest valid beginning
    bool ok = false;
};

// Decodes the UTF-8 sequence that starts at position i.
Decoded decodeAt(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t follow = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong two-byte forms; they,
    // 0x80..0xBF and 0xF5..0xFF all fall to the else branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        cp = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        cp = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        cp = lead & 0x07U;
    } else {
        // An empty Decoded has ok false and length 1, so only the bad lead byte is skipped.
        return {};
    }
    for (std::size_t k = 1; k <= follow; ++k) {
        // The input ends inside the sequence: the lead and the k - 1 continuation bytes read so
        // far are taken as one malformed sequence.
        if (i + k >= s.size()) return {0, k, false};
        const auto b = static_cast<unsigned char>(s[i + k]);
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        // The second byte excludes overlong forms, surrogates and code points above U+10FFFF.
        if (k == 1) {
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        }
        // Length k covers the lead and the k - 1 good continuation bytes, so the next decode
        // starts at the offending byte.
        if (b < lo || b > hi) return {0, k, false};
        // Each continuation byte adds six payload bits: lead 0xC3 leaves 0x03, and continuation
        // 0xA4 gives (0x03 << 6) | 0x24 = 0xE4.
        cp = (cp << 6) | (b & 0x3FU);
    }
    return {cp, follow + 1, true};
}

void appendUtf8(std::string& out, char32_t cp) {
    // Writes forms of at most three bytes; its one caller passes a byte value or an entry of
    // kHighControls, all below 0x10000.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char windows1252Of(char32_t cp) {
    // These code points equal their Windows-1252 byte. Any other code point is looked up in
    // kHighControls, where the entry's index is its byte's offset from 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    const auto* it = std::find(kHighControls.begin(), kHighControls.end(), cp);
    if (it == kHighControls.end()) return '?';
    return static_cast<char>(0x80 + (it - kHighControls.begin()));
}

bool hasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool sameNameIgnoringCase(std::string_view onDisk, std::string_view stored) {
    return onDisk.size() == stored.size() && lowerAscii(onDisk) == lowerAscii(stored);
}

// The name of the entry of the folder that the stored component stands for.
std::string matchComponent(const fs::path& folder, const std::string& component) {
    std::error_code ec;
    // An existing or special component is kept without reading any listing; an error from exists
    // just counts as missing.
    if (component.empty() || component == "." || component == ".." ||
        fs::exists(folder / component, ec))
        return component;
    const std::string asUtf8 =
        hasNonAscii(component) ? windows1252ToUtf8(component) : std::string();
    std::string best;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool matches = sameNameIgnoringCase(name, component) ||
                             (!asUtf8.empty() && sameNameIgnoringCase(name, asUtf8));
        // Several names that differ only in case: take the smallest, so the choice is stable.
        if (matches && (best.empty() || name < best)) best = name;
    }
    return best.empty() ? component : best;
}

// A file descriptor that is closed when it goes out of scope unless it was closed explicitly.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes and reports whether the close succeeded (a deferred write error shows here).
    bool close() {
        // fd_ is reset before closing, so the destructor never closes the same number a second
        // time, even when close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Creates a fresh temporary file beside the target; its name begins with "." so that folder
// listings of the machine do not show it.
Descriptor createTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    // O_EXCL makes open fail rather than reuse an existing name. Only that case (EEXIST) moves on
    // to the next counter value, for up to 100 tries; any other error returns the invalid
    // descriptor at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates processes and the atomic counter separates calls within one
        // process: for a/prog.txt the name is a/.prog.txt.<pid>-<n>.tmp.
        temporary = target.parent_path() /
                    ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + ".tmp");
        Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return Descriptor(-1);
}

bool writeAll(int fd, std::string_view bytes) {
    constexpr std::size_t kChunk = 64 * 1024;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min(kChunk, bytes.size() - done);
        const ssize_t written = ::write(fd, bytes.data() + done, chunk);
        if (written < 0 && errno == EINTR) continue;
        // A write that returns zero bytes also counts as failure, since retrying it could loop
        // forever.
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Syncing the folder makes the rename itself durable; the result is not checked, and commit
    // reports success either way.
    if (fd.valid()) ::fsync(fd.get());
}

// The file a symbolic link leads to, through a chain of links; a link that leads nowhere yet
// still gives the name it points at, so that the file is made there.
fs::path followLinks(fs::path target) {
    std::error_code ec;
    // At most 40 links are followed, so a cycle of links ends instead of looping; a relative link
    // is taken relative to the link's own folder.
    for (int depth = 0; depth < 40 && fs::is_symlink(target, ec); ++depth) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

// An existing file that nobody may write (no write permission bit at all), or that this process
// may not write, is kept as it is. The permission bits count for the super-user as well, who
// could otherwise replace any file.
bool writeProtected(const fs::path& target) {
    struct stat info {};
    // A missing or non-regular target is not protected, so a new file can still be created.
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return (info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

}  // namespace

fs::path resolvePath(std::string_view storedName) {
    std::string name(storedName);
    // Example: the stored name Programme\Test.TXT becomes Programme/Test.TXT. If only
    // programme/test.txt exists on disk, each component is matched in turn and the disk's spelling
    // is returned.
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path exact(name);
    std::error_code ec;
    if (name.empty() || fs::exists(exact, ec)) return exact;
    fs::path resolved = exact.root_path();
    for (const fs::path& part : exact.relative_path())
        resolved /= matchComponent(resolved, part.string());
    return resolved;
}

std::string joinStoredName(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\') joined += '/';
    return joined += name;
}

std::optional<std::string> readFileBytes(std::string_view storedName) {
    const fs::path path = resolvePath(storedName);
    // Opening a FIFO for reading waits for a writer, and opening a device may wait for the
    // device: the file is opened without waiting and refused unless it is a regular file.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    std::string bytes;
    // The size is only a capacity hint; the loop reads until read returns 0, so a file that grows
    // or shrinks meanwhile is read to its end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

FileProblem fileProblemOf(std::string_view storedName) {
    struct stat info {};
    if (::stat(resolvePath(storedName).c_str(), &info) != 0) {
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
                return FileProblem::Missing;
            case ENAMETOOLONG:
                return FileProblem::NameTooLong;
            case EACCES:
                return FileProblem::NoAccess;
            default:
                return FileProblem::Unreadable;
        }
    }
    if (S_ISDIR(info.st_mode)) return FileProblem::Folder;
    if (!S_ISREG(info.st_mode)) return FileProblem::NotRegular;
    // stat succeeded on a regular file, so read permission is the only distinction left; a
    // readable file that still failed to load reports Unreadable.
    return ::access(resolvePath(storedName).c_str(), R_OK) != 0 ? FileProblem::NoAccess
                                                                : FileProblem::Unreadable;
}

std::string_view reasonText(FileProblem problem) {
    switch (problem) {
        case FileProblem::Missing:
            return "nicht vorhanden";
        case FileProblem::NameTooLong:
            return "Name zu lang";
        case FileProblem::NoAccess:
            return "kein Zugriff";
        case FileProblem::Folder:
            return "ist ein Ordner";
        case FileProblem::NotRegular:
            return "ist keine gew\xF6hnliche Datei";
        case FileProblem::Unreadable:
            break;
    }
    return "nicht lesbar";
}

std::optional<TextFile> readTextFile(std::string_view storedName) {
    std::optional<std::string> bytes = readFileBytes(storedName);
    if (!bytes) return std::nullopt;
    TextFile file;
    // An ASCII-only file is taken as it is even when it is valid UTF-8. A file with high bytes
    // that is not valid UTF-8 is taken as Windows-1252. A file holding only the byte-order mark
    // becomes empty text with convertedFromUtf8 set.
    if (hasNonAscii(*bytes) && isValidUtf8(*bytes)) {
        std::string_view text = *bytes;
        if (startsWith(text, kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
        file.bytes = utf8ToWindows1252(text);
        file.convertedFromUtf8 = true;
    } else {
        file.bytes = std::move(*bytes);
    }
    return file;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Decoded d = decodeAt(bytes, i);
        if (!d.ok) return false;
        i += d.length;
    }
    return true;
}

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = decodeAt(utf8, i);
        // Gives one "?" per malformed sequence, however many bytes decodeAt took for it.
        out += d.ok ? windows1252Of(d.codePoint) : '?';
        i += d.length;
    }
    return out;
}

std::string windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        appendUtf8(out, b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char32_t{b});
    }
    return out;
}

bool writeFileAtomically(std::string_view storedName, std::string_view bytes) {
    AtomicFileWriter writer(storedName);
    writer.append(bytes);
    return writer.commit();
}

bool writeFileAtomically(std::string_view storedName, const ByteProducer& produce) {
    AtomicFileWriter writer(storedName);
    // produce is never called when the temporary file could not be opened. The sink's result tells
    // the producer whether writing still works, so it can stop early.
    const bool produced = writer.ok() && produce([&writer](std::string_view piece) {
        writer.append(piece);
        return writer.ok();
    });
    // When produce fails, commit is skipped and the writer's destructor removes the temporary
    // file.
    return produced && writer.commit();
}

AtomicFileWriter::AtomicFileWriter(std::string_view storedName)
    : target_(followLinks(resolvePath(storedName))) {
    // A name ending in a separator, or a protected file, leaves fd_ at -1, so ok() is false and
    // commit fails without touching the disk.
    if (target_.filename().empty() || writeProtected(target_)) return;
    Descriptor fd = createTemporary(target_, temporary_);
    if (!fd.valid()) return;
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd.get(), old.st_mode & 07777);
    // fd_ takes the raw descriptor; otherwise Descriptor would close it when the constructor ends.
    fd_ = fd.release();
}

AtomicFileWriter::~AtomicFileWriter() {
    // After a successful commit fd_ is -1, so this does nothing and the renamed file is not
    // unlinked.
    discard();
}

void AtomicFileWriter::append(std::string_view bytes) {
    constexpr std::size_t kBuffer = 64 * 1024;
    if (!ok()) return;
    // Example with the 64 KiB limit: 60 KiB already buffered plus a 10 KiB piece flushes the 60
    // KiB and then buffers the 10 KiB. A piece of 64 KiB or more is written directly after the
    // flush.
    if (buffer_.size() + bytes.size() > kBuffer && !flushBuffer()) return;
    if (bytes.size() >= kBuffer) {
        if (!writeAll(fd_, bytes)) discard();
        return;
    }
    buffer_.append(bytes);
}

bool AtomicFileWriter::flushBuffer() {
    if (!writeAll(fd_, buffer_)) {
        discard();
        return false;
    }
    buffer_.clear();
    return true;
}

void AtomicFileWriter::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    buffer_.clear();
}

bool AtomicFileWriter::commit() {
    if (!ok() || !flushBuffer()) return false;
    // Taking the descriptor out of fd_ first means that discard, whether from a later failure or
    // from the destructor, neither closes it again nor unlinks the renamed file.
    Descriptor fd(std::exchange(fd_, -1));
    // The data reaches the disk before the rename, so the target name never points at a file whose
    // content is still only in memory.
    const bool written = ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!written || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ::unlink(temporary_.c_str());
        return false;
    }
    syncFolder(target_.parent_path());
    return true;
}

}  // namespace lumor
