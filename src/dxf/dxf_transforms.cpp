// The DXF window's transforms of the whole drawing: its zero point, its
// scale, turning and mirroring. They change every element and text, shown
// or not, in place; the main window sees the change at once.
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/text.h"
#include "core/tolerances.h"
#include "dxf/dxf_form.h"

namespace {

// Used to turn degrees into radians in GeomRotatClick and to mirror an ellipse's axis angle across
// the y axis as kPi minus the angle.
constexpr double kPi = std::numbers::pi;

// What a transform may change of an element and of a text.
struct ElementValues {
  // For element type 1, [0..3] are the two end points and [4] is carried along unchanged; for the
  // other types, [0] and [1] are the centre, [2] the radius (ArcEnds uses its absolute value) and
  // [3] and [4] the start and end angles.
  std::array<double, 5> Geometry{};
  double EllipseAngle = 0;
  // The defaulted equality lets Apply skip records that a move left unchanged, so a shift by 0 or
  // a scale by 1 writes nothing.
  bool operator==(const ElementValues&) const = default;
};
struct TextValues {
  // Rotation changes only when texts are turned; scaling changes the places and both heights but
  // leaves Rotation alone.
  double X = 0, Y = 0, UpperX = 0, UpperY = 0, LowerX = 0, LowerY = 0, Height = 0, StackHeight = 0, Rotation = 0;
  bool operator==(const TextValues&) const = default;
};

// ValuesOf copies the changeable values out of a record, and Write puts them back; a move only
// ever works on such a copy.
ElementValues ValuesOf(const TFormaDxf::GeomT& e) { return {e.Geometry, e.EllipseAngle}; }
TextValues ValuesOf(const TFormaDxf::GeomTextT& t) {
  return {t.X, t.Y, t.UpperX, t.UpperY, t.LowerX, t.LowerY, t.Height, t.StackHeight, t.Rotation};
}
void Write(TFormaDxf::GeomT& e, const ElementValues& v) {
  e.Geometry = v.Geometry;
  e.EllipseAngle = v.EllipseAngle;
}
void Write(TFormaDxf::GeomTextT& t, const TextValues& v) {
  t.X = v.X;
  t.Y = v.Y;
  t.UpperX = v.UpperX;
  t.UpperY = v.UpperY;
  t.LowerX = v.LowerX;
  t.LowerY = v.LowerY;
  t.Height = v.Height;
  t.StackHeight = v.StackHeight;
  t.Rotation = v.Rotation;
}

// NaN and the infinities fail std::isfinite; any other value fails when its size reaches
// kLargestCoordinate, for example after a shift by a huge DX.
bool Usable(double v) { return std::isfinite(v) && std::fabs(v) < tolerance::kLargestCoordinate; }
bool Usable(const ElementValues& v) {
  for (double g : v.Geometry)
    if (!Usable(g)) return false;
  return Usable(v.EllipseAngle);
}
bool Usable(const TextValues& v) {
  // Rotation is checked too, so a turn that would push it out of range is refused like any
  // coordinate.
  for (double g : {v.X, v.Y, v.UpperX, v.UpperY, v.LowerX, v.LowerY, v.Height, v.StackHeight, v.Rotation})
    if (!Usable(g)) return false;
  return true;
}

// Moves every record of a store by Move, all or none: a first pass makes
// sure that no new value is unusable, the second writes them. The store's
// generation rises when a record changed. Moves are cheap to run twice and
// spare a copy of a million records.
template <class Record, class Move>
bool Checked(const SlotList<Record>& store, Move move) {
  // Slots run from 1 to Count; a slot for which at() gives null is skipped.
  for (std::int32_t i = 1; i <= store.Count; ++i)
    if (const Record* r = store.at(i)) {
      auto v = ValuesOf(*r);
      move(*r, v);
      // The move ran on a copy, so returning here leaves the store exactly as it was.
      if (!Usable(v)) return false;
    }
  return true;
}
template <class Record, class Move>
bool Apply(SlotList<Record>& store, Move move) {
  bool changed = false;
  for (std::int32_t i = 1; i <= store.Count; ++i)
    if (Record* r = store.at(i)) {
      auto v = ValuesOf(*r);
      move(*r, v);
      // The new values are compared with the record's current ones; only a real difference is
      // written and counted.
      if (v == ValuesOf(*r)) continue;
      Write(*r, v);
      changed = true;
    }
  // Generation rises once per store per transform, however many records changed.
  if (changed) ++store.Generation;
  return changed;
}
// Keep is the move for the store a transform leaves alone: Checked passes, and Apply finds no
// change, so that store's Generation stays.
struct Keep {
  template <class Record, class Values>
  void operator()(const Record&, Values&) const {}
};
template <class ElementMove, class TextMove>
bool TransformDrawing(DxfTransformForm& f, ElementMove elementMove, TextMove textMove) {
  // Both stores are checked before either is written, so a text that would leave the range also
  // stops the elements; because of the short-circuit, texts are not checked when elements already
  // fail.
  if (!Checked(f.Elements, elementMove) || !Checked(f.Texts, textMove)) return false;
  const bool elements = Apply(f.Elements, elementMove);
  const bool texts = Apply(f.Texts, textMove);
  // Callers refit the view only when this is true, that is, when at least one store changed.
  return elements || texts;
}

// A nonzero EllipseRatio marks an ellipse; arcs and circles carry 0.
bool IsEllipse(const TFormaDxf::GeomT& e) { return e.EllipseRatio != 0; }

// A point turned about the origin by its length and direction.
kernel::Point Turned(kernel::Point p, double phi) {
  // The point goes through polar form: (1, 0) turned by pi/2 has length 1 and angle pi/2, which
  // gives about (0, 1).
  const kernel::Polar polar = kernel::SegmentLengthAndAngle({0, 0}, p);
  return {polar.length * std::cos(polar.angle + phi), polar.length * std::sin(polar.angle + phi)};
}
// An arc's ends: the centre and |R| in the directions A1 and A2.
std::pair<kernel::Point, kernel::Point> ArcEnds(const std::array<double, 5>& g) {
  // Ends are measured with |R|, so a radius negated by mirroring gives the same ends.
  const double r = std::fabs(g[2]);
  return {{g[0] + r * std::cos(g[3]), g[1] + r * std::sin(g[3])}, {g[0] + r * std::cos(g[4]), g[1] + r * std::sin(g[4])}};
}
// An arc's angles anew: the directions from its centre to its ends.
void AimArc(std::array<double, 5>& g, kernel::Point start, kernel::Point end) {
  // Both angles are measured again from the new centre already stored in g[0] and g[1], so the
  // arc's ends land on the turned points.
  g[3] = kernel::SegmentLengthAndAngle({g[0], g[1]}, start).angle;
  g[4] = kernel::SegmentLengthAndAngle({g[0], g[1]}, end).angle;
}

void TurnElement(const TFormaDxf::GeomT& e, ElementValues& v, double phi) {
  auto& g = v.Geometry;
  // A line turns both of its ends about the origin, and g[4] is kept.
  if (e.ElementType == 1) {
    const kernel::Point a = Turned({g[0], g[1]}, phi), b = Turned({g[2], g[3]}, phi);
    g = {a.x, a.y, b.x, b.y, g[4]};
    return;
  }
  const kernel::Point centre = Turned({g[0], g[1]}, phi);
  if (IsEllipse(e)) {
    // An ellipse's angles are taken from its major axis, which turns with it.
    g[0] = centre.x;
    g[1] = centre.y;
    v.EllipseAngle += phi;
    return;
  }
  // The ends are taken before g[0] and g[1] are overwritten, because ArcEnds reads the old centre
  // from g.
  const auto [start, end] = ArcEnds(g);
  g[0] = centre.x;
  g[1] = centre.y;
  AimArc(g, Turned(start, phi), Turned(end, phi));
}

void TurnText(TextValues& v, double phi) {
  // The anchor and both fraction parts turn about the origin; the heights stay.
  for (auto [x, y] : {std::pair{&v.X, &v.Y}, {&v.UpperX, &v.UpperY}, {&v.LowerX, &v.LowerY}}) {
    const kernel::Point p = Turned({*x, *y}, phi);
    *x = p.x;
    *y = p.y;
  }
  // Rotation grows by the same angle as the places, so the text stays aligned with the drawing.
  v.Rotation += phi;
}

// A menu item of the transforms with its control name and its caption as
// the window shows it before any language is set.
struct MenuItemT {
  // CaptionOf matches this by the member's address, not by the caption.
  ui::Action DxfTransformForm::*Item;
  // Name is the key into ControlTexts.
  const char* Name;
  // Design is returned when ControlTexts holds no caption for Name.
  const char* Design;
};
// NullInput_X, NullInput_Y, NullLine and the mirror items are absent from this table, so CaptionOf
// gives them an empty caption; NullInputClick asks for a caption only for tag 0.
constexpr MenuItemT kMenuItems[] = {
    {&TFormaDxf::NullInput, "NullInput", "Ввести координаты"},
    {&TFormaDxf::MasParam, "MasParam", "Ввести параметр"},
    {&TFormaDxf::MasLen, "MasLen", "По длине прямой"},
    {&TFormaDxf::MasRad, "MasRad", "По радиусу окружности"},
    {&TFormaDxf::MasDiam, "MasDiam", "По диаметру окружности"},
    {&TFormaDxf::MasPoint, "MasPoint", "Между двух точек"},
    {&TFormaDxf::GeomRotat, "GeomRotat", "Поворот"},
};

// The item's caption as the language switch gave it. Clean takes its first
// "&" out for good: the item shows it so from now on too.
std::string CaptionOf(DxfTransformForm& f, const ui::Action& Sender, bool Clean) {
  for (const MenuItemT& m : kMenuItems) {
    if (&(f.*m.Item) != &Sender) continue;
    const auto text = f.ControlTexts.find(m.Name);
    // A missing entry and an empty caption both fall back to the design caption.
    if (text == f.ControlTexts.end() || text->second.Caption.empty()) return m.Design;
    std::string& caption = text->second.Caption;
    // The '&' is erased from the stored caption itself, so later calls, with Clean or without it,
    // find it gone.
    if (const std::size_t amp = caption.find('&'); Clean && amp != std::string::npos) caption.erase(amp, 1);
    return caption;
  }
  // Reached only for an item absent from kMenuItems.
  return {};
}

}  // namespace

// For elements other than lines, only the centre moves; radius and angles stay.
bool DxfTransformForm::ShiftDxfDrawing(double DX, double DY) {
  return TransformDrawing(
      *this,
      [DX, DY](const GeomT& e, ElementValues& v) {
        v.Geometry[0] += DX;
        v.Geometry[1] += DY;
        // Lines move their second end too.
        if (e.ElementType == 1) {
          v.Geometry[2] += DX;
          v.Geometry[3] += DY;
        }
      },
      [DX, DY](const GeomTextT&, TextValues& v) {
        for (auto [x, y] : {std::pair{&v.X, &v.Y}, {&v.UpperX, &v.UpperY}, {&v.LowerX, &v.LowerY}}) {
          *x += DX;
          *y += DY;
        }
      });
}

// The drawing is scaled about the origin; element angles and text rotations are kept.
bool DxfTransformForm::ScaleDxfDrawing(double F) {
  return TransformDrawing(
      *this,
      [F](const GeomT& e, ElementValues& v) {
        // Lines scale both ends (four values); other elements scale their centre and radius (three
        // values), leaving the angles.
        for (int k = 0; k < (e.ElementType == 1 ? 4 : 3); ++k) v.Geometry[k] *= F;
      },
      [F](const GeomTextT&, TextValues& v) {
        for (double* x : {&v.X, &v.Y, &v.UpperX, &v.UpperY, &v.LowerX, &v.LowerY, &v.Height, &v.StackHeight})
          *x *= F;
      });
}

bool DxfTransformForm::RotateDxfElements(double Phi) {
  return TransformDrawing(
      *this, [Phi](const GeomT& e, ElementValues& v) { TurnElement(e, v, Phi); }, Keep{});
}

bool DxfTransformForm::RotateDxfTexts(double Phi) {
  return TransformDrawing(*this, Keep{}, [Phi](const GeomTextT&, TextValues& v) { TurnText(v, Phi); });
}

bool DxfTransformForm::MirrorDxfElements(int Tag) {
  // Tag 1 mirrors x and Tag 2 mirrors y; any other tag changes nothing and returns false.
  const double fx = Tag == 1 ? -1 : 1, fy = Tag == 2 ? -1 : 1;
  if (fx == 1 && fy == 1) return false;
  return TransformDrawing(
      *this,
      [fx, fy](const GeomT& e, ElementValues& v) {
        auto& g = v.Geometry;
        if (e.ElementType == 1) {
          g = {g[0] * fx, g[1] * fy, g[2] * fx, g[3] * fy, g[4]};
          return;
        }
        // The ends are taken from the old geometry, before the centre is mirrored.
        const auto [start, end] = ArcEnds(g);
        g[0] *= fx;
        g[1] *= fy;
        // The radius's sign flips on every mirroring, whichever axis is mirrored.
        g[2] = -g[2];
        if (IsEllipse(e)) {
          // The major axis is mirrored; the angles along it run backwards,
          // as the negated radius says.
          v.EllipseAngle = fx < 0 ? kPi - v.EllipseAngle : -v.EllipseAngle;
          g[3] = -g[3];
          g[4] = -g[4];
          return;
        }
        // The arc is aimed from the mirrored centre at the mirrored old ends.
        AimArc(g, {start.x * fx, start.y * fy}, {end.x * fx, end.y * fy});
      },
      // The texts' places are mirrored; their glyphs stay readable.
      [fx, fy](const GeomTextT&, TextValues& v) {
        for (auto [x, y] : {std::pair{&v.X, &v.Y}, {&v.UpperX, &v.UpperY}, {&v.LowerX, &v.LowerY}}) {
          *x *= fx;
          *y *= fy;
        }
      });
}

// ---- The commands ----

void DxfTransformForm::NullCenterClick() {
  // Every command does nothing while a drawing loads.
  if (Loading) return;
  // Picked is refreshed from the nearest element before its centre is read.
  PointOnElementMode = 1;
  SnapToNearestDxfElement();
  EndPointOnElementMode();
  const auto& g = Picked.Geometry;
  // Only an arc or circle pick (Kind 2) whose centre is off the origin shifts the drawing; a
  // centre at (10, 5) becomes the origin through a shift of (-10, -5).
  if (Picked.Kind == 2 && (g[0] != 0 || g[1] != 0) && ShiftDxfDrawing(-g[0], -g[1])) {
    // After a change, the view is refitted and the hole list is filled again.
    ActionReferensExecute();
    FillDxfHoleList();
  }
  // The measure is cleared whether or not the drawing moved.
  ClearDxfMeasure();
  Repaint();
}

void DxfTransformForm::NullInputClick(ui::Action& Sender) {
  if (Loading) return;
  double dx = 0, dy = 0;
  // The tags come from the TFormaDxf constructor: 0 asks for coordinates, 1 and 2 bring the snap's
  // x or y to 0, and 3 moves by half the way from snap to pole.
  switch (Sender.Tag) {
    case 1: dx = -Picked.SnapX; break;
    case 2: dy = -Picked.SnapY; break;
    case 3:
      // With the snap at (0, 0) and the pole at (10, 4), the shift is (5, 2).
      dx = (Picked.PoleX - Picked.SnapX) / 2;
      dy = (Picked.PoleY - Picked.SnapY) / 2;
      break;
    default: {
      const std::string caption = CaptionOf(*this, Sender, true);
      TFormaDaten& reader = *FormaDaten;
      double x = NoValue, y = NoValue;
      // The question repeats while the answer names neither X nor Y; cancelling returns with
      // nothing changed.
      while (x == NoValue && y == NoValue) {
        std::string text = "x0 y0";
        if (!FormaInput->InputText(caption, "x...y", text)) return;
        // The answer is upper-cased so that "x5" matches the keyword "X".
        const std::string answer = text::UpperAscii(text);
        x = reader.GetKeywordValue(answer, "X");
        y = reader.GetKeywordValue(answer, "Y");
      }
      // Only the axes given move: answering "X5" with the snap's x at 2 gives dx 3 and dy 0.
      if (x != NoValue) dx = x - Picked.SnapX;
      if (y != NoValue) dy = y - Picked.SnapY;
    }
  }
  // A shift of zero changes nothing, so no refit follows.
  if (ShiftDxfDrawing(dx, dy)) {
    ActionReferensExecute();
    FillDxfHoleList();
  }
  Repaint();
}

void DxfTransformForm::MasParamClick(ui::Action& Sender) {
  if (Loading) return;
  std::string text;
  if (!FormaInput->InputText(CaptionOf(*this, Sender, true), "", text)) return;
  // The empty keyword reads the whole answer as one number; NoValue means there was none.
  const double V = FormaDaten->GetKeywordValue(text, "");
  if (V == NoValue) return;
  // A divisor of 0 forms no factor, and no factor scales nothing.
  auto over = [V](double divisor) { return divisor != 0 ? V / divisor : 0; };
  const auto& g = Picked.Geometry;
  double F = 0;
  // MasParam takes |V| as the factor; the other items divide V by a measure of the pick, so a line
  // of length 20 with an answer of 50 gives 2.5.
  if (&Sender == &MasParam)
    F = std::fabs(V);
  else if (&Sender == &MasLen && Picked.Kind == 1)
    F = over(kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]}).length);
  else if (&Sender == &MasDiam && Picked.Kind == 2)
    F = over(std::fabs(g[2]) * 2);
  else if (&Sender == &MasRad && Picked.Kind == 2)
    F = over(std::fabs(g[2]));
  else if (&Sender == &MasPoint)
    F = over(kernel::Distance({Picked.PoleX, Picked.PoleY}, {Picked.SnapX, Picked.SnapY}));
  // Factors outside 0.01 to 100, and exactly 1, are refused; a radius of 5 with an answer of 1000
  // gives 200 and does nothing.
  if (F >= 0.01 && F <= 100 && F != 1 && ScaleDxfDrawing(F)) {
    ActionReferensExecute();
    FillDxfHoleList();
  }
  Repaint();
}

void DxfTransformForm::GeomRotatClick() {
  if (Loading) return;
  std::string text;
  // Clean is false here, so the stored caption keeps its '&'.
  if (!FormaInput->InputText(CaptionOf(*this, GeomRotat, false), "a", text)) return;
  const double degrees = FormaDaten->GetKeywordValue(text, "");
  if (degrees == NoValue) return;
  // 90 degrees gives pi/2.
  const double phi = degrees * kPi / 180;
  // Both stores turn or neither.
  if (TransformDrawing(
          *this, [phi](const GeomT& e, ElementValues& v) { TurnElement(e, v, phi); },
          [phi](const GeomTextT&, TextValues& v) { TurnText(v, phi); }))
    ActionReferensExecute();
  Repaint();
}

void DxfTransformForm::GeomSpieg1Click(const ui::Action& Sender) {
  if (Loading) return;
  // The item's tag picks the axis; the view is refitted only after a change.
  if (MirrorDxfElements(Sender.Tag)) ActionReferensExecute();
  Repaint();
}

const ui::HandlerTable<DxfTransformForm>& DxfTransformForm::TransformHandlers() {
  // Each template entry binds its own Action member, so a shared handler gets the item that was
  // clicked.
  static const ui::HandlerTable<DxfTransformForm> table = {
      {"NullCenter", &DxfTransformForm::NullCenterClick},
      {"GeomRotat", &DxfTransformForm::GeomRotatClick},
      {"NullInput", &DxfTransformForm::NullInputItemClick<&DxfTransformForm::NullInput>},
      {"NullInput_X", &DxfTransformForm::NullInputItemClick<&DxfTransformForm::NullInput_X>},
      {"NullInput_Y", &DxfTransformForm::NullInputItemClick<&DxfTransformForm::NullInput_Y>},
      {"NullLine", &DxfTransformForm::NullInputItemClick<&DxfTransformForm::NullLine>},
      {"MasParam", &DxfTransformForm::MasParamItemClick<&DxfTransformForm::MasParam>},
      {"MasLen", &DxfTransformForm::MasParamItemClick<&DxfTransformForm::MasLen>},
      {"MasRad", &DxfTransformForm::MasParamItemClick<&DxfTransformForm::MasRad>},
      {"MasDiam", &DxfTransformForm::MasParamItemClick<&DxfTransformForm::MasDiam>},
      {"MasPoint", &DxfTransformForm::MasParamItemClick<&DxfTransformForm::MasPoint>},
      {"GeomSpieg1", &DxfTransformForm::GeomSpiegItemClick<&DxfTransformForm::GeomSpieg1>},
      {"GeomSpieg2", &DxfTransformForm::GeomSpiegItemClick<&DxfTransformForm::GeomSpieg2>},
  };
  return table;
}
