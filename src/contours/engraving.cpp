#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/geometry_kernel.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/text.h"
#include "core/textfile.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr char32_t kBlank = U' ';
constexpr char32_t kReplacement = 0xFFFD;

// The code points of a UTF-8 text; a byte that starts no valid sequence
// stands for a character without glyph.
std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t code = length == 1 ? c : length == 2 ? c & 0x1Fu : length == 3 ? c & 0x0Fu : c & 0x07u;
    bool valid = length > 0 && i + length <= s.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

// The smallest and largest X of a glyph's strokes: the ends of lines, and of
// arcs their ends and those of their four extreme points that lie on them.
struct Extent {
  bool any = false;
  double x0 = 0, x1 = 0;
  void Take(double x) {
    x0 = any ? std::min(x0, x) : x;
    x1 = any ? std::max(x1, x) : x;
    any = true;
  }
};

Extent GlyphExtent(const std::vector<TFormaGeom::GlyphElementT>& glyphs, double code) {
  Extent extent;
  for (const auto& g : glyphs) {
    if (g.Code != code) continue;
    const auto& v = g.Geometry;
    if (g.ElementType == kLineType) {
      extent.Take(v[0]);
      extent.Take(v[2]);
    } else if (g.ElementType == kArcType) {
      const double r = std::fabs(v[2]);
      extent.Take(v[0] + r * std::cos(v[3]));
      extent.Take(v[0] + r * std::cos(v[4]));
      const double extremes[4][2] = {{v[0] + r, v[1]}, {v[0] - r, v[1]}, {v[0], v[1] + r}, {v[0], v[1] - r}};
      for (const auto& p : extremes)
        if (kernel::PointOnArc({v[0], v[1]}, v[2], v[3], v[4], {p[0], p[1]})) extent.Take(p[0]);
    }
  }
  return extent;
}

// Turns a point about (x, y) by angle, through its distance and direction
// from there.
void TurnPoint(double x, double y, double angle, double& px, double& py) {
  const kernel::Point turned = kernel::RotatedPoint({px, py}, angle, {x, y});
  px = turned.x;
  py = turned.y;
}

// Moves a stroke (already in drawing units) by (x, y + radius) and turns it
// about (x, y) by angle.
void PlaceStroke(double type, std::array<double, 5>& v, double x, double y, double radius,
                 double angle) {
  if (type == kLineType) {
    v[0] += x, v[1] += y + radius, v[2] += x, v[3] += y + radius;
    TurnPoint(x, y, angle, v[0], v[1]);
    TurnPoint(x, y, angle, v[2], v[3]);
    return;
  }
  double cx = v[0] + x, cy = v[1] + y + radius;
  const double r = std::fabs(v[2]);
  double sx = cx + r * std::cos(v[3]), sy = cy + r * std::sin(v[3]);
  double ex = cx + r * std::cos(v[4]), ey = cy + r * std::sin(v[4]);
  TurnPoint(x, y, angle, cx, cy);
  TurnPoint(x, y, angle, sx, sy);
  TurnPoint(x, y, angle, ex, ey);
  v[0] = cx, v[1] = cy;
  v[3] = kernel::DirectionAngle({cx, cy}, {sx, sy});
  v[4] = kernel::DirectionAngle({cx, cy}, {ex, ey});
}

}  // namespace

void TFormaGeom::ClearEngravingFont() {
  GlyphElements.clear();
  GlyphTop = -1;
  LetterSpacing = 0;
}

bool TFormaGeom::ReadEngravingFont() {
  ClearEngravingFont();
  TFormaDaten& d = *FormaDaten;
  const auto& values = std::as_const(d.Values);
  double code = 0;
  bool spacingRead = false;
  // The current point and the point before it; a stroke's first point only
  // sets its start.
  double px = NoValue, py = NoValue, qx = NoValue, qy = NoValue;
  bool inStroke = false;
  std::string line;
  for (const std::string& raw : FontLines) {
    const std::string_view trimmed = text::Trim(raw);
    if (trimmed.empty()) continue;
    line.assign(1, ' ');
    line += text::UpperAscii(trimmed);
    line += ' ';
    if (trimmed[0] == '%') {
      const double read = d.GetKeywordValue(line, "K");
      const double spacing = values[2];
      if (read == NoValue) break;
      code = std::nearbyint(read);
      if (code == 32) {
        if (spacing == NoValue) break;
        LetterSpacing = std::fabs(spacing);
        spacingRead = true;
      }
      px = py = qx = qy = NoValue;
      inStroke = false;
      continue;
    }
    bool broken = false;
    for (auto [word, coordinate] : {std::pair{" X", &px}, std::pair{" Y", &py}}) {
      if (line.find(word) == std::string::npos) continue;
      const double v = d.GetKeywordValue(line, std::string_view(word).substr(1));
      if (v == NoValue) broken = true;
      *coordinate = v;
    }
    if (broken) break;
    double radius = NoValue, solution = NoValue;
    if (line.find(" B") != std::string::npos) {
      radius = d.GetKeywordValue(line, "B");
      solution = values[2];
    }
    // A point with a coordinate still unknown neither starts nor continues
    // a stroke.
    if (px == NoValue || py == NoValue) continue;
    if (!inStroke) {
      qx = px, qy = py;
      inStroke = true;
      continue;
    }
    if (px == qx && py == qy) continue;
    GlyphElementT glyph;
    glyph.Code = code;
    if (radius != NoValue && radius != 0) {
      const auto centre = kernel::IntersectCircles({qx, qy}, 0, {px, py}, 0, radius, solution);
      if (!centre) break;
      const double cx = centre->cross.x, cy = centre->cross.y;
      glyph.ElementType = kArcType;
      glyph.Geometry = {cx, cy, radius, kernel::DirectionAngle({cx, cy}, {qx, qy}),
                        kernel::DirectionAngle({cx, cy}, {px, py})};
    } else {
      glyph.ElementType = kLineType;
      glyph.Geometry = {qx, qy, px, py, 0};
    }
    GlyphElements.push_back(glyph);
    qx = px, qy = py;
    if (line.find('|') != std::string::npos) inStroke = false;
  }
  GlyphTop = static_cast<std::int32_t>(GlyphElements.size()) - 1;
  const bool any = !GlyphElements.empty() || spacingRead;
  if (!any) ClearEngravingFont();
  return any;
}

bool TFormaGeom::EngraveText(const std::string& Text, double Contour, double X, double Y, double Angle,
                             double Radius, double Height, double K) {
  double height = std::fabs(Height), radius = std::fabs(Radius);
  if (Angle == NoValue) Angle = 0;
  if (X == NoValue) X = 0;
  if (Y == NoValue) Y = 0;
  height = std::clamp(height, 1.0, 500.0);
  if (radius > 999) radius = 0;
  if (K == 0 || K == NoValue) K = 1;
  K = std::clamp(K, 0.5, 2.0);

  const std::string_view text = text::Trim(Text);
  if (text.empty()) return false;
  if (GlyphTop < 1 && !ReadEngravingFont()) return false;
  PurgeTemporaryElements();

  struct Character {
    double code;
    bool blank;
    Extent extent;
  };
  std::vector<Character> characters;
  for (char32_t c : CodePoints(text)) {
    const double code = static_cast<double>(c);
    characters.push_back({code, c == kBlank, c == kBlank ? Extent{} : GlyphExtent(GlyphElements, code)});
  }

  // On a circle each character turns the next one by the arcsine of its
  // width over the radius; a circle too small for that has no answer, and
  // nothing is made. A radius not above the height would put the letters'
  // feet beyond the centre, mirrored and overlapping: refused too.
  std::vector<double> turns;
  if (radius > 0 && radius <= height) return false;
  if (radius > 0) {
    for (const Character& c : characters) {
      double chord = LetterSpacing * height * K;
      if (!c.blank && c.extent.any) chord += (c.extent.x0 + (c.extent.x1 - c.extent.x0) / 2) * height;
      const double ratio = chord / (radius - height);
      if (!(std::fabs(ratio) <= 1)) return false;
      turns.push_back(std::asin(ratio));
    }
  }

  const auto contour = static_cast<std::int32_t>(std::nearbyint(Contour));
  bool added = false;
  // Adds the glyph's strokes, shifted right by pen (font units), scaled by
  // the height and placed at angle.
  auto strokes = [&](double code, double pen, double angle) {
    for (const GlyphElementT& g : GlyphElements) {
      if (g.Code != code) continue;
      if (g.ElementType != kLineType && g.ElementType != kArcType) continue;
      std::array<double, 5> v = g.Geometry;
      if (g.ElementType == kLineType) {
        v[0] = (v[0] + pen) * height, v[1] *= height, v[2] = (v[2] + pen) * height, v[3] *= height;
      } else {
        v[0] = (v[0] + pen) * height, v[1] *= height, v[2] *= height;
      }
      PlaceStroke(g.ElementType, v, X, Y, radius, angle);
      if (!NewElement()) return false;
      GeomT& e = *CurrentElement;
      e.Contour = contour;
      e.ElementType = g.ElementType;
      e.Geometry = v;
      added = true;
    }
    return true;
  };

  if (radius == 0) {
    double pen = 0;
    for (const Character& c : characters) {
      if (!c.blank) {
        if (!strokes(c.code, pen, Angle)) return false;
        if (c.extent.any) pen += c.extent.x1 - c.extent.x0;
      }
      pen += LetterSpacing * K;
    }
  } else {
    double angle = Angle - pi / 2;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      if (!characters[i].blank && !strokes(characters[i].code, 0, angle)) return false;
      angle -= turns[i];
    }
  }
  return added;
}

LineStep ContourCompiler::HandleENGRAVING(CompileState& s) {
  const std::string_view raw = s.RawLine;
  const std::size_t open = raw.find('{'), close = raw.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return LineStep::Failed;
  const std::string text(text::Trim(raw.substr(open + 1, close - open - 1)));

  // The values stand outside the braces: a letter of the text is no word.
  const std::size_t from = s.Line.find('{');
  if (from != std::string::npos) {
    std::size_t to = s.Line.rfind('}');
    if (to == std::string::npos || to < from) to = s.Line.size() - 2;
    s.BlankLetters(from, to + 1 - from);
  }
  s.TakeFlag(" &ENGRAVING");
  double x = NoValue, y = NoValue, a = NoValue, r = NoValue, h = NoValue, k = NoValue;
  s.Take(" X", x);
  s.Take(" Y", y);
  s.Take(" A", a);
  s.Take(" R", r);
  s.Take(" H", h);
  s.Take(" K", k);
  if (x == NoValue || y == NoValue || h == NoValue) return LineStep::Failed;
  if (a == NoValue) a = 0;
  if (r == NoValue) r = 0;

  const std::int32_t before = Form.ElementCount;
  const bool engraved = Form.EngraveText(text, s.Contour == 0 ? 1 : s.Contour, x, y, a * pi / 180, r, h, k);
  for (std::int32_t i = before + 1; i <= Form.ElementCount; ++i)
    if (GeomT* e = Form.Element(i)) Form.FinishElement(s, *e);
  return engraved ? LineStep::Statement : LineStep::Failed;
}
