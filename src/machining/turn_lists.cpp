#include <charconv>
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

bool TFormaTurn::ElementList::Ends(const ElementT*& first, const ElementT*& last) const {
  const ElementT* f = nullptr;
  const ElementT* l = nullptr;
  for (std::int32_t i = 1; i <= Count; ++i)
    if (const ElementT* e = Element(i)) {
      if (!f) f = e;
      l = e;
    }
  if (!f) return false;
  first = f;
  last = l;
  return true;
}

bool TFormaTurn::TurnContourEndPoints(double& StartX, double& StartY, double& EndX, double& EndY) const {
  const ElementT* first = nullptr;
  const ElementT* last = nullptr;
  if (!ContourElements.Ends(first, last)) return false;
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

namespace {

// The value a number written with this many decimals is read back as.
double AsWritten(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// The most decimals an arc's radius is written with, and how far the centre
// that the compiler rebuilds from the written ends and radius may lie from
// the one the text means.
constexpr int kRadiusDecimals = 9;
constexpr double kCentreKept = 1e-5;

// The radius word of an arc from S to E (as the text holds them) about the
// true centre c: the compiler puts the centre on the perpendicular bisector
// of S and E at the written radius, so the radius is the one that puts it
// at the foot of c there; near half a turn the centre moves by the square
// root of the radius's rounding, so it gets as many decimals as it needs.
std::string RadiusWord(turn::Point s, turn::Point e, turn::Point c, double signedRadius, bool longArc,
                       int decimals) {
  const turn::Point m{(s.x + e.x) / 2, (s.y + e.y) / 2};
  const double chord = kernel::Distance(s, e);
  double r = std::fabs(signedRadius);
  turn::Point foot = c;
  if (chord > 0) {
    const turn::Point u{-(e.y - s.y) / chord, (e.x - s.x) / chord};
    const double along = (c.x - m.x) * u.x + (c.y - m.y) * u.y;
    foot = {m.x + along * u.x, m.y + along * u.y};
    r = kernel::Distance(foot, s);
  }
  const double sign = signedRadius < 0 ? -1 : 1;
  std::string text;
  for (int d = decimals; d <= kRadiusDecimals; ++d) {
    text = DataTextServices::FormatNumber(d, sign * r);
    double written = AsWritten(text);
    // A radius rounded below half the chord makes no arc at all.
    if (std::fabs(written) < chord / 2) {
      written = sign * (std::fabs(written) + std::pow(10.0, -d));
      text = DataTextServices::FormatNumber(d, written);
    }
    if (chord == 0) break;
    const auto rebuilt = kernel::IntersectCircles(s, 0, e, 0, AsWritten(text), longArc ? 2 : 1);
    if (rebuilt && kernel::Distance(rebuilt->cross, foot) < kCentreKept) break;
  }
  return text;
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
  // The point where the compiler stands after each line, as the text gives it.
  turn::Point at;

  for (std::int32_t i = 1; i <= PathElements.Count; ++i) {
    const ElementT* e = PathElements.Element(i);
    if (!e) continue;
    const ElementT* before = PathElements.Element(i - 1);
    const int previous = before ? before->Compensation : 0;

    if (e->ElementType != kLineType && e->ElementType != kArcType) continue;
    const auto& g = e->Geometry;
    double startV, startW, endV, endW;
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
    }

    if (!firstLine) {
      firstLine = true;
      const std::string v = number(startV), w = number(startW);
      Lines.push_back(TidyBlanks(" v" + v + " " + " w" + w + " max "));
      at = {AsWritten(v), AsWritten(w) / 2};
    }

    std::string line;
    line.reserve(48);
    const turn::Point from = at;
    auto word = [&line](const char* letter, const std::string& value) {
      line += letter;
      line += value;
      line += ' ';
    };
    if (std::fabs(endV - startV) > kUnchanged) {
      const std::string v = number(endV);
      word(" v", v);
      at.x = AsWritten(v);
    }
    if (std::fabs(endW - startW) > kUnchanged) {
      const std::string w = number(endW);
      word(" w", w);
      at.y = AsWritten(w) / 2;
    }
    if (e->ElementType == kArcType) {
      const bool longArc = std::fabs(turn::Sweep(*e)) > std::numbers::pi;
      line += " b" + RadiusWord(from, at, {g[0], g[1]}, g[2], longArc, decimals);
      if (longArc) line += " 2";
    }

    if (previous == 0 && e->Compensation == 1) line += " g41";
    if (previous == 0 && e->Compensation == 2) line += " g42";
    if (previous != 0 && e->Compensation == 0) Lines.back() += " g40";

    if (e->Feed != lastFeed && e->Feed != NoValue && e->Feed != 0) {
      word(" f", number(e->Feed));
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

Point LeadPoint(double type, const std::array<double, 5>& g, bool atStart, int kind, double distance) {
  const ElementGeometry element{type, g[0], g[1], g[2], g[3], g[4]};
  const Point at = (atStart ? kernel::StartPoint(element) : kernel::EndPoint(element)).value_or(Point{});
  if (kind != 1 && kind != 2) return at;
  double tx = 0, ty = 0;
  if (type == kArcType) {
    const double a = atStart ? g[3] : g[4];
    const double turn = g[2] > 0 ? 1 : -1;
    tx = -turn * std::sin(a);
    ty = turn * std::cos(a);
  } else {
    const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
    if (length > 0) {
      tx = (g[2] - g[0]) / length;
      ty = (g[3] - g[1]) / length;
    }
  }
  const double side = kind == 2 ? 1 : -1;
  return {at.x + side * distance * ty, at.y - side * distance * tx};
}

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
