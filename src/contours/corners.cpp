#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/geometry_kernel.h"

namespace {

using GeomT = TFormaGeom::GeomT;
constexpr double pi = std::numbers::pi;
using tolerance::kCoincident;
using tolerance::kShortestFillet;

// Where a word stands in a prepared line: the first blank followed by its
// letters; the word C is never the start of CC.
std::size_t FindWord(const std::string& line, std::string_view word) {
  std::size_t pos = line.find(word);
  if (word == " C")
    while (pos != std::string::npos && pos + 2 < line.size() && line[pos + 2] == 'C') pos = line.find(word, pos + 1);
  return pos;
}

// TakeWord once the quick test allows the word.
bool TakeFoundWord(CompileState& s, std::string_view word, double& value) {
  std::string& line = s.PreviousMovingLine;
  const std::size_t pos = FindWord(line, word);
  if (pos == std::string::npos) return false;
  value = s.Data->GetKeywordValue(std::string_view(line).substr(pos), word.substr(1));
  CompileState::MarkErrorWord(line, pos + 1, word.size() - 1);
  return true;
}

// Reads the first value of a word in the previous moving line (NoValue when
// it has none) and removes the word, as the compiler removes the words it
// read: its letters and the character after them become blanks, that
// character then "_". False when the word is not in the line.
inline bool TakeWord(CompileState& s, std::string_view word, double& value) {
  return s.PreviousMayHold(word) && TakeFoundWord(s, word, value);
}

// The last two elements of the contour's current piece, when both belong to
// the contour being compiled; `at` is the list position of the second.
bool LastTwoElements(TFormaGeom& geom, const CompileState& s, GeomT*& first, GeomT*& second, std::int32_t& at) {
  first = second = nullptr;
  const std::int32_t start = std::max(s.PieceStart, s.ElementsAtContourStart);
  for (std::int32_t i = geom.ElementCount; i > start; --i) {
    GeomT* e = geom.Element(i);
    if (!e) continue;
    if (!second) {
      second = e;
      at = i;
      continue;
    }
    first = e;
    return first->Contour == second->Contour;
  }
  return false;
}

// Whether a fillet's touching point lies on the element it trims, and not
// at the element's far end (which would leave nothing of it): a fillet that
// does not fit between the elements would otherwise turn them backwards.
// Where the elements already meet tangentially the touching points of the
// (then vanishing) fillet may stray a little past the corner; closer to it
// than a fillet that is left out, they count as on the element.
bool TouchesWithin(const ElementGeometry& g, kernel::Point p, bool cornerAtEnd) {
  const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
  if (!start) return false;
  const kernel::Point far = cornerAtEnd ? *start : *end, corner = cornerAtEnd ? *end : *start;
  if (kernel::Distance(p, far) == 0) return false;
  if (std::hypot(p.x - corner.x, p.y - corner.y) < kShortestFillet) return true;
  if (g.Type == kLineType) return kernel::PointOnSegment(*start, *end, p);
  const double whole = kernel::ArcSweepAngle(g.V3, g.V4, g.V5);
  if (whole == 0) return true;  // a full circle
  const double part = kernel::ArcSweepAngle(g.V3, g.V4, kernel::DirectionAngle({g.V1, g.V2}, p));
  return std::fabs(part) <= std::fabs(whole);
}

// The rest of the corner's second element after a rounding or chamfer: an
// element of the contour like the one it was cut from, with that element's
// feed and kind. (The trimmed first element keeps its own: a feed or kind
// given on the line after the corner is not moved back onto it.)
void FinishRemainder(TFormaGeom& geom, CompileState& s, GeomT& remainder, const GeomT& cutFrom) {
  geom.FinishElement(s, remainder);
  remainder.Feed = cutFrom.Feed;
  remainder.Kind = cutFrom.Kind;
}

}  // namespace

bool CompileState::PreparedHoldsCornerWord() const {
  // " RD" also finds RDM, and " C" finds CF and CFM (never CC).
  return FindWord(PreparedLine, " RD") != std::string::npos || FindWord(PreparedLine, " C") != std::string::npos;
}

// RDM and CFM on the line being read: the modal value for the following
// corners. Each clears the other's modal value and whatever was pending.
LineStep ContourCompiler::ModalCornerWords(CompileState& s) {
  double v = NoValue;
  if (s.Take(" RDM", v)) {
    if (v == NoValue) return LineStep::Failed;
    s.ModalRounding = v;
    s.ModalChamfer = s.PendingRounding = s.PendingChamfer = NoValue;
  }
  if (s.Take(" CFM", v)) {
    if (v == NoValue) return LineStep::Failed;
    s.ModalChamfer = v;
    s.ModalRounding = s.PendingRounding = s.PendingChamfer = NoValue;
  }
  return LineStep::Continue;
}

// After a move that made elements: the corner words of the line whose point
// is the corner (the previous moving line) decide how the corner between
// the last two elements is treated.
LineStep ContourCompiler::CornerDecision(CompileState& s) {
  double v = NoValue;
  // RDM and CFM were taken when their line was read; they are removed so
  // that RD and CF are not found in them.
  TakeWord(s, " RDM", v);
  if (TakeWord(s, " RD", v)) {
    if (v == NoValue) return LineStep::Failed;
    s.PendingRounding = v;
    s.ModalChamfer = s.PendingChamfer = NoValue;
  }
  TakeWord(s, " CFM", v);
  if (TakeWord(s, " CF", v)) {
    if (v == NoValue) return LineStep::Failed;
    s.PendingChamfer = v;
    s.ModalRounding = s.PendingRounding = NoValue;
  }
  if (TakeWord(s, " C", v)) {
    if (v == NoValue) return LineStep::Failed;
    if (v > 0) s.PendingRounding = v;
    if (v < 0) s.PendingChamfer = -std::fabs(v);
  }
  // A modal value applies where the line gives none; an explicit 0 keeps
  // the corner sharp.
  if (s.ModalRounding != NoValue && s.ModalRounding != 0) {
    s.ModalChamfer = NoValue;
    if (s.PendingRounding == NoValue)
      s.PendingRounding = s.ModalRounding;
    else if (s.PendingRounding == 0)
      s.PendingRounding = NoValue;
  }
  if (s.ModalChamfer != NoValue && s.ModalChamfer != 0) {
    if (s.PendingChamfer == NoValue)
      s.PendingChamfer = s.ModalChamfer;
    else if (s.PendingChamfer == 0)
      s.PendingChamfer = NoValue;
  }
  if (s.PendingRounding != NoValue && s.PendingRounding != 0) {
    if (!Form.RoundCorner(s)) return LineStep::Failed;
    s.PendingRounding = s.PendingChamfer = NoValue;
  }
  if (s.PendingChamfer != NoValue && s.PendingChamfer != 0) {
    if (!Form.ChamferCorner(s)) return LineStep::Failed;
    s.PendingRounding = s.PendingChamfer = NoValue;
  }
  return LineStep::Continue;
}

// The corner at the start of an AR line (without the modal rounding) or an
// RA line (with it), right after its first element was made: rounded with
// the RD of the previous moving line, which is then used up.
bool ContourCompiler::RoundCornerAtTangentStart(CompileState& s, bool withModalRounding) {
  if (withModalRounding && s.ModalRounding != NoValue) s.PendingRounding = s.ModalRounding;
  double v = NoValue;
  TakeWord(s, " RDM", v);
  if (TakeWord(s, " RD", v)) {
    if (v == NoValue) return false;
    s.PendingRounding = v;
  }
  if (s.PendingRounding == NoValue) return true;
  if (!Form.RoundCorner(s)) return false;
  s.PendingRounding = s.PendingChamfer = NoValue;
  return true;
}

bool TFormaGeom::RoundCorner(CompileState& s) {
  const double p = s.PendingRounding;
  if (p == NoValue || p == 0) return true;
  GeomT *first = nullptr, *second = nullptr;
  std::int32_t at = 0;
  if (!LastTwoElements(*this, s, first, second, at)) return true;
  const ElementGeometry before1 = ElementGeometryOf(*first), before2 = ElementGeometryOf(*second);
  const auto made = kernel::FilletElements(before1, before2, std::fabs(p));
  if (!made || !made->made) return false;
  const ElementGeometry trimmed1 = made->first, rest = made->second, fillet = made->arc;
  if (!TouchesWithin(before1, *kernel::EndPoint(trimmed1), true) ||
      !TouchesWithin(before2, *kernel::StartPoint(rest), false))
    return false;

  if (!NewElement()) return false;
  GeomT& remainder = *CurrentElement;
  AssignElementGeometry(*first, trimmed1);
  AssignElementGeometry(*second, fillet);
  FinishElement(s, *second);
  AssignElementGeometry(remainder, rest);
  FinishRemainder(*this, s, remainder, *second);

  const kernel::Point f = *kernel::StartPoint(fillet), g = *kernel::EndPoint(fillet);
  if (std::hypot(g.x - f.x, g.y - f.y) < kShortestFillet) {
    // The trimmed elements meet directly: the rest takes the fillet's slot.
    Elements[static_cast<std::size_t>(at)] = std::move(Elements[static_cast<std::size_t>(ElementCount)]);
    --ElementCount;
    Elements.resize(static_cast<std::size_t>(ElementCount) + 1);
    ++Generation;
    CurrentElement = Elements[static_cast<std::size_t>(at)].get();
  }
  return true;
}

bool TFormaGeom::ChamferCorner(CompileState& s) {
  double c = s.PendingChamfer;
  if (c == NoValue || c == 0) return true;
  GeomT *first = nullptr, *second = nullptr;
  std::int32_t at = 0;
  if (!LastTwoElements(*this, s, first, second, at)) return true;
  if (first->ElementType != kLineType || second->ElementType != kLineType) return true;
  const auto& g1 = first->Geometry;
  const auto& g2 = second->Geometry;
  const double sx = g1[0], sy = g1[1], kx = g1[2], ky = g1[3], ex = g2[2], ey = g2[3];
  const kernel::Polar leg1 = kernel::SegmentLengthAndAngle({sx, sy}, {kx, ky});
  const kernel::Polar leg2 = kernel::SegmentLengthAndAngle({g2[0], g2[1]}, {ex, ey});
  const double a1 = leg1.angle, length1 = leg1.length;
  const double a2 = leg2.angle, length2 = leg2.length;
  const double back = a1 + pi;
  // A negative value is the length of the chamfer itself: the legs that give it.
  // Straight on and reversing lines have no corner, and no legs: tested
  // before the legs are divided out of the chamfer's length.
  if (a1 == a2 || a2 == back || a1 == a2 + pi) return false;
  if (c < 0) {
    const double opening = std::hypot(std::cos(back) - std::cos(a2), std::sin(back) - std::sin(a2));
    if (!(opening > 0)) return false;
    c = std::fabs(c) / opening;
  }
  if (length1 < c || c > length2) return false;
  const double ax = kx + c * std::cos(back), ay = ky + c * std::sin(back);
  const double bx = kx + c * std::cos(a2), by = ky + c * std::sin(a2);
  if (std::hypot(bx - ax, by - ay) < kCoincident) return false;

  const double fifth = g2[4];
  if (!NewElement()) return false;
  GeomT& remainder = *CurrentElement;
  first->Geometry = {sx, sy, ax, ay, g1[4]};
  second->Geometry = {ax, ay, bx, by, 0};
  FinishElement(s, *second);
  remainder.ElementType = kLineType;
  remainder.Geometry = {bx, by, ex, ey, fifth};
  FinishRemainder(*this, s, remainder, *second);
  return true;
}
