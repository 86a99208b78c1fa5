#pragma once
// An allocator for the model's arrays of up to a million records (hundreds of
// megabytes): blocks from 2 MB on are mapped in whole 2 MB pages where the
// system offers them. Touching memory page by page for the first time costs
// more than reading a whole STL file, so a load must not pay it per 4 KB.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace model {

// Blocks from this size on are mapped, and take memory only as they are
// written: reserving room costs address space, not pages.
inline constexpr std::size_t kLargeBlock = std::size_t{2} << 20;
#ifdef __linux__
inline constexpr bool kLargeBlocksMapped = true;
#else
inline constexpr bool kLargeBlocksMapped = false;
#endif

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes) noexcept;

template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept { FreeLarge(block, n * sizeof(T)); }
  // Elements made without a value are default-initialised: a byte buffer
  // that a file is read into is not cleared first.
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

// A vector of such records.
template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace model
