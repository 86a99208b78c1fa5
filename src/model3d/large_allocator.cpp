#include "model3d/large_allocator.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>
#endif

namespace model {

namespace {

constexpr std::size_t kHugePage = kLargeBlock;

constexpr std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

#ifdef __linux__
// Blocks given back are kept for the next load, which comes right after a
// model is cleared, their pages left for the system to take back whenever it
// needs them. Fresh pages cost their first touch, which on a virtual machine
// that hands freed memory back to its host costs more than the load's own
// work; pages the system has not yet taken are written again at no cost.
// Only blocks of the size asked for are taken; at most kKeptBlocks are kept.
constexpr std::size_t kKeptBlocks = 16;

struct KeptBlocks {
  std::mutex Mutex;
  std::vector<std::pair<void*, std::size_t>> Blocks;  // block, mapped size
};

// Never destroyed: arrays may be given back while the program ends. Its
// room is taken at once, so that keeping a block never allocates.
KeptBlocks& Kept() {
  static KeptBlocks& kept = []() -> KeptBlocks& {
    auto* made = new KeptBlocks;
    made->Blocks.reserve(kKeptBlocks);
    return *made;
  }();
  return kept;
}

void* TakeKept(std::size_t size) {
  KeptBlocks& kept = Kept();
  std::lock_guard lock(kept.Mutex);
  // The block given back last: its pages are the likeliest still there.
  const auto it =
      std::find_if(kept.Blocks.rbegin(), kept.Blocks.rend(), [size](const auto& b) { return b.second == size; });
  if (it == kept.Blocks.rend()) return nullptr;
  void* block = it->first;
  kept.Blocks.erase(std::next(it).base());
  return block;
}

bool Keep(void* block, std::size_t size) {
  KeptBlocks& kept = Kept();
  std::lock_guard lock(kept.Mutex);
  if (kept.Blocks.size() >= kKeptBlocks || madvise(block, size, MADV_FREE) != 0) return false;
  kept.Blocks.emplace_back(block, size);
  return true;
}
#endif

}  // namespace

void* AllocateLarge(std::size_t bytes) {
#ifdef __linux__
  if (bytes >= kHugePage) {
    const std::size_t size = RoundUp(bytes, kHugePage);
    if (void* block = TakeKept(size)) return block;
    // Mapped a page more than asked, then trimmed to a block that starts on
    // a 2 MB boundary, so that the system can back it with whole pages.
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
    const std::size_t size = RoundUp(bytes, kHugePage);
    if (!Keep(block, size)) munmap(block, size);
    return;
  }
#endif
  ::operator delete(block);
}

}  // namespace model
