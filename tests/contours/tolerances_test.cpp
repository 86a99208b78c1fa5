#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "compile_helpers.h"
#include "core/tolerances.h"

// The contour code's named tolerances, each probed from just inside (half
// the tolerance) and just outside (twice it), so that a tolerance loosened or
// tightened tenfold turns one of the two answers.
namespace {

using namespace compiletest;
using namespace tolerance;

bool HasLine(const std::vector<std::string>& lines, const std::string& want) {
  return std::find(lines.begin(), lines.end(), want) != lines.end();
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

struct Probe {
  const char* name;
  std::function<bool(Fixture& f, double at)> answer;
  bool inside, outside;
};

TEST(ContourTolerances, EachToleranceHoldsAtItsBoundary) {
  const Probe probes[] = {
      {.name = "kJoinGap: elements a hair apart are written as one piece",
       .answer =
           [](Fixture& f, double at) {
             PutElement(f.geom, L(0, 0, 10, 0));
             PutElement(f.geom, L(10, at * kJoinGap, 20, at * kJoinGap));
             std::vector<std::string> lines;
             EXPECT_TRUE(f.geom.ContourToText(1, 3, lines, "", ""));
             return !HasLine(lines, "|");
           },
       .inside = true,
       .outside = false},
      {.name = "kIsoCoordinateChange: a coordinate that hardly changes is not written",
       .answer =
           [](Fixture& f, double at) {
             PutElement(f.geom, L(0, 0, 10, 0));
             PutElement(f.geom, L(10, 0, 20, at * kIsoCoordinateChange));
             std::vector<std::string> lines;
             EXPECT_TRUE(f.geom.ContourToGCode(lines, 1, 17));
             return !Contains(lines, "Y0.00");
           },
       .inside = true,
       .outside = false},
  };
  for (const Probe& p : probes) {
    for (double at : {0.5, 2.0}) {
      Fixture f;
      EXPECT_EQ(p.answer(f, at), at < 1 ? p.inside : p.outside) << p.name << " at " << at << " times the tolerance";
    }
  }
}

}  // namespace
