#pragma once
// A refusal's text read back as its reader takes it: the value against its
// limit at its end ("... L5 < L5.203 (R8)") and the brackets after it, so
// that a test checks that the comparison holds for the numbers as written
// and that the tool is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace refusalcheck {

struct ToldT {
  bool compared = false;
  std::string name, op, limit;
  double value = 0;
  // The numbers the limit is written as the sum of ("R5+2").
  std::vector<double> parts;
  // The brackets at the end, without their brackets, in order.
  std::vector<std::string> notes;
};

inline double NumberOf(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

inline ToldT Read(std::string text) {
  ToldT told;
  while (text.ends_with(")")) {
    const std::size_t open = text.rfind(" (");
    if (open == std::string::npos) break;
    told.notes.insert(told.notes.begin(), text.substr(open + 2, text.size() - open - 3));
    text.resize(open);
  }
  static const std::regex compared("([A-Z])(-?[0-9.]+) ([<>=]) ([A-Z])(-?[0-9.]+(\\+-?[0-9.]+)*)$");
  std::smatch m;
  if (!std::regex_search(text, m, compared)) return told;
  told.compared = true;
  told.name = m[1];
  told.value = NumberOf(m[2]);
  told.op = m[3];
  told.limit = m[4];
  const std::string parts = m[5];
  for (std::size_t from = 0; from <= parts.size();) {
    const std::size_t plus = std::min(parts.find('+', from), parts.size());
    told.parts.push_back(NumberOf(parts.substr(from, plus - from)));
    from = plus + 1;
  }
  return told;
}

// Whether the text states a value against its limit that holds for the
// numbers as written, a limit of parts taken as their sum: "L5 < L5.203"
// does, "L5 < L5" and "A7.001 < R3.5+3.501" do not.
inline ::testing::AssertionResult Holds(const std::string& text) {
  const ToldT told = Read(text);
  if (!told.compared) return ::testing::AssertionFailure() << "no value against a limit in: " << text;
  double limit = 0;
  for (double part : told.parts) limit += part;
  const bool holds = told.op == "<"   ? told.value < limit
                     : told.op == ">" ? told.value > limit
                                      : std::fabs(told.value - limit) < 1e-9;
  if (!holds) return ::testing::AssertionFailure() << "false as written: " << text;
  return ::testing::AssertionSuccess();
}

// Whether the text names the tool's radius r: as the limit (its radius, or
// its diameter "D"), or in a bracket.
inline ::testing::AssertionResult NamesRadius(const std::string& text, double r) {
  const ToldT told = Read(text);
  auto same = [](double a, double b) { return std::fabs(a - b) < 5e-4; };
  if (told.compared && told.limit == "R" && !told.parts.empty() && same(told.parts.front(), r))
    return ::testing::AssertionSuccess();
  if (told.compared && told.limit == "D" && told.parts.size() == 1 && same(told.parts.front(), 2 * r))
    return ::testing::AssertionSuccess();
  for (const std::string& note : told.notes)
    if (note.starts_with("R") && note.find(' ') == std::string::npos && same(NumberOf(note.substr(1)), r))
      return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the radius " << r << " not named in: " << text;
}

}  // namespace refusalcheck
