#pragma once
// Names read from files, one number each, so that a million records need
// not each hold their names; 0 is the empty name.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

class NameTable {
public:
  // The name's number, a new one for a name not seen before.
  std::uint32_t Number(std::string_view name) {
    if (name.empty()) return 0;
    if (const auto it = numbers_.find(name); it != numbers_.end()) return it->second;
    const auto number = static_cast<std::uint32_t>(texts_.size());
    texts_.emplace_back(name);
    numbers_.emplace(texts_.back(), number);
    return number;
  }
  const std::string& Text(std::uint32_t number) const { return texts_[number]; }
  // Forgets every name but the empty one: numbers given before mean nothing.
  void Clear() {
    texts_.resize(1);
    numbers_ = {{std::string_view(), 0}};
  }

private:
  // The texts never move, so the map's keys may view them.
  std::deque<std::string> texts_{std::string()};
  std::unordered_map<std::string_view, std::uint32_t> numbers_{{std::string_view(), 0}};
};
