#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "core/data_text.h"
#include "core/text.h"

namespace {

// A larger magnitude ends the reading: no coordinate or parameter of the
// system comes near it, so it is taken for garbage rather than stored.
constexpr double LargestValue = 999999.0;

// The whole of s as a number, without any comma rule. from_chars alone would
// also take "inf" and "nan" and refuses a leading "+".
bool ReadPlainNumber(std::string_view s, double& value) {
  const char* p = s.data();
  const char* end = p + s.size();
  if (p == end) return false;
  if (*p == '+') {
    ++p;
    if (p == end || *p == '-') return false;
  }
  const char* first = *p == '-' ? p + 1 : p;
  if (first == end || !((*first >= '0' && *first <= '9') || *first == '.')) return false;
  double v;
  auto [ptr, ec] = std::from_chars(p, end, v);
  if (ec != std::errc() || ptr != end) return false;
  value = v;
  return true;
}

std::string_view SkipBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// The first place where key stands at the start of line or after a blank.
std::size_t FindKeyword(std::string_view line, std::string_view key) {
  std::size_t pos = line.find(key);
  while (pos != std::string_view::npos && pos > 0 && line[pos - 1] != ' ') pos = line.find(key, pos + 1);
  return pos;
}

enum class Operation { None, Add, Subtract, Divide, Multiply };

}  // namespace

namespace keyword {

bool ReadNumber(std::string_view token, double& value) {
  const std::size_t comma = token.find(',');
  if (comma == std::string_view::npos) return ReadPlainNumber(token, value);
  char small[64];
  if (token.size() <= sizeof small) {
    std::memcpy(small, token.data(), token.size());
    small[comma] = '.';
    return ReadPlainNumber(std::string_view(small, token.size()), value);
  }
  std::string copy(token);
  copy[comma] = '.';
  return ReadPlainNumber(copy, value);
}

}  // namespace keyword

double DataTextServices::GetKeywordValue(std::string_view Line, std::string_view Keyword) {
  Values.Reset();
  ValueTexts.Reset();

  // The line counts as framed by one blank on each side: a keyword may stand
  // at its start, and the last token ends at its end.
  const std::string_view line = text::Trim(Line);
  const std::string_view key = text::Trim(Keyword);
  std::string_view rest = line;
  if (!key.empty()) {
    const std::size_t at = FindKeyword(line, key);
    if (at == std::string_view::npos) return NoValue;
    rest = line.substr(at + key.size());
  }
  rest = SkipBlanks(rest);

  // One operation between the first two values, written with a blank on each
  // side. Each operator's first occurrence is blanked; when several are
  // written, the one tested last decides. Blanking never creates or hides
  // another operator, so all can be found in the unchanged text.
  Operation operation = Operation::None;
  std::size_t blanked[4];
  int blankedCount = 0;
  bool seen[4] = {false, false, false, false};
  for (std::size_t p = 1; p + 1 < rest.size(); ++p) {
    if (rest[p] != ' ') continue;
    const char c = rest[p + 1];
    if (p + 2 < rest.size() && rest[p + 2] != ' ') continue;
    const int which = c == '+' ? 0 : c == '-' ? 1 : c == '/' ? 2 : c == '*' ? 3 : -1;
    if (which < 0 || seen[which]) continue;
    seen[which] = true;
    blanked[blankedCount++] = p + 1;
  }
  if (blankedCount > 0) {
    operation = seen[3] ? Operation::Multiply : seen[2] ? Operation::Divide : seen[1] ? Operation::Subtract : Operation::Add;
    scratch_.assign(rest);
    for (int i = 0; i < blankedCount; ++i) scratch_[blanked[i]] = ' ';
    rest = scratch_;
  }

  int k = 0;
  for (;;) {
    rest = SkipBlanks(rest);
    if (!rest.empty() && rest.front() == '+' && Values[1] != NoValue) {
      // "+v" adds v to the first value; the rest of the line is not read.
      std::string_view addend = SkipBlanks(rest.substr(1));
      addend = text::Trim(addend.substr(0, addend.find(' ')));
      double v;
      if (!keyword::ReadNumber(addend, v)) return NoValue;
      Values[1] += v;
      break;
    }
    if (++k > ValueCount) break;
    const std::size_t blank = rest.find(' ');
    const std::string_view token = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
    if (token.empty()) break;

    const bool negated = token.size() >= 2 && token[0] == '-' && token[1] == '#';
    if (token[0] == '#' || negated) {
      double n;
      if (!ReadPlainNumber(token.substr(negated ? 2 : 1), n) || n < 1 || n > VariableCount) break;
      const double variable = Variables[static_cast<std::size_t>(std::nearbyint(n))];
      Values[k] = negated ? -variable : variable;
      ValueTexts[k].assign(token);
      continue;
    }
    double v;
    if (!keyword::ReadNumber(token, v) || std::fabs(v) > LargestValue) break;
    Values[k] = v;
    std::string& written = ValueTexts[k];
    written.assign(token);
    const std::size_t comma = written.find(',');
    if (comma != std::string::npos) written[comma] = '.';
  }

  if (operation != Operation::None && Values[1] != NoValue && Values[2] != NoValue &&
      !(operation == Operation::Divide && Values[2] == 0)) {
    const double a = Values[1], b = Values[2];
    double combined = a;
    switch (operation) {
      case Operation::Add: combined = a + b; break;
      case Operation::Subtract: combined = a - b; break;
      case Operation::Divide: combined = a / b; break;
      case Operation::Multiply: combined = a * b; break;
      case Operation::None: break;
    }
    // A result beyond the double range (a tiny divisor, a huge "+v") is
    // refused like a division by 0, so that no table ever holds infinity.
    if (std::isfinite(combined)) {
      Values[1] = combined;
      // Callers of an operation read only the first 254 entries; values read
      // beyond them are left as they were.
      Values.Reset(2, 254);
      ValueTexts.Reset(2, 254);
    }
  }
  return Values[1];
}
