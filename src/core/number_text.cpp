/*
 * Text services of DataTextServices. FormatNumber writes fixed-point text and cuts trailing zeros.
 * SplitAtBrackets splits a text at brackets or at a semicolon. SortLargestFirst orders texts by
 * the value read from them, largest first.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "core/data_text.h"
#include "core/text.h"

namespace {

// Beyond this many decimals the fixed text of a double only gains zeros,
// which are cut anyway: the exact expansion of the smallest subnormal has
// 1074 decimals.
constexpr int MostDecimals = 1080;
// Sign, 309 integer digits of the largest double, point, decimals.
constexpr int TextRoom = 1 + 309 + 1 + MostDecimals;

}  // namespace

std::string DataTextServices::FormatNumber(int Decimals, double Value) {
  if (Decimals < 0) return std::string();
  if (std::isnan(Value)) return "nan";
  if (std::isinf(Value)) return Value < 0 ? "-inf" : "inf";
  // Values smaller than 1e-6 in magnitude print as 0; for example 0.0000004 with 7 decimals gives
  // "0", not "0.0000004".
  if (std::fabs(Value) < 1e-6) Value = 0;
  if (Decimals > MostDecimals) Decimals = MostDecimals;

  char buffer[TextRoom];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, Decimals);
  if (ec != std::errc()) return std::string();
  std::string_view written(buffer, static_cast<std::size_t>(end - buffer));
  // Zeros are cut only after a point, so 100 stays "100"; 2.500 becomes "2.5" and 3.000 becomes
  // "3".
  if (written.find('.') != std::string_view::npos) {
    while (written.back() == '0') written.remove_suffix(1);
    if (written.back() == '.') written.remove_suffix(1);
  }
  // A small negative value can round to a sign and zero: -0.004 with 2 decimals gives "-0.00",
  // which is cut to "-0" and returned as "0".
  if (written == "-0") return "0";
  return std::string(written);
}

bool DataTextServices::SplitAtBrackets(std::string_view Text, std::string& Outside, std::string& Inside) {
  // Text may be a view of Outside or Inside: build both results first.
  const std::string t(text::Trim(Text));
  const std::size_t open = t.find('(');
  const std::size_t firstClose = t.find(')');
  std::string outside, inside;
  bool split = false;
  // Brackets count only when a '(' comes before the first ')'. Inside runs to the last ')', so
  // "x(1)y" gives outside "xy" and inside "1".
  if (open != std::string::npos && firstClose != std::string::npos && open < firstClose) {
    const std::size_t close = t.rfind(')');
    inside = text::Trim(std::string_view(t).substr(open + 1, close - open - 1));
    outside = text::Trim(t.substr(0, open) + t.substr(close + 1));
    split = true;
  } else if (const std::size_t semicolon = t.find(';'); semicolon != std::string::npos) {
    outside = text::Trim(std::string_view(t).substr(0, semicolon));
    inside = text::Trim(std::string_view(t).substr(semicolon + 1));
    split = true;
  } else {
    outside = t;
  }
  Outside = std::move(outside);
  Inside = std::move(inside);
  return split;
}

void DataTextServices::SortLargestFirst(std::vector<std::string>& Items, std::vector<std::string>& Work) {
  DataTextServices reader;
  struct Entry {
    double value;
    std::size_t index;
  };
  std::vector<Entry> entries;
  entries.reserve(Items.size());
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const double v = reader.GetKeywordValue(Items[i], "");
    // Items whose value reads as NoValue are left out and are gone from Items after the sort.
    if (v != NoValue) entries.push_back({v, i});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Equal values put the later item first, so ties come out in reverse input order.
    return a.value != b.value ? a.value > b.value : a.index > b.index;
  });
  Work.clear();
  // Work is a buffer for the caller and is empty again on return.
  for (const Entry& e : entries) Work.push_back(std::move(Items[e.index]));
  Items = std::move(Work);
  Work.clear();
}
