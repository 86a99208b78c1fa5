#pragma once
// One table of the STEP reader: records of one entity kind numbered from 1
// (slot 0 stays empty), each on the heap where it never moves, so that the
// links between records stay valid until the table is cleared. The records
// are made in blocks of a few hundred, in the order appended: a large file's
// hundreds of thousands of records then take a few thousand allocations and
// lie together, in the order the passes and the assembly visit them.
//
// Find answers exactly what a search from record 1 upward would answer (the
// first record with that instance number) through an index, so that
// resolving the references of a large file takes time in proportion to its
// size. The index takes each record's Id when the next search comes: write
// Id right after the append, before the table is searched again.
//
// Generation rises with every clear and every disposal.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

template <class T>
class StepTable {
  // A record is ended where it lies; its block's memory goes with the table's
  // clear.
  struct EndInPlace {
    void operator()(T* record) const noexcept { record->~T(); }
  };
  static constexpr std::size_t kBlock = 256;
  // Declared before the slots, so that the records end before their blocks.
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t usedInBlock_ = kBlock;

public:
  StepTable(std::string_view Kind, std::int32_t Limit) : kind_(Kind), limit_(Limit) {}

  std::vector<std::unique_ptr<T, EndInPlace>> Slots = std::vector<std::unique_ptr<T, EndInPlace>>(1);
  std::int32_t Count = 0;
  // The record last appended, or the one the last search found.
  T* Current = nullptr;
  std::uint64_t Generation = 0;

  // The Kind text of the table's records.
  std::string_view Kind() const { return kind_; }
  // The largest count the table reaches.
  std::int32_t Limit() const { return limit_; }

  // The record in slot i; nullptr for an empty slot or i outside 1..Count.
  T* at(std::int32_t i) const {
    return i >= 1 && i <= Count ? Slots[static_cast<std::size_t>(i)].get() : nullptr;
  }

  // Appends a record with its defaults and the table's Kind and makes it
  // Current. False, changing nothing, at the limit or when no memory is left.
  bool Append() {
    if (Count >= limit_) return false;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block would not align its records");
    if (usedInBlock_ == kBlock) {
      std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[kBlock * sizeof(T)]);
      if (!block) return false;
      blocks_.push_back(std::move(block));
      usedInBlock_ = 0;
    }
    std::unique_ptr<T, EndInPlace> record(new (blocks_.back().get() + usedInBlock_ * sizeof(T)) T());
    ++usedInBlock_;
    record->Kind = kind_;
    Current = record.get();
    Slots.push_back(std::move(record));
    ++Count;
    return true;
  }

  void Clear() {
    Slots.clear();
    Slots.shrink_to_fit();
    Slots.resize(1);
    std::vector<std::unique_ptr<std::byte[]>>().swap(blocks_);
    usedInBlock_ = kBlock;
    Count = 0;
    Current = nullptr;
    index_.Clear();
    indexed_ = 0;
    ++Generation;
  }

  // Disposes of the record in slot i; the slot stays, empty.
  void Dispose(std::int32_t i) {
    if (!at(i)) return;
    if (Current == at(i)) Current = nullptr;
    Slots[static_cast<std::size_t>(i)].reset();
    ++Generation;
  }

  // The first record whose Id equals Value; nullptr when none does or Value
  // is no whole number. A match becomes Current; a search without one leaves
  // Current at the last record, where a search through the whole table
  // would have left it.
  T* Find(double Value) {
    T* found = Lookup(Value);
    if (found)
      Current = found;
    else if (T* last = at(Count))
      Current = last;
    return found;
  }

private:
  T* Lookup(double Value) {
    if (!(std::fabs(Value) <= kLargestId) || Value != std::trunc(Value)) return nullptr;
    const auto id = static_cast<std::int32_t>(Value);
    for (; indexed_ < Count; ++indexed_)
      if (const T* r = Slots[static_cast<std::size_t>(indexed_) + 1].get()) index_.AddFirst(r->Id, indexed_ + 1);
    const std::int32_t first = index_.Find(id);
    if (first == 0) return nullptr;
    // A disposed record leaves its slot empty: the next one with that Id
    // answers, as the search from record 1 would find it.
    for (std::int32_t i = first; i <= Count; ++i)
      if (T* r = Slots[static_cast<std::size_t>(i)].get(); r && r->Id == id) return r;
    return nullptr;
  }

  // No Id can be larger: instance numbers are read up to 999,999.
  static constexpr double kLargestId = 2147483647.0;

  // Id -> the first slot of that Id, in one block of memory (open
  // addressing, linear probing): a large file's index stays compact and is
  // built without an allocation per record.
  class SlotIndex {
  public:
    // Keeps the slot of the first Id added.
    void AddFirst(std::int32_t Id, std::int32_t Slot) {
      if (2 * (size_ + 1) > entries_.size()) Grow();
      Entry& e = entries_[Probe(Id)];
      if (e.Slot != 0) return;
      e = {Id, Slot};
      ++size_;
    }
    // The slot of Id; 0 when none.
    std::int32_t Find(std::int32_t Id) const { return entries_.empty() ? 0 : entries_[Probe(Id)].Slot; }
    void Clear() {
      std::vector<Entry>().swap(entries_);
      size_ = 0;
    }

  private:
    struct Entry {
      std::int32_t Id = 0;
      std::int32_t Slot = 0;  // 0: empty
    };
    // Where Id stands, or the empty entry where it would.
    std::size_t Probe(std::int32_t Id) const {
      const std::size_t mask = entries_.size() - 1;
      // Fibonacci hashing: the top bits of the product spread any stride.
      std::size_t i = static_cast<std::size_t>((static_cast<std::uint32_t>(Id) * 0x9E3779B97F4A7C15ull) >> shift_);
      while (entries_[i].Slot != 0 && entries_[i].Id != Id) i = (i + 1) & mask;
      return i;
    }
    void Grow() {
      std::vector<Entry> old(entries_.empty() ? kFirstSize : 2 * entries_.size());
      old.swap(entries_);
      shift_ = 64 - std::countr_zero(entries_.size());
      for (const Entry& e : old)
        if (e.Slot != 0) entries_[Probe(e.Id)] = e;
    }
    static constexpr std::size_t kFirstSize = 64;
    std::vector<Entry> entries_;
    std::size_t size_ = 0;
    int shift_ = 64;
  };

  std::string_view kind_;
  std::int32_t limit_;
  SlotIndex index_;
  std::int32_t indexed_ = 0;
};
