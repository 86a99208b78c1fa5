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

TEST(GeometryText, TheNameLineStartsWithTheWholeCharacterBeforeTheBracket) {
  // The same header in the file's own bytes: a letter of two (and, in UTF-8,
  // three and four) bytes before "(" is taken whole, so the text stays UTF-8.
  struct Case {
    const char* name;
    textfile::CodePage page;
    std::string bytes;
    std::string nameLine;
  } cases[] = {
      {"1252 \xD8", textfile::CodePage::Windows1252, "%1 Bohrung \xD8(8)", "\xC3\x98(8)"},
      {"1252 \xFC", textfile::CodePage::Windows1252, "%1 Gr\xFC(8)", "\xC3\xBC(8)"},
      {"1251 \xC4", textfile::CodePage::Windows1251, "%1 \xCA\xEE\xED\xF2\xF3\xF0 \xC4(8)", "\xD0\x94(8)"},
      {"UTF-8 two bytes", textfile::CodePage::Windows1252, "%1 Bohrung \xC3\x98(8)", "\xC3\x98(8)"},
      {"UTF-8 three bytes", textfile::CodePage::Windows1251, "%1 \xE2\x82\xAC(8)", "\xE2\x82\xAC(8)"},
      {"UTF-8 four bytes", textfile::CodePage::Windows1252, "%1 \xF0\x9F\x98\x80(8)", "\xF0\x9F\x98\x80(8)"},
      {"ASCII", textfile::CodePage::Windows1252, "%1 x(8)", "x(8)"},
      {"blank", textfile::CodePage::Windows1252, "%1 (8)", "(8)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    textfile::SetCurrentCodePage(c.page);
    const std::string file = f.world.path("p.zo");
    WriteFile(file, c.bytes + "\r\nx0 y0\r\n");
    EXPECT_EQ(f.geom.LoadGeometryFile(file), TFormaGeom::GeometryLoad::Loaded);
    EXPECT_EQ(f.geom.ContourTexts[1], (Lines{c.nameLine, "x0 y0"})) << Show(f.geom.ContourTexts[1]);
    // Saved and read again, the name stays the same characters.
    Lines saved;
    f.geom.AppendGeometryText(saved);
    ASSERT_TRUE(textfile::WriteLines(file, saved));
    f.geom.LoadGeometryFile(file);
    EXPECT_EQ(f.geom.ContourTexts[1], (Lines{c.nameLine, "x0 y0"})) << Show(f.geom.ContourTexts[1]);
  }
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
