#pragma once
// What a roughing leaves, named. Roughing bridges what a nose and an insert
// of unknown shape cannot enter (turn_nose_reach.h), and the stock under a
// bridge is left to other cycles. Where that is deeper than the allowance
// and one step, the turning box says so when it makes the path and writes
// the place into the path's contour text as a comment line; a program reads
// the line back, names the place in a comment at the row and in the program
// panel, and tells of a later row that meets more of that stock in one cut
// than one roughing step. Qt-free.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machining/turn_form.h"

namespace leftover {

// Of what each bridge of a roughing leaves (its depth measured to the
// contour, which stands the allowance off the profile), what is deeper than
// the allowance and one step, with the allowance added to its depth and
// the step set.
std::vector<TurnLeftover> Named(const std::vector<TurnLeftover>& lefts, double allowance, double step);

// The word a comment line of a path text names a leftover with: "; left
// z-20.5 z-49.5 x31 d4.5 m1" (from Z, to Z, the diameter of the surface the
// roughing leaves over it, the depth, negative for a bore, and the
// roughing's step). The contour compiler passes over the whole line.
inline constexpr std::string_view kNoteWord = "; left ";

// The comment line that names a leftover, and a leftover read back from
// such a line; none for any other line.
std::string NoteLine(const TurnLeftover& left);
std::optional<TurnLeftover> ReadNote(std::string_view line);
// The note lines of the leftovers put in front of a path's text.
void AddNotes(std::vector<std::string>& text, const std::vector<TurnLeftover>& lefts);
// The leftovers a contour text names, in its order.
std::vector<TurnLeftover> NotesOf(const std::vector<std::string>& text);

// The place and the depth as the turning box and the panel tell it, "Z-20.5…
// -49.5 Ø31: 4.5 mm", and as a program's comment does, in the characters
// every control reads, "Z-20.5..-49.5 X31: 4.5 mm".
std::string PlaceText(const TurnLeftover& left);
std::string ProgramPlaceText(const TurnLeftover& left);
// The places of several leftovers, "; " between them.
std::string PlacesText(const std::vector<TurnLeftover>& lefts);
// A place where a row meets Met of a leftover in one cut, more than its
// step, as the panel tells it: "Z-20.5…-49.5 Ø31: 4.5 mm > m1".
std::string MetText(const TurnLeftover& left, double met);

// The stock a leftover stands for, as the rows after the one that left it
// cut it down: columns along the axis a tenth of a millimetre wide, each
// from the surface the roughing left down to the depth below it (up for a
// bore).
class Stock {
public:
  explicit Stock(const TurnLeftover& left);
  const TurnLeftover& Left() const { return left_; }
  // The most stock a move (a line or an arc, in the turning plane) meets in
  // one cut where it passes a column below the top of the stock there, the
  // columns it passes cut down to it; 0 for a move that passes none.
  double Cut(double type, const std::array<double, 5>& geometry);

private:
  TurnLeftover left_;
  double first_ = 0, width_ = 0;
  // Across the axis, outward for a bore: the top of each column and the
  // bottom of them all.
  std::vector<double> top_;
  double bottom_ = 0;
};

}  // namespace leftover
