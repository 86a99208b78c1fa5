#pragma once
// The data window's text services: the keyword value reader with its value
// tables and variables, number text, and the cycle records.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/novalue.h"
#include "core/value_table.h"
#include "ui/controls.h"

namespace keyword {

// Reads a whole token as a number: an optional "+" or "-", digits with an
// optional point (".5" and "5." count), an optional exponent; the first ","
// counts as the point. Anything else in the token, "inf", "nan", hexadecimal
// and values beyond the double range make it no number. Locale-independent.
bool ReadNumber(std::string_view token, double& value);

}  // namespace keyword

class DataTextServices {
public:
  static constexpr int ValueCount = 1254;
  static constexpr int VariableCount = 254;

  // What the last GetKeywordValue read, entries 1..1254: values and their
  // texts as read ("7.5" for 7,5; "#3" or "-#3" for a variable); NoValue and
  // the empty text where nothing was read. Other code may write entries too.
  // Before the first call the entries are 0 and empty.
  ValueTable<double, ValueCount> Values{0.0, NoValue};
  ValueTable<std::string, ValueCount> ValueTexts{std::string(), std::string()};
  // The contour-language variables #1..#254 (index 0 unused).
  std::array<double, VariableCount + 1> Variables{};

  // Reads the values written after Keyword in Line into Values and
  // ValueTexts and returns the first (NoValue when none). The tables are
  // shared: copy what you need before calling again. Never throws on any text.
  double GetKeywordValue(std::string_view Line, std::string_view Keyword);
  // GetKeywordValue for a word a machinist may write with its own letter:
  // after " M=" the text "M3 M8" reads as 3 and 8, as "3 8" does. A letter
  // directly before a digit or a point at a value's start is passed over.
  double GetLetteredValue(std::string_view Line, std::string_view Keyword, char Letter);
  // GetKeywordValue for a keyword already found: RestOfLine is what follows
  // the keyword's first occurrence up to the end of the line. For a reader
  // that knows where its words stand, it spares the search.
  double GetValueAfterKeyword(std::string_view RestOfLine);

  // The count of decimals for numbers written into generated texts, and for
  // numbers shown on screen.
  int TextDecimals = 4;
  int DisplayDecimals = 4;

  // Value in fixed notation with at most Decimals decimals and "." whatever
  // the locale: trailing zeros and a bare point are cut, magnitudes below 1e-6
  // and "-0" give "0", a negative Decimals gives "". Exact halves round to
  // even on the binary value. NaN gives "nan", infinities "inf" and "-inf".
  static std::string FormatNumber(int Decimals, double Value);

  // Separates a name in brackets (from the first "(", when it stands before
  // the first ")", to the last ")") or else a comment after the first ";"
  // from the rest of the trimmed Text. False, with Outside the trimmed Text
  // and Inside empty, when there is neither. Text may be Outside or Inside.
  static bool SplitAtBrackets(std::string_view Text, std::string& Outside, std::string& Inside);

  // Orders Items by their first number, largest first; of equal numbers the
  // later item first. An item that reads as no number is dropped. Work is the
  // list the items pass through; it is left empty.
  static void SortLargestFirst(std::vector<std::string>& Items, std::vector<std::string>& Work);

  // Adds one row at the end of Grid with every cell (fixed ones included)
  // empty and makes it the current row.
  static void GridAppendRow(ui::StringGrid& Grid);

  // One cycle record: a kind (233 for a thread) and parameters 1..29
  // (index 0 unused), NoValue where not given.
  struct CycleT {
    std::int32_t Kind = 0;
    std::array<double, 30> Values;
  };
  // The cycle records of the last compilation, indexed from 0; CycleTop is
  // the last index, -1 when there is none. An append may move the records:
  // keep the index, never a reference.
  std::vector<CycleT> Cycles;
  std::int32_t CycleTop = -1;

  // Appends a record of this kind with all values NoValue; it gets the index
  // CycleTop (after the call).
  void AppendCycleRecord(std::int32_t Kind);
  void ClearCycleRecords();
  // The record at Index, or nullptr when Index lies outside 0..CycleTop.
  CycleT* CycleRecord(std::int32_t Index);
  const CycleT* CycleRecord(std::int32_t Index) const;

private:
  // The values after a keyword, from the first character that is no blank.
  double ReadAfterKeyword(std::string_view rest);
  // Rest of the line with its operator characters blanked; reused so that
  // reading a line allocates nothing once warm.
  std::string scratch_;
};
