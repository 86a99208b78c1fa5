// The capture window's stores, the hand-over operations the feeding windows
// call, the clean-up of duplicates, the reset and the fit of the view.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "dxf/viewer_form.h"
#include "dxf/viewer_geometry.h"
#include "ui/platform.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Two ends closer than this in X and in Y are one point to the duplicate test.
constexpr double kDuplicateTolerance = 0.001;
// A line shorter than this, an arc of a smaller radius, is no element to hand
// over; an arc whose ends are closer is a whole circle.
constexpr double kHandOverPoint = 0.001;

using Element = TFormaViewer::SourceElementT;

// A line whose ends are equal, an arc whose angles give the same point: no
// element of a contour.
bool Degenerate(const Element& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == 1) return g[0] == g[2] && g[1] == g[3];
  if (e.ElementType == 2) {
    if (kernel::WholeTurnsApart(g[3], g[4])) return false;
    return g[3] == g[4] || (std::cos(g[3]) == std::cos(g[4]) && std::sin(g[3]) == std::sin(g[4]));
  }
  return false;
}

struct Ends {
  double sx, sy, ex, ey;
};

Ends EndsOf(const Element& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == 1) return {g[0], g[1], g[2], g[3]};
  const double r = std::fabs(g[2]);
  return {g[0] + r * std::cos(g[3]), g[1] + r * std::sin(g[3]), g[0] + r * std::cos(g[4]),
          g[1] + r * std::sin(g[4])};
}

bool Near(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < kDuplicateTolerance && std::fabs(ay - by) < kDuplicateTolerance;
}

// What the duplicate test compares of a record, in one place: its ends, and
// for an arc its centre and signed radius.
struct Shape {
  double sx, sy, ex, ey, cx, cy, r;
  double type;
};

Shape ShapeOf(const Element& e) {
  const Ends en = EndsOf(e);
  const auto& g = e.Geometry;
  return {en.sx, en.sy, en.ex, en.ey, g[0], g[1], e.ElementType == 2 ? g[2] : 0, e.ElementType};
}

// Lines with both ends near in either order; arcs about a near centre with
// near radii and near ends in order, or opposite radii and the ends
// exchanged (the same arc run the other way). Two halves of one circle, and
// a line and an arc over one chord, are different elements.
bool NearDuplicates(const Shape& a, const Shape& b) {
  if (a.type != b.type) return false;
  const bool same = Near(a.sx, a.sy, b.sx, b.sy) && Near(a.ex, a.ey, b.ex, b.ey);
  const bool swapped = Near(a.sx, a.sy, b.ex, b.ey) && Near(a.ex, a.ey, b.sx, b.sy);
  if (a.type == 1) return same || swapped;
  if (!Near(a.cx, a.cy, b.cx, b.cy)) return false;
  return (std::fabs(a.r - b.r) < kDuplicateTolerance && same) || (std::fabs(a.r + b.r) < kDuplicateTolerance && swapped);
}

// The colour roles of the colour panel, in the order of ComboBoxColor, with
// the colour its reset button gives each.
constexpr ColorEditor::ColorRoleT kColorRoles[] = {
    {&TFormaSettings::ColorCursor, ui::clRed},      {&TFormaSettings::ColorBrush, ui::clBlack},
    {&TFormaSettings::ColorDefault, ui::clWhite},   {&TFormaSettings::ColorSelect, ui::clYellow},
    {&TFormaSettings::ColorEnabled, ui::clGray},    {&TFormaSettings::ColorTextMessage, ui::clYellow},
};

}  // namespace

TFormaViewer::TFormaViewer()
    : ui::Form("TFormaViewer"),
      FloatingColorEditor(kColorRoles),
      Timer(100, [this] { TimerTimer(); }),
      TimerApplStart(100, [this] { TimerApplStartTimer(); }) {
  ComboBoxTyp.Items = {"G40", "G41", "G42", "G81"};
  ComboBoxTyp.ItemIndex = 0;
  PanelOption.Visible = false;
  GroupBoxColor.Visible = false;
  GroupBoxColor.Width = 240;
  GroupBoxColor.Height = 170;
  PanelScrollBar.Width = 200;
  ScrollBarGeomElem.Visible = false;
  ScrollBarGeomElem.Max = 1;
  for (ui::Action* toggle : {&SpeedButtonViewEditor, &SpeedButtonViewPoint}) toggle->Checked = false;
  SpeedButtonAbort.Enabled = false;
  EditAppr.Enabled = EditBlockListCircle.Enabled = false;
}

void TFormaViewer::FormCreate() {
  ResetPickState();
  Left = Top = 0;
  ClientWidth = ClientHeight = 0;
}

void TFormaViewer::FormDestroy() {
  Timer.stop();
  TimerApplStart.stop();
  FreeSourceElements();
  FreeContourElements();
  FreeScratchElements();
  SavedGeometry.clear();
  NewContourText.clear();
}

bool TFormaViewer::AddSourceElement() {
  if (!SourceElements.Append()) {
    ++SourceElementsLeftOut;
    return false;
  }
  CurrentSource->Enabled = 1;
  return true;
}

bool TFormaViewer::AddSpacePoint() { return SpacePoints.Append(); }

namespace {

// Exact geometry with the direction taken out: a line from its smaller end,
// an arc counter-clockwise; -0 is 0.
std::string SourceKey(double type, std::array<double, 5> v) {
  if (type == 1 && std::pair(v[2], v[3]) < std::pair(v[0], v[1])) v = {v[2], v[3], v[0], v[1], v[4]};
  if (type == 2 && v[2] < 0) v = {v[0], v[1], -v[2], v[4], v[3]};
  if (type == 1) v[4] = 0;  // a line's fifth value is not compared
  std::array<double, 6> key{type, v[0] + 0.0, v[1] + 0.0, v[2] + 0.0, v[3] + 0.0, v[4] + 0.0};
  return std::string(reinterpret_cast<const char*>(key.data()), sizeof key);
}

}  // namespace

bool TFormaViewer::AddSourceElementOnce(double Type, const std::array<double, 5>& Geometry) {
  if (SourceKeys.Generation != SourceElements.Generation || SourceKeys.Count != SourceCount) {
    SourceKeys.Keys.clear();
    for (std::int32_t i = 1; i <= SourceCount; ++i)
      if (const SourceElementT* s = SourceElements.at(i)) SourceKeys.Keys.insert(SourceKey(s->ElementType, s->Geometry));
  }
  SourceKeys.Generation = SourceElements.Generation;
  SourceKeys.Count = SourceCount;
  std::string key = SourceKey(Type, Geometry);
  if (SourceKeys.Keys.contains(key) || !AddSourceElement()) return false;
  CurrentSource->ElementType = Type;
  CurrentSource->Geometry = Geometry;
  SourceKeys.Keys.insert(std::move(key));
  SourceKeys.Count = SourceCount;
  return true;
}

TFormaViewer::HandOverPiecesT TFormaViewer::HandOverPieces(double Type, const std::array<double, 5>& Geometry) {
  HandOverPiecesT pieces;
  const auto& g = Geometry;
  if (Type == 1) {
    if (kernel::Distance({g[0], g[1]}, {g[2], g[3]}) < kHandOverPoint) return pieces;
  } else if (Type == 2) {
    if (std::fabs(g[2]) < kHandOverPoint) return pieces;
    double sx = 0, sy = 0, ex = 0, ey = 0;
    GeometryKernel::ElementEndPoints(2, g[0], g[1], g[2], g[3], g[4], sx, sy, ex, ey);
    if (kernel::Distance({sx, sy}, {ex, ey}) < kHandOverPoint) {
      pieces.Count = 2;
      pieces.Geometry = {{{g[0], g[1], g[2], 0, std::numbers::pi}, {g[0], g[1], g[2], std::numbers::pi, kTwoPi}}};
      return pieces;
    }
  } else {
    return pieces;
  }
  pieces.Count = 1;
  pieces.Geometry[0] = Geometry;
  return pieces;
}

bool TFormaViewer::NewContourElement() {
  if (!SpeedButtonSave.Visible || SpeedButtonViewEditor.Checked) return false;
  if (!ContourElements.Append()) return false;
  ComboBoxTypSelect();
  return true;
}

bool TFormaViewer::NewScratchElement() { return ScratchElements.Append(); }

void TFormaViewer::FreeSourceElements() {
  SourceElements.Clear();
  PoleX = PoleY = 0;
  if (SpacePointCount > 0) FreeSpacePoints();
  DropStalePick();
}

void TFormaViewer::FreeContourElements() { ContourElements.Clear(); }
void TFormaViewer::FreeSpacePoints() { SpacePoints.Clear(); }
void TFormaViewer::FreeScratchElements() { ScratchElements.Clear(); }

// The tables of the duplicate test, kept from one clean-up to the next so
// that a hand-over of a hundred thousand elements does not ask the system
// for their memory again each time.
struct TFormaViewer::DuplicateTables {
  std::vector<Shape> shapes;
  // 0: not a candidate (empty, degenerate); 1: a line or an arc; 2: another
  // kind of record that survives.
  std::vector<std::uint8_t> kind;
  std::vector<std::uint8_t> keep;
  // A hash table of grid cells: each bucket chains the ends that fell into
  // it (the record's index and the next link), the last added first.
  struct Link {
    std::int32_t owner, next;
  };
  std::vector<std::int32_t> head;
  std::vector<Link> links;
  // The four buckets a record's test looks in (the first its start's), and
  // its end's bucket when that is another cell.
  std::vector<std::array<std::uint32_t, 4>> probes;
  std::vector<std::uint32_t> endBucket;
};

void TFormaViewer::RemoveDuplicateElements() {
  if (!Duplicates) Duplicates = std::make_unique<DuplicateTables>();
  DuplicateTables& t = *Duplicates;
  const std::int32_t n = SourceCount;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  t.shapes.resize(size);
  t.kind.assign(size, 0);
  t.keep.assign(size, 0);
  t.links.clear();
  t.probes.resize(size);
  t.endBucket.resize(size);
  std::size_t buckets = 16;
  while (buckets < 2 * size) buckets <<= 1;
  t.head.assign(buckets, -1);
  auto bucketOf = [&](std::int64_t cx, std::int64_t cy) { return viewer::CellHash(cx, cy) & (buckets - 1); };
  auto insert = [&](std::uint32_t b, std::int32_t index) {
    t.links.push_back({index, t.head[b]});
    t.head[b] = static_cast<std::int32_t>(t.links.size() - 1);
  };
  constexpr std::uint32_t kNoBucket = ~std::uint32_t{0};
  // A near duplicate has an end in the cell of a record's start or in the
  // neighbours on the sides of the cell's halves the start lies in.
  auto side = [](double v) { return v / viewer::kCellSize - std::floor(v / viewer::kCellSize) < 0.5 ? -1 : 1; };
  for (std::int32_t i = 1; i <= n; ++i) {
    const Element* e = SourceElements.at(i);
    if (!e || Degenerate(*e)) continue;
    const std::size_t k = static_cast<std::size_t>(i);
    if (e->ElementType != 1 && e->ElementType != 2) {
      t.kind[k] = 2;
      continue;
    }
    t.kind[k] = 1;
    const Shape& en = t.shapes[k] = ShapeOf(*e);
    const std::int64_t cx = viewer::CellOf(en.sx), cy = viewer::CellOf(en.sy), ox = side(en.sx), oy = side(en.sy);
    t.probes[k] = {static_cast<std::uint32_t>(bucketOf(cx, cy)), static_cast<std::uint32_t>(bucketOf(cx + ox, cy)),
                   static_cast<std::uint32_t>(bucketOf(cx, cy + oy)),
                   static_cast<std::uint32_t>(bucketOf(cx + ox, cy + oy))};
    const std::int64_t ex = viewer::CellOf(en.ex), ey = viewer::CellOf(en.ey);
    t.endBucket[k] = ex != cx || ey != cy ? static_cast<std::uint32_t>(bucketOf(ex, ey)) : kNoBucket;
  }
  // The ends go into their buckets, those of a few records ahead fetched
  // early: the table is larger than the processor's caches.
  constexpr std::int32_t kAhead = 16;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (const std::int32_t a = i + kAhead; a <= n && t.kind[static_cast<std::size_t>(a)] == 1) {
      __builtin_prefetch(&t.head[t.probes[static_cast<std::size_t>(a)][0]], 1);
      if (t.endBucket[static_cast<std::size_t>(a)] != kNoBucket)
        __builtin_prefetch(&t.head[t.endBucket[static_cast<std::size_t>(a)]], 1);
    }
    const std::size_t k = static_cast<std::size_t>(i);
    if (t.kind[k] != 1) continue;
    insert(t.probes[k][0], i);
    if (t.endBucket[k] != kNoBucket) insert(t.endBucket[k], i);
  }
  // A record that a later one nearly repeats goes; the later one stays.
  auto repeatedLater = [&](std::int32_t i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const Shape& en = t.shapes[k];
    for (std::uint32_t b : t.probes[k])
      for (std::int32_t l = t.head[b]; l >= 0;) {
        const DuplicateTables::Link link = t.links[static_cast<std::size_t>(l)];
        if (link.owner > i && NearDuplicates(en, t.shapes[static_cast<std::size_t>(link.owner)])) return true;
        l = link.next;
      }
    return false;
  };
  // For the records a few ahead, their buckets, the first links in them and
  // the records those name are fetched early, one step each.
  auto fetch = [&](std::int32_t i) {
    if (i > n || t.kind[static_cast<std::size_t>(i)] != 1) return;
    for (std::uint32_t b : t.probes[static_cast<std::size_t>(i)]) __builtin_prefetch(&t.head[b]);
  };
  auto fetchLinks = [&](std::int32_t i) {
    if (i > n || t.kind[static_cast<std::size_t>(i)] != 1) return;
    for (std::uint32_t b : t.probes[static_cast<std::size_t>(i)])
      if (const std::int32_t l = t.head[b]; l >= 0) __builtin_prefetch(&t.links[static_cast<std::size_t>(l)]);
  };
  auto fetchShapes = [&](std::int32_t i) {
    if (i > n || t.kind[static_cast<std::size_t>(i)] != 1) return;
    for (std::uint32_t b : t.probes[static_cast<std::size_t>(i)])
      if (const std::int32_t l = t.head[b]; l >= 0)
        __builtin_prefetch(&t.shapes[static_cast<std::size_t>(t.links[static_cast<std::size_t>(l)].owner)]);
  };
  bool anyLineOrArc = false;
  for (std::int32_t i = 1; i <= n; ++i) {
    fetch(i + 3 * kAhead);
    fetchLinks(i + 2 * kAhead);
    fetchShapes(i + kAhead);
    const std::size_t k = static_cast<std::size_t>(i);
    if (t.kind[k] == 0) continue;
    if (t.kind[k] == 1 && repeatedLater(i)) continue;
    t.keep[k] = 1;
    anyLineOrArc = anyLineOrArc || t.kind[k] == 1;
  }
  for (std::int32_t i = 1; i <= n; ++i)
    if (!t.keep[static_cast<std::size_t>(i)]) SourceElements.Remove(i);
  SourceElements.Compact();
  SourceElements.Slots.shrink_to_fit();
  DropStalePick();
  if (SourceCount > 0 && !anyLineOrArc) FreeSourceElements();
}

TFormaViewer::~TFormaViewer() = default;

void TFormaViewer::ResetPickState() {
  PickedRecord = nullptr;
  PickedIn = PickedStore::None;
  PickedGeneration = 0;
  PickedContour = 0;
  PickedEnabled = 1;
  PickedIndex = 0;
  PickedType = 0;
  PickedGeometry = {};
  SnapX = SnapY = 0;
}

const TFormaViewer::SourceElementT* TFormaViewer::PickedSource() const {
  if (PickedIn != PickedStore::Source || PickedGeneration != SourceElements.Generation) return nullptr;
  return static_cast<const SourceElementT*>(PickedRecord);
}

void TFormaViewer::DropStalePick() {
  if (PickedIn == PickedStore::Source && PickedGeneration != SourceElements.Generation) {
    PickedRecord = nullptr;
    PickedIn = PickedStore::None;
  }
}

void TFormaViewer::ResetCaptureWindow() {
  ActionDiametr.Checked = false;
  StatusPanels = {};
  FreeSourceElements();
  FreeContourElements();
  FreeSpacePoints();
  FreeScratchElements();
  ResetPickState();
  ViewCentreX = ViewCentreY = 0;
  Scale = 1.0;
  ScaleMax = 10000;
  ScaleMin = 0.01;
  ScreenOriginX = ScreenOriginY = 0;
  CursorX = CursorY = 0;
  MouseX = MouseY = PreviousMouseX = PreviousMouseY = 0;
  MouseMovedSinceReset = false;
  ReferenceType = 0;
  ReferenceGeometry = {};
  CircleRadius1 = 0;
  ZoomX1 = ZoomY1 = ZoomX2 = ZoomY2 = 0;
  SpeedButtonCenter.Checked = false;
  SpeedButtonScale.Checked = false;
  MagnifierHeld = false;
  SavedGeometry.clear();
  NewContourText.clear();
  SavedContoursPending = false;
  Timer.stop();
  ZoomMode = 0;
  SourceElementsLeftOut = 0;
  ActionReferensExecute();
}

void TFormaViewer::ShowSaveButtons() {
  PanelBottom.Visible = PanelBottom.Enabled = true;
  SpeedButtonSave.Visible = true;
  SpeedButtonSave.Enabled = false;
  SpeedButtonClose.Visible = SpeedButtonClose.Enabled = true;
  SpeedButtonSaveClose.Visible = true;
  SpeedButtonSaveClose.Enabled = false;
  SpeedButtonSaveClose.Tag = 0;
  SpeedButtonViewEditor.Checked = false;
  SpeedButtonViewPoint.Checked = false;
}

void TFormaViewer::TellLeftOutElements() {
  if (SourceElementsLeftOut <= 0) return;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const std::string text = settings ? settings->Messages.CaptureStoreFull : std::string();
  ui::showMessage(text + " " + std::to_string(SourceElementsLeftOut));
}

void TFormaViewer::FormActivate() {
  MouseX = MouseY = PreviousMouseX = PreviousMouseY = 0;
  CursorX = CursorY = 0;
}

void TFormaViewer::FormClose() {
  if (TFormaSettings* settings = FormaSettings.ifCreated()) settings->Hide();
}

bool TFormaViewer::FormCloseQuery() {
  Timer.stop();
  ZoomMode = 0;
  if (!SavedContoursPending || SpeedButtonSaveClose.Visible) return true;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const std::string question = settings ? settings->Messages.CaptureContoursNotKept : std::string();
  return ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

void TFormaViewer::SpeedButtonCloseClick() {
  if (!FormCloseQuery()) return;
  FormClose();
  Hide();
}

void TFormaViewer::SpeedButtonSaveCloseClick() {
  SpeedButtonSaveClose.Tag = 1;
  SpeedButtonCloseClick();
}

void TFormaViewer::ActionReferensExecute() {
  double minX = 65535, minY = 65535, maxX = -65535, maxY = -65535;
  auto extend = [&](double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  };
  auto extendBy = [&](const SlotList<SourceElementT>& store) {
    for (std::int32_t i = 1; i <= store.Count; ++i) {
      const SourceElementT* e = store.at(i);
      if (!e) continue;
      const auto& g = e->Geometry;
      if (e->ElementType == 1) {
        extend(g[0], g[1]);
        extend(g[2], g[3]);
      } else if (e->ElementType == 2) {
        const double sweep = kernel::FittedArcSweep(g[2], g[3], g[4]);
        const double r = std::fabs(g[2]);
        for (int k = 0; k <= 6; ++k) {
          const double a = g[3] + k * sweep / 6;
          extend(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
        }
      }
    }
  };
  extendBy(SourceElements);
  extendBy(ContourElements);
  ScreenOriginX = BitmapWidth / 2;
  ScreenOriginY = BitmapHeight / 2.0 + 10;
  Scale = 1;
  ViewCentreX = ViewCentreY = 0;
  if (std::hypot(maxX - minX, maxY - minY) == 0 || (minX >= maxX && minY >= maxY)) return;
  ViewCentreX = (minX + maxX) / 2;
  ViewCentreY = (minY + maxY) / 2;
  const double horizontal = maxX > minX ? BitmapWidth / (maxX - minX) : 65535;
  const double vertical = maxY > minY ? (BitmapHeight - 2.0 * ToolBarWindow.Height) / (maxY - minY) : 65535;
  Scale = 0.75 * std::min(horizontal, vertical);
  ResetPickState();
}

void TFormaViewer::SpeedButtonNormalClick() {
  ActionReferensExecute();
  Repaint();
}
