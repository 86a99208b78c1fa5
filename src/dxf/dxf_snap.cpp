// The DXF window's snapping to the point under the pointer, the measuring
// pole, the point-on-element mode and the construction "Между точками"
// (Between points).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/text.h"
#include "dxf/dxf_form.h"
#include "dxf/dxf_view.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Farther than any window is wide: the distance a snapping run starts from.
constexpr double kSnapFar = 65535;
// End points are measured this far inside their element, so that where two
// elements meet the one the end belongs to is told by the pointer's side.
constexpr double kEndInset = 1e-7;
// Point-on-element snapping divides every element into this many steps.
constexpr int kSamples = 100;
// A full circle's start and end directions agree within this.
constexpr double kFullCircle = 1e-7;

const std::string kNoText;
const std::array<double, 5> kNoGeometry{};

}  // namespace

bool DxfViewForm::SnapBoxesT::ShapeT::Farther(double x, double y, double distance) const {
  const ShapeT& p = *this;
  // Beyond this, rounding may take a computed distance past the margins.
  constexpr double kLargest = 1e9;
  if (!(std::max({std::fabs(p.a), std::fabs(p.b), std::fabs(p.c), std::fabs(p.d)}) <= kLargest)) return false;
  double gap = 0;
  if (p.kind == 1) {
    // The segment's nearest point to (x, y).
    const double dx = p.c - p.a, dy = p.d - p.b, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - p.a) * dx + (y - p.b) * dy) / length2, 0.0, 1.0) : 0;
    const double ex = x - (p.a + t * dx), ey = y - (p.b + t * dy);
    return ex * ex + ey * ey > distance * distance;
  } else if (p.kind == 2) {
    // The centre, or a point on the circle.
    const double centre = std::hypot(x - p.a, y - p.b);
    gap = std::min(centre, std::fabs(centre - p.c));
  } else if (p.kind == 3) {
    gap = std::hypot(x - p.a, y - p.b);
  }
  return gap > distance;
}

namespace {

// The caption of a command as the language switch gave it, else its own.
std::string CaptionOf(const ui::TextTable& texts, const char* name, const char* design) {
  const auto item = texts.find(name);
  return item != texts.end() && !item->second.Caption.empty() ? item->second.Caption : design;
}

}  // namespace

bool DxfViewForm::TryDxfSnapCandidate(const SnapCandidateT& Candidate, double X, double Y, double CompareX,
                                    double CompareY, double& Best) {
  double sx = 0, sy = 0;
  DxfToScreen(CompareX, CompareY, sx, sy);
  const double dx = sx - MouseX, dy = sy - MouseY;
  // The square rejects the many far points without a root.
  if (!(dx * dx + dy * dy < Best * Best)) return false;
  const double d = kernel::Distance({sx, sy}, {static_cast<double>(MouseX), static_cast<double>(MouseY)});
  if (!(d < Best)) return false;
  Best = d;
  Picked.Index = Candidate.Index;
  Picked.SnapX = X;
  Picked.SnapY = Y;
  Picked.Kind = Candidate.Kind;
  Picked.Geometry = *Candidate.Geometry;
  Picked.BlockName = *Candidate.BlockName;
  Picked.Layer = *Candidate.Layer;
  Picked.Text = *Candidate.Text;
  if (PointOnElementMode != 0) PointOnElementFixed = 1;
  return true;
}

void DxfViewForm::AddElementSnapCandidates(const SnapCandidateT& Candidate, double& Best) {
  const auto& g = *Candidate.Geometry;
  const bool centresOnly = SpeedButtonCenter.Checked;
  auto take = [&](double x, double y) { TryDxfSnapCandidate(Candidate, x, y, x, y, Best); };
  if (Candidate.Kind == 1) {
    if (centresOnly) return;
    const kernel::Polar polar = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]});
    // The direction as a unit vector: the same points as turning by the
    // angle, without the sine and cosine of every line at every move.
    const double ux = polar.length > 0 ? (g[2] - g[0]) / polar.length : 0;
    const double uy = polar.length > 0 ? (g[3] - g[1]) / polar.length : 0;
    if (PointOnElementMode != 0) {
      for (int k = 0; k <= kSamples; ++k) {
        const double t = polar.length * k / kSamples;
        take(g[0] + t * ux, g[1] + t * uy);
      }
      return;
    }
    take(g[0] + polar.length / 2 * ux, g[1] + polar.length / 2 * uy);
    TryDxfSnapCandidate(Candidate, g[0], g[1], g[0] + kEndInset * ux, g[1] + kEndInset * uy, Best);
    TryDxfSnapCandidate(Candidate, g[2], g[3], g[2] - kEndInset * ux, g[3] - kEndInset * uy, Best);
    return;
  }
  if (Candidate.Kind != 2) return;
  const double R = g[2], r = std::fabs(R);
  if (PointOnElementMode != 0) {
    if (centresOnly) return;
    // A circle whose ends meet is sampled all round, also when its angles
    // differ by a turn, as the construction circle's do.
    const double step = (g[3] == g[4] ? 2 * kPi : kernel::ShownArcSweep(R, g[3], g[4])) / kSamples;
    for (int k = 0; k <= kSamples; ++k) {
      const double a = g[3] + k * step;
      take(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
    }
    return;
  }
  if (R == 0) return;
  take(g[0], g[1]);
  if (centresOnly) return;
  const double c1 = std::cos(g[3]), s1 = std::sin(g[3]), c2 = std::cos(g[4]), s2 = std::sin(g[4]);
  if (std::fabs(c1 - c2) < kFullCircle && std::fabs(s1 - s2) < kFullCircle) {
    take(g[0] + R, g[1]);
    take(g[0] - R, g[1]);
    take(g[0], g[1] + R);
    take(g[0], g[1] - R);
    return;
  }
  const double x1 = g[0] + r * c1, y1 = g[1] + r * s1, x2 = g[0] + r * c2, y2 = g[1] + r * s2;
  // The tangent into the arc: along its direction at the start, against it
  // at the end.
  const double turn = R > 0 ? 1 : -1;
  TryDxfSnapCandidate(Candidate, x1, y1, x1 - turn * kEndInset * s1, y1 + turn * kEndInset * c1, Best);
  TryDxfSnapCandidate(Candidate, x2, y2, x2 + turn * kEndInset * s2, y2 - turn * kEndInset * c2, Best);
  const double chord = std::hypot(x2 - x1, y2 - y1);
  // Whether the chord beats the best distance may differ from a run over
  // every element only while both lie beyond what is sure.
  if (chord > SnapSureWithin && !(Best < SnapSureWithin)) SnapChoiceUnsure = true;
  if (chord > Best) {
    const double a = kernel::SegmentLengthAndAngle({g[0], g[1]}, {(x1 + x2) / 2, (y1 + y2) / 2}).angle;
    take(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
  }
}

void DxfViewForm::SnapToCandidates(const std::vector<std::int32_t>* Numbers, double& Best) {
  // An element whose box lies farther from the pointer than the best point
  // so far offers no point that could win: its points all lie in its box.
  // Measured in drawing units, with room for rounding and the end insets.
  double mouseX = 0, mouseY = 0;
  ScreenToDxf(MouseX, MouseY, mouseX, mouseY);
  auto beyond = [&](double minX, double minY, double maxX, double maxY) {
    const double gapX = std::max({minX - mouseX, mouseX - maxX, 0.0});
    const double gapY = std::max({minY - mouseY, mouseY - maxY, 0.0});
    const double reach = Best / Scale * (1 + 1e-9) + 1e-6;
    return gapX * gapX + gapY * gapY > reach * reach;
  };
  const bool every = ActionEnabledElement.Tag == 1;
  auto element = [&](std::int32_t i) {
    GeomT* e = Elements.at(i);
    if (!e || e->EllipseRatio != 0) return;
    const auto& g = e->Geometry;
    if (e->ElementType == 1) {
      if (beyond(std::min(g[0], g[2]), std::min(g[1], g[3]), std::max(g[0], g[2]), std::max(g[1], g[3]))) return;
    } else if (e->ElementType == 2) {
      const double r = std::fabs(g[2]);
      if (beyond(g[0] - r, g[1] - r, g[0] + r, g[1] + r)) return;
    }
    if (!every) {
      CurrentElement = e;
      if (!IsDxfElementVisible()) return;
    }
    AddElementSnapCandidates({i, e->ElementType, &e->Geometry, &e->BlockName.str(), &e->Layer.str(), &kNoText}, Best);
  };
  auto text = [&](std::int32_t i) {
    GeomTextT* t = Texts.at(i);
    if (!t || beyond(t->X, t->Y, t->X, t->Y)) return;
    if (!every) {
      CurrentText = t;
      if (!IsDxfTextVisible()) return;
    }
    const std::array<double, 5> point{t->X, t->Y, t->X, t->Y, 0};
    AddElementSnapCandidates({i, 1, &point, &t->BlockName, &t->Layer, &t->Text}, Best);
  };
  GeomT* const currentElement = CurrentElement;
  GeomTextT* const currentText = CurrentText;
  const bool texts = !SpeedButtonCenter.Checked;
  const std::int32_t elements = ElementCount;
  if (Numbers) {
    for (std::int32_t n : *Numbers) {
      if (n <= elements) element(n);
      else if (texts) text(n - elements);
    }
  } else {
    for (std::int32_t i = 1; i <= elements; ++i) element(i);
    if (texts)
      for (std::int32_t i = 1; i <= TextCount; ++i) text(i);
  }
  CurrentElement = currentElement;
  CurrentText = currentText;
}

void DxfViewForm::GatherSnapBoxes() {
  SnapBoxesT& s = SnapBoxes;
  if (s.boxes.Size() > 0 && s.elementCount == ElementCount && s.textCount == TextCount &&
      s.elementGeneration == Elements.Generation && s.textGeneration == Texts.Generation)
    return;
  kernel::BoxList boxes;
  boxes.Reserve(ElementCount + TextCount + 1);
  boxes.AddNothing();
  s.places.assign(1, {});
  s.places.reserve(static_cast<std::size_t>(ElementCount + TextCount + 1));
  s.shapes = 0;
  auto add = [&s, &boxes](double minX, double minY, double maxX, double maxY, SnapBoxesT::ShapeT place) {
    boxes.Add({minX, minY, 0, maxX, maxY, 0});
    s.places.push_back(place);
    ++s.shapes;
  };
  auto none = [&s, &boxes] {
    boxes.AddNothing();
    s.places.push_back({});
  };
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* e = Elements.at(i);
    if (e && e->ElementType == 1) {
      const auto& g = e->Geometry;
      add(std::min(g[0], g[2]), std::min(g[1], g[3]), std::max(g[0], g[2]), std::max(g[1], g[3]),
          {1, g[0], g[1], g[2], g[3]});
    } else if (e && e->ElementType == 2) {
      const auto& g = e->Geometry;
      const double r = std::fabs(g[2]);
      add(g[0] - r, g[1] - r, g[0] + r, g[1] + r, {2, g[0], g[1], r, 0});
    } else {
      // Offers no point.
      none();
    }
  }
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (const GeomTextT* t = Texts.at(i))
      add(t->X, t->Y, t->X, t->Y, {3, t->X, t->Y, 0, 0});
    else
      none();
  s.boxes = kernel::BoxIndex(std::move(boxes));
  s.elementCount = ElementCount;
  s.textCount = TextCount;
  s.elementGeneration = Elements.Generation;
  s.textGeneration = Texts.Generation;
}

bool DxfViewForm::SnapNearPointer(double& Best) {
  // Beyond these the pixels of a point computed two ways may differ by
  // more than the margin below.
  constexpr double kLargestPixel = 1e12;
  // The first reach in pixels, and the last before looking at everything.
  constexpr double kFirstReach = 2, kLastReach = 1 << 24;
  if (!SnapNearPointerFirst || Loading || !(Scale > 0) ||
      !(std::max({std::fabs(ViewCentreX * Scale), std::fabs(ViewCentreY * Scale), std::fabs(ScreenOriginX),
                  std::fabs(ScreenOriginY)}) <= kLargestPixel))
    return false;
  GatherSnapBoxes();
  const MessenT picked = Picked;
  const double best = Best;
  const auto fixed = PointOnElementFixed;
  double mouseX = 0, mouseY = 0;
  ScreenToDxf(MouseX, MouseY, mouseX, mouseY);
  bool sure = false;
  // The pointer moves little between two snappings: when nothing lies
  // right under it, the best point of the last one, moved with it, is
  // seldom much farther than the new best.
  SnapBoxesT& s = SnapBoxes;
  double reach = kFirstReach, guess = 0;
  if (s.lastBest < kSnapFar)
    guess = std::min(std::ceil(s.lastBest + std::hypot(MouseX - s.lastMouseX, MouseY - s.lastMouseY)) + 1, kLastReach);
  while (reach <= kLastReach) {
    // A point of an element farther out differs from its box by the end
    // insets and by rounding.
    const double within = (reach + 1) / Scale + 1e-6;
    s.boxes.Within(mouseX, mouseY, within, s.near);
    std::erase_if(s.near, [&](std::int32_t n) {
      return s.places[static_cast<std::size_t>(n)].Farther(mouseX, mouseY, within);
    });
    // Having looked at every element and text, the run is the whole one.
    const bool every = s.near.size() == s.shapes;
    SnapSureWithin = reach;
    SnapChoiceUnsure = false;
    SnapToCandidates(&s.near, Best);
    sure = (!SnapChoiceUnsure && Best < reach) || every;
    if (sure) {
      s.lastBest = Best;
      s.lastMouseX = MouseX;
      s.lastMouseY = MouseY;
      break;
    }
    // The next reach holds at least the best point found.
    reach = !(Best < kSnapFar)   ? std::max(2 * reach, std::exchange(guess, 0))
            : SnapChoiceUnsure ? std::max(2 * reach, std::ceil(Best) + 1)
                               : std::ceil(Best) + 1;
    Picked = picked;
    Best = best;
    PointOnElementFixed = fixed;
  }
  SnapSureWithin = std::numeric_limits<double>::infinity();
  return sure;
}

void DxfViewForm::SnapToNearestDxfElement() {
  if (PointOnElementFixed != 0) return;
  Picked.Index = 0;
  double best = kSnapFar;
  if (ReferenceElement.ElementType != 0)
    AddElementSnapCandidates(
        {0, ReferenceElement.ElementType, &ReferenceElement.Geometry, &kNoText, &kNoText, &kNoText}, best);
  // Over a large drawing only the few elements near the pointer can win.
  if (!SnapNearPointer(best)) SnapToCandidates(nullptr, best);

  // The origin and the pole describe no element: whatever the candidates
  // before them left would be taken for the picked one.
  if (best < kSnapFar) {
    const SnapCandidateT point{0, 0, &kNoGeometry, &kNoText, &kNoText, &kNoText};
    TryDxfSnapCandidate(point, 0, 0, 0, 0, best);
    TryDxfSnapCandidate(point, Picked.PoleX, Picked.PoleY, Picked.PoleX, Picked.PoleY, best);
  }
}

void DxfViewForm::EndPointOnElementMode() { PointOnElementMode = PointOnElementFixed = 0; }

void DxfViewForm::SwitchPointOnElementMode() {
  const std::int32_t remembered = Picked.Index;
  PointOnElementMode = 1;
  PointOnElementFixed = 0;
  SnapToNearestDxfElement();
  if (Picked.Index == remembered) {
    EndPointOnElementMode();
    SnapToNearestDxfElement();
  }
  Repaint();
}

// ---- The pole ----

void DxfViewForm::ActionReferensXYExecute() {
  Picked.PoleX = Picked.SnapX;
  Picked.PoleY = Picked.SnapY;
  Repaint();
}

void DxfViewForm::FormDblClick() { ActionReferensXYExecute(); }

void DxfViewForm::ActionReferensXExecute() {
  Picked.PoleX = Picked.SnapX;
  Repaint();
}

void DxfViewForm::ActionReferensYExecute() {
  Picked.PoleY = Picked.SnapY;
  Repaint();
}

void DxfViewForm::ActionReferens0Execute() {
  Picked.PoleX = Picked.PoleY = 0;
  Repaint();
}

void DxfViewForm::ActionReferensInputExecute() {
  std::string text = "x" + DataTextServices::FormatNumber(3, Picked.SnapX) + " y" +
                     DataTextServices::FormatNumber(3, Picked.SnapY);
  const std::string caption =
      CaptionOf(ControlTexts, "ActionReferensInput", "Перенос полюса в точку \"X,Y\" (ввод координат)");
  if (!FormaInput->InputText(caption, "ix..iy..x..y", text)) return;
  const std::string answer = " " + text::UpperAscii(text::Trim(text)) + " ";
  TFormaDaten& reader = *FormaDaten;
  if (const double x = reader.GetKeywordValue(answer, "X"); x != NoValue) Picked.PoleX = x;
  if (const double y = reader.GetKeywordValue(answer, "Y"); y != NoValue) Picked.PoleY = y;
  // The relative values come last: they win over absolute ones.
  if (const double ix = reader.GetKeywordValue(answer, "IX"); ix != NoValue) Picked.PoleX = Picked.SnapX + ix;
  if (const double iy = reader.GetKeywordValue(answer, "IY"); iy != NoValue) Picked.PoleY = Picked.SnapY + iy;
  Repaint();
}

// ---- "Между точками" (Between points) ----

void DxfViewForm::ActionSearchCenterElementExecute() {
  auto set = [](const kernel::Point& p) { return p.x != NoValue || p.y != NoValue; };
  if (set(ConstructionPoints[2])) ClearDxfConstruction();
  const kernel::Point snap{Picked.SnapX, Picked.SnapY};
  if (!set(ConstructionPoints[0])) {
    ConstructionPoints[0] = snap;
  } else if (!set(ConstructionPoints[1])) {
    ConstructionPoints[1] = snap;
    ReferenceElement.ElementType = 1;
  } else {
    ConstructionPoints[2] = snap;
    ReferenceElement.ElementType = 2;
  }
  const auto& [p1, p2, p3] = ConstructionPoints;
  if (ReferenceElement.ElementType == 1) {
    ReferenceElement.Geometry = {p1.x, p1.y, p2.x, p2.y, 0};
  } else if (ReferenceElement.ElementType == 2) {
    // The centre is where the perpendicular bisectors of P1 P2 and P2 P3
    // cross; three points on a line give none and keep the line.
    const kernel::Polar a = kernel::SegmentLengthAndAngle(p1, p2), b = kernel::SegmentLengthAndAngle(p2, p3);
    const kernel::Point m1{p1.x + a.length / 2 * std::cos(a.angle), p1.y + a.length / 2 * std::sin(a.angle)};
    const kernel::Point m2{p2.x + b.length / 2 * std::cos(b.angle), p2.y + b.length / 2 * std::sin(b.angle)};
    const auto crossing = kernel::IntersectOffsetLines(m1, a.angle + kPi / 2, m2, b.angle + kPi / 2, 0);
    if (crossing) {
      const kernel::Point c = crossing->centre;
      ReferenceElement.Geometry = {c.x, c.y, kernel::Distance(p1, c), 0, 2 * kPi};
    } else {
      ReferenceElement.ElementType = 1;
    }
  }
  Repaint();
}

void DxfViewForm::SpeedButtonCenterClick() { Repaint(); }

void DxfViewForm::ClearDxfMeasure() {
  const double poleX = Picked.PoleX, poleY = Picked.PoleY;
  Picked = MessenT{};
  Picked.PoleX = poleX;
  Picked.PoleY = poleY;
  for (std::string& panel : StatusBar.Panels) panel.clear();
}

void DxfViewForm::ClearDxfConstruction() {
  ConstructionPoints.fill({NoValue, NoValue});
  ReferenceElement = {};
}

const ui::HandlerTable<DxfViewForm>& DxfViewForm::SnapHandlers() {
  static const ui::HandlerTable<DxfViewForm> table = {
      {"ActionReferensXY", &DxfViewForm::ActionReferensXYExecute},
      {"ActionReferensX", &DxfViewForm::ActionReferensXExecute},
      {"ActionReferensY", &DxfViewForm::ActionReferensYExecute},
      {"ActionReferens0", &DxfViewForm::ActionReferens0Execute},
      {"SpeedButtonPolus", &DxfViewForm::ActionReferens0Execute},
      {"ActionReferensInput", &DxfViewForm::ActionReferensInputExecute},
      {"ActionSearchCenterElement", &DxfViewForm::ActionSearchCenterElementExecute},
      {"SpeedButtonCenter", &DxfViewForm::SpeedButtonCenterClick},
  };
  return table;
}
