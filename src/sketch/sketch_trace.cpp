// Text tracing: the panel, the text's preview at its position, and the trace
// of the rendered text into closed line contours.
#include "sketch/sketch_trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"
#include "ui/platform.h"

namespace sketch {

void AppendRowBoundary(const TraceBitmap& bitmap, int y, std::vector<TracePoint>& points) {
  if (y < 2 || y >= bitmap.Height) return;
  for (int x = 0; x <= bitmap.Width - 2; ++x) {
    if (!bitmap.Black(x, y - 1)) continue;
    if (bitmap.Black(x - 1, y) && bitmap.Black(x + 1, y) && bitmap.Black(x, y - 2)) continue;
    points.push_back({x, y});
  }
}

namespace {

std::int64_t Distance2(TracePoint a, TracePoint b) {
  const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// How many points the ordering places between two questions to keepGoing.
constexpr std::size_t kPointsPerPump = 2048;

// The points not yet placed, in square cells of kCell pixels; each point
// knows its place in its cell so that it leaves the cell at once.
class PointGrid {
public:
  static constexpr int kCell = 8;

  explicit PointGrid(const std::vector<TracePoint>& points) : points_(points) {
    int minX = std::numeric_limits<int>::max(), minY = minX;
    int maxX = std::numeric_limits<int>::min(), maxY = maxX;
    for (const TracePoint& p : points) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    originX_ = minX, originY_ = minY;
    columns_ = (maxX - minX) / kCell + 1;
    rows_ = (maxY - minY) / kCell + 1;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    place_.resize(points.size());
    for (std::size_t id = 0; id < points.size(); ++id) {
      std::vector<std::int32_t>& cell = cells_[CellOf(points[id])];
      place_[id] = static_cast<std::int32_t>(cell.size());
      cell.push_back(static_cast<std::int32_t>(id));
    }
  }

  void Remove(std::int32_t id) {
    std::vector<std::int32_t>& cell = cells_[CellOf(points_[static_cast<std::size_t>(id)])];
    const std::int32_t at = place_[static_cast<std::size_t>(id)];
    const std::int32_t moved = cell.back();
    cell[static_cast<std::size_t>(at)] = moved;
    place_[static_cast<std::size_t>(moved)] = at;
    cell.pop_back();
  }

  // The point nearest to p; of equally near ones the one whose rank is the
  // lowest. -1 when none is left.
  template <class Rank>
  std::int32_t Nearest(TracePoint p, Rank rank) const {
    const int cx = (p.x - originX_) / kCell, cy = (p.y - originY_) / kCell;
    std::int32_t best = -1;
    std::int64_t bestDistance = 0;
    std::int32_t bestRank = 0;
    const int maxRing = std::max(std::max(cx, columns_ - 1 - cx), std::max(cy, rows_ - 1 - cy));
    for (int ring = 0; ring <= maxRing; ++ring) {
      if (best >= 0 && ring >= 1) {
        // A point in this ring lies at least this far off in x or in y.
        const std::int64_t reach = static_cast<std::int64_t>(ring - 1) * kCell + 1;
        if (reach * reach > bestDistance) break;
      }
      auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
        for (std::int32_t id : cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) +
                                      static_cast<std::size_t>(x)]) {
          const std::int64_t d = Distance2(p, points_[static_cast<std::size_t>(id)]);
          if (best >= 0 && (d > bestDistance || (d == bestDistance && rank(id) > bestRank))) continue;
          best = id, bestDistance = d, bestRank = rank(id);
        }
      };
      if (ring == 0) {
        visit(cx, cy);
        continue;
      }
      for (int x = cx - ring; x <= cx + ring; ++x) {
        visit(x, cy - ring);
        visit(x, cy + ring);
      }
      for (int y = cy - ring + 1; y <= cy + ring - 1; ++y) {
        visit(cx - ring, y);
        visit(cx + ring, y);
      }
    }
    return best;
  }

private:
  std::size_t CellOf(TracePoint p) const {
    return static_cast<std::size_t>((p.y - originY_) / kCell) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>((p.x - originX_) / kCell);
  }

  const std::vector<TracePoint>& points_;
  int originX_ = 0, originY_ = 0, columns_ = 1, rows_ = 1;
  std::vector<std::vector<std::int32_t>> cells_;
  std::vector<std::int32_t> place_;
};

}  // namespace

bool ChainOrder(std::vector<TracePoint>& points, const std::function<bool()>& keepGoing) {
  const std::size_t n = points.size();
  if (n < 2) return true;
  // The grid holds the points by their first index (id); the chain moves
  // them about, and the ties go by where each stands now.
  const std::vector<TracePoint> original = points;
  std::vector<std::int32_t> at(n), standing(n);
  for (std::size_t i = 0; i < n; ++i) at[i] = standing[i] = static_cast<std::int32_t>(i);
  PointGrid grid(original);
  grid.Remove(0);
  auto rank = [&](std::int32_t id) { return standing[static_cast<std::size_t>(id)]; };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (keepGoing && i % kPointsPerPump == kPointsPerPump - 1 && !keepGoing()) return false;
    const std::int32_t here = at[i];
    const std::int32_t next = grid.Nearest(original[static_cast<std::size_t>(here)], rank);
    const std::size_t j = static_cast<std::size_t>(standing[static_cast<std::size_t>(next)]);
    std::swap(at[i + 1], at[j]);
    standing[static_cast<std::size_t>(at[i + 1])] = static_cast<std::int32_t>(i + 1);
    standing[static_cast<std::size_t>(at[j])] = static_cast<std::int32_t>(j);
    grid.Remove(next);
  }
  for (std::size_t i = 0; i < n; ++i) points[i] = original[static_cast<std::size_t>(at[i])];
  return true;
}

void ChainOrderAllPairs(std::vector<TracePoint>& points) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t best = i + 1;
    std::int64_t bestDistance = Distance2(points[i], points[best]);
    for (std::size_t j = i + 2; j < n; ++j) {
      const std::int64_t d = Distance2(points[i], points[j]);
      if (d < bestDistance) best = j, bestDistance = d;
    }
    std::swap(points[i + 1], points[best]);
  }
}

}  // namespace sketch

namespace {

// The canvas's pixel size of a rendered text.
constexpr double kTracePixels = 500;
// A chain step longer than this (pixels) starts a new outline.
constexpr double kJump = 10;
// Segments shorter than this (pixels) are smoothed.
constexpr double kZigzag = 5;
// Ends closer than this meet.
constexpr double kEndGap = 0.001;

double Length(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

kernel::Point StartOf(const TFormaSketch::ElementT& e) {
  return kernel::StartPoint(ElementGeometryOf(e)).value_or(kernel::Point{NoValue, NoValue});
}
kernel::Point EndOf(const TFormaSketch::ElementT& e) {
  return kernel::EndPoint(ElementGeometryOf(e)).value_or(kernel::Point{NoValue, NoValue});
}

}  // namespace

// ---- The panel ----------------------------------------------------------------

void SketchTraceForm::ActionScanTextExecute() {
  GroupBoxScan.Visible = !GroupBoxScan.Visible;
  const auto it = Texts.find("ActionScanText");
  GroupBoxScan.Caption = it == Texts.end() ? std::string() : it->second.Caption;
  Main().SpeedButtonAbortClick();
  Main().SpeedButtonAbortClick();
  Repaint();
}

void SketchTraceForm::SpeedButtonTexCloseClick() { GroupBoxScan.Visible = false; }

void SketchTraceForm::SpeedButtonTextFontClick() {
  if (ui::platform().chooseFont(FontDialog)) {
    // The field shows the face at its own height.
    EditScan.Tag = EditScanFont.Height;
    EditScanFont = FontDialog;
    EditScanFont.Height = EditScan.Tag;
  }
  Repaint();
}

void SketchTraceForm::SpeedButtonTextPosClick() { Repaint(); }

void SketchTraceForm::EditScanChange() { Repaint(); }

void SketchTraceForm::DrawTextScanPreview() {
  if (EditScan.Text.empty() || !GroupBoxScan.Visible) return;
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const TFormaDaten* daten = FormaDaten.ifCreated();
  if (!settings || !daten) return;
  double sx = 0, sy = 0;
  SketchWorldToScreen(TextPosition.x, TextPosition.y, sx, sy);
  // Pixels far off the picture stay within what a pixel number holds.
  constexpr double kFarPixel = 1e6;
  sx = std::nearbyint(std::clamp(sx, -kFarPixel, kFarPixel));
  sy = std::nearbyint(std::clamp(sy, -kFarPixel, kFarPixel));
  PanelParam.Caption = "x" + DataTextServices::FormatNumber(daten->TextDecimals, sx) + " " + "y" +
                       DataTextServices::FormatNumber(daten->TextDecimals, sy);
  if (!Canvas) return;
  const double pixels = std::nearbyint(std::min(std::abs(FontDialog.Height) * Scale, kFarPixel));
  const sketch::Pixel at{static_cast<int>(sx), static_cast<int>(sy)};
  if (SpeedButtonTextPos.Checked)
    Canvas->FontText(at, EditScan.Text, FontDialog, static_cast<int>(pixels), settings->ColorSelect,
                     settings->ColorEnabled);
  else
    Canvas->FontText(at, EditScan.Text, FontDialog, static_cast<int>(pixels), settings->ColorEnabled, std::nullopt);
}

// ---- The trace ----------------------------------------------------------------

bool SketchTraceForm::TraceGoesOn() {
  ui::pumpEvents();
  return Painting;
}

void SketchTraceForm::SpeedButtonTextScanClick() {
  if (Painting || Tracing) return;
  sketch::TraceBitmap bitmap;
  if (!RenderTraceText || !RenderTraceText(EditScan.Text, FontDialog, bitmap)) return;
  ScanBuffer = {bitmap.Width, bitmap.Height};
  if (bitmap.Width < 10 || bitmap.Height < 10) return;

  Painting = true;
  Tracing = true;
  ProgressBar.Min = 1;
  ProgressBar.Position = 1;
  ProgressBar.Max = bitmap.Height;
  ProgressBar.Visible = true;
  TraceOutline = 1;
  const bool wasModified = Modified;
  int first = 0;
  [&] {
    if (!FindFreeContourNumber(first)) return;
    ClearTraceElements();
    for (std::int32_t i = 1; i <= ElementCount; ++i) {
      const ElementT* e = Elements.at(i);
      if (!e || !AddTraceElement()) continue;
      ElementT& copy = *CurrentTraceElement;
      copy.Enabled = e->Enabled;
      copy.Contour = e->Contour;
      copy.ElementType = e->ElementType;
      copy.Geometry = e->Geometry;
    }
    // Every previous element must fit back after the traced ones.
    TraceElementLimit = MaxElements - TraceCount;
    ClearSketchElements();
    ClearWorkElements();

    std::vector<sketch::TracePoint> points;
    for (int y = 0; y < bitmap.Height; ++y) {
      if (!TraceGoesOn()) return;
      ProgressBar.Position = y;
      Repaint();
      sketch::AppendRowBoundary(bitmap, y, points);
    }
    if (points.size() < 11) return;
    if (!sketch::ChainOrder(points, [this] { return TraceGoesOn(); })) return;
    AppendTraceSegments(points);
    PlaceTracedOutlines(first);
  }();
  FinishTrace(first, wasModified);
}

bool SketchTraceForm::AppendTraceSegments(const std::vector<sketch::TracePoint>& Points) {
  for (std::size_t i = 0; i + 3 < Points.size(); ++i) {
    double ax = Points[i].x, ay = Points[i].y;
    const double bx = Points[i + 1].x, by = Points[i + 1].y;
    double d = Length(ax, ay, bx, by);
    if (d == 0) continue;
    if (d > kJump && ElementCount > 0 && Elements.at(ElementCount)->Enabled == 0) {
      // Two jumps in a row: the first is undone and the chain goes on from
      // where it began.
      const ElementT& marker = *Elements.at(ElementCount);
      ax = std::nearbyint(marker.Geometry[0]);
      ay = std::nearbyint(marker.Geometry[1]);
      Elements.Remove(ElementCount);
      --Elements.Count;
      Elements.Slots.resize(static_cast<std::size_t>(Elements.Count) + 1);
      Elements.Current = Elements.at(Elements.Count);
      d = Length(ax, ay, bx, by);
    }
    if (!AppendTraceSegment(ax, ay, bx, by)) return false;
    if (d > kJump && ElementCount > 0) {
      Elements.at(ElementCount)->Enabled = 0;
      ++TraceOutline;
    }
  }
  return true;
}

bool SketchTraceForm::AppendTraceSegment(double AX, double AY, double BX, double BY) {
  if (AX == BX && AY == BY) return true;
  ElementT* last = ElementCount > 0 ? Elements.at(ElementCount) : nullptr;
  if (last && ElementCount > 1) {
    auto& g = last->Geometry;
    if (g[1] == g[3] && AY == g[1] && BY == g[1]) {
      g[2] = BX;
      return true;
    }
    if (g[0] == g[2] && AX == g[0] && BX == g[0]) {
      g[3] = BY;
      return true;
    }
    if (Length(g[0], g[1], g[2], g[3]) < kZigzag && Length(AX, AY, BX, BY) < kZigzag) {
      g[2] = (AX + BX) / 2;
      g[3] = (AY + BY) / 2;
      return true;
    }
    // The chain stays connected.
    AX = g[2];
    AY = g[3];
  }
  // Room for this line, the closing line of every outline and the previous
  // elements.
  if (ElementCount + TraceOutline >= TraceElementLimit || !AddSketchElement()) return false;
  ElementT& e = *CurrentElement;
  e.Contour = TraceOutline;
  e.ElementType = kLineType;
  e.Geometry = {AX, AY, BX, BY, 0};
  return true;
}

void SketchTraceForm::PlaceTracedOutlines(int Number) {
  const double height = std::abs(FontDialog.Height);
  ClearWorkElements();
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const ElementT* e = Elements.at(i);
    if (!e || !AddWorkElement()) continue;
    *CurrentWorkElement = *e;
    auto& g = CurrentWorkElement->Geometry;
    g[1] = -g[1];
    g[3] = -g[3];
    for (int k = 0; k < 4; ++k) g[k] = g[k] / kTracePixels * height;
    g[0] += TextPosition.x;
    g[2] += TextPosition.x;
    g[1] += TextPosition.y;
    g[3] += TextPosition.y;
  }
  ClearSketchElements();
  // Each outline's lines in their order, then the line that closes it.
  std::vector<std::vector<const ElementT*>> outlines(static_cast<std::size_t>(TraceOutline) + 1);
  for (std::int32_t i = 1; i <= WorkCount; ++i) {
    const ElementT* e = WorkElements.at(i);
    if (e && e->Enabled != 0 && e->Contour >= 1 && e->Contour <= TraceOutline)
      outlines[static_cast<std::size_t>(e->Contour)].push_back(e);
  }
  auto add = [&](double x1, double y1, double x2, double y2) {
    if (!AddSketchElement()) return false;
    CurrentElement->Contour = Number;
    CurrentElement->ElementType = kLineType;
    CurrentElement->Geometry = {x1, y1, x2, y2, 0};
    return true;
  };
  // One pixel of the rendered text, in the sketch's units.
  const double pixel = height / kTracePixels;
  auto straggler = [pixel](const std::vector<const ElementT*>& outline) {
    // A single line closes back onto itself: two points, no area.
    if (outline.size() < 2) return true;
    double x1 = outline.front()->Geometry[0], x2 = x1, y1 = outline.front()->Geometry[1], y2 = y1;
    for (const ElementT* e : outline)
      for (int k : {0, 2}) {
        x1 = std::min(x1, e->Geometry[k]), x2 = std::max(x2, e->Geometry[k]);
        y1 = std::min(y1, e->Geometry[k + 1]), y2 = std::max(y2, e->Geometry[k + 1]);
      }
    return std::max(x2 - x1, y2 - y1) < pixel;
  };
  for (const auto& outline : outlines) {
    if (outline.empty() || straggler(outline)) continue;
    for (const ElementT* e : outline)
      if (!add(e->Geometry[0], e->Geometry[1], e->Geometry[2], e->Geometry[3])) break;
    const auto& first = outline.front()->Geometry;
    const auto& last = outline.back()->Geometry;
    add(last[2], last[3], first[0], first[1]);
  }
  ClearWorkElements();
}

void SketchTraceForm::FinishTrace(int FirstNumber, bool WasModified) {
  ProgressBar.Visible = false;
  Painting = false;
  Tracing = false;
  // Without a number the sketch was never emptied: what it holds is its own.
  bool traced = false;
  for (std::int32_t i = 1; i <= ElementCount && FirstNumber > 0 && !traced; ++i) traced = Elements.at(i) != nullptr;
  for (std::int32_t i = 1; i <= TraceCount; ++i) {
    const ElementT* saved = TraceElements.at(i);
    if (!saved) continue;
    if (!AddSketchElement()) break;
    CurrentElement->Enabled = saved->Enabled;
    CurrentElement->Contour = saved->Contour;
    CurrentElement->ElementType = saved->ElementType;
    CurrentElement->Geometry = saved->Geometry;
  }
  if (FirstNumber > 0) {
    // Each closed outline under a number of its own; when the numbers run
    // out the rest keep the last one given.
    int current = FirstNumber;
    bool numbersLeft = true;
    for (std::int32_t i = 1; i <= ElementCount; ++i) {
      ElementT* e = Elements.at(i);
      if (!e || e->Contour != FirstNumber) continue;
      e->Contour = current;
      const ElementT* next = nullptr;
      for (std::int32_t k = i + 1; k <= ElementCount && !next; ++k) next = Elements.at(k);
      if (!next || !numbersLeft) continue;
      if (kernel::Distance(StartOf(*next), EndOf(*e)) >= kEndGap) {
        int free = 0;
        if (FindFreeContourNumber(free))
          current = free;
        else
          numbersLeft = false;
      }
    }
  }
  ClearTraceElements();
  CompactSketchElements();
  if (!traced) Modified = WasModified;
  Repaint();
}

const ui::HandlerTable<SketchTraceForm>& SketchTraceForm::TraceHandlers() {
  static const ui::HandlerTable<SketchTraceForm> table = {
      {"ActionScanText", &SketchTraceForm::ActionScanTextExecute},
      {"EditScan", &SketchTraceForm::EditScanChange},
      {"SpeedButtonTextPos", &SketchTraceForm::SpeedButtonTextPosClick},
      {"SpeedButtonTextFont", &SketchTraceForm::SpeedButtonTextFontClick},
      {"SpeedButtonTextScan", &SketchTraceForm::SpeedButtonTextScanClick},
      {"SpeedButtonTexClose", &SketchTraceForm::SpeedButtonTexCloseClick},
  };
  return table;
}
