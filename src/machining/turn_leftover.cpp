/*
 * Converts roughing leftovers to and from comment lines of a path text, formats their places for
 * display, and follows one leftover's stock as later moves cut it. Named keeps the deep leftovers
 * and completes them. NoteLine and ReadNote are inverse formats that AddNotes and NotesOf apply to
 * a whole text. A Stock is built from one leftover, then given each later move through Cut, which
 * lowers its column tops so stock already cut is not counted again.
 */
#include "machining/turn_leftover.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/daten_form.h"
#include "core/segments.h"
#include "core/text.h"
#include "machining/turn_path_check.h"

namespace leftover {

namespace {

// Three decimals, so a note read back holds its values rounded to thousandths.
std::string Number(double v) { return DataTextServices::FormatNumber(3, v); }

// The depth is told in thousandths: a stretch named shows more than the
// allowance and the step.
constexpr double kToldDepth = 0.001;

// A column of the stock no wider than this, the smallest step a roughing
// takes; a long stretch gets wider columns, at most this many.
constexpr double kColumn = 0.1;
constexpr std::size_t kMostColumns = 10000;

}  // namespace

std::vector<TurnLeftover> Named(const std::vector<TurnLeftover>& lefts, double allowance, double step) {
  std::vector<TurnLeftover> named;
  for (TurnLeftover left : lefts) {
    left.Depth += allowance;
    left.Step = step;
    // With allowance 0.5 and step 1, a depth of 4 becomes 4.5, which is over 1.501 and is kept; a
    // depth of 1 becomes 1.5 and is dropped.
    if (left.Depth > allowance + step + kToldDepth) named.push_back(left);
  }
  return named;
}

std::string NoteLine(const TurnLeftover& left) {
  // A bore is told only by the sign of the d number, which ReadNote turns back into Bore.
  return std::string(kNoteWord) + "z" + Number(left.Z1) + " z" + Number(left.Z2) + " x" + Number(left.X) + " d" +
         Number(left.Bore ? -left.Depth : left.Depth) + " m" + Number(left.Step);
}

std::optional<TurnLeftover> ReadNote(std::string_view line) {
  line = text::Trim(line);
  if (!line.starts_with(kNoteWord)) return std::nullopt;
  // Its five words in their order, each a letter and a number, and nothing
  // after them.
  std::string_view rest = line.substr(kNoteWord.size());
  double values[5] = {};
  const char letters[] = "zzxdm";
  // Any missing letter, missing number or non-finite number rejects the whole line.
  for (int k = 0; k < 5; ++k) {
    rest = text::TrimLeft(rest);
    if (rest.empty() || rest.front() != letters[k]) return std::nullopt;
    const char* end = rest.data() + rest.size();
    const auto [after, error] = std::from_chars(rest.data() + 1, end, values[k]);
    if (error != std::errc() || after == rest.data() + 1 || !std::isfinite(values[k])) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(after - rest.data()));
  }
  if (!text::Trim(rest).empty()) return std::nullopt;
  // The depth is stored as its magnitude, so "d-4.5" reads as a bore 4.5 deep.
  return TurnLeftover{values[0], values[1], values[2], std::fabs(values[3]), values[4], values[3] < 0};
}

void AddNotes(std::vector<std::string>& text, const std::vector<TurnLeftover>& lefts) {
  std::vector<std::string> notes;
  for (const TurnLeftover& left : lefts) notes.push_back(NoteLine(left));
  // The notes go ahead of every existing line, in the leftovers' order.
  text.insert(text.begin(), notes.begin(), notes.end());
}

std::vector<TurnLeftover> NotesOf(const std::vector<std::string>& text) {
  std::vector<TurnLeftover> lefts;
  for (const std::string& line : text)
    if (const auto left = ReadNote(line)) lefts.push_back(*left);
  return lefts;
}

std::string PlaceText(const TurnLeftover& left) {
  return "Z" + Number(left.Z1) + "…" + Number(left.Z2) + " Ø" + Number(left.X) + ": " + Number(left.Depth) + " mm";
}

std::string ProgramPlaceText(const TurnLeftover& left) {
  return "Z" + Number(left.Z1) + ".." + Number(left.Z2) + " X" + Number(left.X) + ": " + Number(left.Depth) + " mm";
}

std::string PlacesText(const std::vector<TurnLeftover>& lefts) {
  std::string text;
  for (const TurnLeftover& left : lefts) text += (text.empty() ? "" : "; ") + PlaceText(left);
  return text;
}

std::string MetText(const TurnLeftover& left, double met) {
  TurnLeftover at = left;
  at.Depth = met;
  return PlaceText(at) + " > m" + Number(left.Step);
}

Stock::Stock(const TurnLeftover& left) : left_(left) {
  const double length = std::fabs(left.Z2 - left.Z1);
  // A stretch 29 long gets about 290 columns of 0.1; one 2000 long would want 20000 and is clamped
  // to 10000 columns 0.2 wide.
  const auto columns = std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(length / kColumn)), 1, kMostColumns);
  first_ = std::min(left.Z1, left.Z2);
  width_ = length / static_cast<double>(columns);
  // A bore's values are negated, so in Cut a lower value is always deeper into the stock.
  const double top = left.Bore ? -left.X / 2 : left.X / 2;
  top_.assign(columns, top);
  bottom_ = top - left.Depth;
}

double Stock::Cut(double type, const std::array<double, 5>& g) {
  if (type != kLineType && type != kArcType) return 0;
  const kernel::Segment s = kernel::SegmentOf({type, g[0], g[1], g[2], g[3], g[4]});
  const double sign = left_.Bore ? -1 : 1;
  double most = 0;
  for (std::size_t i = 0; i < top_.size(); ++i) {
    // Each column is tested only at its centre.
    const double z = first_ + width_ * (static_cast<double>(i) + 0.5);
    if (z < s.left || z > s.right) continue;
    // The move's lowest point at z, across the axis as the stock counts it.
    double low = std::numeric_limits<double>::infinity();
    if (!s.arc) {
      if (s.b.x == s.a.x) continue;
      low = sign * turn_check::HeightAt(s, z);
    } else {
      const double off = z - s.c.x, h2 = s.r * s.r - off * off;
      if (h2 < 0) continue;
      // Of the circle's two points at this z, only those within the arc's sweep count.
      for (const double y : {s.c.y - std::sqrt(h2), s.c.y + std::sqrt(h2)})
        if (kernel::WithinSweep(s, std::atan2(y - s.c.y, off))) low = std::min(low, sign * y);
      if (!std::isfinite(low)) continue;
    }
    if (low >= top_[i]) continue;
    // With a top of 15.5 and a bottom of 11, a move at 13 cuts 2.5 and leaves the top at 13; a
    // later move at 10 cuts only 2, since the cut stops at the bottom.
    most = std::max(most, top_[i] - std::max(low, bottom_));
    top_[i] = std::max(low, bottom_);
  }
  // This is the deepest single column cut, not a sum over the columns.
  return most;
}

}  // namespace leftover
