// No element with a value that is not finite, or at 1e15 or beyond, reaches
// the store: the word that would make it is an error of its line. And every
// input kept from the fuzz targets (tests/data/fuzz/TARGET/) replays through
// the target's own checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "compile_helpers.h"
#include "../../fuzz/contour_text.h"
#include "../../fuzz/engraving_font.h"
#include "../../fuzz/geometry_text.h"
#include "../../fuzz/keyword_value.h"
#include "../../fuzz/kernel.h"
#include "../../fuzz/settings_file.h"
#include "../../fuzz/text_file.h"
#include "../../fuzz/translation.h"
#include "support/fuzz_replay.h"

namespace finite_values_test {

using namespace compiletest;

bool StoreIsStorable(const TFormaGeom& geom) {
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const auto* e = geom.Element(i);
    if (!e) continue;
    for (double v : e->Geometry)
      if (!(std::fabs(v) < tolerance::kLargestCoordinate)) return false;
  }
  return true;
}

std::string Repeat(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line + "\n";
  return s;
}

TEST(FiniteValues, TheLineThatWouldStoreANonFiniteElementIsTheError) {
  struct Case {
    std::string text;
    std::string error;
    std::size_t elements;
  } cases[] = {
      // An addition beyond the bound is refused like a division by 0: the
      // value read stays, and no word fails.
      {"x0 y0\nx1 +1e308 b5\n", "", 1},
      {"#1=1 +1e308\n#2=#1 +1e308\nx0 y0\nx#2 y0\n", "", 1},
      // Squaring stops at the bound: each refused product leaves its first
      // value, and the arc of radius 1e12 is an ordinary one.
      {"#1=999999 * 999999\n#2=#1 * #1\n#3=#2 * #2\n#4=#3 * #3\n#5=#4 * #4\nx0 y0\nx#5 y#5 b#4\n", "", 1},
      // Scaling by 100: the seventh leaves the line 1.4e14 long, the eighth
      // would put it at 1.4e16, and the line is gone with the error.
      {"x0 y0\nx1 y1\n" + Repeat("fs 100", 157), "1   :   ( fs 100 )", 0},
      {"x0 y0\nx1 y1\n" + Repeat("fs 100", 7), "", 1},
      // A contour number beyond the int range is tested before any cast.
      {"%1 +1e10\nx0 y0\nx1 y0\n", "0   :   ( %1 +1e10 )", 0},
      {"%1 +2\nx0 y0\nx1 y0\n", "", 1},
      // A chamfer of a given length at a reversing corner has no legs.
      {"x0 y0\nx10 y0 cf-2\nx5 y0\n", "1   :   ( x5 y0 )", 2},
      {"x0 y0\nx10 y0 cf-2\nx10 y5\n", "", 3},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done);
    EXPECT_EQ(f.error, c.error) << c.text.substr(0, 60);
    std::size_t count = 0;
    for (std::int32_t i = 1; i <= f.geom.ElementCount; ++i) count += f.geom.Element(i) != nullptr;
    EXPECT_EQ(count, c.elements) << c.text.substr(0, 60) << "\n" << Describe(f.geom);
    EXPECT_TRUE(StoreIsStorable(f.geom)) << Describe(f.geom);
  }
}

TEST(FiniteValues, ATransformationLineThatWouldStoreOneIsTheError) {
  Fixture f;
  f.geom.TransformLines.assign(8, "fs 100");
  EXPECT_EQ(f.Compile("%1\nx0 y0\nx1 y1\n%2\nx0 y0\nx2 y0\n"), CompileStatus::Done);
  EXPECT_EQ(f.error, "-1   :   ( fs 100 )");
  EXPECT_TRUE(StoreIsStorable(f.geom)) << Describe(f.geom);
  f.geom.TransformLines.assign(7, "fs 100");
  EXPECT_EQ(f.Compile("%1\nx0 y0\nx1 y1\n"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  ASSERT_EQ(f.geom.ElementCount, 1);
  EXPECT_DOUBLE_EQ(f.geom.Element(1)->Geometry[2], 1e14);
}

using Target = int (*)(const std::uint8_t*, std::size_t);

TEST(FiniteValues, KeptFuzzInputsReplay) {
  const std::pair<const char*, Target> targets[] = {
      {"fuzz/contour_text", fuzz::ContourText},   {"fuzz/keyword_value", fuzz::KeywordValue},
      {"fuzz/geometry_text", fuzz::GeometryText}, {"fuzz/settings_file", fuzz::SettingsFile},
      {"fuzz/text_file", fuzz::TextFile},         {"fuzz/engraving_font", fuzz::EngravingFont},
      {"fuzz/translation", fuzz::Translation},    {"fuzz/kernel", fuzz::Kernel},
  };
  int replayed = 0;
  for (const auto& [folder, target] : targets) {
    replayed += fuzzreplay::ReplayFolders({folder}, [target = target](const std::string& bytes) {
      Fixture f;
      target(fuzzreplay::Data(bytes), bytes.size());
    });
  }
  EXPECT_GT(replayed, 0);
}

TEST(FiniteValues, OnlyNumbersCountAsNonFiniteInWrittenLines) {
  struct Case {
    const char* line;
    bool nonFinite;
  } cases[] = {
      {"G1 X10 Y20", false}, {"(naname)", false},  {"(Info)", false},       {"; nan inf", false},
      {"(x (nan) y)", false}, {"L X+10 FMAX", false}, {"G1 Xnan Y2", true}, {"x-inf y0", true},
      {"b nan", true},        {"nan", true},        {"-inf", true},         {"X+nan", true},
      {"G1 X1 (inf) Yinf", true},
  };
  for (const auto& c : cases) EXPECT_EQ(fuzz::HoldsNonFiniteNumber(c.line), c.nonFinite) << c.line;
}

}  // namespace finite_values_test
