// The two STL readers on files that STL writers make and on the broken and
// foreign bytes that reach them: what goes into the mesh facets, what is
// counted as left out, and when a read stops.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/form_commands.h"
#include "model_forms.h"
#include "ui/testing/test_platform.h"

namespace stl_reader_test {

using modeltest::AsciiFacet;
using modeltest::BinaryStl;
using modeltest::Fixture;
using modeltest::ModelForms;
using modeltest::Record;
using modeltest::Records;
using P = ModelArrays::PointT;

std::string Show(const ModelArrays::MeshFacetT& f) {
  std::ostringstream s;
  s << std::setprecision(10) << "n(" << f.Normal.X << " " << f.Normal.Y << " " << f.Normal.Z << ")";
  for (int k = 0; k < 3; ++k) s << " (" << f.Vertices[k].X << " " << f.Vertices[k].Y << " " << f.Vertices[k].Z << ")";
  return s.str();
}

const ModelArrays::MeshFacetT& Facet(const TFormaModel& m, int i) { return m.MeshFacets[static_cast<std::size_t>(i)]; }

TEST(StlReader, FilesOfAnStlWriter) {
  // The box from (10, -5, 0) to (30, 5, 40), as text and as binary, and a
  // quarter cylinder of radius 20 about X.
  struct Case {
    const char* file;
    bool ascii;
    int facets;
    P low, high;
  } cases[] = {
      {"box_ascii.stl", true, 12, {10, -5, 0}, {30, 5, 40}},
      {"box_binary.stl", false, 12, {10, -5, 0}, {30, 5, 40}},
      {"quarter_cylinder.stl", false, 48, {0, 0, 0}, {30, 20, 20}},
  };
  for (const Case& c : cases) {
    ModelForms f;
    TFormaModel& m = f.model;
    const bool read = c.ascii ? m.ReadStlAscii(Fixture(c.file)) : m.ReadStlBinary(Fixture(c.file));
    ASSERT_TRUE(read) << c.file;
    EXPECT_EQ(m.MeshFacetCount, c.facets) << c.file;
    EXPECT_EQ(m.MeshFacets.size(), static_cast<std::size_t>(c.facets) + 1) << c.file;
    ASSERT_TRUE(m.ComputeModelBox());
    EXPECT_NEAR(m.ModelBox.MinX, c.low.X, 1e-5) << c.file;
    EXPECT_NEAR(m.ModelBox.MinY, c.low.Y, 1e-5) << c.file;
    EXPECT_NEAR(m.ModelBox.MinZ, c.low.Z, 1e-5) << c.file;
    EXPECT_NEAR(m.ModelBox.MaxX, c.high.X, 1e-5) << c.file;
    EXPECT_NEAR(m.ModelBox.MaxY, c.high.Y, 1e-5) << c.file;
    EXPECT_NEAR(m.ModelBox.MaxZ, c.high.Z, 1e-5) << c.file;
    for (int i = 1; i <= m.MeshFacetCount; ++i) {
      const auto& facet = Facet(m, i);
      EXPECT_NEAR(std::hypot(facet.Normal.X, facet.Normal.Y, facet.Normal.Z), 1.0, 1e-6) << c.file << " " << i;
      EXPECT_EQ(facet.Quad, 0);
      EXPECT_EQ(facet.Face, 0);
      EXPECT_EQ(facet.Vertices[3], P{}) << c.file;
    }
    EXPECT_FALSE(m.PanelProgress.Visible);
    EXPECT_TRUE(m.StlText.empty());
  }
}

TEST(StlReader, AsciiFacetsAsTheirWordsGiveThem) {
  const std::string solid = "solid t\n", end = "endsolid t\n";
  const std::string one = AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> facets;  // Show() of each facet read
    std::int64_t skipped;
    bool facetLine;  // a line with "FACET NORMAL" was met
  } cases[] = {
      {"lower case is read", solid + one + end, {"n(0 0 1) (0 0 0) (1 0 0) (0 1 0)"}, 0, true},
      {"upper case and CR LF",
       "SOLID T\r\n FACET NORMAL 0 0 -1\r\nOUTER LOOP\r\nVERTEX 1 2 3\r\nVERTEX 4 5 6\r\nVERTEX 7 8 9\r\nENDLOOP\r\n"
       "ENDFACET\r\nENDSOLID\r\n",
       {"n(0 0 -1) (1 2 3) (4 5 6) (7 8 9)"}, 0, true},
      {"a lone CR ends a line",
       "solid t\r facet normal 0 0 1\router loop\rvertex 1 2 3\rvertex 4 5 6\rvertex 7 8 9\rendloop\rendfacet\r"
       "endsolid\r",
       {"n(0 0 1) (1 2 3) (4 5 6) (7 8 9)"}, 0, true},
      {"noise around 0 and 1 is cleaned",
       solid + AsciiFacet("0.0000004 -0.0000004 0.9999995", "1.0000009 2 3", "1.000002 0 0", "-1 0 0") + end,
       {"n(0 0 1) (1 2 3) (1.000002 0 0) (-1 0 0)"}, 0, true},
      {"a vertex line missing drops the facet",
       solid + "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\n" + one + end,
       {"n(0 0 1) (0 0 0) (1 0 0) (0 1 0)"}, 1, true},
      {"a facet line without numbers is passed over",
       solid + "facet normal\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n" + one + end,
       {"n(0 0 1) (0 0 0) (1 0 0) (0 1 0)"}, 1, true},
      {"a normal of two numbers drops the facet", solid + AsciiFacet("0 1", "0 0 0", "1 0 0", "0 1 0") + one + end,
       {"n(0 0 1) (0 0 0) (1 0 0) (0 1 0)"}, 1, true},
      {"65535 marks a missing value", solid + AsciiFacet("0 0 1", "65535 0 0", "1 0 0", "0 1 0") + end, {}, 1, true},
      {"coordinates beyond 999999 are no values", solid + AsciiFacet("0 0 1", "1e7 0 0", "0 1e7 0", "0 0 1e7") + end,
       {}, 1, true},
      {"tabs and runs of blanks between the words",
       "solid t\n\tfacet\tnormal\t0  0\t\t1\n\t\touter   loop\n\t\t\tvertex\t1\t2\t3\n   vertex 4    5 6\n"
       "vertex\t 7 \t8 9\t\n\tendloop\nendfacet\nendsolid\n",
       {"n(0 0 1) (1 2 3) (4 5 6) (7 8 9)"}, 0, true},
      {"mixed separators and CR LF",
       "solid t\r\nfacet  \t normal 0 0 -1\r\n outer loop\r\n vertex\t1 2 3 \r\n vertex 4\t\t5 6\r\n"
       " \tvertex 7 8   9\r\n endloop\r\nendfacet\r\nendsolid\r\n",
       {"n(0 0 -1) (1 2 3) (4 5 6) (7 8 9)"}, 0, true},
      {"coordinates of 1e15 are no values",
       solid + AsciiFacet("1e15 1e15 1e15", "1e15 1e15 1e15", "1e15 1e15 1e15", "1e15 1e15 1e15") + end, {}, 1, true},
      {"only solid lines", "solid x\nsolid x\nsolid x\nendsolid x\n", {}, 0, false},
      {"no text at all", "", {}, 0, false},
      // Scanning goes on five lines after a facet line: a writer without
      // loop lines puts the next facet there.
      {"the next facet five lines on",
       "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
       "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 0 1 0\nvertex 1 0 0\nendsolid\n\n",
       {"n(0 0 1) (0 0 0) (1 0 0) (0 1 0)", "n(0 0 -1) (0 0 0) (0 1 0) (1 0 0)"}, 0, true},
      // A facet that meets the next one before its third vertex is left out;
      // the next one is read.
      {"a facet line where a vertex was due",
       "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nfacet normal 0 0 -1\nouter loop\nvertex 5 5 5\n"
       "vertex 6 5 5\nvertex 5 6 5\nendloop\nendfacet\n" +
           one + end,
       {"n(0 0 -1) (5 5 5) (6 5 5) (5 6 5)", "n(0 0 1) (0 0 0) (1 0 0) (0 1 0)"}, 1, true},
      // A facet the text ends in is left out, and told.
      {"a facet cut by the end of the text", "solid\nfacet normal 0 0 1\nvertex 1 1 1\n", {}, 1, true},
      {"vertex lines among the last two are read",
       "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n",
       {"n(0 0 1) (0 0 0) (1 0 0) (0 1 0)"}, 0, true},
      {"a vertex line beyond the end", "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n", {}, 1, true},
      // Any run of blanks, tabs and line ends stands between two words.
      {"blank lines between the lines",
       "solid t\n\n facet normal 0 0 1\n\n\n  outer loop\n\t\n   vertex 1 2 3\n \n   vertex 4 5 6\n\n   vertex 7 8 9\n\n"
       "  endloop\n\n endfacet\n\nendsolid t\n",
       {"n(0 0 1) (1 2 3) (4 5 6) (7 8 9)"}, 0, true},
      {"CR CR LF line ends",
       "solid t\r\r\n facet normal 0 0 1\r\r\n  outer loop\r\r\n   vertex 1 2 3\r\r\n   vertex 4 5 6\r\r\n"
       "   vertex 7 8 9\r\r\n  endloop\r\r\n endfacet\r\r\nendsolid t\r\r\n",
       {"n(0 0 1) (1 2 3) (4 5 6) (7 8 9)"}, 0, true},
      {"a word a line", "solid\nfacet\nnormal\n0\n0\n1\nouter\nloop\nvertex\n1\n2\n3\nvertex\n4\n5\n6\nvertex\n7\n8\n"
       "9\nendloop\nendfacet\nendsolid\n",
       {"n(0 0 1) (1 2 3) (4 5 6) (7 8 9)"}, 0, true},
      {"two facets on one line",
       "solid t facet normal 0 0 1 outer loop vertex 1 2 3 vertex 4 5 6 vertex 7 8 9 endloop endfacet facet normal "
       "0 0 -1 outer loop vertex 1 2 3 vertex 7 8 9 vertex 4 5 6 endloop endfacet endsolid t",
       {"n(0 0 1) (1 2 3) (4 5 6) (7 8 9)", "n(0 0 -1) (1 2 3) (7 8 9) (4 5 6)"}, 0, true},
      {"only blank lines", "\n\n  \r\n\t\r\r\n\n", {}, 0, false},
      // "FACET" and "NORMAL" are words of their own.
      {"a keyword inside another word", "solid\nendfacet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n",
       {}, 0, false},
  };
  // The text is read a piece at a time: pieces of a few bytes put a piece's
  // end inside every word and between every CR and its LF.
  for (const Case& c : cases) {
    ModelForms f;
    TFormaModel& m = f.model;
    for (std::size_t piece : {m.StlPieceSize, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      m.ClearModel();
      m.LoadReport = {};
      m.StlPieceSize = piece;
      const std::string name = std::string(c.name) + ", pieces of " + std::to_string(piece);
      EXPECT_EQ(m.ReadStlAsciiText(c.text), !c.facets.empty()) << name;
      ASSERT_EQ(m.MeshFacetCount, static_cast<int>(c.facets.size())) << name;
      for (std::size_t i = 0; i < c.facets.size(); ++i)
        EXPECT_EQ(Show(Facet(m, static_cast<int>(i) + 1)), c.facets[i]) << name;
      EXPECT_EQ(m.LoadReport.ValuesSkipped, c.skipped) << name;
      EXPECT_EQ(m.StlFacetLineFound, c.facetLine) << name;
      EXPECT_FALSE(m.PanelProgress.Visible) << name;
      EXPECT_TRUE(m.StlText.empty()) << name;
    }
  }
}

TEST(StlReader, BinaryRecordsAsTheBytesGiveThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Record plain = {0, 0, 1, 0.1f, 0, 0, 1, 0, 0, 0, 1, 0};
  struct Case {
    const char* name;
    std::string bytes;
    int facets;
    std::int64_t skipped, missing;
  } cases[] = {
      {"three records", BinaryStl(3, Records(3)), 3, 0, 0},
      {"a count of 0", BinaryStl(0, Records(3)), 0, 0, 0},
      {"no bytes", "", 0, 0, 0},
      {"83 bytes", BinaryStl(1, {}).substr(0, 83), 0, 0, 0},
      {"84 bytes announcing one record", BinaryStl(1, {}), 0, 0, 1},
      // A count beyond 2^31 - 1 reads what the file holds and tells the rest.
      {"a count of 2^31", BinaryStl(0x80000000u, Records(3)), 3, 0, 0x80000000ll - 3},
      {"a count of 2^32 - 1", BinaryStl(0xFFFFFFFFu, Records(3)), 3, 0, 0xFFFFFFFFll - 3},
      {"10 announced, 3 present", BinaryStl(10, Records(3)), 3, 0, 7},
      {"10 announced, 3 and a half present", BinaryStl(10, Records(4)).substr(0, 84 + 3 * 50 + 25), 3, 0, 7},
      {"2 announced, 3 present", BinaryStl(2, Records(3)), 2, 0, 0},
      {"not a number", BinaryStl(3, {plain, {0, 0, 1, nan, 0, 0, 1, 0, 0, 0, 1, 0}, plain}), 2, 1, 0},
      {"infinite values", BinaryStl(3, {{inf, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, plain, {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -inf, 0}}),
       1, 2, 0},
      {"1e15 and beyond", BinaryStl(2, {{0, 0, 1, 2e15f, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 9e14f, 0, 0, 1, 0, 0, 0, 1, 0}}),
       1, 1, 0},
      {"the mark 65535 and the float of 1e15",
       BinaryStl(3, {plain, {0, 0, 1, 65535, 0, 0, 1, 0, 0, 0, 1, 0},
                     {1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f, 1e15f}}),
       1, 2, 0},
      {"a header that starts with solid", BinaryStl(3, Records(3), "solid part"), 3, 0, 0},
      // Read a piece of records at a time: across the pieces' borders.
      {"2,345 records", BinaryStl(2345, Records(2345)), 2345, 0, 0},
      {"2,500 announced, 2,000 and a half present", BinaryStl(2500, Records(2001)).substr(0, 84 + 2000 * 50 + 10), 2000,
       0, 500},
      {"a bad value on a piece's border", [&] {
         std::vector<Record> records = Records(2001);
         records[999][5] = nan;
         records[1000][3] = inf;
         return BinaryStl(2001, records);
       }(), 1999, 2, 0},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    std::vector<std::string> facets[2];
    for (const bool file : {false, true}) {
      const std::string name = std::string(c.name) + (file ? " from a file" : " from bytes");
      ModelForms f;
      TFormaModel& m = f.model;
      if (file) WriteFile(folder.path("part.stl"), c.bytes);
      EXPECT_EQ(file ? m.ReadStlBinary(folder.path("part.stl")) : m.ReadStlBinaryBytes(c.bytes), c.facets > 0) << name;
      EXPECT_EQ(m.MeshFacetCount, c.facets) << name;
      EXPECT_EQ(m.LoadReport.ValuesSkipped, c.skipped) << name;
      EXPECT_EQ(m.LoadReport.FileShort, c.missing) << name;
      EXPECT_FALSE(m.LoadReport.FileUnreadable) << name;
      EXPECT_FALSE(m.PanelProgress.Visible) << name;
      for (int i = 1; i <= m.MeshFacetCount; ++i) {
        for (const P& p : Facet(m, i).Vertices)
          EXPECT_TRUE(std::isfinite(p.X) && std::fabs(p.X) < 1e15) << name;
        facets[file].push_back(Show(Facet(m, i)));
      }
    }
    EXPECT_EQ(facets[0], facets[1]) << c.name << ": the file and its bytes give the same facets";
  }
  // Records(n) puts record k at x = k: every record of a long file in its place.
  ModelForms f;
  ASSERT_TRUE(f.model.ReadStlBinaryBytes(BinaryStl(2345, Records(2345))));
  for (int i = 1; i <= 2345; ++i) ASSERT_EQ(Facet(f.model, i).Vertices[0].X, i - 1) << i;
}

TEST(StlReader, BinaryNumbersAreTheSinglePrecisionValues) {
  ModelForms f;
  const Record r = {0.6f, 0.8f, 0, 0.1f, -2.5f, 1e-7f, 123456.789f, 3, 4, -0.3f, 5e10f, 7};
  ASSERT_TRUE(f.model.ReadStlBinaryBytes(BinaryStl(1, {r})));
  const auto& facet = Facet(f.model, 1);
  const double expected[] = {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]};
  const double read[] = {facet.Normal.X,      facet.Normal.Y,      facet.Normal.Z,      facet.Vertices[0].X,
                         facet.Vertices[0].Y, facet.Vertices[0].Z, facet.Vertices[1].X, facet.Vertices[1].Y,
                         facet.Vertices[1].Z, facet.Vertices[2].X, facet.Vertices[2].Y, facet.Vertices[2].Z};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(read[k], expected[k]) << k;
}

// Everything a facet and its twin hold, to compare two loads.
std::string Whole(const TFormaModel& m, int i) {
  const auto& f = Facet(m, i);
  const auto& t = m.ReferenceCopies().MeshFacets[static_cast<std::size_t>(i)];
  std::ostringstream s;
  s << std::setprecision(17) << Show(f) << " (" << f.Vertices[3].X << " " << f.Vertices[3].Y << " " << f.Vertices[3].Z
    << ") visible " << int{f.Visible} << " quad " << int{f.Quad} << " shell " << f.Shell << " edge " << f.OrientedEdge
    << " face " << f.Face << " loop " << f.Loop << " twin n(" << t.Normal.X << " " << t.Normal.Y << " " << t.Normal.Z
    << ")";
  for (const P& p : t.Vertices) s << " (" << p.X << " " << p.Y << " " << p.Z << ")";
  return s.str();
}

std::vector<std::string> AllFacets(const TFormaModel& m) {
  std::vector<std::string> all;
  for (int i = 0; i <= m.MeshFacetCount; ++i) all.push_back(Whole(m, i));
  return all;
}

// A model read after a clear is the model a new window reads, however much
// larger and however changed the model before it was.
TEST(StlReader, AReadAfterAClearIsAFirstRead) {
  struct Case {
    const char* file;
    bool ascii;
  } cases[] = {{"box_binary.stl", false}, {"box_ascii.stl", true}, {"quarter_cylinder.stl", false}};
  for (const Case& c : cases) {
    ModelForms first;
    ASSERT_TRUE(c.ascii ? first.model.ReadStlAscii(Fixture(c.file)) : first.model.ReadStlBinary(Fixture(c.file)));
    const std::vector<std::string> want = AllFacets(first.model);

    ModelForms f;
    TFormaModel& m = f.model;
    // A larger model, turned, copied for reference, partly hidden.
    ASSERT_TRUE(m.ReadStlBinaryBytes(BinaryStl(100, Records(100))));
    m.RotateModel(0.3, 0.2, 0.1, 5, 6, 7);
    m.SaveReferenceCopy();
    for (int i = 1; i <= m.MeshFacetCount; i += 3) {
      m.MeshFacets[static_cast<std::size_t>(i)].Visible = 0;
      m.MeshFacets[static_cast<std::size_t>(i)].Shell = 4;
    }
    for (int round = 0; round < 2; ++round) {
      const std::uint64_t generation = m.MeshFacetGeneration;
      m.ClearModel();
      EXPECT_EQ(m.MeshFacetCount, 0) << c.file;
      EXPECT_TRUE(m.MeshFacets.empty()) << c.file;
      EXPECT_GT(m.MeshFacetGeneration, generation) << c.file;
      ASSERT_TRUE(c.ascii ? m.ReadStlAscii(Fixture(c.file)) : m.ReadStlBinary(Fixture(c.file)));
      EXPECT_EQ(AllFacets(m), want) << c.file << " round " << round;
      EXPECT_EQ(m.ReferenceCopies().MeshFacets.size(), m.MeshFacets.size()) << c.file;
      ASSERT_GT(m.MeshFacets.size(), 1u) << c.file;
      m.MeshFacets[1].Visible = 0;
    }
  }
}

TEST(StlReader, FilesThatCannotBeRead) {
  ModelForms f;
  TempFolder folder;
  std::filesystem::create_directories(folder.path("a.stl"));
  WriteFile(folder.path("empty.stl"), "");
  for (const std::string& path : {folder.path("a.stl"), folder.path("missing.stl"), std::string()}) {
    EXPECT_FALSE(f.model.ReadStlAscii(path)) << path;
    EXPECT_FALSE(f.model.ReadStlBinary(path)) << path;
  }
  EXPECT_FALSE(f.model.ReadStlAscii(folder.path("empty.stl")));
  EXPECT_FALSE(f.model.ReadStlBinary(folder.path("empty.stl")));
  EXPECT_EQ(f.model.MeshFacetCount, 0);
  EXPECT_FALSE(f.model.LoadReport.FileUnreadable);
}

TEST(StlReader, NeitherReadsWhileALoadOrAFrameRuns) {
  for (bool frame : {false, true}) {
    ModelForms f;
    TFormaModel& m = f.model;
    if (frame)
      m.Drawing = 1;
    else
      m.PanelProgress.Visible = true;
    EXPECT_FALSE(m.ReadStlBinaryBytes(BinaryStl(3, Records(3))));
    EXPECT_FALSE(m.ReadStlAsciiText(AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0") + "\n\n"));
    EXPECT_FALSE(m.ReadStlBinary(Fixture("box_binary.stl")));
    EXPECT_FALSE(m.ReadStlAscii(Fixture("box_ascii.stl")));
    Application.HintText = Fixture("box_binary.stl");
    m.HandleFormCommand(CmdOpenStl);
    EXPECT_EQ(m.MeshFacetCount, 0) << (frame ? "a frame" : "a load");
    EXPECT_EQ(m.PanelProgress.Visible, !frame);  // the running load's bar stays
  }
}

TEST(StlReader, HidingTheBarStopsTheReadAtItsNextCheck) {
  // Binary: the check comes before every 10,000th record, so the facets read
  // until then stay. Text as an STL writer lays it out: one line (solid) and
  // then seven a facet; the check comes before the 10,000th line, which lies
  // in facet 1,429, and before the 20,000th, in facet 2,858.
  struct Case {
    int pump;  // the pump at which the bar is hidden
    bool ascii;
    int facets;
  } cases[] = {{1, false, 9'999}, {2, false, 19'999}, {3, false, 29'999}, {1, true, 1'428}, {2, true, 2'857}};
  const std::string binary = BinaryStl(50'000, Records(50'000));
  std::string ascii = "solid many\n";
  for (int i = 0; i < 20'000; ++i) ascii += AsciiFacet("0 0 1", std::to_string(i) + " 0 0", "1 0 0", "0 1 0");
  ascii += "endsolid many\n";
  for (const Case& c : cases) {
    ModelForms f;
    TFormaModel& m = f.model;
    f.world.Platform.onPump(c.pump, [&m] { m.PanelProgressLeftClick(); });
    const bool read = c.ascii ? m.ReadStlAsciiText(ascii) : m.ReadStlBinaryBytes(binary);
    EXPECT_TRUE(read);
    EXPECT_EQ(m.MeshFacetCount, c.facets) << c.pump << (c.ascii ? " ascii" : " binary");
    EXPECT_EQ(f.world.Platform.PumpCount, c.pump);
    EXPECT_TRUE(m.LoadReport.Cancelled);
    EXPECT_EQ(m.LoadReport.FileShort, 0);
    EXPECT_FALSE(m.PanelProgress.Visible);
  }
}

TEST(StlReader, ALineLongerThanTheLimitRefusesTheTextAtOnce) {
  const std::string one = AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0");
  {
    // At the limit of 1,000 bytes a line of 1,000 is read, one of 1,001 not,
    // whatever ends it and wherever a piece ends.
    for (const std::size_t length : {std::size_t{1000}, std::size_t{1001}})
      for (const char* end : {"\n", "\r\n", "\r"})
        for (const std::size_t piece : {std::size_t{1}, std::size_t{64}, std::size_t{1} << 20}) {
          ModelForms f;
          TFormaModel& m = f.model;
          m.StlLongestLine = 1000;
          m.StlPieceSize = piece;
          const std::string text = "solid t\n" + one + std::string(length, 'x') + end + one + "endsolid t\n";
          const bool tooLong = length > 1000;
          const std::string name = std::to_string(length) + " " + std::to_string(piece) + (end[0] == '\n' ? " LF" : " CR");
          EXPECT_EQ(m.ReadStlAsciiText(text), !tooLong) << name;
          EXPECT_EQ(m.MeshFacetCount, tooLong ? 0 : 2) << name;
          EXPECT_EQ(m.LoadReport.LineTooLong, tooLong ? 9 : 0) << name;  // the line's number
          EXPECT_TRUE(m.StlFacetLineFound) << name << ": the text is not read as binary";
          EXPECT_FALSE(m.PanelProgress.Visible);
          EXPECT_TRUE(m.StlText.empty());
        }
  }
  {
    // A binary file may hold no line end at all: one of the size of its
    // announced records is left to the binary reader.
    const Record two = {0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const std::string binary = BinaryStl(30, std::vector<Record>(30, two));
    ASSERT_EQ(binary.find_first_of("\r\n"), std::string::npos);
    for (const bool whole : {true, false}) {
      ModelForms f;
      TFormaModel& m = f.model;
      m.StlLongestLine = 1000;
      const std::string bytes = whole ? binary : binary.substr(0, binary.size() - 1);
      EXPECT_FALSE(m.ReadStlAsciiText(bytes));
      EXPECT_EQ(m.StlFacetLineFound, !whole) << whole;
      EXPECT_EQ(m.LoadReport.LineTooLong, whole ? 0 : 1) << whole;
      if (whole) {
        EXPECT_TRUE(m.ReadStlBinaryBytes(bytes));
        EXPECT_EQ(m.MeshFacetCount, 30);
      }
    }
  }
  {
    // The limit the program reads with: 64 MB, a line beyond it is not grown
    // further.
    ModelForms f;
    TFormaModel& m = f.model;
    EXPECT_EQ(m.StlLongestLine, std::size_t{64} << 20);
    TempFolder folder;
    WriteFile(folder.path("long.stl"), "solid t\n" + std::string((std::size_t{64} << 20) + 10, '1') + "\n" + one);
    EXPECT_FALSE(m.ReadStlAscii(folder.path("long.stl")));
    EXPECT_EQ(m.LoadReport.LineTooLong, 2);
    EXPECT_EQ(m.MeshFacetCount, 0);
    EXPECT_TRUE(m.StlText.empty());
  }
}

TEST(StlReader, AFullStoreEndsTheReadAndKeepsWhatItHas) {
  ModelForms f;
  TFormaModel& m = f.model;
  for (int i = 0; i < ModelArrays::ArrayLimit - 2; ++i) ASSERT_TRUE(m.AppendMeshFacet());
  EXPECT_TRUE(m.ReadStlBinaryBytes(BinaryStl(5, Records(5))));
  EXPECT_EQ(m.MeshFacetCount, ModelArrays::ArrayLimit);
  EXPECT_EQ(m.LoadReport.StoreFull, std::vector<std::string>{"MeshFacets"});
  EXPECT_EQ(Facet(m, ModelArrays::ArrayLimit).Vertices[0].X, 1);  // the second record
  EXPECT_EQ(m.LoadReport.FileShort, 0);

  m.LoadReport = {};
  EXPECT_TRUE(m.ReadStlAsciiText(AsciiFacet("0 0 1", "0 0 0", "1 0 0", "0 1 0") + "\n\n"));
  EXPECT_EQ(m.LoadReport.StoreFull, std::vector<std::string>{"MeshFacets"});
  EXPECT_EQ(m.MeshFacetCount, ModelArrays::ArrayLimit);
}

TEST(StlReader, ProgressBarWidths) {
  // round(width × done / total), halves to even; beyond the total nothing
  // changes.
  struct Case {
    int width, total;
    std::vector<int> widths;  // after each step
  } cases[] = {
      {200, 3, {67, 133, 200, 200, 200}},
      {10, 4, {2, 5, 8, 10, 10}},
      {5, 10, {0, 1, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    ModelForms f;
    ui::testing::RecordingView view(f.model);
    TFormaModel& m = f.model;
    m.PanelProgress.Width = c.width;
    m.StartModelProgress(c.total);
    EXPECT_TRUE(m.PanelProgress.Visible);
    EXPECT_EQ(m.PanelProgress.Tag, c.total);
    std::vector<int> widths;
    int changes = 0;
    for (std::size_t i = 0; i < c.widths.size(); ++i) {
      const int before = m.PanelProgressLeft.Width, repaints = view.Repaints;
      m.AdvanceModelProgress();
      widths.push_back(m.PanelProgressLeft.Width);
      // The bar is repainted only when its width changed.
      EXPECT_EQ(view.Repaints - repaints, m.PanelProgressLeft.Width != before ? 1 : 0);
      changes += m.PanelProgressLeft.Width != before;
    }
    EXPECT_EQ(widths, c.widths) << c.width << " " << c.total;
    EXPECT_EQ(m.PanelProgressLeft.Tag, static_cast<int>(c.widths.size()));
    m.StartModelProgress(0);
    EXPECT_FALSE(m.PanelProgress.Visible);
    EXPECT_EQ(m.PanelProgressLeft.Tag, 0);
    EXPECT_EQ(m.PanelProgressLeft.Width, 0);
  }
}

}  // namespace stl_reader_test
