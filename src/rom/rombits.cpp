#include "rom/rombits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#ifdef __SSSE3__
#include <immintrin.h>
#endif

namespace lumor {

namespace {

constexpr std::size_t kBlock = 4 << 20;
constexpr std::size_t kGroupBytes = 24;  // eight lines "0x\n"

// Eight well-formed lines "00" / "01" are compared three words at a time: the fixed bytes
// exactly, the digit bytes with their lowest bit masked off.
struct GroupPattern {
    std::array<std::uint64_t, 3> mask{};
    std::array<std::uint64_t, 3> value{};
    GroupPattern() {
        std::array<unsigned char, kGroupBytes> m{};
        std::array<unsigned char, kGroupBytes> v{};
        for (std::size_t t = 0; t < 8; ++t) {
            m[3 * t] = 0xFF, v[3 * t] = '0';
            m[3 * t + 1] = 0xFE, v[3 * t + 1] = '0';
            m[3 * t + 2] = 0xFF, v[3 * t + 2] = '\n';
        }
        std::memcpy(mask.data(), m.data(), kGroupBytes);
        std::memcpy(value.data(), v.data(), kGroupBytes);
    }
};
const GroupPattern kPattern;

// The 24 bytes of eight cells, the highest bit of the byte first.
struct GroupTable {
    std::array<std::array<char, kGroupBytes>, 256> text{};
    GroupTable() {
        for (int b = 0; b < 256; ++b)
            for (int t = 0; t < 8; ++t) {
                text[b][3 * t] = '0';
                text[b][3 * t + 1] = (b >> (7 - t)) & 1 ? '1' : '0';
                text[b][3 * t + 2] = '\n';
            }
    }
};
const GroupTable kTable;

#ifdef __SSSE3__
// Sixteen well-formed lines "00" / "01" (48 bytes) at once: the three 16-byte pieces are checked
// against the pattern, and their digit bytes gathered in reverse line order, so that the lowest
// bit of each lands where the cell's column puts it (the first line is the highest column).
struct WidePattern {
    __m128i mask[3]{};
    __m128i value[3]{};
    __m128i gather[3]{};
    WidePattern() {
        std::array<unsigned char, 48> m{};
        std::array<unsigned char, 48> v{};
        for (std::size_t t = 0; t < 16; ++t) {
            m[3 * t] = 0xFF, v[3 * t] = '0';
            m[3 * t + 1] = 0xFE, v[3 * t + 1] = '0';
            m[3 * t + 2] = 0xFF, v[3 * t + 2] = '\n';
        }
        for (int c = 0; c < 3; ++c) {
            std::array<unsigned char, 16> g{};
            g.fill(0x80);  // pshufb writes 0
            for (int p = 0; p < 16; ++p) {
                const int source = 3 * p + 1 - 16 * c;
                if (source >= 0 && source < 16) g[static_cast<std::size_t>(15 - p)] =
                    static_cast<unsigned char>(source);
            }
            std::memcpy(&mask[c], m.data() + 16 * c, 16);
            std::memcpy(&value[c], v.data() + 16 * c, 16);
            std::memcpy(&gather[c], g.data(), 16);
        }
    }
};
const WidePattern kWide;

// The 16 cells of 48 bytes as bits, the first line highest; false when they are not all
// well-formed lines.
inline bool sixteenCells(const char* b, unsigned& cells) {
    __m128i digits = _mm_setzero_si128();
    __m128i same = _mm_set1_epi8(-1);
    for (int c = 0; c < 3; ++c) {
        const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * c));
        same = _mm_and_si128(
            same, _mm_cmpeq_epi8(_mm_and_si128(piece, kWide.mask[c]), kWide.value[c]));
        digits = _mm_or_si128(digits, _mm_shuffle_epi8(piece, kWide.gather[c]));
    }
    if (_mm_movemask_epi8(same) != 0xFFFF) return false;
    // The digit's lowest bit to the top of its byte, where movemask reads it.
    cells = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(digits, 7)));
    return true;
}
#endif

}  // namespace

RomBitsReader::RomBitsReader(int n)
    : image_(n), total_(static_cast<long long>(n) * n), row_(n), column_(n) {}

void RomBitsReader::endLine() {
    if (k_ < total_) {
        const bool clear = lineLength_ == 2 && first_[0] == '0' && first_[1] == '0';
        if (!clear) image_.set(row_, column_);
        ++k_;
        if (--column_ == 0) --row_, column_ = image_.size();
    }
    lineLength_ = 0;
}

// Whole groups of eight well-formed lines that fill the columns j down to j - 7 of the current
// row, j a multiple of 8: one byte of the packed row. Stops at the first group that is not.
bool RomBitsReader::feedGroups(std::string_view bytes, std::size_t& pos) {
    const char* data = bytes.data();
#ifdef __SSSE3__
    unsigned cells = 0;
    while (column_ % 16 == 0 && total_ - k_ >= 16 && bytes.size() - pos >= 48 &&
           sixteenCells(data + pos, cells)) {
        const int low = column_ - 16;  // bit of the lowest of the sixteen columns
        image_.row(row_)[low / kWordBits] |= static_cast<Word>(cells) << (low % kWordBits);
        k_ += 16;
        column_ -= 16;
        if (column_ == 0) --row_, column_ = image_.size();
        pos += 48;
    }
#endif
    while (column_ % 8 == 0 && k_ < total_ && bytes.size() - pos >= kGroupBytes) {
        const char* b = data + pos;
        std::uint64_t w[3];
        std::memcpy(w, b, kGroupBytes);
        if (((w[0] & kPattern.mask[0]) ^ kPattern.value[0]) |
            ((w[1] & kPattern.mask[1]) ^ kPattern.value[1]) |
            ((w[2] & kPattern.mask[2]) ^ kPattern.value[2]))
            return false;
        unsigned byte = 0;
        for (int t = 0; t < 8; ++t) byte = (byte << 1) | (static_cast<unsigned>(b[3 * t + 1]) & 1U);
        const int low = column_ - 8;  // bit of the lowest of the eight columns
        image_.row(row_)[low / kWordBits] |= static_cast<Word>(byte) << (low % kWordBits);
        k_ += 8;
        column_ -= 8;
        if (column_ == 0) --row_, column_ = image_.size();
        pos += kGroupBytes;
    }
    return true;
}

void RomBitsReader::feed(std::string_view bytes) {
    std::size_t pos = 0;
    if (afterCarriageReturn_ && !bytes.empty()) {
        if (bytes[0] == '\n') ++pos;
        afterCarriageReturn_ = false;
    }
    while (pos < bytes.size() && k_ < total_) {
        if (lineLength_ == 0 && feedGroups(bytes, pos) && pos >= bytes.size()) break;
        const char c = bytes[pos++];
        if (c == '\n' || c == '\r') {
            endLine();
            if (c == '\r') {
                if (pos < bytes.size())
                    pos += bytes[pos] == '\n' ? 1 : 0;
                else
                    afterCarriageReturn_ = true;
            }
        } else {
            if (lineLength_ < 2) first_[lineLength_] = c;
            ++lineLength_;
        }
    }
}

void RomBitsReader::finish() {
    if (lineLength_ > 0) endLine();
}

RomBitsResult readRomBits(std::string_view bytes, int n) {
    RomBitsReader reader(n);
    reader.feed(bytes);
    reader.finish();
    return {reader.complete() ? RomFileStatus::Ok : RomFileStatus::Short, std::move(reader.image()),
            reader.cellsRead()};
}

RomBitsResult readRomBitsFile(std::string_view storedName, int n, const Progress& progress) {
    const auto path = resolvePath(storedName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) return {RomFileStatus::CannotOpen, RomImage(n), 0};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {RomFileStatus::CannotOpen, RomImage(n), 0};
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    RomBitsReader reader(n);
    std::string buffer(kBlock, '\0');
    const double size = std::max<double>(1, static_cast<double>(info.st_size));
    double done = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return {RomFileStatus::ReadError, std::move(reader.image()), reader.cellsRead()};
        }
        if (got == 0) break;
        reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        done += static_cast<double>(got);
        if (progress) progress(std::min(1.0, done / size));
        if (reader.complete()) break;  // the lines beyond N × N are not read
    }
    ::close(fd);
    reader.finish();
    return {reader.complete() ? RomFileStatus::Ok : RomFileStatus::Short, std::move(reader.image()),
            reader.cellsRead()};
}

bool writeRomBits(const RomImage& rom, const ByteSink& sink, const Progress& progress) {
    const int n = rom.size();
    std::string buffer(kBlock, '\0');
    char* out = buffer.data();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(n);
    for (int i = n; i >= 1; --i) {
        if (static_cast<std::size_t>(out - buffer.data()) + rowBytes > buffer.size()) {
            if (!sink(
                    std::string_view(buffer.data(), static_cast<std::size_t>(out - buffer.data()))))
                return false;
            out = buffer.data();
            if (progress) progress(static_cast<double>(n - i) / n);
        }
        if (rowBytes > buffer.size()) buffer.resize(rowBytes), out = buffer.data();
        const Word* row = rom.row(i);
        int j = n;
        for (; j % 8 != 0; --j) {
            *out++ = '0';
            *out++ = (row[(j - 1) / kWordBits] >> ((j - 1) % kWordBits)) & 1U ? '1' : '0';
            *out++ = '\n';
        }
        for (; j >= 8; j -= 8) {
            const int low = j - 8;
            const auto byte =
                static_cast<unsigned>((row[low / kWordBits] >> (low % kWordBits)) & 0xFF);
            std::memcpy(out, kTable.text[byte].data(), kGroupBytes);
            out += kGroupBytes;
        }
    }
    const bool ok =
        sink(std::string_view(buffer.data(), static_cast<std::size_t>(out - buffer.data())));
    if (ok && progress) progress(1.0);
    return ok;
}

std::string romBitsBytes(const RomImage& rom) {
    std::string bytes;
    writeRomBits(rom, [&](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

bool saveRomBitsFile(std::string_view storedName, const RomImage& rom, const Progress& progress) {
    return writeFileAtomically(
        storedName, [&](const ByteSink& write) { return writeRomBits(rom, write, progress); });
}

}  // namespace lumor
