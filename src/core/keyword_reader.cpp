#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/data_text.h"
#include "core/text.h"
#include "core/tolerances.h"

namespace {

// A larger magnitude ends the reading: no coordinate or parameter of the
// system comes near it, so it is taken for garbage rather than stored.
constexpr double LargestValue = 999999.0;

// What an operation, an addition or a variable may give: the stores refuse
// anything at or beyond it, and a value past it would only carry rounding
// noise into every coordinate computed from it.
constexpr double LargestResult = tolerance::kLargestCoordinate;

[[gnu::always_inline]] inline bool WithinResultBound(double v) { return std::fabs(v) < LargestResult; }

// Callers of an operation read only the first 254 entries; values read beyond
// them are left as they were.
constexpr std::size_t LastEntryClearedByOperation = 254;

constexpr std::size_t NotFound = std::string_view::npos;

// Lines are short: plain loops beat library searches and their call costs.
std::size_t FindChar(std::string_view s, char c) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == c) return i;
  return NotFound;
}

// Every reading calls it several times: kept inline.
[[gnu::always_inline]] inline std::string_view SkipBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// The first place where key (not empty) stands at the start of line or after
// a blank.
std::size_t FindKeyword(std::string_view line, std::string_view key) {
  for (std::size_t p = line.find(key[0]); p != NotFound && line.size() - p >= key.size(); p = line.find(key[0], p + 1)) {
    if ((p == 0 || line[p - 1] == ' ') && std::memcmp(line.data() + p + 1, key.data() + 1, key.size() - 1) == 0)
      return p;
  }
  return NotFound;
}

// The whole of s as a number, without any comma rule. from_chars alone would
// also take "inf" and "nan" and refuses a leading "+".
[[gnu::always_inline]] inline bool ReadPlainNumber(std::string_view s, double& value) {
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

// The number of a token whose first "," (at comma, or NotFound) counts as the
// point.
[[gnu::always_inline]] inline bool ReadNumberWithComma(std::string_view token, std::size_t comma, double& value) {
  if (comma == NotFound) return ReadPlainNumber(token, value);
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

enum class Operation { None, Add, Subtract, Divide, Multiply };

// The operation written in rest: the first occurrence (after rest's first
// character) of each of " + ", " - ", " / ", " * ", where the end of rest
// counts as a blank. When several are written, the one tested last decides.
// The positions of the operator characters found go to blanked.
Operation FindOperation(std::string_view rest, std::size_t (&blanked)[4], int& blankedCount) {
  bool seen[4] = {false, false, false, false};
  blankedCount = 0;
  for (std::size_t p = 1; p + 1 < rest.size(); ++p) {
    if (rest[p] != ' ') continue;
    const char c = rest[p + 1];
    const int which = c == '+' ? 0 : c == '-' ? 1 : c == '/' ? 2 : c == '*' ? 3 : -1;
    if (which < 0 || seen[which] || (p + 2 < rest.size() && rest[p + 2] != ' ')) continue;
    seen[which] = true;
    blanked[blankedCount++] = p + 1;
  }
  return seen[3] ? Operation::Multiply
         : seen[2] ? Operation::Divide
         : seen[1] ? Operation::Subtract
         : seen[0] ? Operation::Add
                   : Operation::None;
}

bool IsLoneOperator(std::string_view token) {
  return token.size() == 1 && (token[0] == '+' || token[0] == '-' || token[0] == '*' || token[0] == '/');
}

constexpr bool MayStartValue(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || c == '-' || c == '#' || c == '*' || c == '/';
}

enum class Reading { Done, AdditionFailed, MetOperator };

// Reads the values of rest into the tables. With stopAtOperator, a token that
// is an operator character alone ends it with MetOperator before anything of
// that token is taken.
Reading ReadValues(std::string_view rest, bool stopAtOperator, DataTextServices& tables) {
  auto& values = tables.Values;
  auto& texts = tables.ValueTexts;
  for (std::size_t k = 1;; ++k) {
    rest = SkipBlanks(rest);
    // Most lines go on with another word after their values: a token that
    // begins with a letter is no value, no operator and no addition.
    if (rest.empty() || !MayStartValue(rest[0])) return Reading::Done;
    std::size_t blank = 0, comma = NotFound;
    for (; blank < rest.size() && rest[blank] != ' '; ++blank)
      if (rest[blank] == ',' && comma == NotFound) comma = blank;
    const std::string_view token = rest.substr(0, blank);
    if (stopAtOperator && IsLoneOperator(token)) return Reading::MetOperator;
    if (token[0] == '+' && std::as_const(values)[1] != NoValue) {
      // "+v" adds v to the first value; the rest of the line is not read.
      std::string_view addend = SkipBlanks(rest.substr(1));
      addend = text::Trim(addend.substr(0, FindChar(addend, ' ')));
      double v;
      if (!keyword::ReadNumber(addend, v)) return Reading::AdditionFailed;
      const double sum = std::as_const(values)[1] + v;
      // A sum beyond the bound is refused like a division by 0: the value
      // read stays.
      if (!WithinResultBound(sum)) return Reading::Done;
      values[1] = sum;
      return Reading::Done;
    }
    if (k > DataTextServices::ValueCount) return Reading::Done;
    rest = rest.substr(blank);

    const bool negated = token.size() >= 2 && token[0] == '-' && token[1] == '#';
    if (token[0] == '#' || negated) {
      double n;
      if (!ReadPlainNumber(token.substr(negated ? 2 : 1), n) || n < 1 || n > DataTextServices::VariableCount)
        return Reading::Done;
      const double variable = tables.Variables[static_cast<std::size_t>(std::nearbyint(n))];
      if (!WithinResultBound(variable)) return Reading::Done;
      values[k] = negated ? -variable : variable;
      texts[k].assign(token);
      continue;
    }
    double v;
    if (!ReadNumberWithComma(token, comma, v) || std::fabs(v) > LargestValue) return Reading::Done;
    values[k] = v;
    std::string& text = texts[k];
    text.assign(token);
    if (comma != NotFound) text[comma] = '.';
  }
}

}  // namespace

namespace keyword {

bool ReadNumber(std::string_view token, double& value) {
  return ReadNumberWithComma(token, FindChar(token, ','), value);
}

}  // namespace keyword

// Both readers come here for every word: kept inline in each.
[[gnu::always_inline]] inline double DataTextServices::ReadAfterKeyword(std::string_view rest) {
  // An operation's characters are blanked before the values are read. That
  // changes only tokens that are an operator character alone, so most lines
  // are read as they stand, and read again with the operators blanked only
  // when the reading meets such a token. Which operation applies matters
  // only once two values were read.
  std::size_t blanked[4];
  int blankedCount = 0;
  Operation operation = Operation::None;
  Reading reading = ReadValues(rest, true, *this);
  if (reading == Reading::MetOperator) {
    Values.Reset();
    ValueTexts.Reset();
    operation = FindOperation(rest, blanked, blankedCount);
    scratch_.assign(rest);
    for (int i = 0; i < blankedCount; ++i) scratch_[blanked[i]] = ' ';
    reading = ReadValues(scratch_, false, *this);
  } else if (std::as_const(Values)[2] != NoValue) {
    operation = FindOperation(rest, blanked, blankedCount);
  }
  if (reading == Reading::AdditionFailed) return NoValue;

  const double a = std::as_const(Values)[1], b = std::as_const(Values)[2];
  if (operation != Operation::None && a != NoValue && b != NoValue && !(operation == Operation::Divide && b == 0)) {
    double combined = a;
    switch (operation) {
      case Operation::Add: combined = a + b; break;
      case Operation::Subtract: combined = a - b; break;
      case Operation::Divide: combined = a / b; break;
      case Operation::Multiply: combined = a * b; break;
      case Operation::None: break;
    }
    // A result at or beyond the bound (a tiny divisor, a product of large
    // variables, NaN) is refused like a division by 0, so that no table ever
    // holds it.
    if (WithinResultBound(combined)) {
      Values[1] = combined;
      Values.Reset(2, LastEntryClearedByOperation);
      ValueTexts.Reset(2, LastEntryClearedByOperation);
    }
  }
  return std::as_const(Values)[1];
}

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
    if (at == NotFound) return NoValue;
    rest = line.substr(at + key.size());
  }
  return ReadAfterKeyword(SkipBlanks(rest));
}

double DataTextServices::GetLetteredValue(std::string_view Line, std::string_view Keyword, char Letter) {
  const std::string_view line = text::Trim(Line);
  const std::string_view key = text::Trim(Keyword);
  std::string_view rest = line;
  if (!key.empty()) {
    const std::size_t at = FindKeyword(line, key);
    if (at == NotFound) {
      Values.Reset();
      ValueTexts.Reset();
      return NoValue;
    }
    rest = line.substr(at + key.size());
  }
  const auto startsValue = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; };
  std::string values;
  values.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const bool atStart = i == 0 || rest[i - 1] == ' ' || rest[i - 1] == '\t';
    const bool lettered = text::UpperAscii(rest[i]) == text::UpperAscii(Letter);
    if (atStart && lettered && i + 1 < rest.size() && startsValue(rest[i + 1])) continue;
    values.push_back(rest[i]);
  }
  return GetKeywordValue(values, "");
}

double DataTextServices::GetValueAfterKeyword(std::string_view RestOfLine) {
  Values.Reset();
  ValueTexts.Reset();
  // The line's end is trimmed as GetKeywordValue trims the whole line; its
  // start is the keyword's, so only the blanks after the keyword go.
  return ReadAfterKeyword(SkipBlanks(text::TrimRight(RestOfLine)));
}
