#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "machining/turn_form.h"

using ElementT = TFormaTurn::ElementT;

namespace {

// A contour point this far below the axis lies on no part.
constexpr double kBelowAxis = 1e-6;

}  // namespace

void TFormaTurn::ElementList::RemoveLast() {
  if (Count == 0) return;
  Slots.resize(static_cast<std::size_t>(Count));
  --Count;
  Current = Count > 0 ? Slots.back().get() : nullptr;
  ++Generation;
}

void TFormaTurn::ElementList::MoveLastToFront() {
  if (Count < 2) return;
  auto last = std::move(Slots.back());
  Slots.pop_back();
  Slots.insert(Slots.begin() + 1, std::move(last));
  ++Generation;
}

void TFormaTurn::ClearTurnLists() {
  ClearPathElements();
  ClearContourElements();
  ClearInputElements();
}

bool TFormaTurn::TurnContourEndPoints(double& StartX, double& StartY, double& EndX, double& EndY) const {
  const ElementT* first = nullptr;
  const ElementT* last = nullptr;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i)
    if (const ElementT* e = ContourElements.Element(i)) {
      if (!first) first = e;
      last = e;
    }
  if (!first) return false;
  const turn::Point s = turn::StartOf(*first), e = turn::EndOf(*last);
  StartX = s.x;
  StartY = s.y;
  EndX = e.x;
  EndY = e.y;
  return true;
}

bool TFormaTurn::ContourCrossesAxis() const {
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e) continue;
    if (turn::StartOf(*e).y < -kBelowAxis || turn::EndOf(*e).y < -kBelowAxis) return true;
    if (e->ElementType != kArcType) continue;
    // The arc's lowest point, when its sweep passes it.
    const auto& g = e->Geometry;
    const double r = std::fabs(g[2]);
    if (g[1] - r >= -kBelowAxis) continue;
    const double down = 3 * std::numbers::pi / 2;
    const double sweep = turn::Sweep(*e);
    double along = (g[2] > 0 ? down - g[3] : g[3] - down);
    along = std::fmod(std::fmod(along, 2 * std::numbers::pi) + 2 * std::numbers::pi, 2 * std::numbers::pi);
    if (along <= std::fabs(sweep)) return true;
  }
  return false;
}

void TFormaTurn::CompactPathElements() {
  PathElements.Compact([](const ElementT& e) {
    const bool lineOrArc = e.ElementType == kLineType || e.ElementType == kArcType;
    return lineOrArc && kernel::Distance(turn::StartOf(e), turn::EndOf(e)) != 0;
  });
}

namespace {

// Coordinates that differ by no more than this are not written again, and an
// arc with a smaller radius is no arc.
constexpr double kUnchanged = tolerance::kCoincident;

// Every run of blanks becomes one blank, and the ends are trimmed.
std::string TidyBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

bool TFormaTurn::WriteTurnPathText(std::vector<std::string>& Lines) const {
  if (PathElements.Count == 0) return false;
  const int decimals = FormaDaten->TextDecimals;
  auto number = [decimals](double v) { return DataTextServices::FormatNumber(decimals, v); };

  Lines.clear();
  Lines.push_back("g40");
  bool firstLine = false;
  double lastFeed = 0;

  for (std::int32_t i = 1; i <= PathElements.Count; ++i) {
    const ElementT* e = PathElements.Element(i);
    if (!e) continue;
    const ElementT* before = PathElements.Element(i - 1);
    const int previous = before ? before->Compensation : 0;

    if (e->ElementType != kLineType && e->ElementType != kArcType) continue;
    const auto& g = e->Geometry;
    double startV, startW, endV, endW;
    std::string arcWord;
    if (e->ElementType == kLineType) {
      startV = g[0];
      startW = 2 * g[1];
      endV = g[2];
      endW = 2 * g[3];
    } else {
      const double r = std::fabs(g[2]);
      if (r < kUnchanged) continue;
      startV = g[0] + r * std::cos(g[3]);
      startW = 2 * (g[1] + r * std::sin(g[3]));
      endV = g[0] + r * std::cos(g[4]);
      endW = 2 * (g[1] + r * std::sin(g[4]));
      arcWord = " b" + number(g[2]);
      if (std::fabs(turn::Sweep(*e)) > std::numbers::pi) arcWord += " 2";
    }

    if (!firstLine) {
      firstLine = true;
      Lines.push_back(TidyBlanks(" v" + number(startV) + " " + " w" + number(startW) + " max "));
    }

    std::string line;
    line.reserve(48);
    auto word = [&line, &number](const char* letter, double value) {
      line += letter;
      line += number(value);
      line += ' ';
    };
    if (std::fabs(endV - startV) > kUnchanged) word(" v", endV);
    if (std::fabs(endW - startW) > kUnchanged) word(" w", endW);
    line += arcWord;

    if (previous == 0 && e->Compensation == 1) line += " g41";
    if (previous == 0 && e->Compensation == 2) line += " g42";
    if (previous != 0 && e->Compensation == 0) Lines.back() += " g40";

    if (e->Feed != lastFeed && e->Feed != NoValue && e->Feed != 0) {
      word(" f", e->Feed);
      lastFeed = e->Feed;
    }
    if (e->Feed == NoValue && !line.empty()) line += " max ";
    Lines.push_back(TidyBlanks(line));
  }

  int state = 0;
  for (const std::string& line : Lines) {
    if (line.find("g40") != std::string::npos) state = 0;
    if (line.find("g41") != std::string::npos) state = 1;
    if (line.find("g42") != std::string::npos) state = 2;
  }
  if (state == 1 || state == 2) Lines.back() += " g40";
  return !Lines.empty();
}

namespace turn {

Point StartOf(const ElementT& e) { return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{}); }

Point EndOf(const ElementT& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{}); }

void MoveStart(ElementT& e, Point p) {
  auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    g[0] = p.x;
    g[1] = p.y;
  } else if (e.ElementType == kArcType) {
    g[3] = kernel::DirectionAngle({g[0], g[1]}, p);
  }
}

void MoveEnd(ElementT& e, Point p) {
  auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    g[2] = p.x;
    g[3] = p.y;
  } else if (e.ElementType == kArcType) {
    g[4] = kernel::DirectionAngle({g[0], g[1]}, p);
  }
}

void Reverse(ElementT& e) { ReverseRecord(e); }

double Sweep(const ElementT& e) { return kernel::ArcSweepAngle(e.Geometry[2], e.Geometry[3], e.Geometry[4]); }

double LineDirection(const ElementT& e) {
  return kernel::DirectionAngle({e.Geometry[0], e.Geometry[1]}, {e.Geometry[2], e.Geometry[3]});
}

bool SameDirectionPiece(const ElementT& piece, const ElementT& whole) {
  if (piece.ElementType != whole.ElementType) return false;
  if (piece.ElementType == kArcType) {
    constexpr double pi = std::numbers::pi;
    // The kernel's own test is the one for lines; for arcs it compares signed
    // sweeps, which would let every clockwise piece pass.
    const double s1 = std::fabs(Sweep(piece)), s2 = std::fabs(Sweep(whole));
    if (s1 < tolerance::kSameDirection || s2 < tolerance::kSameDirection) return false;
    return !((s1 < pi && s2 > pi) || (s1 > pi && s2 < pi));
  }
  return kernel::SameDirectionElements(ElementGeometryOf(piece), ElementGeometryOf(whole));
}

}  // namespace turn
