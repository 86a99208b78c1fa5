// Parameters and expressions of the NC reader.
#include "machining/nc_expression.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "machining/nc_line_reader.h"

namespace ncread {

namespace {

// The digits of a parameter's number without leading zeros ("0101" as
// "101"), as the tables name it.
std::string_view NumberDigits(std::string_view digits) {
  std::size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == '0') ++first;
  return digits.substr(first);
}

// A recursive descent over one expression; the first error met is the one
// told, but every unset parameter is told to the handler.
class Parser {
public:
  Parser(std::string_view text, const NcParameters& parameters, const NcParameters::UnsetHandler& unset)
      : text_(text), parameters_(parameters), unset_(unset) {}

  NcValue Run() {
    NcValue result;
    const double v = Sum();
    SkipBlanks();
    if (at_ != text_.size()) Fail(NcExpressionError::Malformed);
    else if (error_ == NcExpressionError::None && !std::isfinite(v)) Fail(NcExpressionError::NotFinite);
    result.Error = error_;
    result.Parameter = std::move(parameter_);
    result.Value = error_ == NcExpressionError::None ? v : std::nan("");
    return result;
  }

private:
  double Fail(NcExpressionError error) {
    if (error_ == NcExpressionError::None) error_ = error;
    return std::nan("");
  }
  // Too deep: the rest of the text is not read, so that every level returns
  // at once.
  double TooDeep() {
    Fail(NcExpressionError::TooDeep);
    at_ = text_.size();
    return std::nan("");
  }
  // One more level of brackets or signs; a level that would go beyond the
  // bound is not entered.
  struct Level {
    explicit Level(int& depth) : depth(depth) { ++depth; }
    ~Level() { --depth; }
    bool TooDeep() const { return depth > DeepestNesting; }
    int& depth;
  };
  // Blanks may stand around operators, as a bracketed Fanuc expression is
  // often written.
  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  double Sum() {
    double v = Product();
    while ((SkipBlanks(), at_ < text_.size()) && (text_[at_] == '+' || text_[at_] == '-')) {
      const char op = text_[at_++];
      const double w = Product();
      v = op == '+' ? v + w : v - w;
    }
    return v;
  }
  double Product() {
    double v = Unary();
    while ((SkipBlanks(), at_ < text_.size()) && (text_[at_] == '*' || text_[at_] == '/')) {
      const char op = text_[at_++];
      const double w = Unary();
      v = op == '*' ? v * w : w == 0 ? Fail(NcExpressionError::DivisionByZero) : v / w;
    }
    return v;
  }
  double Unary() {
    SkipBlanks();
    const bool minus = at_ < text_.size() && text_[at_] == '-';
    if (!minus && !(at_ < text_.size() && text_[at_] == '+')) return Primary();
    const Level level(depth_);
    if (level.TooDeep()) return TooDeep();
    ++at_;
    return minus ? -Unary() : Unary();
  }
  double Primary() {
    SkipBlanks();
    if (at_ >= text_.size()) return Fail(NcExpressionError::Malformed);
    const char c = text_[at_];
    if (c == '[' || c == '(') {
      const Level level(depth_);
      if (level.TooDeep()) return TooDeep();
      ++at_;
      const double v = Sum();
      SkipBlanks();
      if (at_ >= text_.size() || (text_[at_] != ']' && text_[at_] != ')')) return Fail(NcExpressionError::Malformed);
      ++at_;
      return v;
    }
    if ((c == '#' || c == 'R') && at_ + 1 < text_.size() && IsDigit(text_[at_ + 1])) {
      const std::size_t digits = ++at_;
      while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
      const std::string_view number = NumberDigits(text_.substr(digits, at_ - digits));
      const auto& table = c == '#' ? parameters_.Fanuc : parameters_.Siemens;
      const auto found = table.find(number);
      if (found != table.end()) return found->second;
      const std::string name = std::string(1, c) + std::string(number);
      if (unset_) unset_(name);
      if (error_ == NcExpressionError::None) parameter_ = name;
      return Fail(NcExpressionError::UnsetParameter);
    }
    std::size_t end = at_;
    while (end < text_.size() && (IsDigit(text_[end]) || text_[end] == '.')) ++end;
    const std::size_t mantissaEnd = end;
    bool siemensExponent = false;
    if (end > at_ && end < text_.size() && (text_[end] == 'E' || text_[end] == 'e')) {
      std::size_t d = end + 1;
      const bool x = d < text_.size() && (text_[d] == 'X' || text_[d] == 'x');
      if (x) ++d;
      if (d < text_.size() && (text_[d] == '+' || text_[d] == '-')) ++d;
      if (d < text_.size() && IsDigit(text_[d])) {
        while (d < text_.size() && IsDigit(text_[d])) ++d;
        siemensExponent = x;
        end = d;
      }
    }
    std::string_view number = text_.substr(at_, end - at_);
    // "EX" read as "E", so that the value is the double nearest the number
    // written.
    std::string withE;
    if (siemensExponent) {
      withE.assign(number);
      withE.erase(mantissaEnd - at_ + 1, 1);
      number = withE;
    }
    double v = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range) return Fail(NcExpressionError::NotFinite);
    if (ec != std::errc() || ptr != number.data() + number.size()) return Fail(NcExpressionError::Malformed);
    at_ = end;
    return v;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  const NcParameters& parameters_;
  const NcParameters::UnsetHandler& unset_;
  NcExpressionError error_ = NcExpressionError::None;
  std::string parameter_;
  int depth_ = 0;
};

}  // namespace

void AppendNumber(std::string& out, double v) {
  char buffer[64];
  const double magnitude = std::fabs(v);
  const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
  const auto [end, ec] = plain ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                               : std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec == std::errc()) out.append(buffer, end);
  else out += '#';
}

std::string NumberText(double v) {
  std::string text;
  AppendNumber(text, v);
  return text;
}

NcValue NcParameters::Evaluate(std::string_view text, const UnsetHandler& unset) const {
  return Parser(text, *this, unset).Run();
}

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }

// "#12" or "R3": the name of a parameter that a setting sets.
bool IsParameterName(std::string_view piece) {
  if (piece.size() < 2 || (piece[0] != '#' && piece[0] != 'R')) return false;
  for (char c : piece.substr(1))
    if (!IsDigit(c)) return false;
  return true;
}

// One or two letters alone: an address whose value follows after blanks.
bool IsAddress(std::string_view piece) {
  return (piece.size() == 1 || piece.size() == 2) && IsLetter(piece[0]) && IsLetter(piece.back());
}

// The bit of an address among those whose first word a line has kept: the
// 26 letters and CR; 0 for any other.
std::uint32_t AddressBit(std::string_view address) {
  if (address.size() == 1 && address[0] >= 'A' && address[0] <= 'Z') return 1u << (address[0] - 'A');
  return address == "CR" ? 1u << 26 : 0;
}

// The words of a prepared line as a control reads them: a bracketed
// expression with blanks in it runs to its close, and a setting or a word
// written with blanks ("#1 = [#1+1]", "Z #101", "X [1+2]") is one word
// without them.
class Words {
public:
  explicit Words(std::string_view line) : line_(line), lastClose_(LastClose(line)) {}

  // Where the next word that may set or use a parameter starts, at or after
  // From: a setting ("#1=", "R1 ="), or an address with a value holding "#",
  // "[" or "=" ("X#1", "Z [1+2]", "Z=R1"), from its address also when that
  // is written apart from it. The line's size when none is left. A word
  // whose address Kept names is passed over, and so is a bracket or "#" of
  // any other word, which changes nothing.
  std::size_t NextWithParameters(std::size_t from, std::uint32_t kept) const {
    for (std::size_t special = from;; ++special) {
      while (special < line_.size() && !kMayUseParameters[static_cast<unsigned char>(line_[special])]) ++special;
      if (special == line_.size()) return special;
      std::size_t start = special;
      while (start > from && line_[start - 1] != ' ') --start;
      // "X#1", "CR=R1", "#1=" or "R1=": the word itself.
      if (start < special) {
        if (line_[start] == '#' || !IsLetter(line_[start])) {
          if (line_[start] == '#') return start;
          continue;
        }
        std::size_t letters = start;
        while (letters < special && IsLetter(line_[letters])) ++letters;
        const bool repeated = kept & AddressBit(line_.substr(start, letters - start));
        if (!repeated || IsParameterName(line_.substr(start, special - start))) return start;
        continue;
      }
      // "#1" alone starts a setting when "=" follows.
      if (line_[special] == '#') {
        std::size_t after = special + 1;
        while (after < line_.size() && IsDigit(line_[after])) ++after;
        while (after < line_.size() && line_[after] == ' ') ++after;
        if (after < line_.size() && line_[after] == '=') return start;
      }
      // "Z #101", "X [1+2]", "R1 = 5": an address or a parameter's name
      // before the blanks.
      std::size_t before = start;
      while (before > from && line_[before - 1] == ' ') --before;
      if (before == start || before == from || !IsAlnum(line_[before - 1])) continue;
      std::size_t address = before;
      while (address > from && line_[address - 1] != ' ') --address;
      const std::string_view name = line_.substr(address, before - address);
      if ((IsAddress(name) && !(kept & AddressBit(name))) || (line_[special] == '=' && IsParameterName(name)))
        return address;
    }
  }

  // The word from Start (not a blank) and where it ends; a word joined from
  // pieces lives in Joined.
  std::size_t Word(std::size_t start, std::string_view& word, std::string& joined) const {
    std::size_t end = PieceEnd(start);
    word = line_.substr(start, end - start);
    // Pieces join while the word so far wants a value after blanks.
    for (;;) {
      std::size_t next = end;
      while (next < line_.size() && line_[next] == ' ') ++next;
      if (next == end || next >= line_.size()) break;
      const char c = line_[next];
      const bool join = (c == '=' && IsParameterName(word)) || word.back() == '=' ||
                        ((c == '#' || c == '[') && IsAddress(word));
      if (!join) break;
      if (word.data() != joined.data()) joined.assign(word);
      end = PieceEnd(next);
      joined.append(line_.substr(next, end - next));
      word = joined;
    }
    return end;
  }

private:
  // The characters that may start a word with parameters or stand in one.
  static constexpr auto kMayUseParameters = [] {
    std::array<bool, 256> may{};
    may['#'] = may['='] = may['['] = true;
    return may;
  }();
  static std::size_t LastClose(std::string_view line) {
    const void* last = line.empty() ? nullptr : ::memrchr(line.data(), ']', line.size());
    return last ? static_cast<std::size_t>(static_cast<const char*>(last) - line.data()) : std::string_view::npos;
  }
  // Where the piece from At ends: at a blank, or past the blank-holding
  // bracket it opens.
  std::size_t PieceEnd(std::size_t at) const {
    std::size_t end = at;
    int open = 0;
    while (end < line_.size() && line_[end] != ' ') {
      open += line_[end] == '[' ? 1 : line_[end] == ']' ? -1 : 0;
      ++end;
    }
    // A bracket opened in the piece can close only before the line's last
    // "]": a line of open brackets searches for none.
    if (open > 0 && lastClose_ != std::string_view::npos && lastClose_ > end) {
      end = line_.find(' ', line_.find(']', end));
      if (end == std::string_view::npos) end = line_.size();
    }
    return end;
  }

  std::string_view line_;
  std::size_t lastClose_;
};

// A number of digits with a point, maybe signed, as the reader reads it
// without an expression: false for anything else.
bool PlainNumber(std::string_view text, double& value) {
  const bool minus = !text.empty() && text[0] == '-';
  if (text.size() == std::size_t{minus}) return false;
  // A whole number of up to 15 digits is exact as a double.
  std::int64_t whole = 0;
  bool point = false;
  for (std::size_t k = minus; k < text.size(); ++k) {
    if (text[k] == '.') point = true;
    else if (!IsDigit(text[k])) return false;
    else if (!point) whole = whole * 10 + (text[k] - '0');
  }
  if (!point && text.size() - minus <= 15) {
    value = static_cast<double>(minus ? -whole : whole);
    return true;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

void NcParameters::Substitute(std::string& line, const UnsetHandler& unset, const RefusedHandler& refused) {
  if (line.find('#') == std::string::npos && line.find('=') == std::string::npos && line.find('[') == std::string::npos)
    return;
  std::string out, joined;
  out.reserve(line.size() + 16);
  const Words words(line);
  std::string_view word;
  // The reader takes the first word of an address: a later one is left as
  // it stands, whatever parameters it uses; a control refuses a line that
  // repeats an address.
  std::uint32_t kept = 0;
  std::size_t from = 0;
  for (std::size_t start = words.NextWithParameters(0, kept); start < line.size();
       start = words.NextWithParameters(from, kept)) {
    // The words before it, and the blanks between, stay as they were.
    out.append(line, from, start - from);
    from = words.Word(start, word, joined);
    Token(word, out, kept, unset, refused);
  }
  out.append(line, from, std::string::npos);
  line = std::move(out);
  Reframe(line);
}

void NcParameters::Token(std::string_view token, std::string& out, std::uint32_t& kept, const UnsetHandler& unset,
                         const RefusedHandler& refused) {
  auto refuse = [&token, &refused](NcExpressionError why) {
    if (refused) refused(std::string(token), why);
  };
  // A setting: "#n=expr" or "Rn=expr".
  const bool fanucSetting = token.size() > 2 && token[0] == '#' && IsDigit(token[1]);
  const bool siemensSetting = token.size() > 2 && token[0] == 'R' && IsDigit(token[1]);
  if (fanucSetting || siemensSetting) {
    std::size_t digits = 1;
    while (digits < token.size() && IsDigit(token[digits])) ++digits;
    if (digits < token.size() && token[digits] == '=') {
      const std::string_view expression = token.substr(digits + 1);
      // Most settings give a plain number.
      double value = 0;
      if (!PlainNumber(expression, value)) {
        const NcValue v = Evaluate(expression, unset);
        if (v.Error != NcExpressionError::None) return refuse(v.Error);
        value = v.Value;
      }
      Set(fanucSetting ? Fanuc : Siemens, token.substr(1, digits - 1), value);
      return;
    }
  }
  // A word using parameters: address letters, then "=" and an expression
  // (Siemens) or an expression with "#" or "[" (Fanuc).
  std::size_t letters = 0;
  while (letters < token.size() && IsLetter(token[letters])) ++letters;
  std::string_view value = token.substr(letters);
  const bool siemens = !value.empty() && value[0] == '=' && value.find('R') != std::string_view::npos;
  const bool fanuc = !value.empty() && (value.find('#') != std::string_view::npos || value[0] == '[');
  const std::string_view address = token.substr(0, letters);
  const std::uint32_t bit = AddressBit(address);
  if (letters == 0 || letters > 2 || (!siemens && !fanuc) || address == "T" || (kept & bit)) {
    out.append(token);
    return;
  }
  if (value[0] == '=') value.remove_prefix(1);
  // Read or refused, this is the address's word: one the reader leaves out
  // is told once, not again for each of its repeats.
  kept |= bit;
  const NcValue v = Evaluate(value, unset);
  if (v.Error != NcExpressionError::None) return refuse(v.Error);
  out.append(address);
  if (address == "CR") out += '=';
  AppendNumber(out, v.Value);
}

void NcParameters::Set(Table& table, std::string_view digits, double value) {
  const std::string_view name = NumberDigits(digits);
  if (const auto found = table.find(name); found != table.end()) found->second = value;
  else table.emplace(name, value);
}

}  // namespace ncread
