#pragma once
// How a check that refuses a tool's path says why, in one form for the
// leads, the tool-centre check and the turning nose check: what and where,
// on which side, and the value that does not fit against its limit, "line
// at X40 Y0, tool on the left: L8 < L10 (R5)". The comparison holds for
// the numbers as written; a bracket adds what the comparison leaves unsaid
// (the tool's radius behind a length it takes), never the limit again.
#include <cstdint>
#include <string>
#include <vector>

#include "core/element_offset.h"
#include "core/point.h"
#include "core/tolerances.h"

namespace refusal {

// A number as a refusal writes it: to three decimals.
std::string Number(double v);
// A radius as a bracket names it, "R5": the tool's behind a limit that
// does not name it, or the nose's where there is no limit.
std::string Radius(double r);

// A point of the drawing, "X40 Y0".
std::string InPlane(kernel::Point p);
// A point of a turned profile, along the axis and on the diameter: the
// point (-30, 20) is "v-30 w40".
std::string OnShaft(kernel::Point p);

// The side a refusal speaks of: the side of the travel the tool stands on,
// or the side of the contour a point the tool goes down at lies on.
enum class Side : std::uint8_t { ToolLeft, ToolRight, ToolsSide, PartsSide, OnContour };
// The side a tool stands on, as a refusal says it.
Side ToolSide(kernel::Side side);
// The tool's side under compensation Kind as kernel::CompensationSide reads
// it; on the contour without compensation (0), where the tool's centre runs
// along the contour itself.
Side ToolSide(int kind);

// One refusal's parts; each has its default, so that a refusal names only
// those it has ({.what = "line", .where = InPlane(p), ...}).
struct RefusalT {
  // What is refused and where ("line", InPlane(p)); none when empty.
  std::string what{};
  std::string where{};
  Side side = Side::ToolLeft;
  // The value's letter and number ("L", 8); none when the letter is empty.
  std::string name{};
  double value = 0;
  // The limit's letter and the numbers it is the sum of ("R", {5, 2} for
  // "R5+2"); the value stands alone when the letter is empty.
  std::string limit{};
  std::vector<double> parts{};
  // How near the value and the limit may lie to be the same.
  double touch = tolerance::kTouch;
  // What the comparison leaves unsaid, each in its bracket.
  std::vector<std::string> notes{};
};

// "what at where, side: value op limit (note)". The operator is "=" where
// value and limit lie within the touch (the value then written as the
// limit), else "<" or ">" as they lie; the numbers to three decimals, or to
// as many more (up to six) as it takes for the comparison to hold as
// written.
std::string Text(const RefusalT& refusal);

// A refused row as every program and the simulation name it: its label
// line with the process name, the contour, and why.
std::string RowText(const std::string& Row, int Contour, const std::string& Why);

}  // namespace refusal
