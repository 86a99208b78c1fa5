/*
 * Reads B-spline curve and surface instances from the text of one STEP entity into records of
 * control points, knots and weights, and evaluates curves of several kinds: lines, circles,
 * ellipses and B-splines. A small Parser turns the text after '=' into nested Param trees.
 * ReadBSpline then finds the parts of a plain or complex instance, resolves point references
 * through the point table, spells out or implies the knots, and checks the weights; it leaves
 * Fault empty only on success. Curve is set from such a record or from a swept curve, evaluates
 * B-splines by DeBoor on homogeneous poles and the other kinds by closed forms, and keeps a sample
 * table filled by Sample. That table seeds golden-section searches for axis extremes and nearest
 * parameters, so Sample must run after the kind and range are set.
 */
#include "step/step_curves.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "core/tolerances.h"

namespace step_curves {

namespace {

constexpr double pi = std::numbers::pi;
// Degrees a B-spline may have; beyond them the definition is refused.
constexpr int kLargestDegree = 24;
// A list nested deeper than this is no B-spline's and is not read.
constexpr int kDeepestList = 6;
// The most control points of one curve or surface evaluated.
constexpr std::size_t kMostPoles = 1'000'000;

// One parameter of an instance: a number, a reference, an enumeration, a
// list, or anything else (a text, $, *).
struct Param {
  // Kind defaults to Other, so quoted texts, $ and * come back as Other with no value or items.
  enum class Kind { Number, Reference, Enumeration, List, Other } kind = Kind::Other;
  // For a Number its value; for a Reference the instance number after '#'.
  double value = 0;
  std::string_view word;  // an enumeration's or a typed value's name
  std::vector<Param> items;
};

// A cursor i_ over one entity's text. Any error sets failed, which callers check after each call.
// A list stops reading at the first failure, and nothing throws.
class Parser {
public:
  explicit Parser(std::string_view text) : s_(text) {}
  bool failed = false;

  // Only spaces and tabs are skipped, so a newline between items makes the surrounding list fail.
  void Blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool At(char c) {
    Blanks();
    return i_ < s_.size() && s_[i_] == c;
  }
  // Returns an empty view and leaves the cursor in place when it is not at a letter, digit or
  // underscore.
  std::string_view Name() {
    Blanks();
    const std::size_t start = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
    return s_.substr(start, i_ - start);
  }
  // "(" items ")" at the current place.
  Param List(int depth) {
    Param p;
    p.kind = Param::Kind::List;
    // The depth limit bounds the recursion between List and Value: List(0) reads items at depth 1,
    // and a list nested past kDeepestList fails.
    if (depth > kDeepestList || !At('(')) {
      failed = true;
      return p;
    }
    ++i_;
    if (At(')')) {
      ++i_;
      return p;
    }
    // Each item must be followed by ',' or ')'; anything else fails. For example, "(1,#2,.T.)"
    // gives a Number, a Reference and an Enumeration.
    while (!failed) {
      p.items.push_back(Value(depth + 1));
      if (At(',')) {
        ++i_;
        continue;
      }
      if (At(')')) {
        ++i_;
        break;
      }
      failed = true;
    }
    return p;
  }
  Param Value(int depth) {
    Param p;
    Blanks();
    if (i_ >= s_.size()) {
      failed = true;
      return p;
    }
    const char c = s_[i_];
    if (c == '(') return List(depth);
    if (c == '#') {
      ++i_;
      p.kind = Param::Kind::Reference;
      p.value = Number();
      return p;
    }
    // A quoted text is skipped, with '' standing for one quote inside it. An unterminated text
    // runs to the end of the input without failing.
    if (c == '\'') {
      for (++i_; i_ < s_.size(); ++i_)
        if (s_[i_] == '\'') {
          if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
            ++i_;
            continue;
          }
          ++i_;
          break;
        }
      return p;
    }
    if (c == '$' || c == '*') {
      ++i_;
      return p;
    }
    // ".T." gives an Enumeration with word "T"; an unterminated one takes the rest of the text.
    if (c == '.' && i_ + 1 < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_ + 1]))) {
      const std::size_t end = s_.find('.', i_ + 1);
      p.kind = Param::Kind::Enumeration;
      p.word = s_.substr(i_ + 1, end == std::string_view::npos ? std::string_view::npos : end - i_ - 1);
      i_ = end == std::string_view::npos ? s_.size() : end + 1;
      return p;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
      // A typed value, such as LENGTH_MEASURE(2.): its one value.
      const std::string_view word = Name();
      // A typed value with zero or several items stays a List and carries the type's name in word.
      Param inner = List(depth);
      if (inner.items.size() == 1) return std::move(inner.items.front());
      inner.word = word;
      return inner;
    }
    p.kind = Param::Kind::Number;
    p.value = Number();
    return p;
  }
  // Takes the run of digits, '.', 'E', '+' and '-'. A leading '+' is stepped over because
  // from_chars refuses it. A lowercase 'e' ends the token, so "1e3" makes the enclosing list fail.
  // An empty token, trailing characters or a non-finite value set failed.
  double Number() {
    const std::size_t start = i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'E' ||
                              s_[i_] == '+' || s_[i_] == '-'))
      ++i_;
    std::string token(s_.substr(start, i_ - start));
    // "2." and "-.5" are numbers of the file's notation.
    if (!token.empty() && token.back() == '.') token += '0';
    double v = 0;
    const char* first = token.c_str();
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, token.c_str() + token.size(), v);
    if (token.empty() || error != std::errc() || end != token.c_str() + token.size() || !std::isfinite(v)) failed = true;
    return v;
  }

  // The instance's parts: one (name, parameters) for a plain instance, one
  // per part for a complex one.
  std::vector<std::pair<std::string_view, Param>> Instance() {
    std::vector<std::pair<std::string_view, Param>> parts;
    const std::size_t equals = s_.find('=');
    if (equals == std::string_view::npos) return parts;
    i_ = equals + 1;
    if (At('(')) {
      ++i_;
      // The parts of a complex instance are read in order until ')', the end of the text, or a
      // part with no name.
      while (!failed && !At(')') && i_ < s_.size()) {
        const std::string_view name = Name();
        if (name.empty()) break;
        parts.emplace_back(name, List(0));
      }
    } else {
      const std::string_view name = Name();
      parts.emplace_back(name, List(0));
    }
    return parts;
  }

private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// The first part of that name, or null.
const Param* Part(const std::vector<std::pair<std::string_view, Param>>& parts, std::string_view name) {
  for (const auto& [n, p] : parts)
    if (n == name) return &p;
  return nullptr;
}
// Null when the list is null, is not a List, or has no item k, so chains of Item, Integer and
// Numbers tolerate any missing piece.
const Param* Item(const Param* list, std::size_t k) {
  return list && list->kind == Param::Kind::List && k < list->items.size() ? &list->items[k] : nullptr;
}
// True only when every item is a Number; an empty list gives true and an empty out. On failure out
// keeps the numbers read before the offending item.
bool Numbers(const Param* list, std::vector<double>& out) {
  out.clear();
  if (!list || list->kind != Param::Kind::List) return false;
  for (const Param& p : list->items) {
    if (p.kind != Param::Kind::Number) return false;
    out.push_back(p.value);
  }
  return true;
}
int Integer(const Param* p) {
  // -1 for null, a non-number, NaN or a magnitude of 1e6 or more; otherwise the nearest integer,
  // so 2.6 gives 3.
  if (!p || p->kind != Param::Kind::Number || !(std::fabs(p->value) < 1e6)) return -1;
  return static_cast<int>(std::nearbyint(p->value));
}

// The knots spelled out from their values and multiplicities; an empty
// fault when they ascend and add up to Poles + Degree + 1.
std::string_view SpellKnots(const std::vector<double>& values, const std::vector<double>& multiplicities, int degree,
                            std::size_t poles, std::vector<double>& knots) {
  knots.clear();
  // Values must strictly ascend, and each multiplicity must be whole and between 1 and degree + 1.
  // Example: values (0,1,2), multiplicities (4,1,4), degree 3 and 5 poles give a total of 9 =
  // 5+3+1 and knots 0,0,0,0,1,2,2,2,2.
  if (values.size() != multiplicities.size() || values.empty()) return "knots and multiplicities differ";
  double total = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (!std::isfinite(values[k]) || (k > 0 && !(values[k] > values[k - 1]))) return "knots not ascending";
    const double m = multiplicities[k];
    if (!(m >= 1) || m > degree + 1 || m != std::trunc(m)) return "multiplicity out of range";
    total += m;
  }
  // The comparison is exact: the multiplicities are whole numbers, so their sum holds no rounding.
  if (total != static_cast<double>(poles) + degree + 1) return "multiplicities do not add up";
  for (std::size_t k = 0; k < values.size(); ++k)
    for (int m = 0; m < static_cast<int>(multiplicities[k]); ++m) knots.push_back(values[k]);
  return {};
}

// Knots of a B-spline written without them.
void ImpliedKnots(std::string_view form, int degree, std::size_t poles, std::vector<double>& knots) {
  knots.clear();
  const std::size_t count = poles + static_cast<std::size_t>(degree) + 1;
  if (form == "UNIFORM") {
    // Example: degree 2 and 4 poles give -2,-1,0,1,2,3,4.
    for (std::size_t k = 0; k < count; ++k) knots.push_back(static_cast<double>(k) - degree);
    return;
  }
  // Bézier and quasi-uniform: clamped, uniform inside.
  const std::size_t inner = poles - static_cast<std::size_t>(degree) - 1;
  // Example: degree 2 and 4 poles give inner = 1 and knots 0,0,0,1,2,2,2.
  for (int k = 0; k <= degree; ++k) knots.push_back(0);
  for (std::size_t k = 1; k <= inner; ++k) knots.push_back(static_cast<double>(k));
  for (int k = 0; k <= degree; ++k) knots.push_back(static_cast<double>(inner + 1));
}

}  // namespace

double Length(P3 a) { return std::sqrt(Dot(a, a)); }
bool Finite(P3 a) {
  const auto f = [](double v) { return std::isfinite(v) && std::fabs(v) < tolerance::kLargestCoordinate; };
  return f(a.x) && f(a.y) && f(a.z);
}

void ReadBSpline(std::string_view Text, TFormaStep::B_Spline_Curve_With_KnotsT& Spline,
                 StepTable<TFormaStep::Cartesian_PointT>& Points) {
  auto& s = Spline;
  // Fault is set first so that every early return leaves a fault; it is cleared only after all
  // checks pass.
  s.Fault = "unreadable";
  Parser parser(Text);
  const auto parts = parser.Instance();
  if (parser.failed || parts.empty()) return;

  // Where each item stands in the plain and in the complex form.
  const Param* curve = Part(parts, "B_SPLINE_CURVE_WITH_KNOTS");
  const Param* surface = Part(parts, "B_SPLINE_SURFACE_WITH_KNOTS");
  const bool complex = parts.size() > 1;
  const Param* head = nullptr;  // degree(s), control points, form, closed
  const Param* knotsPart = nullptr;
  std::size_t at = 0;           // the index of the first degree in head
  std::size_t knotsAt = 0;      // the index of the first multiplicity list in knotsPart
  bool isSurface = false;
  // Plain form: the degree follows the name at index 1. Head is chosen from the with-knots curve
  // or surface, then B_SPLINE_CURVE, BEZIER_CURVE, B_SPLINE_SURFACE and BEZIER_SURFACE. Only the
  // with-knots forms carry knots, with multiplicities at index 6 for a curve and 8 for a surface.
  if (!complex) {
    head = curve ? curve : surface;
    if (!head) head = Part(parts, "B_SPLINE_CURVE") ? Part(parts, "B_SPLINE_CURVE") : Part(parts, "BEZIER_CURVE");
    if (!head) head = Part(parts, "B_SPLINE_SURFACE") ? Part(parts, "B_SPLINE_SURFACE") : Part(parts, "BEZIER_SURFACE");
    isSurface = surface || Part(parts, "B_SPLINE_SURFACE") || Part(parts, "BEZIER_SURFACE");
    at = 1;
    knotsPart = (curve || surface) ? head : nullptr;
    knotsAt = isSurface ? 8 : 6;
  } else {
    // Complex form: head is the B_SPLINE_CURVE part or else the B_SPLINE_SURFACE part, with the
    // degree at index 0. Knots come from the matching WITH_KNOTS part, which may be absent, and
    // then implied knots are used.
    head = Part(parts, "B_SPLINE_CURVE");
    if (!head) {
      head = Part(parts, "B_SPLINE_SURFACE");
      isSurface = head != nullptr;
    }
    knotsPart = isSurface ? surface : curve;
    at = 0;
    knotsAt = 0;
  }
  if (!head) return;

  s.Degree = Integer(Item(head, at));
  // DegreeV stays 0 for a curve; Curve::SetBSpline relies on this to refuse surfaces.
  s.DegreeV = isSurface ? Integer(Item(head, at + 1)) : 0;
  const Param* poles = Item(head, at + (isSurface ? 2 : 1));
  const Param* closed = Item(head, at + (isSurface ? 4 : 3));
  // The record's flag as the reader has always set it; the sampling asks
  // the curve's own ends whether it closes.
  s.Closed = Text.find(",.T.,") != std::string_view::npos ? 1 : 0;
  (void)closed;
  if (!poles || poles->kind != Param::Kind::List) return;

  // The control points, row by row.
  s.Grid.clear();
  s.ControlPoints.clear();
  // ControlPointHigh is the last index of ControlPoints, -1 while it is empty.
  s.ControlPointHigh = -1;
  s.Columns = 0;
  bool missing = false;
  // Every entry goes into Grid, as null when it is not a reference or is absent from Points, so
  // Grid keeps row-major positions. Only found points of the first row go into ControlPoints.
  // Entries past kMostPoles are dropped and counted as missing.
  const auto take = [&](const Param& p, bool firstRow) {
    if (s.Grid.size() >= kMostPoles) {
      missing = true;
      return;
    }
    TFormaStep::Cartesian_PointT* point =
        p.kind == Param::Kind::Reference ? Points.Find(p.value) : nullptr;
    if (!point) missing = true;
    s.Grid.push_back(point);
    if (firstRow && point) {
      s.ControlPoints.push_back(point);
      ++s.ControlPointHigh;
    }
  };
  std::size_t rows = 1;
  if (isSurface) {
    // For a surface each row runs along v and the rows step along u; every row must have the first
    // row's length.
    rows = poles->items.size();
    for (std::size_t r = 0; r < rows; ++r) {
      const Param& row = poles->items[r];
      if (row.kind != Param::Kind::List) return;
      if (r == 0) s.Columns = static_cast<std::int32_t>(row.items.size());
      if (static_cast<std::int32_t>(row.items.size()) != s.Columns) return void(s.Fault = "rows of differing length");
      for (const Param& p : row.items) take(p, r == 0);
    }
  } else {
    for (const Param& p : poles->items) take(p, true);
    s.Columns = static_cast<std::int32_t>(s.Grid.size());
  }
  if (missing) return void(s.Fault = "control point missing");
  const auto degreeUsable = [](int d) { return d >= 1 && d <= kLargestDegree; };
  if (!degreeUsable(s.Degree) || (isSurface && !degreeUsable(s.DegreeV))) return void(s.Fault = "degree out of range");
  const std::size_t nu = rows, nv = static_cast<std::size_t>(s.Columns);
  // A curve's one row runs along u.
  const std::size_t alongU = isSurface ? nu : nv;
  if (alongU < static_cast<std::size_t>(s.Degree) + 1 ||
      (isSurface && nv < static_cast<std::size_t>(s.DegreeV) + 1))
    return void(s.Fault = "too few control points");

  // The knots.
  std::vector<double> values, multiplicities;
  if (knotsPart) {
    // A surface's knot items come in the order u multiplicities, v multiplicities, u values, v
    // values; a curve has multiplicities and then values.
    if (!Numbers(Item(knotsPart, knotsAt), multiplicities) ||
        !Numbers(Item(knotsPart, knotsAt + (isSurface ? 2 : 1)), values))
      return void(s.Fault = "knots unreadable");
    if (const std::string_view f = SpellKnots(values, multiplicities, s.Degree, alongU, s.Knots); !f.empty())
      return void(s.Fault = f);
    if (isSurface) {
      if (!Numbers(Item(knotsPart, knotsAt + 1), multiplicities) || !Numbers(Item(knotsPart, knotsAt + 3), values))
        return void(s.Fault = "knots unreadable");
      if (const std::string_view f = SpellKnots(values, multiplicities, s.DegreeV, nv, s.KnotsV); !f.empty())
        return void(s.Fault = f);
    }
  } else {
    // Without knots, the spacing is uniform when a UNIFORM part is present and clamped otherwise.
    const bool uniform = Part(parts, "UNIFORM_CURVE") || Part(parts, "UNIFORM_SURFACE");
    ImpliedKnots(uniform ? "UNIFORM" : "", s.Degree, alongU, s.Knots);
    if (isSurface) ImpliedKnots(uniform ? "UNIFORM" : "", s.DegreeV, nv, s.KnotsV);
  }

  // The weights of a rational one.
  s.Weights.clear();
  const Param* rational =
      Part(parts, isSurface ? "RATIONAL_B_SPLINE_SURFACE" : "RATIONAL_B_SPLINE_CURVE");
  if (rational) {
    const Param* list = Item(rational, 0);
    if (!list || list->kind != Param::Kind::List) return void(s.Fault = "weights unreadable");
    std::vector<double> row;
    // A surface's weights arrive as rows and are flattened row by row, matching the order of Grid.
    if (isSurface) {
      for (const Param& r : list->items) {
        if (!Numbers(&r, row)) return void(s.Fault = "weights unreadable");
        s.Weights.insert(s.Weights.end(), row.begin(), row.end());
      }
    } else if (!Numbers(list, s.Weights)) {
      return void(s.Fault = "weights unreadable");
    }
    if (s.Weights.size() != s.Grid.size()) return void(s.Fault = "weights and control points differ");
    for (const double w : s.Weights)
      if (!(w > 0) || !std::isfinite(w)) return void(s.Fault = "weight not above 0");
  }
  s.Fault = {};
}

// Evaluates at T the homogeneous point (x·w, y·w, z·w, w). It needs 1 <= Degree <= 25 to fit d, at
// least Degree + 1 poles, and at least Poles.size() + Degree + 1 knots; T is clamped to [Knots[p],
// Knots[n+1]].
std::array<double, 4> DeBoor(int Degree, const std::vector<double>& Knots,
                             const std::vector<std::array<double, 4>>& Poles, double T) {
  const int p = Degree;
  const int n = static_cast<int>(Poles.size()) - 1;
  const double lo = Knots[static_cast<std::size_t>(p)], hi = Knots[static_cast<std::size_t>(n + 1)];
  T = std::clamp(T, lo, hi);
  // The span k with Knots[k] <= T < Knots[k + 1], the last one at the end.
  int k = n;
  if (T < hi) {
    // The search runs over Knots[p..n+1], so k lies between p and n. Example: knots 0,0,0,1,2,2,2
    // with p = 2, n = 3 and T = 1.5 find index 4 and give k = 3.
    const auto it = std::upper_bound(Knots.begin() + p, Knots.begin() + n + 2, T);
    k = static_cast<int>(it - Knots.begin()) - 1;
  }
  std::array<std::array<double, 4>, 26> d{};
  // d starts as the p + 1 poles k-p..k that act on span k.
  for (int j = 0; j <= p; ++j) d[static_cast<std::size_t>(j)] = Poles[static_cast<std::size_t>(j + k - p)];
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double left = Knots[static_cast<std::size_t>(j + k - p)];
      const double right = Knots[static_cast<std::size_t>(j + 1 + k - r)];
      // A zero-length interval gets alpha 0 rather than a division by zero.
      const double alpha = right > left ? (T - left) / (right - left) : 0;
      for (int c = 0; c < 4; ++c)
        d[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] =
            (1 - alpha) * d[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)] +
            alpha * d[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
    }
  return d[static_cast<std::size_t>(p)];
}

namespace {

P3 PointOf(const TFormaStep::Cartesian_PointT& p) { return {p.X, p.Y, p.Z}; }
P3 PointOf(const TFormaStep::DirectionT& d) { return {d.X, d.Y, d.Z}; }

// The placement's local X and Y axes: the reference direction made
// perpendicular to the axis, or any perpendicular when it is none.
bool Axes(const TFormaStep::Axis2_Placement_3DT* p, P3& origin, P3& x, P3& y) {
  if (!p || !p->Location || !p->Axis) return false;
  origin = PointOf(*p->Location);
  const P3 z = PointOf(*p->Axis);
  // The axis is used as a unit direction in the projection below; only a length above 0.5 is
  // checked.
  if (!(Length(z) > 0.5)) return false;
  P3 r = p->RefDirection ? PointOf(*p->RefDirection) : P3{};
  r = r - Dot(r, z) * z;
  // The fallback crosses the axis with X, or with Y when the axis lies close to X.
  if (!(Length(r) > 1e-9)) r = std::fabs(z.x) < 0.9 ? Cross(z, P3{1, 0, 0}) : Cross(z, P3{0, 1, 0});
  x = (1 / Length(r)) * r;
  y = Cross(z, x);
  // Origin, x and y are already written even when this returns false.
  return Finite(origin);
}

}  // namespace

// Refuses a record with a fault, or a surface. Because Fault is empty, Grid holds no null point.
// Poles become homogeneous, and the range runs from knots[degree] to knots[pole count]. Closed
// holds when the two ends lie within kModelLength.
bool Curve::SetBSpline(const TFormaStep::B_Spline_Curve_With_KnotsT& s) {
  kind_ = Kind::None;
  if (!s.Fault.empty() || s.DegreeV != 0) return false;
  degree_ = s.Degree;
  knots_ = s.Knots;
  poles_.clear();
  for (std::size_t k = 0; k < s.Grid.size(); ++k) {
    const double w = s.Weights.empty() ? 1.0 : s.Weights[k];
    const P3 p = PointOf(*s.Grid[k]);
    poles_.push_back({p.x * w, p.y * w, p.z * w, w});
  }
  T0 = knots_[static_cast<std::size_t>(degree_)];
  T1 = knots_[poles_.size()];
  if (!(T1 > T0)) return false;
  kind_ = Kind::BSpline;
  const std::array<double, 4> a = DeBoor(degree_, knots_, poles_, T0), b = DeBoor(degree_, knots_, poles_, T1);
  Closed = Length(P3{a[0] / a[3] - b[0] / b[3], a[1] / a[3] - b[1] / b[3], a[2] / a[3] - b[2] / b[3]}) <
                           tolerance::kModelLength;
  Sample();
  return true;
}

// Uses the first of BSpline, Line, Circle and Ellipse that is present. A line's parameter counts
// lengths of its direction scaled by Magnitude.
bool Curve::Set(const TFormaStep::SweptCurveT& c) {
  kind_ = Kind::None;
  Closed = false;
  if (c.BSpline) return SetBSpline(*c.BSpline);
  if (c.Line) {
    if (!c.Line->Point || !c.Line->Direction || !c.Line->Direction->Direction) return false;
    origin_ = PointOf(*c.Line->Point);
    xAxis_ = c.Line->Direction->Magnitude * PointOf(*c.Line->Direction->Direction);
    if (!(Length(xAxis_) > 0) || !Finite(xAxis_)) return false;
    // A line is unbounded: its range is set by the boundary's points.
    T0 = -1e6, T1 = 1e6;
    kind_ = Kind::Line;
    return true;
  }
  P3 origin, x, y;
  if (c.Circle) return Axes(c.Circle->Placement, origin, x, y) && SetEllipse(origin, x, y, c.Circle->Radius, c.Circle->Radius);
  if (c.Ellipse)
    return Axes(c.Ellipse->Placement, origin, x, y) &&
           SetEllipse(origin, x, y, c.Ellipse->SemiAxis1, c.Ellipse->SemiAxis2);
  return false;
}

// X and Y are used as given, and the range is always 0 to 2π. Equal semi-axes give Circle.
bool Curve::SetEllipse(P3 Origin, P3 X, P3 Y, double A, double B) {
  kind_ = Kind::None;
  if (!(A > 0) || !(B > 0) || !Finite(Origin) || !Finite(X) || !Finite(Y)) return false;
  origin_ = Origin, xAxis_ = X, yAxis_ = Y;
  a_ = A, b_ = B;
  T0 = 0, T1 = 2 * pi;
  Closed = true;
  kind_ = A == B ? Kind::Circle : Kind::Ellipse;
  Sample();
  return true;
}

P3 Curve::At(double T) const {
  switch (kind_) {
    case Kind::Line: return origin_ + T * xAxis_;
    case Kind::Circle:
    case Kind::Ellipse: return origin_ + (a_ * std::cos(T)) * xAxis_ + (b_ * std::sin(T)) * yAxis_;
    case Kind::BSpline: {
      const std::array<double, 4> h = DeBoor(degree_, knots_, poles_, T);
      return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }
    case Kind::None: break;
  }
  return {};
}

// A B-spline gets 8 × degree per non-empty span, clamped to 8..4000; three spans of degree 3 give
// 72.
int Curve::Segments() const {
  switch (kind_) {
    case Kind::Line: return 1;
    case Kind::Circle:
    case Kind::Ellipse: return 120;
    case Kind::BSpline: {
      int spans = 0;
      for (std::size_t k = static_cast<std::size_t>(degree_); k + 1 < knots_.size() && k < poles_.size(); ++k)
        if (knots_[k + 1] > knots_[k]) ++spans;
      return std::clamp(spans * 8 * degree_, 8, 4000);
    }
    case Kind::None: break;
  }
  return 1;
}

void Curve::Sample() {
  // At least 64 intervals, evenly spaced in T; a circle's 120 segments give 240 intervals and 241
  // samples.
  const int n = std::max(Segments() * 2, 64);
  sampleT_.resize(static_cast<std::size_t>(n) + 1);
  samples_.resize(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double t = T0 + (T1 - T0) * k / n;
    sampleT_[static_cast<std::size_t>(k)] = t;
    samples_[static_cast<std::size_t>(k)] = At(t);
  }
}

// For each component, a sample no lower than both neighbours brackets a local maximum, and one no
// higher brackets a minimum. Sign -1 turns a maximum into a minimum. Sixty golden-section steps
// narrow the bracket. The results are sorted and may repeat a parameter found by several
// components.
std::vector<double> Extremes(const std::function<double(double, int)>& Value, int Components,
                             const std::vector<double>& T) {
  std::vector<double> found;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int c = 0; c < Components; ++c)
    for (std::size_t k = 1; k + 1 < T.size(); ++k) {
      const double a = Value(T[k - 1], c), b = Value(T[k], c), d = Value(T[k + 1], c);
      const double sign = b >= a && b >= d ? -1 : b <= a && b <= d ? 1 : 0;
      // Three equal values mark a flat stretch and are skipped.
      if (sign == 0 || (a == b && b == d)) continue;
      // The least of sign × value between the neighbours.
      double lo = T[k - 1], hi = T[k + 1];
      for (int i = 0; i < 60; ++i) {
        const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
        // The side holding the smaller sign × value is kept.
        if (sign * Value(m1, c) < sign * Value(m2, c))
          hi = m2;
        else
          lo = m1;
      }
      found.push_back((lo + hi) / 2);
    }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<double> Curve::Extremes() const {
  std::vector<double> found;
  if (kind_ == Kind::Circle || kind_ == Kind::Ellipse) {
    // Where a·cos t·x + b·sin t·y is largest and least along each axis.
    const double xs[3] = {xAxis_.x, xAxis_.y, xAxis_.z}, ys[3] = {yAxis_.x, yAxis_.y, yAxis_.z};
    for (int c = 0; c < 3; ++c) {
      // Component c is a·cos t·xs[c] + b·sin t·ys[c], with extremes at atan2(b·ys[c], a·xs[c]) and
      // π beyond it. A component with negligible amplitude has none.
      if (!(std::hypot(a_ * xs[c], b_ * ys[c]) > 1e-12 * a_)) continue;
      const double t = std::atan2(b_ * ys[c], a_ * xs[c]);
      // Each parameter is wrapped into [T0, T0 + 2π); with T0 = 0, -π/2 becomes 3π/2.
      for (const double e : {t, t + pi}) found.push_back(e - 2 * pi * std::floor((e - T0) / (2 * pi)));
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  const auto value = [this](double t, int c) {
    const P3 p = At(t);
    return c == 0 ? p.x : c == 1 ? p.y : p.z;
  };
  found = step_curves::Extremes(value, 3, sampleT_);
  // A closed curve may turn at its seam: looked for across it, the
  // parameters beyond its end taken from its start.
  if (Closed && sampleT_.size() > 2) {
    // Before is negative and after is positive, so the bracket {before, 0, after} straddles the
    // seam.
    const double before = sampleT_[sampleT_.size() - 2] - T1, after = sampleT_[1] - T0;
    const auto across = [&](double s, int c) { return value(s < 0 ? T1 + s : T0 + s, c); };
    for (const double s : step_curves::Extremes(across, 3, {before, 0, after}))
      found.push_back(s < 0 ? T1 + s : T0 + s);
    std::sort(found.begin(), found.end());
  }
  return found;
}

double Curve::Nearest(P3 P) const {
  // A line's parameter is the exact projection of P onto it.
  if (kind_ == Kind::Line) return Dot(P - origin_, xAxis_) / Dot(xAxis_, xAxis_);
  if (samples_.empty()) return T0;
  std::size_t best = 0;
  double bestDistance = Length(samples_[0] - P);
  for (std::size_t k = 1; k < samples_.size(); ++k)
    if (const double d = Length(samples_[k] - P); d < bestDistance) bestDistance = d, best = k;
  // Refined between the neighbouring samples by golden sections.
  double lo = sampleT_[best > 0 ? best - 1 : 0], hi = sampleT_[std::min(best + 1, sampleT_.size() - 1)];
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int k = 0; k < 40; ++k) {
    const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    if (Length(At(m1) - P) < Length(At(m2) - P))
      hi = m2;
    else
      lo = m1;
  }
  return (lo + hi) / 2;
}

}  // namespace step_curves
