#pragma once
// What the DXF reader's tests share: the store as one line per record, and
// a drawing typed as its lines.
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "dxf/dxf_form.h"
#include "support/world.h"

namespace dxftest {

inline std::string Num(double v) { return DataTextServices::FormatNumber(4, v); }

// An element as "line x1 y1 x2 y2 z" or "arc cx cy r start end", then what
// else it carries: its layer, line-type class, block, dimension mark and
// ellipse values, each only when set.
inline std::string Describe(const TFormaDxf::GeomT& e) {
  std::string s = e.ElementType == 1 ? "line" : e.ElementType == 2 ? "arc" : "type " + Num(e.ElementType);
  for (double v : e.Geometry) s += " " + Num(v);
  if (e.EllipseRatio != 0 || e.EllipseAngle != 0) s += " ellipse " + Num(e.EllipseRatio) + " " + Num(e.EllipseAngle);
  if (!e.Layer.empty()) s += " layer " + e.Layer.str();
  if (e.LineType != 0) s += " class " + std::to_string(e.LineType);
  if (!e.BlockName.empty()) s += " block " + e.BlockName.str();
  if (e.Additional != 0) s += " additional";
  return s;
}

// A text as "text 'Hello' x y height rotation width", then its alignments
// and layer and block when set.
inline std::string Describe(const TFormaDxf::GeomTextT& t) {
  std::string s = "text '" + t.Text + "' " + Num(t.X) + " " + Num(t.Y) + " h " + Num(t.Height) + " r " +
                  Num(t.Rotation) + " w " + Num(t.WidthFactor);
  if (t.HorizontalAlign != 0) s += " align " + std::to_string(t.HorizontalAlign);
  if (t.Attachment != 0) s += " attach " + std::to_string(t.Attachment);
  if (!t.Layer.empty()) s += " layer " + t.Layer;
  if (!t.BlockName.empty()) s += " block " + t.BlockName;
  return s;
}

// Every element, then every text, one line each; empty slots are skipped.
inline std::vector<std::string> Store(const TFormaDxf& dxf) {
  std::vector<std::string> lines;
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i)
    if (const auto* e = dxf.Elements.at(i)) lines.push_back(Describe(*e));
  for (std::int32_t i = 1; i <= dxf.TextCount; ++i)
    if (const auto* t = dxf.Texts.at(i)) lines.push_back(Describe(*t));
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Lines of a drawing, a code and its value in turn.
using Pairs = std::vector<std::string>;
inline Pairs operator+(Pairs a, const Pairs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A drawing of group-code pairs: the lines given, each ended by "\n".
inline std::string Lines(const std::vector<std::string>& lines) { return Joined(lines); }

// The lines of an ENTITIES section around the given pairs, ended by EOF.
inline std::string Entities(const std::vector<std::string>& pairs) {
  std::vector<std::string> all = {"0", "SECTION", "2", "ENTITIES"};
  all.insert(all.end(), pairs.begin(), pairs.end());
  all.insert(all.end(), {"0", "ENDSEC", "0", "EOF"});
  return Lines(all);
}

// Built by appending: GCC 12 misreads the moves of a chain of "+" inlined
// into a loop as a copy out of bounds.
inline std::string Fixture(const std::string& name) {
  std::string path = ZARNO_TEST_DATA;
  path += "/dxf/";
  path += name;
  return path;
}

}  // namespace dxftest
