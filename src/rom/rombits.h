// The ROM bit file: N × N lines, one per cell, "00" for clear and "01" for set. The line with
// index k (from 0) holds row N - k div N, column N - k mod N: rows from N down to 1, within a row
// the columns from N down to 1. When reading, every line other than "00" counts as set, and lines
// beyond N × N are ignored. Lines end with "\n"; "\r\n" and a lone "\r" are read as well.
//
// At N = 8192 the file holds 201 MB: it is read and written in large blocks, never whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/textdatei.h"
#include "rom/romabbild.h"

namespace lumor {

enum class RomFileStatus {
    Ok,
    CannotOpen,  // missing, a folder, no permission
    Short,       // fewer than N × N lines
    ReadError,
    CannotWrite,
};

// Told how far a long read or write has come, from 0 to 1.
using Progress = std::function<void(double done)>;

// Reads a bit file fed to it in pieces of any size.
class RomBitsReader {
  public:
    explicit RomBitsReader(int n);
    void feed(std::string_view bytes);
    // The end of the input: a last line without a line end still counts.
    void finish();
    long long cellsRead() const { return k_; }
    bool complete() const { return k_ == total_; }
    RomImage& image() { return image_; }

  private:
    void endLine();
    bool feedGroups(std::string_view bytes, std::size_t& pos);

    RomImage image_;
    long long total_ = 0;
    long long k_ = 0;  // cells filled so far
    int row_ = 0;      // the cell the next line fills
    int column_ = 0;
    // The line read so far: its length and first two characters.
    std::size_t lineLength_ = 0;
    char first_[2] = {0, 0};
    bool afterCarriageReturn_ = false;
};

struct RomBitsResult {
    RomFileStatus status = RomFileStatus::Ok;
    RomImage image;           // all cells read; on failure what was read before it
    long long cellsRead = 0;  // lines that filled a cell
};

RomBitsResult readRomBits(std::string_view bytes, int n);
RomBitsResult readRomBitsFile(std::string_view storedName, int n, const Progress& progress = {});

// Hands the file's bytes to the sink in blocks of a few MiB; false when the sink refused one.
bool writeRomBits(const RomImage& rom, const ByteSink& sink, const Progress& progress = {});
std::string romBitsBytes(const RomImage& rom);
// Replaces the file through the atomic save, so that a failed save keeps the old file.
bool saveRomBitsFile(std::string_view storedName, const RomImage& rom,
                     const Progress& progress = {});

}  // namespace lumor
