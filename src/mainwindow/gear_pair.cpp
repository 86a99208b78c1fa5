// The involute gear pair: both gears built from the dialog's values, and the
// pair's parameter list.
//
// The flank is not the textbook involute: it is drawn through 20 points on
// the line of action, each unwound from a base point that a chord of the
// base circle finds. Its point counts and radii are what the pair is checked
// by, so the construction keeps every step as it is.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/segments.h"
#include "core/text.h"
#include "mainwindow/main_form.h"

namespace {

using kernel::Point;
constexpr double kPi = std::numbers::pi;
constexpr Point kOrigin{0, 0};

// The flank's points on the line of action; the tangent point is the middle one.
constexpr int kFlankPoints = 20;
// A flank point this close to the previous one adds no segment.
constexpr double kFlankPointGap = 0.001;
// A fillet that turns its flank segment by more than this is not made.
constexpr double kFilletTurnLimit = 0.01;
// A fillet keeps this share of the room the root leaves it.
constexpr double kFilletRoom = 0.9;

double Radius(Point p) { return std::hypot(p.x, p.y); }
double PolarAngle(Point p) { return kernel::DirectionAngle(kOrigin, p); }
Point Along(Point from, double length, double angle) {
  return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

ElementGeometry Line(Point a, Point b) { return {kLineType, a.x, a.y, b.x, b.y, 0}; }
ElementGeometry Circle(double r) { return {kArcType, 0, 0, r, 0, 2 * kPi}; }
Point LineStart(const ElementGeometry& e) { return {e.V1, e.V2}; }
Point LineEnd(const ElementGeometry& e) { return {e.V3, e.V4}; }
double LineDirection(const ElementGeometry& e) { return kernel::DirectionAngle(LineStart(e), LineEnd(e)); }

// The crossing of the line through p with direction angle and the circle
// about the origin that lies nearer to p.
std::optional<Point> NearerCrossing(Point p, double angle, double r) {
  const auto c = kernel::IntersectLineCircle(p, 0, angle, kOrigin, r, 0);
  if (!c) return std::nullopt;
  return kernel::Nearer(c->first, c->second, p);
}

// The value written after keyword in a combo box's shown text.
double ComboValue(const ui::ComboBox& box, std::string_view keyword) {
  const bool listed = box.ItemIndex >= 0 && static_cast<std::size_t>(box.ItemIndex) < box.Items.size();
  const std::string& shown = listed ? box.Items[static_cast<std::size_t>(box.ItemIndex)] : box.Text;
  return FormaDaten->GetKeywordValue(text::UpperAscii(shown), keyword);
}

std::string Number(double v) { return DataTextServices::FormatNumber(3, v); }
std::string Both(double diameter, double radius) { return Number(diameter) + " / " + Number(radius); }

// The three root fillets of a tooth. They are made on copies: when one of
// them cannot be made the tooth keeps its corners, so that the outline
// stays closed.
struct RootFillets {
  ElementGeometry first, lastMirrored, toFlank, root, toNext;
};
std::optional<RootFillets> MakeRootFillets(const ElementGeometry& first, const ElementGeometry& lastMirrored,
                                           const ElementGeometry& root, double rootRadius, double tau, double rc) {
  RootFillets f{first, lastMirrored, {}, root, {}};
  // The flank's start on the root: the rounding itself comes from the tooth
  // before, whose third fillet it is.
  const auto atStart = kernel::FilletElements(Circle(rootRadius), first, rc);
  if (!atStart || !atStart->made ||
      kernel::AngleBetween(LineDirection(atStart->second), LineDirection(first)) > kFilletTurnLimit)
    return std::nullopt;
  f.first.V1 = atStart->second.V1;
  f.first.V2 = atStart->second.V2;
  const auto atRoot = kernel::FilletElements(lastMirrored, root, rc);
  if (!atRoot || !atRoot->made) return std::nullopt;
  f.root.V4 = atRoot->second.V4;
  if (kernel::AngleBetween(LineDirection(atRoot->first), LineDirection(lastMirrored)) > kFilletTurnLimit)
    return std::nullopt;
  f.lastMirrored.V3 = atRoot->first.V3;
  f.lastMirrored.V4 = atRoot->first.V4;
  f.toFlank = atRoot->arc;
  const auto atNext = kernel::FilletElements(f.root, kernel::Rotated(f.first, tau, kOrigin), rc);
  if (!atNext || !atNext->made) return std::nullopt;
  f.root.V5 = PolarAngle({atNext->arc.V1, atNext->arc.V2});
  f.toNext = atNext->arc;
  return f;
}

}  // namespace

bool MainGearForm::BuildGearPair(int gear) {
  TForma& main = Main();
  TFormaGeom& geom = *FormaGeom;
  GearPairT& g = GearPair;

  // Reset and read.
  main.ClearContourBuffer();
  ClearEquidistantElements();
  geom.FreeElements();
  auto read = [](const ui::ComboBox& box, std::string_view keyword, auto&& take) {
    if (const double v = ComboValue(box, keyword); v != NoValue) take(v);
  };
  read(ComboBoxEvolModul, "M", [&](double v) { g.Module = std::fabs(v); });
  read(ComboBoxEvolAngl, "A", [&](double v) { g.PressureAngle = std::fabs(v); });
  read(ComboBoxEvolCount1, "Z1=", [&](double v) { g.Teeth1 = static_cast<std::int32_t>(std::lround(std::fabs(v))); });
  read(ComboBoxEvolCount2, "Z2=", [&](double v) { g.Teeth2 = static_cast<std::int32_t>(std::lround(std::fabs(v))); });
  const double m = g.Module;
  if (gear == 1) read(ComboBoxEvolRund1, "R1=", [&](double v) { g.FilletRadius1 = std::fabs(v) * m; });
  if (gear == 2) read(ComboBoxEvolRund2, "R2=", [&](double v) { g.FilletRadius2 = std::fabs(v) * m; });
  read(ComboBoxEvolEqud, "E", [&](double v) { EvolFlankOffset = std::fabs(v) * m; });

  // Check.
  if (m < 0.2 || m > 10 || g.PressureAngle < 15 || g.PressureAngle > 25 || g.Teeth1 < 10 || g.Teeth1 > 200 ||
      g.Teeth2 < 10 || g.Teeth2 > 200)
    return false;

  // Radii. Gear 2 is internal only from its own call on.
  g.PairType = SpeedButtonEvolTyp.Checked ? 2 : 1;
  const bool internal = g.PairType == 2 && gear == 2;
  const double cosAlpha = std::cos(g.PressureAngle * kPi / 180);
  g.PitchRadius1 = g.Teeth1 * m / 2;
  g.TipRadius1 = g.PitchRadius1 + m;
  g.BaseRadius1 = g.PitchRadius1 * cosAlpha;
  g.RootRadius1 = g.PitchRadius1 - 1.25 * m;
  g.PitchRadius2 = g.Teeth2 * m / 2;
  g.BaseRadius2 = g.PitchRadius2 * cosAlpha;
  g.TipRadius2 = internal ? g.PitchRadius2 - m : g.PitchRadius2 + m;
  g.RootRadius2 = internal ? g.PitchRadius2 + 1.25 * m : g.PitchRadius2 - 1.25 * m;
  g.CentreDistance = internal ? g.PitchRadius1 - g.PitchRadius2 : g.PitchRadius1 + g.PitchRadius2;
  auto limitFillet = [](double& rc, double rb, double rf) {
    if (rc != 0 && rc != NoValue && rc > std::fabs(rb - rf)) rc = std::fabs(rb - rf);
  };
  limitFillet(g.FilletRadius1, g.BaseRadius1, g.RootRadius1);
  limitFillet(g.FilletRadius2, g.BaseRadius2, g.RootRadius2);

  // This gear's values. The flank runs from the inner circle (root, or the
  // tip of an internal gear) to the outer one (tip, or the internal gear's
  // root); the root land lies on the inner circle.
  const int z = gear == 1 ? g.Teeth1 : g.Teeth2;
  const double r = gear == 1 ? g.PitchRadius1 : g.PitchRadius2;
  const double rb = gear == 1 ? g.BaseRadius1 : g.BaseRadius2;
  double rc = gear == 1 ? g.FilletRadius1 : g.FilletRadius2;
  const double ra = r + m;
  const double inner = internal ? g.TipRadius2 : r - 1.25 * m;
  const double outer = internal ? g.RootRadius2 : ra;
  double e = std::min(EvolFlankOffset, 1.0);
  e = e * m / 10;
  const double tau = 2 * kPi / z;
  const double theta = (90 + g.PressureAngle) * kPi / 180;
  const Point p0{r, 0};

  // Construction lines.
  auto construct = [this](const ElementGeometry& el) {
    if (!AddEquidistantElement()) return;
    auto& c = *CurrentEquidistantElement;
    c.ElementType = el.Type;
    c.Geometry = el.Type == kLineType ? std::array<double, 6>{el.V1, el.V2, el.V3, el.V4, 0, 0}
                                      : std::array<double, 6>{el.V1, el.V2, el.V3, el.V4, el.V5, 0};
  };
  for (const double radius : {r, r + m, r - 1.25 * m}) construct(Circle(radius));
  construct(Line(p0, Along(p0, r, theta)));
  const auto chord = kernel::IntersectLineCircle(p0, 0, theta, kOrigin, r, 0);
  if (!chord) return false;
  const double L = std::max(std::hypot(chord->first.x - p0.x, chord->first.y - p0.y),
                            std::hypot(chord->second.x - p0.x, chord->second.y - p0.y));
  if (gear == 1) {
    const Point a = Along(p0, 2 * r, theta), b = Along(p0, 2 * r, theta + kPi);
    g.ActionLine = {a.x, a.y, b.x, b.y};
  }
  const Point tangent = Along(p0, L / 2, theta);
  construct(Line(kOrigin, tangent));
  construct(Circle(rb));
  const double h = (L / 2) / 10;

  // Flank points, each unwound from its base point; the segments between
  // them go into the store as contour 1.
  auto appendElement = [&geom](std::int32_t contour, const ElementGeometry& el) {
    if (!geom.NewElement()) return false;
    TFormaGeom::GeomT& n = *geom.CurrentElement;
    n.Contour = contour;
    n.ElementType = el.Type;
    n.Geometry = {el.V1, el.V2, el.V3, el.V4, el.V5};
    return true;
  };
  bool started = false, crossed = false;
  Point previous{};
  double gamma = 0;
  for (int k = 1; k <= kFlankPoints; ++k) {
    const Point pk = Along(p0, k * h, theta);
    const auto base =
        kernel::IntersectCircles(kOrigin, rb, tangent, std::hypot(tangent.x - pk.x, tangent.y - pk.y), 0, k <= 10 ? 1 : 2);
    if (!base) continue;
    const Point bk = base->cross;
    construct(Line(kOrigin, bk));
    const Point ik = Along(bk, std::hypot(p0.x - pk.x, p0.y - pk.y), PolarAngle(bk) - kPi / 2);
    const double rho = Radius(ik);
    if (rho < inner) continue;
    construct(Line(bk, ik));
    if (!started) {
      previous = ik;
      started = true;
    } else if (std::hypot(ik.x - previous.x, ik.y - previous.y) >= kFlankPointGap) {
      appendElement(1, Line(previous, ik));
      if (rho > r && !crossed) {
        if (const auto leave = kernel::IntersectLineCircle(previous, 0, kernel::DirectionAngle(previous, ik), kOrigin, r, 0)) {
          gamma = PolarAngle(leave->second);
          crossed = true;
        }
      }
      previous = ik;
    }
    if (rho > outer) break;
  }

  // Trim the flank: offset it, start it on the inner circle and end it on the
  // outer one.
  std::vector<TFormaGeom::GeomT*> segments;
  geom.WalkElements([&](TFormaGeom::GeomT& el, std::int32_t) {
    segments.push_back(&el);
    return true;
  });
  if (segments.empty()) return false;
  if (e != 0) {
    std::vector<double> directions;
    for (TFormaGeom::GeomT* s : segments) {
      auto& v = s->Geometry;
      directions.push_back(kernel::DirectionAngle({v[0], v[1]}, {v[2], v[3]}));
      const double normal = directions.back() + (internal ? 3 * kPi / 2 : kPi / 2);
      const double dx = e * std::cos(normal), dy = e * std::sin(normal);
      v[0] += dx, v[1] += dy, v[2] += dx, v[3] += dy;
    }
    // Segments of different directions moved alike part at their joint:
    // the flank stays one line by joining them where the moved lines cross.
    for (std::size_t j = 1; j < segments.size(); ++j) {
      auto& before = segments[j - 1]->Geometry;
      auto& after = segments[j]->Geometry;
      const auto joint =
          kernel::IntersectOffsetLines({before[0], before[1]}, directions[j - 1], {after[0], after[1]}, directions[j], 0);
      if (!joint) continue;
      before[2] = after[0] = joint->centre.x;
      before[3] = after[1] = joint->centre.y;
    }
  }
  {
    auto& first = segments.front()->Geometry;
    const Point start{first[0], first[1]};
    const double towards = internal ? kernel::DirectionAngle(start, {first[2], first[3]}) : PolarAngle(start) + kPi;
    const auto onInner = NearerCrossing(start, towards, inner);
    if (!onInner) return false;
    first[0] = onInner->x, first[1] = onInner->y;
    auto& last = segments.back()->Geometry;
    const auto leave = kernel::IntersectLineCircle({last[0], last[1]}, 0,
                                                   kernel::DirectionAngle({last[0], last[1]}, {last[2], last[3]}),
                                                   kOrigin, outer, 0);
    if (!leave) return false;
    last[2] = leave->second.x, last[3] = leave->second.y;
  }

  // Place the flank: its pitch-circle crossing comes to -τ/4, so that the
  // tooth stands centred on the positive X axis.
  geom.RotateContour(1, 0, 0, gamma - tau / 4, 0);

  // The tooth: flank, tip arc, mirrored flank, root land.
  std::vector<ElementGeometry> flank;
  for (const TFormaGeom::GeomT* s : segments) flank.push_back(ElementGeometryOf(*s));
  std::vector<ElementGeometry> tooth = flank;
  const Point tipEnd = LineEnd(flank.back());
  const double tipAngle = PolarAngle(tipEnd);
  tooth.push_back({kArcType, 0, 0, Radius(tipEnd), tipAngle, 2 * kPi - tipAngle});
  for (auto s = flank.rbegin(); s != flank.rend(); ++s) tooth.push_back(Line({s->V3, -s->V4}, {s->V1, -s->V2}));
  const Point r1 = LineStart(flank.front()), r2{r1.x, -r1.y};
  const double beta = 2 * std::asin(std::clamp(std::hypot(r1.x - r2.x, r1.y - r2.y) / 2 / inner, -1.0, 1.0));
  const double rootStart = PolarAngle(r2);
  ElementGeometry root{kArcType, 0, 0, inner, rootStart, rootStart + tau - beta};

  // Root fillets.
  double& filletRadius = gear == 1 ? g.FilletRadius1 : g.FilletRadius2;
  std::vector<ElementGeometry> afterRoot;
  ElementGeometry beforeRoot{};
  if (rc > 0) {
    const double rf = inner;
    rc = std::min(rc, kFilletRoom * std::fabs(rf - rb));
    const ElementGeometry& lastMirrored = tooth.back();
    const ElementGeometry next = kernel::Rotated(flank.front(), tau, kOrigin);
    const Point nextStart = LineStart(next);
    const auto normals = kernel::IntersectOffsetLines(LineEnd(lastMirrored), LineDirection(lastMirrored) + kPi / 2,
                                                      nextStart, LineDirection(next) + kPi / 2, 0);
    if (!normals) return false;
    rc = std::min(rc, kFilletRoom * std::hypot(normals->centre.x - nextStart.x, normals->centre.y - nextStart.y));
    if (!internal && std::fabs(rf + rc) > rb) rc = std::fabs(rf - rb);
    if (internal && std::fabs(rf + rc) < rb) rc = std::fabs(rf - rb);
    filletRadius = rc;
    if (rc != 0) {
      if (const auto f = MakeRootFillets(tooth.front(), lastMirrored, root, rf, tau, rc)) {
        tooth.front() = f->first;
        tooth.back() = f->lastMirrored;
        beforeRoot = f->toFlank;
        root = f->root;
        afterRoot.push_back(f->toNext);
      } else {
        filletRadius = 0;
      }
    }
  }
  if (beforeRoot.Type != 0) tooth.push_back(beforeRoot);
  tooth.push_back(root);
  tooth.insert(tooth.end(), afterRoot.begin(), afterRoot.end());

  // All teeth.
  geom.FreeElements();
  for (const ElementGeometry& el : tooth) appendElement(1, el);
  if (z > 1) geom.RotateContour(1, 0, 0, tau, z - 1);
  geom.CompactContourElements();

  // From the first tooth's tip on the positive X axis round to it again,
  // into the work list where gear 1 waits for gear 2.
  std::int32_t tip = 0;
  for (std::int32_t i = 1; i <= geom.ElementCount && tip == 0; ++i)
    if (const auto* el = geom.Element(i); el && el->ElementType == kArcType) tip = i;
  if (tip == 0) return false;
  auto toWorkList = [&](const TFormaGeom::GeomT& el, std::optional<double> startAngle, std::optional<double> endAngle) {
    if (!main.AddOffsetBufferElement()) return false;
    auto& w = *main.CurrentOffsetElement;
    w.Group = gear;
    w.ElementType = el.ElementType;
    w.Geometry = el.Geometry;
    if (startAngle) w.Geometry[3] = *startAngle;
    if (endAngle) w.Geometry[4] = *endAngle;
    w.Compensation = 0;
    return true;
  };
  const TFormaGeom::GeomT& tipArc = *geom.Element(tip);
  if (!toWorkList(tipArc, 0.0, std::nullopt)) return false;
  for (std::int32_t i = tip + 1; i <= geom.ElementCount; ++i)
    if (const auto* el = geom.Element(i); el && !toWorkList(*el, std::nullopt, std::nullopt)) return false;
  for (std::int32_t i = 1; i < tip; ++i)
    if (const auto* el = geom.Element(i); el && !toWorkList(*el, std::nullopt, std::nullopt)) return false;
  if (!toWorkList(tipArc, std::nullopt, 0.0)) return false;
  geom.FreeElements();

  if (gear == 2) {
    for (std::int32_t i = 1; i <= main.OffsetBuffer.Count; ++i) {
      const auto* w = main.OffsetBuffer.at(i);
      if (!w) continue;
      if (!appendElement(w->Group, {w->ElementType, w->Geometry[0], w->Geometry[1], w->Geometry[2], w->Geometry[3],
                                    w->Geometry[4]}))
        return false;
    }
    main.ClearOffsetBuffer();
    // Built counter-clockwise; the gears run clockwise.
    geom.ReverseContour(1);
    geom.ReverseContour(2);
    geom.CompactContourElements();
  }
  ClearEquidistantElements();
  if (gear != 2) return true;

  // The parameter list.
  const bool internalPair = g.PairType == 2;
  const double r1p = g.PitchRadius1, r2p = g.PitchRadius2;
  EvolParameters = {
      "m=" + Number(m),
      "a=" + Number(g.PressureAngle),
      "-----",
      "da1=m(z1+2)=" + Both(2 * g.TipRadius1, g.TipRadius1),
      "d1=m*z1=" + Both(2 * r1p, r1p),
      "db1=d1*cos(a)=" + Both(2 * g.BaseRadius1, g.BaseRadius1),
      "df1=m(z1-2.5)=" + Both(2 * g.RootRadius1, g.RootRadius1),
      "rc1=" + Number(g.FilletRadius1),
      "-----",
      std::string("da2=m(z2") + (internalPair ? "-" : "+") + "2)=" + Both(2 * g.TipRadius2, g.TipRadius2),
      "d2=m*z2=" + Both(2 * r2p, r2p),
      "db2=d2*cos(a)=" + Both(2 * g.BaseRadius2, g.BaseRadius2),
      std::string("df2=m(z2") + (internalPair ? "+" : "-") + "2.5)=" + Both(2 * g.RootRadius2, g.RootRadius2),
      "rc2=" + Number(g.FilletRadius2),
      "-----",
      "pt=pi*m=" + Number(kPi * m),
      "st=pt/2=" + Number(kPi * m / 2),
      "et=pt/2=" + Number(kPi * m / 2),
      "-----",
      "ha=m=" + Number(m),
      "hf=1.25*m=" + Number(1.25 * m),
      "-----",
      std::string("aw=(d1") + (internalPair ? "-" : "+") + "d2)/2=" +
          Number(internalPair ? std::fabs(m * g.Teeth1 - m * g.Teeth2) / 2 : std::fabs(m * g.Teeth1 + m * g.Teeth2) / 2),
      "u=z2/z1=" + Number(static_cast<double>(g.Teeth2) / g.Teeth1),
      "l=" + Number(2 * e),
  };
  return true;
}
