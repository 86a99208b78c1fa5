#pragma once
// Building turning element lists in tests and comparing them with a table.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/novalue.h"
#include "machining/turn_form.h"
#include "support/world.h"

namespace turntest {

constexpr double pi = std::numbers::pi;
constexpr double Rapid = NoValue;

// An element: type, the five geometry values, feed and compensation.
struct El {
  double type = 1;
  double g[5] = {};
  double feed = 0;
  int comp = 0;
};

inline El L(double x1, double y1, double x2, double y2, double feed = 0, int comp = 0) {
  return {1, {x1, y1, x2, y2, 0}, feed, comp};
}
inline El A(double cx, double cy, double r, double a1, double a2, double feed = 0, int comp = 0) {
  return {2, {cx, cy, r, a1, a2}, feed, comp};
}

inline void Put(TFormaTurn::ElementList& list, const El& e) {
  ASSERT_TRUE(list.Add());
  TFormaTurn::ElementT& x = *list.Current;
  x.ElementType = e.type;
  for (int k = 0; k < 5; ++k) x.Geometry[static_cast<std::size_t>(k)] = e.g[k];
  x.Feed = e.feed;
  x.Compensation = static_cast<std::uint8_t>(e.comp);
}

inline void PutAll(TFormaTurn::ElementList& list, const std::vector<El>& elements) {
  for (const El& e : elements) Put(list, e);
}

inline std::string Describe(const TFormaTurn::ElementT& e) {
  std::ostringstream s;
  s.precision(12);
  s << (e.ElementType == 1 ? "L" : e.ElementType == 2 ? "A" : "?") << "(" << e.Geometry[0] << ", " << e.Geometry[1]
    << ", " << e.Geometry[2] << ", " << e.Geometry[3];
  if (e.ElementType == 2) s << ", " << e.Geometry[4];
  s << ")";
  if (e.Feed == NoValue)
    s << " max";
  else if (e.Feed != 0)
    s << " f" << e.Feed;
  if (e.Compensation) s << " g4" << int(e.Compensation);
  return s.str();
}

inline std::string Describe(const TFormaTurn::ElementList& list) {
  std::string s;
  for (int i = 1; i <= list.Count; ++i)
    s += "  " + (list.Element(i) ? Describe(*list.Element(i)) : std::string("(empty)")) + "\n";
  return s;
}

// Two angles name the same direction.
inline bool SameAngle(double a, double b, double tolerance) {
  double d = std::fmod(std::fabs(a - b), 2 * pi);
  return std::fmin(d, 2 * pi - d) <= tolerance;
}

// The list holds exactly these elements in slots 1..n: same type, feed and
// compensation, geometry within the tolerance (arc angles as directions).
inline ::testing::AssertionResult SameElements(const TFormaTurn::ElementList& list, const std::vector<El>& want,
                                               double tolerance = 1e-9) {
  if (list.Count != static_cast<int>(want.size()))
    return ::testing::AssertionFailure() << "got " << list.Count << " elements, want " << want.size() << ":\n"
                                         << Describe(list);
  for (std::size_t k = 0; k < want.size(); ++k) {
    const TFormaTurn::ElementT* e = list.Element(static_cast<int>(k) + 1);
    const El& w = want[k];
    bool same = e && e->ElementType == w.type && e->Feed == w.feed && e->Compensation == w.comp;
    const int values = w.type == 2 ? 5 : 4;
    for (int j = 0; same && j < values; ++j) {
      const double got = e->Geometry[static_cast<std::size_t>(j)];
      same = j >= 3 && w.type == 2 ? SameAngle(got, w.g[j], tolerance) : std::fabs(got - w.g[j]) <= tolerance;
    }
    if (!same)
      return ::testing::AssertionFailure() << "element " << k + 1 << " differs; got:\n" << Describe(list);
  }
  return ::testing::AssertionSuccess();
}

struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaTurn& turn = world.create<TFormaTurn>();
};

}  // namespace turntest
