#pragma once
// Compiling contour texts in tests and comparing the elements with a table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/novalue.h"
#include "support/world.h"

namespace compiletest {

constexpr double pi = std::numbers::pi;

// An expected element: type, the five geometry values, contour, kind, feed.
struct Elem {
  double type;
  double v1, v2, v3, v4, v5;
  int contour = 1;
  int kind = 0;
  double feed = 0;
};

inline Elem L(double x1, double y1, double x2, double y2, int contour = 1, int kind = 0, double feed = 0) {
  return {1, x1, y1, x2, y2, 0, contour, kind, feed};
}
inline Elem A(double cx, double cy, double r, double a1, double a2, int contour = 1, int kind = 0,
              double feed = 0) {
  return {2, cx, cy, r, a1, a2, contour, kind, feed};
}

inline std::vector<std::string> SplitText(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

inline std::string Describe(const TFormaGeom::GeomT& e) {
  std::ostringstream s;
  s.precision(12);
  s << (e.ElementType == 1 ? "L" : e.ElementType == 2 ? "A" : "?") << "(" << e.Geometry[0] << ", " << e.Geometry[1]
    << ", " << e.Geometry[2] << ", " << e.Geometry[3] << ", " << e.Geometry[4] << ") c" << e.Contour << " k"
    << int(e.Kind) << " f" << e.Feed;
  return s.str();
}

inline std::string Describe(const TFormaGeom& geom) {
  std::string s;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i)) s += "  " + Describe(*e) + "\n";
  return s;
}

// Appends an element with the fields of e, as a compiler would have made it.
inline TFormaGeom::GeomT& PutElement(TFormaGeom& geom, const Elem& e) {
  EXPECT_TRUE(geom.NewElement());
  TFormaGeom::GeomT& x = *geom.CurrentElement;
  x.ElementType = e.type;
  x.Geometry = {e.v1, e.v2, e.v3, e.v4, e.v5};
  x.Contour = e.contour;
  x.Kind = static_cast<std::uint8_t>(e.kind);
  x.Feed = e.feed;
  return x;
}

// The list holds exactly these elements, in this order.
inline ::testing::AssertionResult SameElements(const TFormaGeom& geom, const std::vector<Elem>& want) {
  std::vector<const TFormaGeom::GeomT*> got;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i)) got.push_back(e);
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "got " << got.size() << " elements, want " << want.size() << ":\n"
                                         << Describe(geom);
  for (std::size_t k = 0; k < want.size(); ++k) {
    const auto& e = *got[k];
    const Elem& w = want[k];
    const double v[5] = {w.v1, w.v2, w.v3, w.v4, w.v5};
    bool same = e.ElementType == w.type && e.Contour == w.contour && e.Kind == w.kind && e.Feed == w.feed;
    for (int j = 0; j < 5; ++j) same = same && std::fabs(e.Geometry[j] - v[j]) <= 1e-9;
    if (!same)
      return ::testing::AssertionFailure() << "element " << k + 1 << " differs; got:\n" << Describe(geom);
  }
  return ::testing::AssertionSuccess();
}

struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  std::string error;

  CompileStatus Compile(const std::string& text) {
    error = "unset";
    return geom.CompileContours(SplitText(text), error);
  }
};

// A contour text and what it compiles to: the elements and the error text.
struct TextCase {
  const char* text;
  std::vector<Elem> want;
  std::string error = "";
};

inline void CheckTexts(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, c.error) << c.text;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.text;
  }
}

}  // namespace compiletest
