#pragma once
// The keyword value reader on any line. The first input line is the
// keyword, the rest the line read. Invariant: the value returned and every
// table entry is NoValue or storable, and a keyword absent from the line
// gives NoValue.
#include "checks.h"
#include "core/forms.h"

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int KeywordValue(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = text.find('\n');
  const std::string keyword = split == std::string::npos ? std::string() : text.substr(0, split);
  const std::string line = split == std::string::npos ? text : text.substr(split + 1);
  TFormaDaten& d = *FormaDaten;
  // Variables as the compiler may leave them: large, negative, fractional.
  d.Variables[1] = 999999;
  d.Variables[2] = 999999.0 * 999999.0;
  d.Variables[3] = -7.25;
  d.Variables[4] = 1e-9;
  auto check = [&](double v) {
    fuzz::Check(v == NoValue || fuzz::Storable(v), "returned value not storable");
    const auto& values = std::as_const(d.Values);
    for (int k = 1; k <= DataTextServices::ValueCount; ++k)
      fuzz::Check(values[k] == NoValue || fuzz::Storable(values[k]), "table value not storable");
  };
  check(d.GetKeywordValue(line, keyword));
  check(d.GetValueAfterKeyword(line));
  return 0;
}

}  // namespace fuzz
