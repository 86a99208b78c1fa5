#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/geometry_kernel.h"
#include "core/daten_form.h"

namespace {

using GeomT = TFormaGeom::GeomT;

// G41 and G42 exchange when a contour changes direction or is mirrored.
void ExchangeSides(GeomT& e) {
  if (e.Kind == 1)
    e.Kind = 2;
  else if (e.Kind == 2)
    e.Kind = 1;
}

bool SelectedBy(const GeomT& e, double n) {
  return n <= 0 || e.Contour == n || e.Contour == n + TFormaGeom::AliasOffset;
}

void Shift(GeomT& e, double dx, double dy) { MoveRecord(e, dx, dy); }

void Turn(GeomT& e, double angle, double x, double y) { RotateRecord(e, angle, {x, y}); }

}  // namespace

bool TFormaGeom::MirrorContour(double n, double axis) {
  if (axis != 1 && axis != 2) return false;
  const double fx = axis == 1 ? -1 : 1, fy = axis == 1 ? 1 : -1;
  bool any = false;
  WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (!SelectedBy(*e, n)) return true;
        any = true;
        ExchangeSides(*e);
        auto& g = e->Geometry;
        if (e->ElementType == kLineType) {
          g[0] *= fx, g[2] *= fx;
          g[1] *= fy, g[3] *= fy;
        } else if (e->ElementType == kArcType) {
          const ElementGeometry arc = ElementGeometryOf(*e);
          const auto [sx, sy] = *kernel::StartPoint(arc);
          const auto [ex, ey] = *kernel::EndPoint(arc);
          g[0] *= fx, g[1] *= fy;
          g[2] = -g[2];
          g[3] = kernel::DirectionAngle({g[0], g[1]}, {sx * fx, sy * fy});
          g[4] = kernel::DirectionAngle({g[0], g[1]}, {ex * fx, ey * fy});
        }
        return true;
      });
  return any;
}

namespace {

// The first unbroken run of selected elements among list positions
// 1..end: empty slots do not break it, the first unselected element after it
// ends it. False when no element is selected.
bool FirstSelectedRun(TFormaGeom& geom, double n, std::int32_t end, std::int32_t& from, std::int32_t& to) {
  from = to = 0;
  geom.WalkElements(
      [&](GeomT& e, std::int32_t i) {
        if (SelectedBy(e, n)) {
          if (!from) from = i;
          to = i;
          return true;
        }
        return from == 0;
      },
      1, end);
  return from != 0;
}

// Moves the elements at list positions from..to in place by place(e, 1)
// when count is 0, else appends count copies of them (fresh records of the
// source's contour and type, and kind when asked), copy k placed by
// place(copy, k). False when the store is full.
template <class Place>
bool MoveRunOrAppendCopies(TFormaGeom& geom, std::int32_t from, std::int32_t to, int count, bool copyKind,
                           Place place) {
  if (count == 0) {
    geom.WalkElements(
        [&](GeomT& e, std::int32_t) {
          place(e, 1);
          return true;
        },
        from, to);
    return true;
  }
  for (int k = 1; k <= count; ++k) {
    for (std::int32_t i = from; i <= to; ++i) {
      const GeomT* source = geom.Element(i);
      if (!source) continue;
      if (!geom.NewElement()) return false;
      GeomT& copy = *geom.CurrentElement;
      copy.Contour = source->Contour;
      copy.ElementType = source->ElementType;
      if (copyKind) copy.Kind = source->Kind;
      copy.Geometry = source->Geometry;
      place(copy, k);
    }
  }
  return true;
}

}  // namespace

bool TFormaGeom::RotateContour(double n, double pivotX, double pivotY, double angle, double copies) {
  if (ElementCount == 0) return false;
  if (copies == NoValue) copies = 0;
  // A negative count is taken by its size, as the limit is.
  const double count = std::nearbyint(std::fabs(copies));
  if (count > 1000) return false;
  if (pivotX == NoValue) pivotX = 0;
  if (pivotY == NoValue) pivotY = 0;
  if (angle == NoValue) angle = 0;
  if (angle == 0 && count == 0) return false;
  std::int32_t from = 0, to = 0;
  if (!FirstSelectedRun(*this, n, ElementCount, from, to)) return true;
  return MoveRunOrAppendCopies(*this, from, to, static_cast<int>(count), false,
                               [&](GeomT& e, int k) { Turn(e, k * angle, pivotX, pivotY); });
}

bool TFormaGeom::ScaleContour(double n, double factor) {
  factor = std::fabs(factor);
  if (factor == 0 || factor == 1) return false;
  bool any = false;
  WalkElements([&](GeomT& e, std::int32_t) {
    if (!SelectedBy(e, n)) return true;
    any = true;
    auto& g = e.Geometry;
    if (e.ElementType == kLineType) {
      for (int j = 0; j < 4; ++j) g[static_cast<std::size_t>(j)] *= factor;
    } else if (e.ElementType == kArcType) {
      for (int j = 0; j < 3; ++j) g[static_cast<std::size_t>(j)] *= factor;
    }
    return true;
  });
  return any;
}

bool TFormaGeom::ReverseContour(double n) {
  const std::int32_t count = ElementCount;
  bool any = false;
  const bool stopped = WalkElementsBackward(
      [&](GeomT& e, std::int32_t i) {
        if (n > 0 && !SelectedBy(e, n) && e.Contour != n + DerivedOffset) return true;
        // A copy that cannot be made leaves its source in place.
        if (!AppendElementCopy(n > 0 ? static_cast<int>(n) : 0, i, count)) return false;
        GeomT& copy = *CurrentElement;
        ReverseRecord(copy);
        ExchangeSides(copy);
        Elements[static_cast<std::size_t>(i)].reset();
        ++Generation;
        any = true;
        return true;
      },
      count);
  return !stopped && any;
}

bool TFormaGeom::MoveCopyContour(double n, double dX, double dY, double copies, double limit) {
  if (ElementCount == 0) return false;
  if (dX == NoValue) dX = 0;
  if (dY == NoValue) dY = 0;
  const int count = copies >= 1 && copies <= 100 ? static_cast<int>(std::nearbyint(copies)) : 0;
  std::int32_t end = ElementCount;
  if (limit > 0)
    end = static_cast<std::int32_t>(std::min<double>(end, std::floor(limit)));
  else if (limit < 0)
    end = 0;
  if (dX == 0 && dY == 0 && count == 0) return false;
  if (dX == 0 && dY == 0) {
    // Repeated end to start: each copy begins where the one before ends.
    bool found = false;
    double sx = 0, sy = 0, ex = 0, ey = 0;
    WalkElements(
        [&](GeomT& e, std::int32_t) {
          if (!SelectedBy(e, n)) return true;
          const ElementGeometry g = ElementGeometryOf(e);
          if (const auto p = kernel::StartPoint(g); p && !found) sx = p->x, sy = p->y;
          if (const auto p = kernel::EndPoint(g)) ex = p->x, ey = p->y;
          found = true;
          return true;
        },
        1, end);
    if (!found) return false;
    dX = ex - sx;
    dY = ey - sy;
    if (dX == 0 && dY == 0) return false;
  }
  std::int32_t from = 0, to = 0;
  if (!FirstSelectedRun(*this, n, end, from, to)) return true;
  return MoveRunOrAppendCopies(*this, from, to, count, true, [&](GeomT& e, int k) { Shift(e, k * dX, k * dY); });
}

bool TFormaGeom::ContourEndPoints(double n, double& startX, double& startY, double& endX, double& endY) {
  startX = startY = endX = endY = NoValue;
  bool found = false;
  WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (e->Contour != n) return true;
        const ElementGeometry g = ElementGeometryOf(*e);
        if (const auto p = kernel::StartPoint(g); p && !found) startX = p->x, startY = p->y;
        if (const auto p = kernel::EndPoint(g)) endX = p->x, endY = p->y;
        found = true;
        return true;
      });
  return found;
}

bool TFormaGeom::AppendElementCopy(int n, std::int32_t i, std::int32_t count) {
  if (count <= 0 || count > ElementCount) return false;
  const GeomT* source = Element(i);
  if (!source) return false;
  if (n > 0 && source->Contour != n && source->Contour != n + AliasOffset && source->Contour != n + DerivedOffset)
    return false;
  if (!NewElement()) return false;
  GeomT& copy = *CurrentElement;
  copy.Marked = source->Marked;
  copy.ContourName = source->ContourName;
  copy.Contour = source->Contour;
  copy.Offset = source->Offset;
  copy.ElementType = source->ElementType;
  copy.Geometry = source->Geometry;
  copy.Text = source->Text;
  copy.Kind = source->Kind;
  return true;
}

bool TFormaGeom::ContourHasElements(const CompileState& s) const {
  for (std::int32_t i = s.ElementsAtContourStart + 1; i <= ElementCount; ++i) {
    const GeomT* e = Element(i);
    if (e && e->Contour == s.Contour) return true;
  }
  return false;
}

bool TFormaGeom::ApplyContourKind(CompileState& s, bool onlySides) {
  if (s.Kind == 0 || (onlySides && s.Kind != 1 && s.Kind != 2)) return true;
  return SetContourKind(s.Contour, s.Kind);
}

namespace {

using tolerance::kDegree;

}  // namespace

// FA x y a: turns the contour about (x, y) by a degrees.
LineStep ContourCompiler::HandleFA(CompileState& s) {
  double x = NoValue;
  s.Take(" FA", x);
  const double y = s.Value(2), a = s.Value(3);
  if (a == NoValue || a == 0) return LineStep::Failed;
  if (!Form.ContourHasElements(s) || !Form.ApplyContourKind(s, false)) return LineStep::Failed;
  if (!Form.RotateContour(s.Contour, x, y, a * kDegree, 0)) return LineStep::Failed;
  if (s.DerivedContour && !Form.RotateContour(s.Contour + Form.DerivedOffset, x, y, a * kDegree, 0)) return LineStep::Failed;
  return LineStep::Statement;
}

// FS f: scales the contour about the origin by |f|, 0.01..100.
LineStep ContourCompiler::HandleFS(CompileState& s) {
  double f = NoValue;
  s.Take(" FS", f);
  if (f == NoValue || std::fabs(f) < 0.01 || std::fabs(f) > 100) return LineStep::Failed;
  if (!Form.ContourHasElements(s)) return LineStep::Failed;
  if (!Form.ScaleContour(s.Contour, std::fabs(f))) return LineStep::Failed;
  if (s.DerivedContour && !Form.ScaleContour(s.Contour + Form.DerivedOffset, std::fabs(f))) return LineStep::Failed;
  return LineStep::Statement;
}

namespace {

// The contour's kind after a word that exchanged G41 and G42 on its elements
// is that of its first element.
void ReadKindBack(TFormaGeom& geom, CompileState& s) {
  const int kind = geom.ContourKind(s.Contour);
  if (kind >= 0) s.Kind = kind;
}

}  // namespace

LineStep ContourCompiler::HandleFMX(CompileState& s) {
  s.TakeFlag(" FMX");
  return MirrorByWord(s, 1);
}

LineStep ContourCompiler::HandleFMY(CompileState& s) {
  s.TakeFlag(" FMY");
  return MirrorByWord(s, 2);
}

// The contour and its derived contour mirrored about the axis (1 X, 2 Y), with
// the contour's kind put on the elements first and read back after.
LineStep ContourCompiler::MirrorByWord(CompileState& s, double axis) {
  if (!Form.ContourHasElements(s) || !Form.ApplyContourKind(s, false)) return LineStep::Failed;
  if (!Form.MirrorContour(s.Contour, axis)) return LineStep::Failed;
  if (s.DerivedContour && !Form.MirrorContour(s.Contour + Form.DerivedOffset, axis)) return LineStep::Failed;
  ReadKindBack(Form, s);
  return LineStep::Statement;
}

// FN: the contour's own kind goes onto its elements first, so that the
// reversal, which exchanges G41 and G42, keeps the tool on the same side of
// the material; the contour's kind is then that of the reversed elements.
LineStep ContourCompiler::HandleFN(CompileState& s) {
  s.TakeFlag(" FN");
  if (!Form.ContourHasElements(s) || !Form.ApplyContourKind(s, false)) return LineStep::Failed;
  if (!Form.ReverseContour(s.Contour)) return LineStep::Failed;
  ReadKindBack(Form, s);
  return LineStep::Statement;
}

// FT x y: moves the contour by (x, y).
LineStep ContourCompiler::HandleFT(CompileState& s) {
  double x = NoValue;
  s.Take(" FT", x);
  double y = s.Value(2);
  if (x == NoValue) return LineStep::Failed;
  if (y == NoValue) y = 0;
  if (x == 0 && y == 0) return LineStep::Failed;
  if (!Form.ContourHasElements(s) || !Form.ApplyContourKind(s, true)) return LineStep::Failed;
  if (!Form.MoveCopyContour(s.Contour, x, y, 0, 0)) return LineStep::Failed;
  if (s.DerivedContour && !Form.MoveCopyContour(s.Contour + Form.DerivedOffset, x, y, 0, 0)) return LineStep::Failed;
  return LineStep::Statement;
}

namespace {

// The contours a transformation line acts on: every existing contour
// 1..254 not in its list, and every existing derived contour whose number
// and whose contour's number are both not in it.
std::vector<std::int32_t> TransformedContours(TFormaGeom& geom, const std::vector<double>& listed) {
  constexpr std::int32_t slots = TFormaGeom::SlotCount, derived = TFormaGeom::DerivedOffset;
  std::vector<bool> exists(static_cast<std::size_t>(derived + slots + 1), false);
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const GeomT* e = geom.Element(i);
    if (!e) continue;
    const std::int32_t n = e->Contour;
    if ((n >= 1 && n <= slots) || (n > derived && n <= derived + slots)) exists[static_cast<std::size_t>(n)] = true;
  }
  auto isListed = [&](double n) { return std::find(listed.begin(), listed.end(), n) != listed.end(); };
  std::vector<std::int32_t> contours;
  for (std::int32_t n = 1; n <= slots; ++n)
    if (exists[static_cast<std::size_t>(n)] && !isListed(n)) contours.push_back(n);
  for (std::int32_t n = derived + 1; n <= derived + slots; ++n)
    if (exists[static_cast<std::size_t>(n)] && !isListed(n) && !isListed(n - derived)) contours.push_back(n);
  return contours;
}

}  // namespace

LineStep ContourCompiler::TransformationLine(CompileState& s) {
  // Copies that an earlier line appended join their contours again, so that
  // each contour is one run for the operations that act on the first run.
  Form.CompactContourElements();

  bool listed = false;
  std::vector<double> list;
  if (s.Has(" [")) {
    listed = true;
    const std::size_t close = s.Line.find(']');
    if (close != std::string::npos) s.BlankLetters(close, 1);
    double v = NoValue;
    s.Take(" [", v);
    for (int k = 1; k <= DataTextServices::ValueCount && s.Value(k) != NoValue; ++k) list.push_back(s.Value(k));
  }
  const std::vector<std::int32_t> contours = listed ? TransformedContours(Form, list) : std::vector<std::int32_t>{};
  // Without a list the operation acts once on all elements (contour 0).
  auto forEach = [&](auto&& operation) {
    if (!listed) return operation(0.0);
    for (std::int32_t n : contours)
      if (!operation(static_cast<double>(n))) return false;
    return true;
  };
  auto selected = [&](const GeomT& e) {
    return !listed || std::find(contours.begin(), contours.end(), e.Contour) != contours.end();
  };
  // Appends `copies` times a copy of every selected element that was in the
  // list before the line, placed by the k-th copy's move.
  auto appendCopies = [&](int copies, auto&& place) {
    const std::int32_t count = Form.ElementCount;
    for (int k = 1; k <= copies; ++k) {
      for (std::int32_t i = 1; i <= count; ++i) {
        const GeomT* e = Form.Element(i);
        if (!e || !selected(*e)) continue;
        if (!Form.AppendElementCopy(0, i, count)) return false;
        place(*Form.CurrentElement, k);
      }
    }
    return true;
  };

  double v = NoValue;
  if (s.Take(" FA", v)) {
    const double x = v, y = s.Value(2), a = s.Value(3);
    if (a == NoValue || a == 0) return LineStep::Failed;
    return forEach([&](double n) { return Form.RotateContour(n, x, y, a * kDegree, 0); }) ? LineStep::Done
                                                                                       : LineStep::Failed;
  }
  for (const auto& [word, axis] : {std::pair{" FMX", 1.0}, std::pair{" FMY", 2.0}}) {
    if (s.TakeFlag(word))
      return forEach([&](double n) { return Form.MirrorContour(n, axis); }) ? LineStep::Done : LineStep::Failed;
  }
  if (s.TakeFlag(" FN")) {
    // A derived contour was reversed with its contour when that was reversed.
    auto reversedWithItsContour = [&](double n) {
      return n > Form.DerivedOffset && std::find(contours.begin(), contours.end(), n - Form.DerivedOffset) != contours.end();
    };
    return forEach([&](double n) { return reversedWithItsContour(n) || Form.ReverseContour(n); }) ? LineStep::Done
                                                                                              : LineStep::Failed;
  }
  if (s.Take(" FS", v)) {
    if (v == NoValue || std::fabs(v) < 0.01 || std::fabs(v) > 100) return LineStep::Failed;
    const double f = std::fabs(v);
    if (!listed) {
      Form.ScaleContour(0, f);
      return LineStep::Done;
    }
    return forEach([&](double n) { return Form.ScaleContour(n, f); }) ? LineStep::Done : LineStep::Failed;
  }
  if (s.Take(" FT", v)) {
    const double x = v, y = s.Value(2) == NoValue ? 0 : s.Value(2);
    if (x == NoValue || (x == 0 && y == 0)) return LineStep::Failed;
    return forEach([&](double n) { return Form.MoveCopyContour(n, x, y, 0, 0); }) ? LineStep::Done : LineStep::Failed;
  }
  if (s.Take(" FREPA", v)) {
    const double x = v == NoValue ? 0 : v, y = s.Value(2) == NoValue ? 0 : s.Value(2);
    const double a = s.Value(3);
    double p = s.Value(4);
    if (a == NoValue || a == 0) return LineStep::Failed;
    if (p < 1) p = 1;
    if (p > 100) return LineStep::Failed;
    const bool done = appendCopies(static_cast<int>(std::nearbyint(p)),
                                   [&](GeomT& e, int k) { RotateRecord(e, k * a * kDegree, {x, y}); });
    return done ? LineStep::Done : LineStep::Failed;
  }
  const bool several = s.Has(" FREPL");
  if (several ? s.Take(" FREPL", v) : s.Take(" FREP", v)) {
    const double x = v == NoValue ? 0 : v, y = s.Value(2) == NoValue ? 0 : s.Value(2);
    double p = several ? s.Value(3) : 1;
    if (x == 0 && y == 0) return LineStep::Failed;
    p = p == NoValue || p < 1 ? 1 : std::min(p, 100.0);
    const bool done = appendCopies(static_cast<int>(std::nearbyint(p)), [&](GeomT& e, int k) { Shift(e, k * x, k * y); });
    return done ? LineStep::Done : LineStep::Failed;
  }
  return LineStep::Done;
}
