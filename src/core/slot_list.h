#pragma once
// The one list type of the element stores: records numbered from 1 (slot 0
// stays empty), each on the heap where it never moves, so that a pointer to a
// record stays valid as long as the record is in the list. A removed record
// leaves an empty slot that every reader skips until the next compaction.
//
// Generation rises with every clear, removal and compaction: whoever keeps an
// index or a pointer into the list keeps the generation with it and drops the
// reference when it has changed. Appending never raises it.
//
// The fields are public because the stores' own operations (regrouping, a
// fillet taking a neighbour's slot) work on the slots directly; whoever
// changes Count keeps Slots at least Count + 1 long.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

// What happens to the records that a clear, a removal or a compaction takes
// out of a list: destroyed, or kept and handed out again by Append (for
// lists that are emptied and refilled by the ten thousand, where writing a
// kept record costs less than freeing and making one).
enum class FreedRecords { Destroyed, Reused };

template <class T>
class SlotList {
public:
  static constexpr std::int32_t Unlimited = std::numeric_limits<std::int32_t>::max();

  explicit SlotList(std::int32_t limit = Unlimited, FreedRecords freed = FreedRecords::Destroyed)
      : limit_(limit), reuse_(freed == FreedRecords::Reused) {}

  std::vector<std::unique_ptr<T>> Slots = std::vector<std::unique_ptr<T>>(1);
  std::int32_t Count = 0;
  // The record last appended, or the one a store's operation left current.
  T* Current = nullptr;
  std::uint64_t Generation = 0;

  // The record in slot i; nullptr for an empty slot or i outside 1..Count.
  T* at(std::int32_t i) const {
    return i >= 1 && i <= Count && static_cast<std::size_t>(i) < Slots.size() ? Slots[static_cast<std::size_t>(i)].get()
                                                                                : nullptr;
  }

  // Appends a default record in slot Count + 1 and makes it Current. False,
  // changing nothing, when the list holds Limit records already or no record
  // can be had. Slots past Count (left by a store that shortened Count) go.
  bool Append() {
    if (Count >= limit_) return false;
    std::unique_ptr<T> record = Take();
    if (!record) return false;
    Slots.resize(static_cast<std::size_t>(Count) + 1);
    Current = record.get();
    Slots.push_back(std::move(record));
    ++Count;
    return true;
  }

  // Empties the list.
  void Clear() {
    // Backwards, so that the first records come back first and a refilled
    // list lies in address order again.
    if (reuse_)
      for (std::size_t i = Slots.size(); i-- > 1;) Free(Slots[i]);
    Slots.clear();
    Slots.resize(1);
    Count = 0;
    Current = nullptr;
    ++Generation;
  }

  // Empties slot i; false, changing nothing, when it is empty or outside
  // 1..Count. Current is dropped when it was that record.
  bool Remove(std::int32_t i) {
    T* record = at(i);
    if (!record) return false;
    if (Current == record) Current = nullptr;
    Free(Slots[static_cast<std::size_t>(i)]);
    ++Generation;
    return true;
  }

  // Closes the empty slots and drops the records for which keep(record) is
  // false, the others keeping their order; Current becomes the last record.
  template <class Keep>
  void Compact(Keep&& keep) {
    const std::size_t end = std::min(static_cast<std::size_t>(Count) + 1, Slots.size());
    std::size_t kept = 1;
    for (std::size_t i = 1; i < end; ++i) {
      std::unique_ptr<T>& slot = Slots[i];
      if (!slot) continue;
      if (!keep(*slot)) {
        Free(slot);
        continue;
      }
      if (kept != i) Slots[kept] = std::move(slot);
      ++kept;
    }
    Slots.resize(kept);
    Count = static_cast<std::int32_t>(kept - 1);
    Current = Count > 0 ? Slots.back().get() : nullptr;
    ++Generation;
  }
  void Compact() {
    Compact([](const T&) { return true; });
  }

private:
  std::unique_ptr<T> Take() {
    if (spare_.empty()) return std::unique_ptr<T>(new (std::nothrow) T());
    // Kept records lie far apart in memory: the next ones are fetched some
    // ahead.
    constexpr std::size_t ahead = 8;
    if (spare_.size() > ahead) __builtin_prefetch(spare_[spare_.size() - 1 - ahead].get(), 1);
    std::unique_ptr<T> record = std::move(spare_.back());
    spare_.pop_back();
    *record = T{};
    return record;
  }
  void Free(std::unique_ptr<T>& slot) {
    if (reuse_ && slot)
      spare_.push_back(std::move(slot));
    else
      slot.reset();
  }

  std::int32_t limit_;
  bool reuse_;
  std::vector<std::unique_ptr<T>> spare_;
};
