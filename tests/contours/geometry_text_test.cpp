#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/textfile.h"
#include "support/world.h"

namespace geometry_text_test {

using Lines = std::vector<std::string>;

struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
};

std::string Show(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

TEST(GeometryText, WriterAppendsNonEmptySlotsAfterTheTrimmedText) {
  Fixture f;
  f.geom.ContourTexts[7] = {"  (Lid) ", "", " x0 y0  ", "x10"};
  f.geom.ContourTexts[2] = {"(Ring)", "x5 y5"};
  f.geom.ContourTexts[9] = {"   ", ""};
  f.geom.ContourTexts[254] = {"x1 y1"};
  Lines list{"", "  ", " {Geometry}  ", "", " "};
  f.geom.AppendGeometryText(list);
  EXPECT_EQ(list, (Lines{"{Geometry}", "", "%2", "(Ring)", "x5 y5", "", "%7", "(Lid)", "x0 y0", "x10", "", "%9"}))
      << Show(list);

  Lines empty;
  Fixture g;
  g.geom.AppendGeometryText(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(GeometryText, ReaderDistributesBlocksIntoSlots) {
  Fixture f;
  f.geom.ContourTexts[4] = {"old"};
  f.geom.HoleDiameters[4][0] = 6;
  const std::string file = f.world.path("Project/p.zo");
  WriteFile(file,
            "{Zarno}\r\nx99 before any header\r\n"
            "%5 (Pocket)\r\n  x0 y0  \r\n\r\n"
            "%300\r\nx1\r\n"
            "%2.6\r\n(Three)\r\n"
            "%0\r\nstill three\r\n"
            "%abc\r\n"
            "%5\r\nx10\r\n"
            "  %8 ) odd ( \r\n"
            "%1 Lead (Name) tail ) more\r\n"
            "%6 x(Tight)\r\n");
  EXPECT_EQ(f.geom.LoadGeometryFile(file), TFormaGeom::GeometryLoad::Loaded);
  EXPECT_EQ(f.geom.ContourTexts[5], (Lines{"(Pocket)", "x0 y0", "", "x1", "x10"})) << Show(f.geom.ContourTexts[5]);
  EXPECT_EQ(f.geom.ContourTexts[3], (Lines{"(Three)", "still three"})) << Show(f.geom.ContourTexts[3]);
  EXPECT_TRUE(f.geom.ContourTexts[8].empty());
  EXPECT_EQ(f.geom.ContourTexts[1], (Lines{"(Name)"})) << Show(f.geom.ContourTexts[1]);
  // The name line starts one character before the bracket.
  EXPECT_EQ(f.geom.ContourTexts[6], (Lines{"x(Tight)"}));
  EXPECT_TRUE(f.geom.ContourTexts[4].empty());
  EXPECT_EQ(f.geom.HoleDiameters[4][0], 0);
}

TEST(GeometryText, MissingFileChangesNothing) {
  Fixture f;
  f.geom.ContourTexts[4] = {"x1"};
  EXPECT_EQ(f.geom.LoadGeometryFile(f.world.path("none.zo")), TFormaGeom::GeometryLoad::FileMissing);
  EXPECT_EQ(f.geom.ContourTexts[4], Lines{"x1"});
}

TEST(GeometryText, PreviewBlockGoesToTheFirstFreeSlot) {
  Fixture f;
  const std::string file = f.world.path("p.zo");
  WriteFile(file, "%254 (Seen)\nx1 y1\n%1\nx0\n%3\nx3\n%254\nx2\n");
  EXPECT_EQ(f.geom.LoadGeometryFile(file), TFormaGeom::GeometryLoad::Loaded);
  EXPECT_EQ(f.geom.ContourTexts[2], (Lines{"(Seen)", "x1 y1", "x2"}));
  EXPECT_TRUE(f.geom.ContourTexts[254].empty());

  std::string full;
  for (int n = 1; n <= 253; ++n) full += "%" + std::to_string(n) + "\nx" + std::to_string(n) + "\n";
  WriteFile(file, full + "%254\nx254\n");
  EXPECT_EQ(f.geom.LoadGeometryFile(file), TFormaGeom::GeometryLoad::PreviewNotLoaded);
  EXPECT_EQ(f.geom.ContourTexts[253], Lines{"x253"});
  EXPECT_TRUE(f.geom.ContourTexts[254].empty());
}

TEST(GeometryText, WrittenProjectReadsBack) {
  Fixture f;
  f.geom.ContourTexts[1] = {"(Ring)", "g41", "x0 y0", "x10 b5"};
  f.geom.ContourTexts[12] = {"(Bohrung \xC3\x9C)", "g81", "d 5", "x3 y4"};
  f.geom.ContourTexts[253] = {"x1"};
  Lines project{"{Zarno}", "{Settings}", "a=1", "{Geometry}"};
  f.geom.AppendGeometryText(project);
  // The project writer leaves the empty lines out.
  std::erase(project, std::string());
  const std::string file = f.world.path("Project/round.zo");
  ASSERT_TRUE(textfile::WriteLines(file, project));

  Fixture g;
  EXPECT_EQ(g.geom.LoadGeometryFile(file), TFormaGeom::GeometryLoad::Loaded);
  for (int n = 1; n <= 254; ++n) EXPECT_EQ(g.geom.ContourTexts[n], f.geom.ContourTexts[n]) << n;
}

}  // namespace geometry_text_test
