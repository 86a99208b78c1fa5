#pragma once
// A fixed 1-based table (index 0 exists but is unused) whose entries can be
// returned to a blank value at a cost proportional to what was written since
// the last blanking, not to the table's size. Every non-const access raises a
// mark; every entry at or above the mark holds the blank value. A read through
// a non-const table also raises the mark, which costs only a little extra
// blanking later and keeps direct writes (`table[k] = x`, `table[k] += 1000`)
// from ever being missed. References into the table must not be kept across a
// Reset.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

template <class T, std::size_t LastIndex>
class ValueTable {
public:
  static constexpr std::size_t Last = LastIndex;

  // All entries start as `start`; Reset makes them `blank`.
  ValueTable(const T& start, T blank) : blank_(std::move(blank)) {
    items_.fill(start);
    dirty_ = start == blank_ ? 0 : items_.size();
  }

  T& operator[](std::size_t k) {
    assert(k <= Last);
    if (k >= dirty_) dirty_ = k + 1;
    return items_[k];
  }
  const T& operator[](std::size_t k) const {
    assert(k <= Last);
    return items_[k];
  }

  // Every entry becomes the blank value.
  void Reset() {
    for (std::size_t i = 0; i < dirty_; ++i) Blank(items_[i]);
    dirty_ = 0;
  }

  // Entries first..last become the blank value; the others keep theirs.
  void Reset(std::size_t first, std::size_t last) {
    assert(first <= last && last <= Last);
    const std::size_t end = std::min(last + 1, dirty_);
    for (std::size_t i = first; i < end; ++i) Blank(items_[i]);
    if (end == dirty_) dirty_ = std::min(dirty_, first);
  }

private:
  void Blank(T& item) const {
    // Clearing keeps a text's storage for the next value.
    if constexpr (requires { item.clear(); }) {
      if (blank_.empty()) {
        item.clear();
        return;
      }
    }
    item = blank_;
  }

  std::array<T, Last + 1> items_;
  T blank_;
  std::size_t dirty_;
};
