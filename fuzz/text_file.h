#pragma once
// Any bytes read as a text file in a code page (the first byte chooses it),
// then written and read back. Invariant: the text read back is the same text.
#include "checks.h"

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int TextFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 8192) return -1;
  const textfile::CodePage page = data[0] & 1 ? textfile::CodePage::Windows1251 : textfile::CodePage::Windows1252;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text = textfile::Decode(bytes, page);
  const auto written = textfile::FileBytes(text, page, textfile::Kind::Document);
  fuzz::Check(written.has_value(), "a document text has no bytes");
  fuzz::Check(textfile::Decode(*written, page) == text, "a text written and read back differs");
  // An NC program, where written at all, is the code page's bytes of the text.
  if (const auto nc = textfile::FileBytes(text, page, textfile::Kind::NcProgram)) {
    fuzz::Check(textfile::Encode(text, page) == nc, "an NC program is not the code page's bytes");
  }
  return 0;
}

}  // namespace fuzz
