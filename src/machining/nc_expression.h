#pragma once
// The parameters of an NC program and the expressions that use them: the
// values the generators set before a subprogram call ("#101=2" on Fanuc,
// "R1=2" on Siemens) and the words that read them ("Z#101", "Z=R1",
// "Z[#101-4]").
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ncread {

// Why an expression has no value.
enum class NcExpressionError {
  None,
  Malformed,        // not a number, a missing operand, an unclosed bracket, text after the end
  UnsetParameter,   // a parameter that no line has set
  DivisionByZero,
  NotFinite,        // a result beyond the double range
  TooDeep,          // brackets or signs nested beyond DeepestNesting
};

// How deep brackets and signs may nest in one expression. A control's line
// holds a few hundred characters at most, so no program nests near it; a
// line of thousands of brackets is told as unreadable rather than read
// with a stack as deep as the line is long.
constexpr int DeepestNesting = 100;

struct NcValue {
  double Value = 0;  // NaN unless Error is None
  NcExpressionError Error = NcExpressionError::None;
  std::string Parameter;  // the first unset parameter, as "#105" or "R9"
};

// The shortest text that reads back as V, without an exponent where the
// text stays short, so that a value substituted or told reads as the
// program's own words do ("Z-100000", not "Z-1e+05").
std::string NumberText(double v);
void AppendNumber(std::string& out, double v);

class NcParameters {
public:
  // Told of every unset parameter an expression uses, as "#105" or "R9".
  using UnsetHandler = std::function<void(const std::string& parameter)>;
  // Told of every setting or word that Substitute leaves out, as written,
  // and why.
  using RefusedHandler = std::function<void(const std::string& word, NcExpressionError why)>;

  // The tables of values set so far, by the parameter's number ("101",
  // "1"), looked up by a number as it stands in the line.
  struct NameHash {
    using is_transparent = void;
    // FNV-1a: names are a few digits.
    std::size_t operator()(std::string_view name) const {
      std::uint64_t h = 14695981039346656037ull;
      for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      return static_cast<std::size_t>(h);
    }
  };
  using Table = std::unordered_map<std::string, double, NameHash, std::equal_to<>>;
  Table Fanuc, Siemens;

  // The value of an expression of numbers, parameters, + - * / and brackets
  // ("[" or "("), the operators binding as in arithmetic. A number is read
  // as the reader reads its words, an exponent after "E" included, and in
  // Siemens' notation with its exponent after "EX" ("-0.1EX-5"). Brackets
  // and signs nest at most DeepestNesting deep.
  NcValue Evaluate(std::string_view text, const UnsetHandler& unset = {}) const;

  // Takes the parameter settings out of a prepared line ("#101=2",
  // "R3=-4") into the tables, and writes the value of every parameter a word
  // uses ("Z#101", "Z=R1") into the word. A setting or word whose value
  // cannot be had is left out and told to Refused; each unset parameter it
  // uses is told to Unset.
  void Substitute(std::string& line, const UnsetHandler& unset, const RefusedHandler& refused = {});

private:
  // One word of a line into Out: a setting taken out, a word with its
  // parameters given as a number, any other word as it stands. Kept holds
  // the addresses whose first word with parameters the line has kept.
  void Token(std::string_view token, std::string& out, std::uint32_t& kept, const UnsetHandler& unset,
             const RefusedHandler& refused);
  static void Set(Table& table, std::string_view digits, double value);
};

}  // namespace ncread
