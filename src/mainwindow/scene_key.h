#pragma once
// Keys of cached work: the numbers a result is made from, as words that
// compare equal exactly when the numbers do.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// The numbers a cached result is made from.
class SceneKey {
public:
  template <class T>
  SceneKey& operator<<(T v) {
    if constexpr (std::is_floating_point_v<T>)
      words_.push_back(std::bit_cast<std::uint64_t>(static_cast<double>(v)));
    else
      words_.push_back(static_cast<std::uint64_t>(v));
    return *this;
  }
  // A running hash of many numbers, added to a key as one word.
  class Hash {
  public:
    template <class T>
    Hash& operator<<(T v) {
      std::uint64_t w = 0;
      if constexpr (std::is_floating_point_v<T>)
        w = std::bit_cast<std::uint64_t>(static_cast<double>(v));
      else
        w = static_cast<std::uint64_t>(v);
      h_ = (h_ ^ w) * 0x100000001b3u;
      h_ ^= h_ >> 29;
      return *this;
    }
    std::uint64_t Value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325u;
  };
  SceneKey& operator<<(const Hash& h) {
    words_.push_back(h.Value());
    return *this;
  }
  // Many numbers as one word.
  template <class T>
  SceneKey& Mix(const T* values, std::size_t count) {
    Hash h;
    for (std::size_t i = 0; i < count; ++i) h << values[i];
    return *this << h;
  }
  std::vector<std::uint64_t> Words() && { return std::move(words_); }

private:
  std::vector<std::uint64_t> words_;
};
