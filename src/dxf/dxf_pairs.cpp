#include "dxf/dxf_pairs.h"

#include <charconv>
#include <cmath>

#include "core/text.h"
#include "core/tolerances.h"

namespace dxf {

std::string_view PairReader::TakeLine() {
  const char* b = bytes_.data();
  const std::size_t n = bytes_.size();
  std::size_t i = pos_;
  while (i < n && b[i] != '\n' && b[i] != '\r') ++i;
  const std::string_view line(b + pos_, i - pos_);
  if (i < n) i += b[i] == '\r' && i + 1 < n && b[i + 1] == '\n' ? 2 : 1;
  pos_ = i;
  ++line_;
  return line;
}

void PairReader::Advance() {
  hasNext_ = false;
  if (brokenLine_ != 0 || pos_ >= bytes_.size()) return;
  const std::size_t start = pos_;
  const std::string_view code = text::Trim(TakeLine());
  const std::int64_t codeLine = line_;
  int number = 0;
  const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), number);
  if (code.empty() || ec != std::errc() || end != code.data() + code.size()) {
    // Blank lines after the last pair end the file; anything else breaks it.
    if (text::Trim(bytes_.substr(start)).empty()) return;
    brokenLine_ = codeLine;
    return;
  }
  if (pos_ >= bytes_.size()) {
    brokenLine_ = codeLine;
    return;
  }
  next_.Code = number;
  next_.Line = codeLine;
  next_.Value = TakeLine();
  hasNext_ = true;
}

std::int64_t CountLines(std::string_view bytes) {
  const char* b = bytes.data();
  const std::size_t n = bytes.size();
  if (n == 0) return 0;
  // Every LF and every CR ends a line, except a CR that an LF follows. The
  // last byte ends the last line or belongs to it: one line either way.
  std::int64_t ends = 0;
  for (std::size_t i = 0; i + 1 < n; ++i)
    ends += (b[i] == '\n') + (b[i] == '\r' && b[i + 1] != '\n');
  return ends + 1;
}

bool ReadNumber(std::string_view value, double& number) {
  const std::string_view t = text::Trim(value);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return false;
  if (!(std::fabs(v) < tolerance::kLargestCoordinate)) return false;
  number = v;
  return true;
}

std::string_view UpperInto(std::string_view text, char* buf, std::size_t n) {
  if (text.size() > n) return {};
  for (std::size_t i = 0; i < text.size(); ++i) buf[i] = text::UpperAscii(text[i]);
  return {buf, text.size()};
}

}  // namespace dxf
