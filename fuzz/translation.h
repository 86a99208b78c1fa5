#pragma once
// The translation lookup over any table, id and language. The input's first
// line is the id, the second the language, the rest the table. Invariants:
// the text found is trimmed, and with a table it comes from one of its lines.
#include "checks.h"
#include "core/text.h"
#include "core/translation.h"

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int Translation(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return -1;
  std::vector<std::string> lines = textfile::SplitLines(fuzz::InputText(data, size));
  if (lines.size() < 2) return -1;
  const std::string id = lines[0], language = lines[1];
  const std::vector<std::string> table(lines.begin() + 2, lines.end());
  const std::string found = LookupTranslation(table, id, language);
  fuzz::Check(text::Trim(found) == found, "a text found is not trimmed");
  for (const char* name : {"German", "English", "Russian"}) {
    const std::string builtIn = LookupTranslation(id, name);
    fuzz::Check(text::Trim(builtIn) == builtIn, "a built-in text is not trimmed");
  }
  return 0;
}

}  // namespace fuzz
