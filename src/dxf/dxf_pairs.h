#pragma once
// An ASCII DXF file as group-code pairs: a code line holding an integer and
// the value line after it. Lines end with CR LF, LF or a lone CR.
#include <cstdint>
#include <string_view>

namespace dxf {

struct Pair {
  int Code = 0;
  std::string_view Value;  // without its line end, untrimmed
  std::int64_t Line = 0;   // the code's line, counted from 1
};

// Reads the pairs of a file's bytes one by one, with the next pair in view.
class PairReader {
public:
  explicit PairReader(std::string_view bytes) : bytes_(bytes) { Advance(); }

  // The next pair, or nullptr at the end of the pairs.
  const Pair* Peek() const { return hasNext_ ? &next_ : nullptr; }
  // Takes the next pair; false at the end of the pairs.
  bool Next(Pair& pair) {
    if (!hasNext_) return false;
    pair = next_;
    Advance();
    return true;
  }
  // Whether the pairs ended at a broken pair (a code line that is no
  // integer, or a code without its value line) rather than at the end of
  // the file; BrokenLine is then the line where they broke.
  bool Broken() const { return brokenLine_ != 0; }
  std::int64_t BrokenLine() const { return brokenLine_; }

private:
  // The line at pos_, which moves past its line end.
  std::string_view TakeLine();
  void Advance();

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::int64_t line_ = 0;
  Pair next_;
  bool hasNext_ = false;
  std::int64_t brokenLine_ = 0;
};

// The number of lines; a line end at the very end starts no further line.
std::int64_t CountLines(std::string_view bytes);

// A value as a number: std::from_chars must read all of the trimmed text as
// a finite number below 1e15 in magnitude. "nan", "inf", "1e400", "12abc" and
// an empty text are no numbers.
bool ReadNumber(std::string_view value, double& number);

// ASCII upper case of a short text into buf (size n); the empty view when
// the text is longer than n.
std::string_view UpperInto(std::string_view text, char* buf, std::size_t n);

}  // namespace dxf
