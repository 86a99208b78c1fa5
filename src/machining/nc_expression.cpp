// Parameters and expressions of the NC reader.
#include "machining/nc_expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "machining/nc_line_reader.h"

namespace ncread {

namespace {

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
    if (at_ < text_.size() && text_[at_] == '-') return ++at_, -Unary();
    if (at_ < text_.size() && text_[at_] == '+') return ++at_, Unary();
    return Primary();
  }
  double Primary() {
    SkipBlanks();
    if (at_ >= text_.size()) return Fail(NcExpressionError::Malformed);
    const char c = text_[at_];
    if (c == '[' || c == '(') {
      ++at_;
      const double v = Sum();
      SkipBlanks();
      if (at_ >= text_.size() || (text_[at_] != ']' && text_[at_] != ')')) return Fail(NcExpressionError::Malformed);
      ++at_;
      return v;
    }
    if ((c == '#' || c == 'R') && at_ + 1 < text_.size() && IsDigit(text_[at_ + 1])) {
      ++at_;
      const std::string number = NumberName(text_.substr(at_));
      while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
      const auto& table = c == '#' ? parameters_.Fanuc : parameters_.Siemens;
      const auto found = table.find(number);
      if (found != table.end()) return found->second;
      const std::string name = std::string(1, c) + number;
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
};

}  // namespace

std::string NumberText(double v) {
  char buffer[64];
  const double magnitude = std::fabs(v);
  const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
  const auto [end, ec] = plain ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                               : std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("#");
}

NcValue NcParameters::Evaluate(std::string_view text, const UnsetHandler& unset) const {
  return Parser(text, *this, unset).Run();
}

void NcParameters::Substitute(std::string& line, const UnsetHandler& unset, const RefusedHandler& refused) {
  if (line.find('#') == std::string::npos && line.find('=') == std::string::npos) return;
  std::string out;
  out.reserve(line.size() + 16);
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      out += ' ';
      ++at;
      continue;
    }
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    std::string_view token(line.data() + at, end - at);
    // A bracketed expression may hold blanks: the token runs to its close.
    if (std::count(token.begin(), token.end(), '[') > std::count(token.begin(), token.end(), ']')) {
      const std::size_t close = line.find(']', end);
      if (close != std::string::npos) {
        end = line.find(' ', close);
        if (end == std::string::npos) end = line.size();
        token = std::string_view(line.data() + at, end - at);
      }
    }
    at = end;
    out += Token(token, unset, refused);
  }
  line = std::move(out);
  Reframe(line);
}

std::string NcParameters::Token(std::string_view token, const UnsetHandler& unset, const RefusedHandler& refused) {
  auto refuse = [&token, &refused](NcExpressionError why) {
    if (refused) refused(std::string(token), why);
    return std::string();
  };
  // A setting: "#n=expr" or "Rn=expr".
  const bool fanucSetting = token.size() > 2 && token[0] == '#' && IsDigit(token[1]);
  const bool siemensSetting = token.size() > 2 && token[0] == 'R' && IsDigit(token[1]);
  const std::size_t equals = token.find('=');
  if ((fanucSetting || siemensSetting) && equals != std::string_view::npos) {
    const std::string number = NumberName(token.substr(1));
    std::size_t digits = 1;
    while (digits < token.size() && IsDigit(token[digits])) ++digits;
    if (digits == equals) {
      const NcValue v = Evaluate(token.substr(equals + 1), unset);
      auto& table = fanucSetting ? Fanuc : Siemens;
      if (v.Error != NcExpressionError::None) return refuse(v.Error);
      table[number] = v.Value;
      return {};
    }
  }
  // A word using parameters: address letters, then "=" and an expression
  // (Siemens) or an expression with "#" or "[" (Fanuc).
  std::size_t letters = 0;
  while (letters < token.size() && std::isalpha(static_cast<unsigned char>(token[letters]))) ++letters;
  if (letters == 0 || letters > 2 || letters == token.size()) return std::string(token);
  std::string_view value = token.substr(letters);
  const bool siemens = value[0] == '=' && value.find('R') != std::string_view::npos;
  const bool fanuc = value.find('#') != std::string_view::npos || value[0] == '[';
  if (!siemens && !fanuc) return std::string(token);
  const std::string_view address = token.substr(0, letters);
  if (address == "T") return std::string(token);
  if (value[0] == '=') value.remove_prefix(1);
  const NcValue v = Evaluate(value, unset);
  if (v.Error != NcExpressionError::None) return refuse(v.Error);
  return std::string(address) + (address == "CR" ? "=" : "") + NumberText(v.Value);
}

}  // namespace ncread
