// The contour editor's tracking and navigation: the element and snap point
// under the mouse, zoom, pan, zoom window, the check mode's tool shape, and
// the texts of the status bar and beside the cursor.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/text.h"

namespace {

using PointT = TFormaEditor::PointT;

// End points are measured this far inside their element (see SnapPointsOf). Of two elements
// sharing an end, the one reaching toward the mouse therefore measures marginally nearer, while
// the snap point itself stays exact.
constexpr double kNudge = 1e-7;
// ApplyCursorSnap captures within a square, not a circle: the mouse must be under 5 pixels off on
// each axis.
constexpr int kCapture = 5;
// The factor per step of the zoom buttons' timer and the plus and minus keys; three timer ticks
// give 1.25³ ≈ 1.95.
constexpr double kButtonZoom = 1.25;
// The factor per wheel notch and per middle-drag move event, whatever the distance moved.
constexpr double kWheelZoom = 1.125;
// This is linear, not a factor. A Ctrl-left drag 40 pixels left of its start lowers the scale by 1
// from its value at the start of the drag, within the scale limits.
constexpr double kDragZoomPerPixel = 0.025;
// Pixels the screen origin moves per arrow key.
constexpr int kArrowStep = 50;

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

PointT Along(PointT p, double length, double angle) {
  return {p.x + length * std::cos(angle), p.y + length * std::sin(angle)};
}

std::string Number(double v) { return DataTextServices::FormatNumber(FormaDaten->DisplayDecimals, v); }

// The snap points of one element, by kind 1..16, and where each is measured.
struct SnapSet {
  // Index 0 is unused. A line fills kinds 1..9 and an arc kinds 1..16.
  std::array<PointT, 17> point{};
  std::array<PointT, 17> measured{};
  int count = 0;  // the highest kind the element has
};

// Line kinds: 1 start, 2 end, 3 middle, and 4..9 the corners and side middles of the axis-aligned
// rectangle that has the line as its diagonal. Arc kinds: 1 start, 2 end, 3 centre, 4 and 5
// half-radius points on the start and end rays, 6 chord middle, 7 halfway from the centre to it,
// 8..11 halfway projections of start and end, 12..15 quadrant points, 16 on the circle toward the
// chord middle. For centre (0, 0), r = 10, angles 0 to π/2: kind 6 is (5, 5), kind 7 (2.5, 2.5),
// kind 16 about (7.07, 7.07).
SnapSet SnapPointsOf(const TFormaEditor::HoverElementT& e) {
  SnapSet s;
  const auto& g = e.Geometry;
  auto set = [&s](int kind, PointT p, PointT at) {
    s.point[static_cast<std::size_t>(kind)] = p;
    s.measured[static_cast<std::size_t>(kind)] = at;
  };
  if (e.ElementType == kLineType) {
    const PointT a{g[0], g[1]}, b{g[2], g[3]};
    const kernel::Polar polar = kernel::SegmentLengthAndAngle({a.x, a.y}, {b.x, b.y});
    set(1, a, Along(a, kNudge, polar.angle));
    set(2, b, Along(b, kNudge, polar.angle + std::numbers::pi));
    const PointT middle = Along(a, polar.length / 2, polar.angle);
    set(3, middle, middle);
    const PointT rest[] = {{b.x, (a.y + b.y) / 2}, {b.x, a.y}, {(a.x + b.x) / 2, a.y},
                           {a.x, (a.y + b.y) / 2}, {a.x, b.y}, {(a.x + b.x) / 2, b.y}};
    for (int k = 4; k <= 9; ++k) set(k, rest[k - 4], rest[k - 4]);
    s.count = 9;
  } else if (e.ElementType == kArcType) {
    const PointT c{g[0], g[1]};
    const double r = g[2], R = std::fabs(r), st = g[3], en = g[4];
    const double t = r > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    const PointT S = Along(c, R, st), E = Along(c, R, en);
    set(1, S, Along(S, kNudge, st + t));
    set(2, E, Along(E, kNudge, en - t));
    set(3, c, c);
    const PointT k4 = Along(c, R / 2, st), k5 = Along(c, R / 2, en);
    set(4, k4, k4);
    set(5, k5, k5);
    const kernel::Polar chord = kernel::SegmentLengthAndAngle({S.x, S.y}, {E.x, E.y});
    const PointT M = Along(S, chord.length / 2, chord.angle);
    set(6, M, M);
    const kernel::Polar toMiddle = kernel::SegmentLengthAndAngle({c.x, c.y}, {M.x, M.y});
    const PointT k7 = Along(c, toMiddle.length / 2, toMiddle.angle);
    set(7, k7, k7);
    const PointT rest[] = {{(c.x + S.x) / 2, S.y}, {S.x, (c.y + S.y) / 2}, {(c.x + E.x) / 2, E.y},
                           {E.x, (c.y + E.y) / 2}, {c.x + R, c.y},         {c.x, c.y + R},
                           {c.x - R, c.y},         {c.x, c.y - R}};
    for (int k = 8; k <= 15; ++k) set(k, rest[k - 8], rest[k - 8]);
    const PointT k16 = Along(c, R, kernel::DirectionAngle({c.x, c.y}, {M.x, M.y}));
    set(16, k16, k16);
    s.count = 16;
  }
  return s;
}

// One run of tracking: the best distance so far and the candidates offered.
struct Tracker {
  TFormaEditor& f;
  // best starts at 65535 pixels, so the first point offered nearer than that wins. candidate is
  // the element offered last.
  double best = 65535;
  TFormaEditor::HoverElementT candidate{};

  // Distance is measured in pixels from the measured point, but the exact point is what becomes
  // SnapPoint. The strict test keeps the earlier of two equal distances and never lets a NaN
  // distance win.
  bool offerPoint(PointT exact, PointT measured) {
    const PointT screen = f.EditorWorldToScreen(measured.x, measured.y);
    const double d = kernel::Distance({screen.x, screen.y}, {double(f.MousePoint.x), double(f.MousePoint.y)});
    if (!(d < best)) return false;
    best = d;
    f.SnapPoint = exact;
    return true;
  }
  // Whether a point of the element could lie nearer the mouse than the best
  // point so far.
  bool mayWin(const TFormaGeom::GeomT& e) const {
    const auto& g = e.Geometry;
    double x1, y1, x2, y2;
    if (e.ElementType == kLineType) {
      x1 = std::min(g[0], g[2]), x2 = std::max(g[0], g[2]);
      y1 = std::min(g[1], g[3]), y2 = std::max(g[1], g[3]);
    } else if (e.ElementType == kArcType) {
      // An arc's box is that of its full circle.
      const double R = std::fabs(g[2]);
      x1 = g[0] - R, x2 = g[0] + R, y1 = g[1] - R, y2 = g[1] + R;
    } else {
      return false;
    }
    // The margin widens the box enough to hold the nudged end points.
    constexpr double margin = 1e-6;
    const PointT a = f.EditorWorldToScreen(x1 - margin, y2 + margin), b = f.EditorWorldToScreen(x2 + margin, y1 - margin);
    const double mx = f.MousePoint.x, my = f.MousePoint.y;
    // dx and dy are the mouse's pixel distances outside the box's screen extent, 0 inside it. A
    // mouse 8 pixels left of the box and within its height gives dx 8 and dy 0, and the element is
    // tried only if 8 beats best.
    const double dx = mx < a.x ? a.x - mx : mx > b.x ? mx - b.x : 0;
    const double dy = my < a.y ? a.y - my : my > b.y ? my - b.y : 0;
    // Not a number anywhere: let the exact test decide.
    if (!(dx >= 0 && dy >= 0)) return true;
    return std::hypot(dx, dy) < best;
  }
  // Only kinds up to 15 reach the editor's table.
  void storePoints(const TFormaEditor::HoverElementT& e) {
    const SnapSet s = SnapPointsOf(e);
    for (int k = 1; k <= s.count && k <= 15; ++k) f.SnapPoints[static_cast<std::size_t>(k)] = s.point[std::size_t(k)];
  }
  // Every offer overwrites the table with this element's points, whether it wins or not. Only
  // kinds 1..3 compete unless ActionParameter is checked; then all kinds of the element compete,
  // 16 included.
  void offerElement(const TFormaEditor::HoverElementT& e) {
    candidate = e;
    const SnapSet s = SnapPointsOf(e);
    const int last = f.ActionParameter.Checked ? s.count : std::min(s.count, 3);
    for (int k = 1; k <= s.count && k <= 15; ++k) f.SnapPoints[static_cast<std::size_t>(k)] = s.point[std::size_t(k)];
    for (int k = 1; k <= last; ++k) {
      if (offerPoint(s.point[std::size_t(k)], s.measured[std::size_t(k)])) {
        f.HoverElement = e;
        f.SnapKind = k;
      }
    }
  }
};

}  // namespace

// Index 0 means no hover. A hover whose generation differs from the store's is stale and also
// counts as none.
const TFormaEditor::HoverElementT* TFormaEditor::Hover() const {
  if (HoverElement.Index == 0) return nullptr;
  const TFormaGeom* geom = FormaGeom.ifCreated();
  if (!geom || geom->Generation != HoverElement.Generation) return nullptr;
  return &HoverElement;
}

double TFormaEditor::Clamped(double scale) const { return std::clamp(scale, ScaleMin, ScaleMax); }

// Nothing is tracked during a run or while a tool shape is shown. In single mode only the element
// at the index scroll bar's position is examined, and the search stops there.
void TFormaEditor::TrackElementUnderCursor() {
  if (Application.BusyFlag != 0 || ToolShapeOn == 1) return;
  const TFormaGeom& geom = *FormaGeom;
  for (PointT& p : SnapPoints) p = {NoValue, NoValue};
  HoverElement = {};
  SnapKind = 0;
  Tracker t{*this};
  auto copy = [&geom](std::int32_t i, const TFormaGeom::GeomT& e) {
    return HoverElementT{i, e.Contour, e.ElementType, e.Geometry, e.Extra, e.Feed, e.Kind, geom.Generation};
  };
  const bool single = PanelTool.Visible && ScrollBarIndex.Tag == 1;
  std::int32_t last = 0;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.Element(i);
    if (!e || (single && i != ScrollBarIndex.Position)) continue;
    last = i;
    // Every snap point of an element lies within its box (the nudged ones
    // a hair outside): an element whose box is no nearer than the best
    // point so far cannot win, and is passed over.
    if (!single && !t.mayWin(*e)) continue;
    t.offerElement(copy(i, *e));
    if (single) {
      ApplyCursorSnap();
      return;
    }
  }
  // Re-offering the winner only refills the table with its points, which later offers overwrote.
  // None of its points is nearer than best, so under the strict test the result cannot change.
  if (HoverElement.Index != 0) {
    t.offerElement(HoverElement);
  } else if (last != 0) {
    // Nothing won: the table holds the points of the last element examined.
    t.candidate = copy(last, *geom.Element(last));
    t.storePoints(t.candidate);
  }
  // Island results are offered without the box test; their Index is their place in ResultElements.
  if (const TFormaInsel* insel = FormaInsel.ifCreated()) {
    for (int i = 1; i <= insel->ResultElements.Count(); ++i) {
      const auto* r = insel->ResultElements[i];
      if (!r) continue;
      t.offerElement({i, r->Contour, r->ElementType, r->Geometry, r->Extra, r->Feed, r->Kind, geom.Generation});
    }
  }
  // If the world origin or the pole wins, HoverElement takes the candidate, which is the element
  // offered last.
  for (PointT p : {PointT{0, 0}, Pole})
    if (t.offerPoint(p, p)) HoverElement = t.candidate;
  ApplyCursorSnap();
}

// The capture is a square: a snap at (100, 100) takes a mouse at (104, 97) but not one at (105,
// 100). Otherwise CursorPoint stays where FormMouseMove put it.
void TFormaEditor::ApplyCursorSnap() {
  const PointT s = EditorWorldToScreen(SnapPoint.x, SnapPoint.y);
  if (std::fabs(MousePoint.x - s.x) < kCapture && std::fabs(MousePoint.y - s.y) < kCapture) CursorPoint = SnapPoint;
}

// ---------------------------------------------------------------------------
// Navigation

void TFormaEditor::FormResize() {
  // Every resize recentres the screen origin and resets the scale to 1 before
  // ActionReferensExecute runs.
  PanelMemo.Width = Width / 4;
  for (ui::Panel* box : {&GroupBoxColor, &GroupBoxInsel}) {
    box->Left = Width / 2 - box->Width / 2;
    box->Top = Height / 2 - box->Height / 2;
  }
  ScreenOrigin = {BitmapWidth() / 2.0, BitmapHeight() / 2.0};
  Scale = 1.0;
  ActionReferensExecute();
  Repaint();
}

// The one-shot timer re-arms itself while ZoomStep is set, so zooming repeats until TimeStop
// clears it on mouse up.
void TFormaEditor::TimerTimer() {
  if (ZoomStep == 1) Scale = Clamped(Scale * kButtonZoom);
  if (ZoomStep == 2) Scale = Clamped(Scale / kButtonZoom);
  Repaint();
  if (ZoomStep != 0) Timer.armOnce();
}

void TFormaEditor::SpeedButtonWindowPlusMouseDown() {
  ZoomStep = 1;
  Timer.armOnce();
}

void TFormaEditor::SpeedButtonWindowMinusMouseDown() {
  ZoomStep = 2;
  Timer.armOnce();
}

void TFormaEditor::TimeStop() {
  ZoomStep = 0;
  Timer.stop();
}

void TFormaEditor::SpeedButtonWindowClick() {
  DragStart = {};
  DragEnd = {};
  Repaint();
}

void TFormaEditor::EditFocusKeyDown(int& Key, ui::ShiftState Shift) {
  // With any modifier or mouse button held, the key is ignored and nothing repaints. Keys with no
  // action still repaint.
  if ((Shift & (ui::ssShift | ui::ssAlt | ui::ssCtrl | ui::ssLeft | ui::ssRight | ui::ssMiddle)) != 0) return;
  switch (Key) {
    case ui::VK_ADD:
      Scale = Clamped(Scale * kButtonZoom);
      break;
    case ui::VK_SUBTRACT:
      Scale = Clamped(Scale / kButtonZoom);
      break;
    case ui::VK_RIGHT:
      ScreenOrigin.x += kArrowStep;
      break;
    case ui::VK_LEFT:
      ScreenOrigin.x -= kArrowStep;
      break;
    case ui::VK_DOWN:
      ScreenOrigin.y += kArrowStep;
      break;
    case ui::VK_UP:
      ScreenOrigin.y -= kArrowStep;
      break;
    default:
      break;
  }
  Repaint();
}

bool TFormaEditor::FormMouseWheel(ui::ShiftState Shift, int WheelDelta, WheelTarget Target) {
  if (WheelDelta == 0) return false;
  int* font = Target == WheelTarget::Memo      ? &MemoFontSize
              : Target == WheelTarget::MemoIso ? &MemoIsoFontSize
              : Target == WheelTarget::MemoTemplate ? &MemoTemplateFontSize
                                                    : nullptr;
  // Font sizes change only when Ctrl is the only one of Shift, Alt and Ctrl held. A downward notch
  // enlarges by 2 within the limits, just as it zooms the drawing in.
  if (font) {
    if ((Shift & (ui::ssShift | ui::ssAlt | ui::ssCtrl)) != ui::ssCtrl) return false;
    *font = std::clamp(*font + (WheelDelta < 0 ? 2 : -2), MinFontSize, MaxFontSize);
  } else if (Target == WheelTarget::Drawing) {
    Scale = Clamped(WheelDelta < 0 ? Scale * kWheelZoom : Scale / kWheelZoom);
  } else {
    return false;
  }
  Repaint();
  return true;
}

// Only one exact button counts (left may add Ctrl). Right alone arms the popup. Middle alone moves
// the view origin to the snap point and records the press for middle-drag zoom. Left starts drag
// phase 1.
void TFormaEditor::FormMouseDown(int Button, ui::ShiftState Shift, int X, int Y) {
  FocusRequest = FocusTarget::EditFocus;
  const ui::ShiftState held = Shift & (ui::ssShift | ui::ssAlt | ui::ssCtrl | ui::ssLeft | ui::ssRight | ui::ssMiddle);
  if (Button == mbRight && held == ui::ssRight) {
    PopupAuto = true;
  } else if (Button == mbMiddle && held == ui::ssMiddle) {
    // The snap point moves to the screen origin.
    ViewOrigin = SnapPoint;
    PressPoint = {X, Y};
    Repaint();
  } else if (Button == mbLeft && (held == ui::ssLeft || held == (ui::ssLeft | ui::ssCtrl))) {
    TimeStop();
    PressPoint = MousePoint = {X, Y};
    HandleMouseDrag(Shift, 1, Y, X);
    Repaint();
  }
}

void TFormaEditor::FormMouseMove(ui::ShiftState Shift, int X, int Y) {
  const ui::ShiftState held = Shift & (ui::ssShift | ui::ssAlt | ui::ssCtrl | ui::ssLeft | ui::ssRight | ui::ssMiddle);
  if (GroupBoxInsel.Tag == 1) {
    // Island mode not yet shown: the first move shows the panel and starts
    // the first run.
    ShowIslandPanel();
  } else if (held == ui::ssMiddle) {
    // Each move event zooms one step, chosen by the direction of X alone. The press point then
    // follows the mouse, and the screen origin is kept at the bitmap centre.
    if (X > PressPoint.x) Scale = Clamped(Scale * kWheelZoom);
    if (X < PressPoint.x) Scale = Clamped(Scale / kWheelZoom);
    ScreenOrigin = {BitmapWidth() / 2.0, BitmapHeight() / 2.0};
    PressPoint = {X, Y};
    Repaint();
  } else if (MousePoint.x != 0) {
    MousePoint = {X, Y};
    HandleMouseDrag(Shift, 2, Y, X);
    CursorPoint = EditorScreenToWorld(X, Y);
    if (held == 0) TrackElementUnderCursor();
    Repaint();
  } else {
    MousePoint = {X, Y};
  }
}

void TFormaEditor::FormMouseUp(int, ui::ShiftState Shift, int X, int Y) {
  PopupAuto = false;
  TimeStop();
  PressPoint = MousePoint = {X, Y};
  HandleMouseDrag(Shift, 3, Y, X);
  Repaint();
}

// Phase 1 is press, 2 move and 3 release, as passed by the mouse handlers; Y comes before X.
// Returns true when handled. A release with nothing held ends a zoom window: the rectangle is
// applied, cleared, and the window button unchecked.
bool TFormaEditor::HandleMouseDrag(ui::ShiftState Shift, int Phase, int Y, int X) {
  const ui::ShiftState held = Shift & (ui::ssShift | ui::ssAlt | ui::ssCtrl | ui::ssLeft | ui::ssRight | ui::ssMiddle);
  const bool zoomWindow = SpeedButtonWindow.Checked;
  if (held == 0) {
    if (Phase != 3 || !zoomWindow) return false;
    ApplyZoomWindow();
    DragStart = DragEnd = {};
    SpeedButtonWindow.Checked = false;
    return true;
  }
  if (held == ui::ssLeft) {
    if (Phase == 1) {
      DragStart = {double(X), double(Y)};
      DragScreenOrigin = ScreenOrigin;
      if (zoomWindow) DragStart = DragEnd = CursorPoint;
      return true;
    }
    // The pan keeps the grab point under the mouse: a start at (200, 100) with origin (400, 300),
    // moved to (230, 90), gives origin (430, 290).
    if (Phase == 2) {
      if (zoomWindow) {
        DragEnd = CursorPoint;
      } else {
        DragEnd = {double(X), double(Y)};
        ScreenOrigin = {X + DragScreenOrigin.x - DragStart.x, Y + DragScreenOrigin.y - DragStart.y};
      }
      return true;
    }
    return false;
  }
  // Ctrl-left moves the system cursor to the bitmap centre, centres the screen origin there and
  // puts the view origin on the cursor point. Phase 2 then scales linearly from DragScale.
  if (held == (ui::ssLeft | ui::ssCtrl)) {
    if (Phase == 1) {
      const int mx = BitmapWidth() / 2, my = BitmapHeight() / 2;
      if (FormaDaten.ifCreated()) FormaDaten->SetCursorToFormPoint(*this, mx, my);
      ScreenOrigin = {double(mx), double(my)};
      MousePoint = {mx, my};
      DragStart = ScreenOrigin;
      DragScale = Scale;
      DragScreenOrigin = ScreenOrigin;
      if (CursorPoint.x != NoValue && CursorPoint.y != NoValue) ViewOrigin = CursorPoint;
      return true;
    }
    if (Phase == 2) {
      Scale = Clamped(DragScale - (DragStart.x - X) * kDragZoomPerPixel);
      return true;
    }
    return false;
  }
  return false;
}

// DragStart and DragEnd are world points here. The smaller of the two fitting scales wins: a 100
// by 50 window in an 800 by 400 bitmap gives min(8, 8) = 8. A side of 0.001 or less leaves the
// view as it was.
void TFormaEditor::ApplyZoomWindow() {
  double x1 = DragStart.x, x2 = DragEnd.x, y1 = DragStart.y, y2 = DragEnd.y;
  if (std::fabs(x2 - x1) <= 0.001 || std::fabs(y2 - y1) <= 0.001) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  ScreenOrigin = {BitmapWidth() / 2.0, BitmapHeight() / 2.0};
  ViewOrigin = {(x1 + x2) / 2, (y1 + y2) / 2};
  Scale = Clamped(std::min(BitmapWidth() / (x2 - x1), BitmapHeight() / (y2 - y1)));
}

// ---------------------------------------------------------------------------
// Check mode

void TFormaEditor::ResetToolShape() {
  ToolShapeOn = 0;
  ToolAngle1 = ToolAngle2 = ToolLength = ToolRadius = NoValue;
}

// The upper-cased text is read as numbers. Three numbers give two angles in degrees and a length,
// two give a diameter and a point angle, and one gives a diameter; "10 118" yields radius 5 and
// 118° in radians. With no number the shape stays off.
void TFormaEditor::ComboBoxToolChange() {
  ResetToolShape();
  std::string text = ComboBoxTool.Text;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const double first = FormaDaten->GetKeywordValue(text, "");
  const double second = FormaDaten->Values[2];
  const double third = FormaDaten->Values[3];
  if (first != NoValue && second != NoValue && third != NoValue) {
    ToolAngle1 = Radians(first);
    ToolAngle2 = Radians(second);
    ToolLength = third;
    ToolShapeOn = 1;
  } else if (first != NoValue && second != NoValue) {
    ToolRadius = first / 2;
    ToolAngle1 = Radians(second);
    ToolShapeOn = 1;
  } else if (first != NoValue) {
    ToolRadius = first / 2;
    ToolShapeOn = 1;
  }
  Repaint();
}

void TFormaEditor::ScrollBarIndexEnter() {
  // Tag 1 marks single-element mode, read by tracking and painting, for as long as the bar has
  // focus.
  ScrollBarIndex.Tag = 1;
  const int count = CompiledElementCount();
  if (ScrollBarIndex.Max != count) ScrollBarIndex.Max = count;
}

void TFormaEditor::ScrollBarIndexExit() { ScrollBarIndex.Tag = 0; }

void TFormaEditor::ScrollBarIndexScroll() {
  if (!ScrollBarIndex.Enabled) return;
  TrackElementUnderCursor();
  Repaint();
}

// ---------------------------------------------------------------------------
// Texts

void TFormaEditor::UpdateStatusTexts() {
  // Coordinates are relative to the pole, and in diameter mode y shows as 2·dy. A length under
  // 1e-7 shows as 0 at 0°, and an angle within 1e-7 of 2π shows as 0.
  const double dx = SnapPoint.x - Pole.x, dy = SnapPoint.y - Pole.y;
  kernel::Polar polar = kernel::SegmentLengthAndAngle({Pole.x, Pole.y}, {SnapPoint.x, SnapPoint.y});
  if (polar.length < 1e-7) polar = {0, 0};
  if (std::fabs(polar.angle - 2 * std::numbers::pi) < 1e-7) polar.angle = 0;
  StatusBar[0] = "x " + Number(dx);
  StatusBar[1] = ActionDiametr.Checked ? "d " + Number(2 * dy) : "y " + Number(dy);
  const HoverElementT* e = Hover();
  StatusBar[2] = "z=0";
  // A line with Geometry[4] = 0 and Extra = -5 shows "z= 0 / -5". The second height is left out
  // when both match.
  if (e && e->ElementType == kLineType && (e->Geometry[4] != 0 || e->Extra != 0)) {
    StatusBar[2] = "z= " + Number(e->Geometry[4]);
    if (e->Geometry[4] != e->Extra) StatusBar[2] += " / " + Number(e->Extra);
  } else if (e && e->ElementType == kArcType && e->Extra != 0) {
    StatusBar[2] = "z= " + Number(e->Extra);
  }
  StatusBar[3] = "l " + Number(polar.length);
  StatusBar[4] = "a " + Number(Degrees(polar.angle));
  // StatusBar[5] describes only a line or arc under the cursor: its length and angle, or its
  // radius and both angles. It adds "max" for an absent feed, or the feed when it is positive.
  if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) return;
  const auto& g = e->Geometry;
  std::string text;
  if (e->ElementType == kLineType) {
    const kernel::Polar line = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]});
    text = "l [ " + Number(line.length) + " / " + Number(Degrees(line.angle)) + " ]";
  } else {
    text = "r [ " + Number(g[2]) + " / " + Number(Degrees(g[3])) + " / " + Number(Degrees(g[4])) + " ]";
  }
  if (e->Feed == NoValue)
    text += " / max";
  else if (e->Feed > 0)
    text += " / f" + Number(e->Feed);
  StatusBar[5] = text;
}

void TFormaEditor::ShowIslandPanel() {
  // Tag 0 stops later mouse moves from showing the panel again.
  GroupBoxInsel.Tag = 0;
  FrontPanel = &GroupBoxInsel;
  GroupBoxInsel.Visible = true;
  TimerInsel.armOnce();
}

std::vector<std::string> TFormaEditor::CursorTexts() const {
  std::vector<std::string> lines;
  // Before the mouse has been over the drawing there is no cursor point.
  if (CursorPoint.x == NoValue || CursorPoint.y == NoValue) return lines;
  lines.push_back("x= " + Number(CursorPoint.x));
  lines.push_back(ActionDiametr.Checked ? "d= " + Number(2 * CursorPoint.y) : "y= " + Number(CursorPoint.y));
  const HoverElementT* e = Hover();
  if (!e) return lines;
  if (e->Extra != 0) lines.push_back("z= " + Number(e->Extra));
  if (e->Contour > 0) lines.push_back("n= " + std::to_string(e->Contour));
  // Words are joined by " / " without repeats, then the trailing slash is cut. Kind 1 with feed
  // 200 gives "g41 / f200 / ", which is trimmed to "g41 / f200 /", then popped and trimmed to "g41
  // / f200".
  std::string words;
  auto add = [&words](const std::string& word) {
    if (words.find(word) == std::string::npos) words += word + " / ";
  };
  if (e->Kind == 1) add("g41");
  if (e->Kind == 2) add("g42");
  if (e->Kind == 3) add("g81");
  if (e->Feed == NoValue) add("max");
  if (e->Feed != 0 && e->Feed != NoValue) add("f" + Number(e->Feed));
  std::string trimmed(text::Trim(words));
  if (!trimmed.empty()) trimmed.pop_back();
  trimmed = std::string(text::Trim(trimmed));
  if (!trimmed.empty()) lines.push_back(trimmed);
  return lines;
}
