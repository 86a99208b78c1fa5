// The DXF window's searches: what is found gets the mark 200, the count is
// shown on the caption button with the first hit's values as its hint, and
// the hits' first points are stepped through with the hit scroll bar.
#include <cmath>
#include <numbers>
#include <functional>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/geometry_kernel.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/text.h"
#include "dxf/dxf_form.h"

namespace {

constexpr double kLikeness = 0.001;  // geometry likeness, circles and hit points
constexpr double kTyped = 0.01;      // typed parameters and symmetry
constexpr double kSection = 0.1;     // the chain of a section line
constexpr double kDegree = std::numbers::pi / 180;
constexpr std::uint8_t kHit = 200;

// Texts are compared trimmed and upper-cased, Cyrillic letters too.
std::string TrimmedUpper(std::string_view s) { return text::UpperText(text::Trim(s)); }

std::string Number(double v) { return DataTextServices::FormatNumber(3, v); }

kernel::Point OnCircle(double r, double a) { return {r * std::cos(a), r * std::sin(a)}; }

// Start and end of an arc coincide (each coordinate within 0.001); an
// ellipse is never a circle.
bool IsFullCircle(const TFormaDxf::GeomT& e) {
  const auto& g = e.Geometry;
  return e.ElementType == kArcType && g[2] != 0 && (e.EllipseRatio == 0 || e.EllipseRatio == 1) &&
         std::fabs(std::cos(g[3]) - std::cos(g[4])) <= kLikeness &&
         std::fabs(std::sin(g[3]) - std::sin(g[4])) <= kLikeness;
}

// The first character of a UTF-8 text, with its continuation bytes.
std::string FirstCharacter(const std::string& s) {
  std::size_t n = s.empty() ? 0 : 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

double LineLength(const std::array<double, 5>& g) { return kernel::Distance({g[0], g[1]}, {g[2], g[3]}); }

// Numbers of entries by the grid cell of a point; a query looks at the
// cell of its point and the eight around it, so the cell must be at least
// as large as the distance sought. The cells are kept in one open-addressed
// table and their entries in one chained list, so that a drawing of a
// million points costs no allocation per cell.
class PointGrid {
public:
  explicit PointGrid(double cell) : cell_(cell) { Rehash(1024); }
  void Add(double x, double y, std::int32_t number) {
    if ((cells_ + 1) * 2 > keys_.size()) Rehash(keys_.size() * 2);
    const std::uint64_t key = Key(Cell(x), Cell(y));
    const std::size_t slot = Find(key);
    if (heads_[slot] < 0) {
      keys_[slot] = key;
      ++cells_;
    }
    numbers_.push_back(number);
    next_.push_back(heads_[slot]);
    heads_[slot] = static_cast<std::int64_t>(numbers_.size()) - 1;
  }
  template <class Visit>
  void Near(double x, double y, Visit&& visit) const {
    const std::int64_t cx = Cell(x), cy = Cell(y);
    for (std::int64_t i = cx - 1; i <= cx + 1; ++i)
      for (std::int64_t j = cy - 1; j <= cy + 1; ++j)
        for (std::int64_t e = heads_[Find(Key(i, j))]; e >= 0; e = next_[static_cast<std::size_t>(e)])
          visit(numbers_[static_cast<std::size_t>(e)]);
  }

private:
  std::int64_t Cell(double v) const {
    const double c = std::floor(v / cell_);
    return c > 1e12 ? 1000000000000 : c < -1e12 ? -1000000000000 : static_cast<std::int64_t>(c);
  }
  static std::uint64_t Key(std::int64_t i, std::int64_t j) {
    return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(j);
  }
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The slot of the cell, or the empty slot where it would go.
  std::size_t Find(std::uint64_t key) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = Mix(key) & mask;
    while (heads_[slot] >= 0 && keys_[slot] != key) slot = (slot + 1) & mask;
    return slot;
  }
  void Rehash(std::size_t size) {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<std::int64_t> heads = std::move(heads_);
    keys_.assign(size, 0);
    heads_.assign(size, -1);
    for (std::size_t s = 0; s < keys.size(); ++s)
      if (heads[s] >= 0) {
        const std::size_t slot = Find(keys[s]);
        keys_[slot] = keys[s];
        heads_[slot] = heads[s];
      }
  }
  double cell_;
  std::size_t cells_ = 0;
  std::vector<std::uint64_t> keys_;
  std::vector<std::int64_t> heads_;  // first entry of the cell, -1 for an empty slot
  std::vector<std::int32_t> numbers_;
  std::vector<std::int64_t> next_;   // the cell's next entry, -1 at its end
};

}  // namespace

// ---- The common frame and the result display ----

std::string TFormaDxf::CommandCaption(const std::string& Name, const std::string& Design) const {
  const auto text = ControlTexts.find(Name);
  std::string caption = text == ControlTexts.end() || text->second.Caption.empty() ? Design : text->second.Caption;
  if (const std::size_t amp = caption.find('&'); amp != std::string::npos) caption.erase(amp, 1);
  return caption;
}

void TFormaDxf::BeginDxfSearch() {
  ResetDxfMarks();
  ClearDxfHitPath();
}

bool TFormaDxf::AskDxfSearch(const std::string& Name, const std::string& Design, std::string StartText,
                             std::string& Answer) {
  if (!FormaInput->InputText(CommandCaption(Name, Design), "", StartText)) return false;
  Answer = TrimmedUpper(StartText);
  return true;
}

void TFormaDxf::EndDxfSearch(std::int32_t Count) {
  ShowDxfSearchResult(Count);
  Repaint();
}

void TFormaDxf::ShowDxfSearchResult(std::int32_t Count) {
  std::string info;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const GeomT* e = Elements.at(i);
    if (!e || e->Mark != kHit) continue;
    const auto& g = e->Geometry;
    if (e->ElementType == kLineType)
      info = "L=" + Number(LineLength(g)) + "\r\nA=" + Number(kernel::DirectionAngle({g[0], g[1]}, {g[2], g[3]}) / kDegree);
    else if (e->ElementType == kArcType)
      info = "R=" + Number(g[2]) + "\r\nD=" + Number(2 * g[2]) + "\r\nA1=" + Number(g[3] / kDegree) +
             "\r\nA2=" + Number(g[4] / kDegree);
    break;
  }
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (const GeomTextT* t = Texts.at(i); t && t->Mark == kHit) {
      info = t->Text;
      break;
    }
  ResultShown = 0;
  SpeedButtonCaption.Hint = info;
  SpeedButtonCaption.Caption.clear();
  SpeedButtonCaption.Enabled = false;
  if (Count == 0) return;
  ResultShown = 1;
  SpeedButtonCaption.Caption = std::to_string(Count);
  SpeedButtonCaption.Enabled = true;
  ActionViewPathExecute();
  SpeedButtonAbort.Enabled = true;
}

void TFormaDxf::ActionViewPathExecute() {
  HitPoints.assign(1, {});
  HitPointCount = 0;
  PointGrid listed(2 * kLikeness);
  auto add = [&](kernel::Point p) {
    bool near = false;
    listed.Near(p.x, p.y, [&](std::int32_t i) {
      near = near || kernel::Distance(HitPoints[static_cast<std::size_t>(i)], p) <= kLikeness;
    });
    if (near) return;
    HitPoints.push_back(p);
    ++HitPointCount;
    listed.Add(p.x, p.y, HitPointCount);
  };
  GeomT* const element = CurrentElement;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    CurrentElement = Elements.at(i);
    if (CurrentElement && CurrentElement->Mark == kHit && IsDxfElementVisible())
      add({CurrentElement->Geometry[0], CurrentElement->Geometry[1]});
  }
  CurrentElement = element;
  GeomTextT* const text = CurrentText;
  for (std::int32_t i = 1; i <= TextCount; ++i) {
    CurrentText = Texts.at(i);
    if (CurrentText && CurrentText->Mark == kHit && IsDxfTextVisible()) add({CurrentText->X, CurrentText->Y});
  }
  CurrentText = text;
  if (HitPointCount > 0) {
    ScrollBarSelect.Position = 0;
    ScrollBarSelect.Max = HitPointCount + 1;
    ScrollBarSelect.Enabled = true;
    PanelSelect.Visible = true;
  } else {
    PanelSelect.Visible = false;
  }
}

void TFormaDxf::ScrollBarSelectScroll() {
  const int p = ScrollBarSelect.Position;
  if (p <= 0 || p > HitPointCount) return;
  const kernel::Point hit = HitPoints[static_cast<std::size_t>(p)];
  ViewCentreX = hit.x;
  ViewCentreY = hit.y;
  const kernel::Point centre = DrawingAreaCentre();
  ScreenOriginX = centre.x;
  ScreenOriginY = centre.y;
  Repaint();
}

void TFormaDxf::SpeedButtonCaptionClick() { EndDxfSearchResult(true); }

void TFormaDxf::EndDxfSearchResult(bool ByCaptionButton) {
  ResultShown = 0;
  if (ByCaptionButton) ResetDxfMarks();
  ClearDxfHitPath();
  SpeedButtonCaption.Caption.clear();
  SpeedButtonCaption.Hint.clear();
  SpeedButtonCaption.Enabled = false;
  if (PanelLayer.Visible && ComboBoxLayer.ItemIndex >= 0) ComboBoxLayer.ItemIndex = -1;
  Repaint();
}

// ---- Likeness of elements ----

bool TFormaDxf::IsSimilarArc(const std::array<double, 5>& Picked, const std::array<double, 5>& G) {
  if (std::fabs(Picked[2] - G[2]) > kLikeness) return false;
  const double rp = std::fabs(Picked[2]), r = std::fabs(G[2]);
  const kernel::Point sp = OnCircle(rp, Picked[3]), ep = OnCircle(rp, Picked[4]);
  const kernel::Point s = OnCircle(r, G[3]), e = OnCircle(r, G[4]);
  // The second bound is a whole drawing unit.
  if (kernel::Distance(sp, ep) < kLikeness) return kernel::Distance(s, e) < 1;
  if ((Picked[2] > 0) == (G[2] > 0)) return kernel::Distance(sp, s) < kLikeness && kernel::Distance(ep, e) < 1;
  return kernel::Distance(sp, e) < kLikeness && kernel::Distance(ep, s) < 1;
}

bool TFormaDxf::IsSimilarToPicked(const GeomT& E) const {
  if (Picked.Kind == kLineType && E.ElementType == kLineType)
    return std::fabs(LineLength(Picked.Geometry) - LineLength(E.Geometry)) <= kLikeness;
  if (Picked.Kind == kArcType && E.ElementType == kArcType) return IsSimilarArc(Picked.Geometry, E.Geometry);
  return false;
}

std::int32_t TFormaDxf::MarkVisibleElements(const std::function<bool(const GeomT&)>& Hit) {
  std::int32_t count = 0;
  ForEachVisibleElement([&](GeomT& e, std::int32_t) {
    e.Mark = 0;
    if (Hit(e)) {
      e.Mark = kHit;
      ++count;
    }
  });
  return count;
}

std::int32_t TFormaDxf::MarkVisibleTexts(const std::function<bool(const GeomTextT&)>& Hit) {
  std::int32_t count = 0;
  ForEachVisibleText([&](GeomTextT& t, std::int32_t) {
    t.Mark = 0;
    if (Hit(t)) {
      t.Mark = kHit;
      ++count;
    }
  });
  return count;
}

// ---- The searches ----

void TFormaDxf::ActionSearchMusterExecute() {
  if (Loading) return;
  BeginDxfSearch();
  std::int32_t count = 0;
  if (!Picked.Text.empty()) {
    const std::string picked = TrimmedUpper(Picked.Text);
    count = MarkVisibleTexts(
        [&](const GeomTextT& t) { return TrimmedUpper(t.Text) == picked; });
  } else if (ElementCount > 0 && Picked.Index >= 1 && Picked.Index <= ElementCount && Elements.at(Picked.Index)) {
    count = MarkVisibleElements([this](const GeomT& e) { return IsSimilarToPicked(e); });
  }
  ClearDxfMeasure();
  EndDxfSearch(count);
}

void TFormaDxf::ActionSearchCircleExecute() {
  if (Loading) return;
  BeginDxfSearch();
  // Only full circles are offered while this snaps.
  ActionSearchCircle.Checked = true;
  SnapToNearestDxfElement();
  ActionSearchCircle.Checked = false;
  std::string start = "D";
  if (Picked.Kind == kArcType && Picked.Geometry[2] != 0) start += Number(2 * Picked.Geometry[2]);
  std::string answer;
  std::int32_t count = 0;
  if (AskDxfSearch("ActionSearchCircle", "Окружность", start, answer)) {
    DataTextServices reader;
    const double d = reader.GetKeywordValue(answer, "D");
    const double r = reader.GetKeywordValue(answer, "R");
    const double radius = r != NoValue ? r : d != NoValue ? d / 2 : NoValue;
    if (radius != NoValue)
      count = MarkVisibleElements([radius](const GeomT& e) {
        return IsFullCircle(e) && std::fabs(std::fabs(e.Geometry[2]) - std::fabs(radius)) <= kLikeness;
      });
  }
  EndDxfSearch(count);
}

void TFormaDxf::ActionSearchParamExecute() {
  if (Loading) return;
  BeginDxfSearch();
  const auto& g = Picked.Geometry;
  std::string start;
  if (Picked.Kind == kLineType && Picked.Text.empty())
    start = "x1=" + Number(g[0]) + " y1=" + Number(g[1]) + " x2=" + Number(g[2]) + " y2=" + Number(g[3]) +
            " l=" + Number(LineLength(g)) + " a=" + Number(kernel::DirectionAngle({g[0], g[1]}, {g[2], g[3]}) / kDegree);
  else if (Picked.Kind == kArcType)
    start = "x=" + Number(g[0]) + " y=" + Number(g[1]) + " r=" + Number(std::fabs(g[2])) + " a1=" +
            Number(g[3] / kDegree) + " a2=" + Number(g[4] / kDegree);
  std::string answer;
  std::int32_t count = 0;
  if (AskDxfSearch("ActionSearchParam", "С параметрами", start, answer)) {
    DataTextServices reader;
    auto value = [&](const char* key) { return reader.GetKeywordValue(answer, key); };
    auto magnitude = [&](const char* key, double unit) {
      const double v = value(key);
      return v == NoValue ? NoValue : std::fabs(v) * unit;
    };
    const double x = value("X="), y = value("Y="), x1 = value("X1="), y1 = value("Y1="), x2 = value("X2="),
                 y2 = value("Y2="), l = magnitude("L=", 1), r = magnitude("R=", 1), a = magnitude("A=", kDegree),
                 a1 = magnitude("A1=", kDegree), a2 = magnitude("A2=", kDegree);
    // Every value given lies within the tolerance, and one at least is given.
    auto matches = [](std::initializer_list<std::pair<double, double>> pairs) {
      bool any = false;
      for (const auto& [typed, actual] : pairs) {
        if (typed == NoValue) continue;
        if (std::fabs(typed - actual) > kTyped) return false;
        any = true;
      }
      return any;
    };
    count = MarkVisibleElements([&](const GeomT& e) {
      const auto& v = e.Geometry;
      if (e.ElementType == kLineType)
        return matches({{x1, v[0]}, {y1, v[1]}, {x2, v[2]}, {y2, v[3]}, {l, LineLength(v)},
                        {a, kernel::DirectionAngle({v[0], v[1]}, {v[2], v[3]})}});
      if (e.ElementType == kArcType)
        return matches({{x, v[0]}, {y, v[1]}, {r, std::fabs(v[2])}, {a1, v[3]}, {a2, v[4]}});
      return false;
    });
  }
  EndDxfSearch(count);
}

void TFormaDxf::ActionSearchTextExecute() {
  SearchDxfTexts("ActionSearchText", "Найти текст", [](const std::string& text, const std::string& answer) {
    return TrimmedUpper(text).find(answer) != std::string::npos;
  });
}

void TFormaDxf::ActionSearchBlockExecute() {
  SearchDxfTexts("ActionSearchBlock", "Найти строку",
                 [](const std::string& text, const std::string& answer) { return TrimmedUpper(text) == answer; });
}

void TFormaDxf::ActionSearchGroupExecute() {
  DataTextServices reader;
  SearchDxfTexts("ActionSearchGroup", "Найти группу", [&reader](const std::string& text, const std::string& answer) {
    // A group is a letter and a number after it: an answer that is itself
    // a number names none.
    if (reader.GetKeywordValue(answer, "") != NoValue) return false;
    const std::string key = FirstCharacter(answer);
    return reader.GetKeywordValue(text, key) != NoValue;
  });
}

void TFormaDxf::SearchDxfTexts(const std::string& Name, const std::string& Design,
                               const std::function<bool(const std::string&, const std::string&)>& Hit) {
  if (Loading) return;
  BeginDxfSearch();
  std::string answer;
  std::int32_t count = 0;
  if (AskDxfSearch(Name, Design, Picked.Text, answer) && !answer.empty())
    count = MarkVisibleTexts([&](const GeomTextT& t) { return Hit(t.Text, answer); });
  EndDxfSearch(count);
}

void TFormaDxf::ActionSearchEditExecute() {
  if (Loading || Picked.Text.empty()) return;
  GeomTextT* t = Picked.Index >= 1 && Picked.Index <= TextCount ? Texts.at(Picked.Index) : nullptr;
  if (!t) return;
  // The answer is kept as typed: it is the drawing's text.
  std::string text = Picked.Text;
  if (FormaInput->InputText(CommandCaption("ActionSearchEdit", "Редактировать"), "", text)) t->Text = text;
  Repaint();
}

// ---- Symmetry and sections: found through a grid of points ----

namespace {

// Whether F is E's mirror partner, about the Y axis for t = 1 and about the
// X axis for t = −1. F's kind decides; E's values are read in the same
// places whatever E is.
bool IsMirrorPartner(const std::array<double, 5>& E, double FType, const std::array<double, 5>& F, int t) {
  auto near = [](double a, double b) { return std::fabs(a - b) < kTyped; };
  if (FType == kLineType) {
    if (std::fabs(std::fabs(E[0] - E[2]) - std::fabs(F[0] - F[2])) > kTyped ||
        std::fabs(std::fabs(E[1] - E[3]) - std::fabs(F[1] - F[3])) > kTyped)
      return false;
    // m: the mirrored coordinate (0 for X), k: the kept one.
    const int m = t == 1 ? 0 : 1, k = 1 - m;
    const bool mirrored = (near(E[m], -F[m]) && near(E[m + 2], -F[m + 2])) ||
                          (near(E[m], -F[m + 2]) && near(E[m + 2], -F[m]));
    const bool kept = (near(E[k], F[k]) && near(E[k + 2], F[k + 2])) || (near(E[k], F[k + 2]) && near(E[k + 2], F[k]));
    return mirrored && kept;
  }
  if (FType != kArcType) return false;
  const double rf = std::fabs(F[2]);
  if (std::fabs(std::fabs(E[2]) - rf) > kTyped) return false;
  const kernel::Point mirror = t == 1 ? kernel::Point{-F[0], F[1]} : kernel::Point{F[0], -F[1]};
  if (kernel::Distance({E[0], E[1]}, mirror) > kTyped) return false;
  const kernel::Point es = OnCircle(E[2], E[3]), ee = OnCircle(E[2], E[4]);
  const kernel::Point fs = OnCircle(rf, F[3]), fe = OnCircle(rf, F[4]);
  if (std::fabs(std::fabs(es.x - ee.x) - std::fabs(fs.x - fe.x)) > kTyped ||
      std::fabs(std::fabs(es.y - ee.y) - std::fabs(fs.y - fe.y)) > kTyped)
    return false;
  return std::fabs(std::fabs(kernel::ArcSweepAngle(std::fabs(E[2]), E[3], E[4])) -
                   std::fabs(kernel::ArcSweepAngle(rf, F[3], F[4]))) <= kTyped;
}

}  // namespace

void TFormaDxf::ActionSearchSymmetrExecute() {
  if (Loading) return;
  ClearDxfElementMarks();
  ClearDxfHitPath();
  const int t = ActionSearchSymmetr.Tag == -1 ? -1 : 1;
  // The shown elements' values side by side: the pairs are looked up in no
  // order of the store.
  struct ShapeT {
    double type;
    std::array<double, 5> g;
    std::int32_t index;
    bool hit;
  };
  std::vector<ShapeT> shapes;
  shapes.reserve(static_cast<std::size_t>(ElementCount));
  // A partner F has, among its coordinate pairs (a line's four mixes of
  // its ends' X and Y, an arc's centre), one near E's first point
  // mirrored: the grid holds those pairs.
  PointGrid grid(2 * kTyped);
  ForEachVisibleElement([&](GeomT& e, std::int32_t index) {
    const std::int32_t n = static_cast<std::int32_t>(shapes.size());
    shapes.push_back({e.ElementType, e.Geometry, index, false});
    const auto& g = e.Geometry;
    if (e.ElementType == kLineType) {
      grid.Add(g[0], g[1], n);
      grid.Add(g[2], g[3], n);
      if (g[0] != g[2] && g[1] != g[3]) {
        grid.Add(g[0], g[3], n);
        grid.Add(g[2], g[1], n);
      }
    } else if (e.ElementType == kArcType) {
      grid.Add(g[0], g[1], n);
    }
  });
  std::vector<std::int32_t> tried(shapes.size(), -1);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    ShapeT& E = shapes[i];
    if (E.hit) continue;
    const auto& g = E.g;
    bool partner = false;
    grid.Near(t == 1 ? -g[0] : g[0], t == 1 ? g[1] : -g[1], [&](std::int32_t n) {
      const auto f = static_cast<std::size_t>(n);
      if (f == i || tried[f] == static_cast<std::int32_t>(i)) return;
      tried[f] = static_cast<std::int32_t>(i);
      ShapeT& F = shapes[f];
      if (F.hit || !IsMirrorPartner(g, F.type, F.g, t)) return;
      F.hit = true;
      partner = true;
    });
    if (partner) E.hit = true;
  }
  for (const ShapeT& shape : shapes)
    if (shape.hit) Elements.at(shape.index)->Mark = kHit;
  ActionSearchSymmetr.Tag = -t;
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (const GeomT* e = Elements.at(i); e && e->Mark == kHit) ++count;
  EndDxfSearch(count);
}

void TFormaDxf::ActionSearchPolylineExecute() {
  if (Loading) return;
  ClearDxfHitPath();
  GeomT* picked = Picked.Kind == kLineType && Picked.Text.empty() && Picked.Index >= 1 && Picked.Index <= ElementCount
                      ? Elements.at(Picked.Index)
                      : nullptr;
  if (!picked) {
    EndDxfSearch(0);
    return;
  }
  picked->Mark = 0;
  const std::uint8_t lineType = picked->LineType;
  // The lines a chain may take, by both their ends.
  PointGrid grid(2 * kSection);
  ForEachVisibleElement([&](GeomT& e, std::int32_t index) {
    if (e.ElementType != kLineType || e.LineType != lineType || LineLength(e.Geometry) < kSection) return;
    grid.Add(e.Geometry[0], e.Geometry[1], index);
    grid.Add(e.Geometry[2], e.Geometry[3], index);
  });
  for (const kernel::Point from : {kernel::Point{picked->Geometry[0], picked->Geometry[1]},
                                   kernel::Point{picked->Geometry[2], picked->Geometry[3]}}) {
    kernel::Point at = from;
    for (;;) {
      // The first line in store order whose start or end touches.
      std::int32_t next = 0;
      grid.Near(at.x, at.y, [&](std::int32_t index) {
        const GeomT& e = *Elements.at(index);
        if (e.Mark != 0 || (next != 0 && index >= next)) return;
        if (kernel::Distance({e.Geometry[0], e.Geometry[1]}, at) <= kSection ||
            kernel::Distance({e.Geometry[2], e.Geometry[3]}, at) <= kSection)
          next = index;
      });
      if (next == 0) break;
      GeomT& e = *Elements.at(next);
      e.Mark = kHit;
      at = kernel::Distance({e.Geometry[0], e.Geometry[1]}, at) <= kSection ? kernel::Point{e.Geometry[2], e.Geometry[3]}
                                                                          : kernel::Point{e.Geometry[0], e.Geometry[1]};
    }
  }
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (const GeomT* e = Elements.at(i); e && e->Mark == kHit) ++count;
  EndDxfSearch(count);
}
