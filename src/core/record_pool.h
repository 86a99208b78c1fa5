#pragma once
// Memory for the records of a large list, handed out from blocks of many
// records instead of one allocation each: a record type that a list holds by
// the hundred thousand names it as its own allocator,
//   static void* operator new(std::size_t size) { return RecordPool<T>::Take(size); }
//   static void operator delete(void* p) { RecordPool<T>::Give(p); }
// and every `new T` and `delete` of it goes through the pool. A record given
// back is handed out again; the blocks stay until the program ends, as the
// lists that use them are emptied and filled again all the time.
//
// Under AddressSanitizer every record is an allocation of its own, so that a
// record used after it was freed is still found.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZARNO_RECORD_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARNO_RECORD_POOL_OFF 1
#endif
#endif

template <class T>
class RecordPool {
public:
  static void* Take(std::size_t size) {
#ifdef ZARNO_RECORD_POOL_OFF
    return ::operator new(size);
#else
    // A type derived from T is bigger: it has an allocation of its own.
    if (size != sizeof(T)) return ::operator new(size);
    Pool& pool = Instance();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.free) {
      if (pool.used == pool.capacity) {
        const bool first = pool.blocks.empty();
        Slot* block = first ? SmallBlock() : LargeBlock();
        if (!block) throw std::bad_alloc();
        pool.blocks.push_back(block);
        pool.capacity = first ? PerBlock : LargeBlockBytes / sizeof(Slot);
        pool.used = 0;
      }
      return &pool.blocks.back()[pool.used++];
    }
    Slot* slot = pool.free;
    pool.free = slot->next;
    return slot;
#endif
  }

  // As Take, but nullptr when no memory can be had.
  static void* TakeOrNull(std::size_t size) noexcept {
    try {
      return Take(size);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  static void Give(void* p, std::size_t size = sizeof(T)) noexcept {
#ifdef ZARNO_RECORD_POOL_OFF
    (void)size;
    ::operator delete(p);
#else
    if (!p) return;
    if (size != sizeof(T)) {
      ::operator delete(p);
      return;
    }
    Pool& pool = Instance();
    std::lock_guard<std::mutex> lock(pool.mutex);
    Slot* slot = static_cast<Slot*>(p);
    slot->next = pool.free;
    pool.free = slot;
#endif
  }

private:
  // The first block holds enough records for the programs of every day; its
  // pages are all made when it is (one call instead of a fault per page,
  // which costs most where the system runs under a hypervisor). A list that
  // grows beyond it is a long program: its further blocks are 2 MB each on
  // huge pages where the system gives them, one fault per block instead of
  // five hundred.
  static constexpr std::size_t PerBlock = 2048;
  static constexpr std::size_t LargeBlockBytes = std::size_t{2} << 20;

  union Slot {
    Slot* next;
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  static Slot* SmallBlock() {
    const std::size_t bytes = PerBlock * sizeof(Slot);
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<Slot*>(block);
  }
  // 2 MB on a 2 MB boundary, as a huge page needs.
  static Slot* LargeBlock() {
    const std::size_t bytes = LargeBlockBytes;
    void* raw = ::mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (aligned + bytes < start + 2 * bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), start + 2 * bytes - aligned - bytes);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return static_cast<Slot*>(block);
  }

  struct Pool {
    std::mutex mutex;
    std::vector<Slot*> blocks;  // never unmapped: freed records are handed out again
    std::size_t used = 0;
    std::size_t capacity = 0;
    Slot* free = nullptr;
  };
  static Pool& Instance() {
    // Never destroyed: records may still be freed by other statics' ends.
    static Pool* pool = new Pool;
    return *pool;
  }
};
