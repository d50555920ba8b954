#include "core/zeilenraum.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace lumor {

LineSpace::~LineSpace() {
    unmap();
}

LineSpace::LineSpace(LineSpace&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      lineWords_(std::exchange(other.lineWords_, 0)) {}

LineSpace& LineSpace::operator=(LineSpace&& other) noexcept {
    if (this != &other) {
        unmap();
        base_ = std::exchange(other.base_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        lineWords_ = std::exchange(other.lineWords_, 0);
    }
    return *this;
}

void LineSpace::unmap() {
    if (base_) munmap(base_, bytes_);
    base_ = nullptr;
    bytes_ = 0;
}

void LineSpace::reserve(int lines, int lineWords) {
    unmap();
    lineWords_ = static_cast<std::size_t>(lineWords > 0 ? lineWords : 0);
    const std::size_t bytes =
        static_cast<std::size_t>(lines > 0 ? lines : 0) * lineWords_ * sizeof(Word);
    if (bytes == 0) return;
    // Anonymous pages read 0 until written; the mapping is page aligned, so every line starts
    // on a cache line.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<Word*>(p);
    bytes_ = bytes;
}

void LineSpace::discard() {
    // Private anonymous pages given back this way read 0 when next touched.
    if (base_) madvise(base_, bytes_, MADV_DONTNEED);
}

}  // namespace lumor
