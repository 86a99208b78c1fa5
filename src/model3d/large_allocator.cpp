#include "model3d/large_allocator.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace model {

namespace {

constexpr std::size_t kHugePage = kLargeBlock;

constexpr std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

void* AllocateLarge(std::size_t bytes) {
#ifdef __linux__
  if (bytes >= kHugePage) {
    // Mapped a page more than asked, then trimmed to a block that starts on
    // a 2 MB boundary, so that the system can back it with whole pages.
    const std::size_t size = RoundUp(bytes, kHugePage);
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t block = RoundUp(start, kHugePage);
    if (block > start) munmap(mapped, block - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end > block + size) munmap(reinterpret_cast<void*>(block + size), end - (block + size));
    madvise(reinterpret_cast<void*>(block), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(block);
  }
#endif
  return ::operator new(bytes);
}

void FreeLarge(void* block, std::size_t bytes) noexcept {
#ifdef __linux__
  if (bytes >= kHugePage) {
    munmap(block, RoundUp(bytes, kHugePage));
    return;
  }
#endif
  ::operator delete(block);
}

}  // namespace model
