// Drawings as CAD programs write them: blocks defined in any order and
// nested deep, entities seen from below, MTEXT boxes, layer-0 contents of
// references on switched-off layers, unequal reference scales, turned
// solids, multiple references, tables, polyface meshes and texts with a ";"
// of their own, held against what ezdxf draws of the same files; with what
// the load tells of what it could not reproduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "dxf/dxf_form.h"
#include "dxf_test_helpers.h"

namespace dxf_cad_drawings_test {

using dxftest::Joined;
using dxftest::Lines;
using dxftest::Num;
using dxftest::operator+;
using dxftest::Pairs;
using dxftest::Store;

std::string Drawing(const Pairs& layers, const Pairs& blocks, const Pairs& entities) {
  return Lines(Pairs{"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"} + layers +
               Pairs{"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS"} + blocks +
               Pairs{"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"} + entities + Pairs{"0", "ENDSEC", "0", "EOF"});
}

// Every block gets base point (0, 0) on layer 0, so its contents move by exactly the insertion
// point of each reference.
Pairs Block(const std::string& name, const Pairs& contents) {
  return Pairs{"0", "BLOCK", "8", "0", "2", name, "10", "0", "20", "0"} + contents + Pairs{"0", "ENDBLK"};
}

// Writes no z codes, so every end lies in the plane z = 0.
Pairs Line(const std::string& layer, double x1, double y1, double x2, double y2) {
  return {"0", "LINE", "8", layer, "10", Num(x1), "20", Num(y1), "11", Num(x2), "21", Num(y2)};
}

// The extra pairs go after the insertion point, so scale (41, 42), rotation (50) and grid codes
// (70, 71, 44, 45) can be added per case.
Pairs Insert(const std::string& block, double x, double y, const std::string& layer = "0", const Pairs& more = {}) {
  return Pairs{"0", "INSERT", "8", layer, "2", block, "10", Num(x), "20", Num(y)} + more;
}

// By DXF convention, flag bit 1 of code 70 freezes a layer and a negative colour in code 62
// switches it off.
Pairs Layer(const std::string& name, const std::string& flags, const std::string& colour) {
  return {"0", "LAYER", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord", "2", name, "70", flags,
          "62", colour};
}

// An entity of the ENTITIES section with an extrusion direction.
Pairs Below(const Pairs& entity, const std::string& x = "0", const std::string& y = "0", const std::string& z = "-1") {
  // The default (0, 0, -1) points the extrusion straight down. By the DXF arbitrary-axis rule, the
  // entity's own x axis then runs along world -x.
  return entity + Pairs{"210", x, "220", y, "230", z};
}

// name labels failure messages, drawing is the DXF text, and store is the expected Joined
// description of everything stored.
struct Case {
  const char* name;
  std::string drawing;
  const char* store;
};

// Each case reads into a fresh TFormaDxf, so nothing carries over between cases. EXPECT keeps the
// remaining cases running after a failure.
void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    TFormaDxf dxf;
    EXPECT_TRUE(dxf.ReadDxfBytes(c.drawing)) << c.name;
    EXPECT_EQ(Joined(Store(dxf)), c.store) << c.name;
  }
}

TEST(DxfCadDrawings, NestedBlocksInAnyOrder) {
  const Pairs inner = Block("INNER", Line("0", 0, 0, 1, 0));
  const Pairs middle = Block("MIDDLE", Insert("INNER", 10, 0));
  const Pairs outer = Block("OUTER", Insert("MIDDLE", 100, 0) + Line("0", 0, 5, 1, 5));
  // In the turned case, INNER's line (0,0)-(1,0) mirrored by x scale -1 becomes (0,0)-(-1,0).
  // Moved by 10 and then 100 it is (110,0)-(109,0). OUTER's 90° turn maps (x, y) to (-y, x),
  // giving (0,110)-(0,109).
  Check({
      {"inner first", Drawing({}, inner + middle + outer, Insert("OUTER", 1000, 0)),
       "line 1000 5 1001 5 0 layer 0\nline 1110 0 1111 0 0 layer 0\n"},
      // As several CAD programs write them: the innermost geometry is there.
      {"outer first", Drawing({}, outer + middle + inner, Insert("OUTER", 1000, 0)),
       "line 1000 5 1001 5 0 layer 0\nline 1110 0 1111 0 0 layer 0\n"},
      // Turned and mirrored on the way down, the placements compose.
      {"turned outer, mirrored middle",
       Drawing({}, outer + Block("MIDDLE", Insert("INNER", 10, 0, "0", {"41", "-1"})) + inner,
               Insert("OUTER", 0, 0, "0", {"50", "90"})),
       "line -5 0 -5 1 0 layer 0\nline 0 110 0 109 0 layer 0\n"},
  });
}

TEST(DxfCadDrawings, ABlockThatInsertsItselfIsNamedAndCopiedOnce) {
  // Adds the block names the read report is expected to give as cycles.
  struct CycleCase {
    const char* name;
    std::string drawing;
    const char* store;
    std::vector<std::string> named;
  } cases[] = {
      {"directly", Drawing({}, Block("SELF", Line("0", 0, 0, 1, 0) + Insert("SELF", 1, 0)), Insert("SELF", 100, 0)),
       "line 100 0 101 0 0 layer 0\n", {"SELF"}},
      {"through another",
       Drawing({}, Block("A", Line("0", 0, 0, 1, 0) + Insert("B", 0, 1)) + Block("B", Line("0", 0, 0, 2, 0) + Insert("A", 0, 1)),
               Insert("A", 0, 0)),
       "line 0 0 1 0 0 layer 0\nline 0 1 2 1 0 layer 0\n", {"A"}},
      {"a block used twice is no cycle",
       Drawing({}, Block("LEAF", Line("0", 0, 0, 1, 0)) + Block("TWO", Insert("LEAF", 0, 0) + Insert("LEAF", 0, 1)),
               Insert("TWO", 0, 0)),
       "line 0 0 1 0 0 layer 0\nline 0 1 1 1 0 layer 0\n", {}},
  };
  // In "through another", A inserts B and B inserts A again. A's line and B's line (moved by (0,
  // 1)) each appear once, and only A is named, not B. A block inserted twice side by side names
  // nothing.
  for (const CycleCase& c : cases) {
    TFormaDxf dxf;
    EXPECT_TRUE(dxf.ReadDxfBytes(c.drawing)) << c.name;
    EXPECT_EQ(Joined(Store(dxf)), c.store) << c.name;
    // CycleBlocks is compared as a whole vector, so both the names and their number must match.
    EXPECT_EQ(dxf.ReadReport.CycleBlocks, c.named) << c.name;
  }
}

// 10000 nested blocks must read without failing. Each level inserts the one below at (1, 0), so
// B0's unit line ends up shifted by 9999 in x.
TEST(DxfCadDrawings, TenThousandLevelsOuterFirst) {
  constexpr int levels = 10000;
  Pairs blocks;
  // Counting down writes B9999 first, so every reference names a block that has not been read yet.
  for (int i = levels - 1; i >= 0; --i) {
    const Pairs block = i > 0 ? Block("B" + std::to_string(i), Insert("B" + std::to_string(i - 1), 1, 0))
                              : Block("B0", Line("0", 0, 0, 1, 0));
    // Appends in place rather than building a new Pairs on each of the 10000 steps.
    blocks.insert(blocks.end(), block.begin(), block.end());
  }
  TFormaDxf dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(Drawing({}, blocks, Insert("B" + std::to_string(levels - 1), 0, 0))));
  EXPECT_EQ(Joined(Store(dxf)), "line 9999 0 10000 0 0 layer 0\n");
}

TEST(DxfCadDrawings, EntitiesSeenFromBelowAreMirroredInX) {
  // Three points, open (70 = 0). The bulge of 1 on the first point turns the segment (10,0)-(20,0)
  // into a half circle of radius 5. The last segment (20,0)-(20,5) stays straight.
  const Pairs lwpolyline = {"0", "LWPOLYLINE", "100", "AcDbEntity", "8", "0", "100", "AcDbPolyline", "90", "3",
                            "70", "0", "10", "10", "20", "0", "42", "1", "10", "20", "20", "0", "10", "20", "20", "5"};
  // Closed (70 = 1), with its extrusion in the header's 230 rather than added by Below. Mirrored,
  // the points are (-10,0), (-20,0) and (-20,5), and the closing edge runs back to (-10,0).
  const Pairs polyline = {"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "70", "1", "230", "-1",
                          "0", "VERTEX", "8", "0", "10", "10", "20", "0",
                          "0", "VERTEX", "8", "0", "10", "20", "20", "0",
                          "0", "VERTEX", "8", "0", "10", "20", "20", "5", "0", "SEQEND", "8", "0"};
  // Centre (10, 0), major axis (5, 0), ratio 0.5, from parameter 0 to about π/2.
  const Pairs ellipse = {"0", "ELLIPSE", "100", "AcDbEntity", "8", "0", "100", "AcDbEllipse", "10", "10", "20",
                         "0", "11", "5", "21", "0", "40", "0.5", "41", "0", "42", "1.5707963268"};
  // Only three corners are given (no code 13). Mirrored in x they make the triangle (-1,0),
  // (-5,0), (-1,4).
  const Pairs solid = {"0", "SOLID", "100", "AcDbEntity", "8", "0", "100", "AcDbTrace", "10", "1", "20", "0",
                       "11", "5", "21", "0", "12", "1", "22", "4"};
  const Pairs text = {"0", "TEXT", "100", "AcDbEntity", "8", "0", "100", "AcDbText", "10", "10", "20", "5", "40",
                      "2", "1", "T"};
  const Pairs mtext = {"0", "MTEXT", "100", "AcDbEntity", "8", "0", "100", "AcDbMText", "10", "10", "20", "5",
                       "40", "2", "71", "1", "1", "M"};
  // Stored arcs are centre, radius, start and end. A negative radius marks a clockwise arc, as
  // Drawn below reads it.
  Check({
      // A bulge of 1 from (10, 0) to (20, 0): mirrored, it runs from (-10, 0)
      // to (-20, 0) round (-15, 0), clockwise below the axis.
      {"lwpolyline", Drawing({}, {}, Below(lwpolyline)),
       "arc -15 0 -5 0 3.1416 layer 0\nline -20 0 -20 5 0 layer 0\n"},
      {"lwpolyline from above", Drawing({}, {}, Below(lwpolyline, "0", "0", "1")),
       "arc 15 0 5 3.1416 0 layer 0\nline 20 0 20 5 0 layer 0\n"},
      // The extrusion of an old-style polyline stands in its header.
      {"polyline", Drawing({}, {}, polyline),
       "line -10 0 -20 0 0 layer 0\nline -20 0 -20 5 0 layer 0\nline -20 5 -10 0 0 layer 0\n"},
      // An ellipse lies in drawing coordinates: seen from below its quarter
      // from the major axis runs to (10, -2.5), not to (10, 2.5).
      {"ellipse", Drawing({}, {}, Below(ellipse)), "arc 10 0 5 4.7124 0 ellipse 0.5 0 layer 0\n"},
      {"solid", Drawing({}, {}, Below(solid)),
       "line -1 0 -5 0 0 layer 0\nline -5 0 -1 4 0 layer 0\nline -1 4 -1 0 0 layer 0\n"},
      // A TEXT's point lies in its own plane; an MTEXT's in the drawing's.
      {"texts", Drawing({}, {}, Below(text) + Below(mtext)),
       "text 'T' -10 5 h 2 r 0 w 1 layer 0\ntext 'M' 10 5 h 2 r 0 w 1 attach -1 layer 0\n"},
      // A LINE's ends lie in the drawing's coordinates whatever its extrusion.
      {"line", Drawing({}, {}, Below(Line("0", 1, 2, 3, 4))), "line 1 2 3 4 0 layer 0\n"},
      // The direction is the entity's own: the next one stands as read.
      {"one entity only", Drawing({}, {}, Below(text) + text),
       "text 'T' -10 5 h 2 r 0 w 1 layer 0\ntext 'T' 10 5 h 2 r 0 w 1 layer 0\n"},
  });
}

TEST(DxfCadDrawings, ExtrusionsOfOtherPlanesAndOfNoDirectionAreTold) {
  // Centre (10, 5), radius 2. A full circle is stored with equal start and end angles.
  const Pairs circle = {"0", "CIRCLE", "100", "AcDbEntity", "8", "0", "100", "AcDbCircle", "10", "10", "20", "5",
                        "40", "2"};
  struct ExtrusionCase {
    const char* name;
    Pairs entities;
    const char* store;
    // Expected counts in the read report: entities left out as lying in another plane, and
    // entities whose extrusion could not be used.
    std::int32_t otherPlane, unreadable;
  } cases[] = {
      {"tilted", Below(circle, "1", "0", "1") + Line("0", 0, 0, 1, 0), "line 0 0 1 0 0 layer 0\n", 1, 0},
      {"almost upright", Below(circle, "1e-12", "0", "-1"), "arc -10 5 2 0 0 layer 0\n", 0, 0},
      {"longer than 1", Below(circle, "0", "0", "-3"), "arc -10 5 2 0 0 layer 0\n", 0, 0},
      {"zero length", Below(circle, "0", "0", "0"), "arc 10 5 2 0 0 layer 0\n", 0, 1},
      {"not a number", Below(circle, "0", "0", "nan"), "arc 10 5 2 0 0 layer 0\n", 0, 1},
      {"infinite", Below(circle, "inf", "0", "-1") + Below(circle, "0", "1e400", "1"),
       "arc 10 5 2 0 0 layer 0\narc 10 5 2 0 0 layer 0\n", 0, 2},
  };
  for (const ExtrusionCase& c : cases) {
    TFormaDxf dxf;
    EXPECT_TRUE(dxf.ReadDxfBytes(Drawing({}, {}, c.entities))) << c.name;
    EXPECT_EQ(Joined(Store(dxf)), c.store) << c.name;
    EXPECT_EQ(dxf.ReadReport.OtherPlane, c.otherPlane) << c.name;
    EXPECT_EQ(dxf.ReadReport.ExtrusionUnreadable, c.unreadable) << c.name;
    // Neither kind of extrusion case counts as a skipped entity.
    EXPECT_EQ(dxf.ReadReport.Skipped, 0) << c.name;
    // The first-line field checked depends on which count is set. In "infinite" it is the first of
    // the two circles.
    if (c.otherPlane + c.unreadable > 0) {
      const std::int64_t first = c.otherPlane > 0 ? dxf.ReadReport.FirstOtherPlaneLine
                                                  : dxf.ReadReport.FirstExtrusionUnreadableLine;
      EXPECT_EQ(first, 23) << c.name;  // the circle's code 0
    }
  }
}

TEST(DxfCadDrawings, AnMTextBoxWidthStretchesNoLetter) {
  // "\P" is MTEXT's paragraph break, so the text is stored as two lines. The second stands 3.6
  // below the first, that is 1.8 times the height of 2.
  const auto mtext = [](const std::string& width) {
    return Pairs{"0", "MTEXT", "100", "AcDbEntity", "8", "0", "100", "AcDbMText", "10", "0", "20", "0", "40", "2",
                 "41", width, "71", "1", "1", "Box\\Ptwo"};
  };
  // Box widths that are wide, zero, negative and narrower than a letter all give the same output:
  // no wrapping and a width factor of 1.
  for (const std::string width : {"70", "0", "-5", "0.5"}) {
    TFormaDxf dxf;
    ASSERT_TRUE(dxf.ReadDxfBytes(Drawing({}, {}, mtext(width)))) << width;
    EXPECT_EQ(Joined(Store(dxf)),
              "text 'Box' 0 0 h 2 r 0 w 1 attach -1 layer 0\ntext 'two' 0 -3.6 h 2 r 0 w 1 attach -1 layer 0\n")
        << width;
  }
}

TEST(DxfCadDrawings, LayerZeroContentsTakeTheReferencesLayer) {
  // FROZEN is frozen by flag 1. OFF is switched off by its negative colour. SHOWN and KEEP are
  // plain.
  const Pairs layers = Layer("FROZEN", "1", "7") + Layer("OFF", "0", "-7") + Layer("SHOWN", "0", "7") +
                       Layer("KEEP", "0", "7");
  // Of PART's two lines, the one on layer 0 takes the reference's layer; the one on KEEP keeps
  // KEEP.
  const Pairs part = Block("PART", Line("0", 0, 0, 1, 0) + Line("KEEP", 0, 1, 1, 1));
  // HOLDER's reference to PART lies on layer 0, so PART's layer-0 line resolves to the layer of
  // HOLDER's own reference.
  const Pairs holder = Block("HOLDER", Insert("PART", 0, 0, "0"));
  // On a frozen or switched-off reference layer, only the layer-0 content disappears; content on
  // its own layer stays.
  Check({
      {"shown", Drawing(layers, part, Insert("PART", 10, 0, "SHOWN")),
       "line 10 0 11 0 0 layer SHOWN\nline 10 1 11 1 0 layer KEEP\n"},
      {"frozen", Drawing(layers, part, Insert("PART", 10, 0, "FROZEN")), "line 10 1 11 1 0 layer KEEP\n"},
      {"switched off", Drawing(layers, part, Insert("PART", 10, 0, "OFF")), "line 10 1 11 1 0 layer KEEP\n"},
      // Down a level: the inner reference lies on layer 0 of the outer block.
      {"nested, switched off", Drawing(layers, part + holder, Insert("HOLDER", 10, 0, "OFF")),
       "line 10 1 11 1 0 layer KEEP\n"},
      {"nested, shown", Drawing(layers, holder + part, Insert("HOLDER", 10, 0, "SHOWN")),
       "line 10 0 11 0 0 layer SHOWN\nline 10 1 11 1 0 layer KEEP\n"},
  });
}

TEST(DxfCadDrawings, UnequalReferenceScalesAreCounted) {
  const Pairs part = Block("PART", Line("0", 0, 0, 1, 0));
  struct ScaleCase {
    // Codes added to the first reference. The second reference in each drawing has no scale and
    // must add nothing to the count.
    Pairs scale;
    std::int32_t unequal;
  } cases[] = {
      {{"41", "2", "42", "3"}, 1},
      {{"41", "-2", "42", "2"}, 0},
      {{"41", "2"}, 1},
      {{"41", "1", "42", "1.0000000001"}, 0},
      {{}, 0},
  };
  for (const ScaleCase& c : cases) {
    TFormaDxf dxf;
    ASSERT_TRUE(dxf.ReadDxfBytes(Drawing({}, part, Insert("PART", 0, 0, "0", c.scale) + Insert("PART", 0, 5))));
    EXPECT_EQ(dxf.ReadReport.UnequalScales, c.unequal) << Joined(c.scale);
  }
}

TEST(DxfCadDrawings, ATurnedSolidIsItsQuadrilateral) {
  const auto solid = [](const Pairs& corners) {
    // With the AcDbTrace subclass marker, as written from R13 on; the R12 case below has no
    // markers.
    return Pairs{"0", "SOLID", "100", "AcDbEntity", "8", "0", "100", "AcDbTrace"} + corners;
  };
  // A DXF SOLID's corners go 1, 2, 4, 3 round its outline. Here (0,0), (5,5), (5,-5), (10,0) are
  // drawn as (0,0)→(5,5)→(10,0)→(5,-5)→(0,0). Without a fourth corner the outline is the triangle
  // 1, 2, 3.
  Check({
      // A square turned by 45°: corners 1, 2, 4, 3 round it.
      {"turned", Drawing({}, {}, solid({"10", "0", "20", "0", "11", "5", "21", "5", "12", "5", "22", "-5", "13", "10",
                                        "23", "0"})),
       "line 0 0 5 5 0 layer 0\nline 5 5 10 0 0 layer 0\nline 10 0 5 -5 0 layer 0\nline 5 -5 0 0 0 layer 0\n"},
      {"R12", Drawing({}, {}, {"0", "SOLID", "8", "0", "10", "0", "20", "0", "11", "5", "21", "5", "12", "5", "22",
                               "-5", "13", "10", "23", "0"}),
       "line 0 0 5 5 0 layer 0\nline 5 5 10 0 0 layer 0\nline 10 0 5 -5 0 layer 0\nline 5 -5 0 0 0 layer 0\n"},
      {"three corners", Drawing({}, {}, solid({"10", "0", "20", "0", "11", "5", "21", "5", "12", "5", "22", "-5"})),
       "line 0 0 5 5 0 layer 0\nline 5 5 5 -5 0 layer 0\nline 5 -5 0 0 0 layer 0\n"},
  });
}

TEST(DxfCadDrawings, ALineTooLongIsRefusedWithItsNumber) {
  const std::vector<std::string> head = {"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "0",
                                         "10", "0", "20", "0", "40", "1", "1"};
  // LF, CRLF and lone CR line ends each count the same length, without the line end itself.
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const auto drawing = [&](std::size_t length) {
      std::string bytes;
      for (const std::string& line : head) bytes += line + end;
      return bytes + std::string(length, 'x') + end + "0" + end + "EOF" + end;
    };
    // The longest line that is read, then one longer by a character.
    TFormaDxf longest, longer;
    EXPECT_TRUE(longest.ReadDxfBytes(drawing(TFormaDxf::MaxLineLength))) << end.size();
    EXPECT_EQ(longest.ReadReport.TooLongLine, 0);
    // One character over the limit fails the whole read and reports the line's number, 16.
    EXPECT_FALSE(longer.ReadDxfBytes(drawing(TFormaDxf::MaxLineLength + 1))) << end.size();
    EXPECT_EQ(longer.ReadReport.TooLongLine, 16) << end.size();
  }
}

TEST(DxfCadDrawings, AMultipleReferencePlacesEveryCopyOfItsGrid) {
  const Pairs part = Block("P", Line("0", 0, 0, 1, 0));
  // Code 70 gives the columns, 71 the rows, 44 the column spacing and 45 the row spacing. Copies
  // go row by row.
  const auto grid = [](const Pairs& more) { return Insert("P", 0, 0, "0", more); };
  // In "turned, scaled", the line scaled by 2 and turned 90° becomes (0,0)-(0,2). The second
  // column sits at 10 along the turned x axis, at (0,10), because the spacing of 10 is not
  // doubled. In "a grid of grids", G's inner spacing of 5 is doubled to 10 by the outer scale,
  // while the outer row spacing of 100 stays. 32767 × 32767 copies of nothing, or of a block that
  // places itself, add nothing, and the line after is still read.
  Check({
      {"3 columns, 2 rows", Drawing({}, part, grid({"70", "3", "71", "2", "44", "10", "45", "20"})),
       "line 0 0 1 0 0 layer 0\nline 10 0 11 0 0 layer 0\nline 20 0 21 0 0 layer 0\n"
       "line 0 20 1 20 0 layer 0\nline 10 20 11 20 0 layer 0\nline 20 20 21 20 0 layer 0\n"},
      // Counts below 1 and spacings of 0 place one copy, as the peer does.
      {"counts below 1", Drawing({}, part, grid({"70", "0", "71", "-3", "44", "10", "45", "10"})),
       "line 0 0 1 0 0 layer 0\n"},
      {"no spacing", Drawing({}, part, grid({"70", "3", "71", "3"})), "line 0 0 1 0 0 layer 0\n"},
      {"negative spacing", Drawing({}, part, grid({"70", "2", "44", "-10"})),
       "line 0 0 1 0 0 layer 0\nline -10 0 -9 0 0 layer 0\n"},
      // The grid turns with the reference; its spacing neither scales nor
      // mirrors with it.
      {"turned, scaled", Drawing({}, part, grid({"50", "90", "41", "2", "42", "2", "70", "2", "44", "10"})),
       "line 0 0 0 2 0 layer 0\nline 0 10 0 12 0 layer 0\n"},
      {"mirrored", Drawing({}, part, grid({"41", "-1", "70", "2", "44", "10"})),
       "line 0 0 -1 0 0 layer 0\nline 10 0 9 0 0 layer 0\n"},
      // A grid within a block is part of the block: a reference that scales
      // the block scales the grid's spacing too (ezdxf keeps it unscaled).
      {"a grid of grids",
       Drawing({}, part + Block("G", Insert("P", 0, 0, "0", {"70", "2", "44", "5"})),
               Insert("G", 0, 0, "0", {"71", "2", "45", "100", "41", "2", "42", "2"})),
       "line 0 0 2 0 0 layer 0\nline 10 0 12 0 0 layer 0\nline 0 100 2 100 0 layer 0\nline 10 100 12 100 0 layer 0\n"},
      // A grid of a block that places nothing, or that places itself, is
      // passed over whole, however large.
      {"a huge grid of nothing",
       Drawing({}, part + Block("EMPTY", {}), Insert("EMPTY", 0, 0, "0", {"70", "32767", "71", "32767", "44", "1",
                                                                          "45", "1"}) + Line("0", 5, 5, 6, 5)),
       "line 5 5 6 5 0 layer 0\n"},
      {"a huge grid of itself",
       Drawing({}, Block("SELF", Line("0", 0, 0, 1, 0) + Insert("SELF", 0, 0, "0", {"70", "32767", "71", "32767",
                                                                                     "44", "1", "45", "1"})),
               Insert("SELF", 0, 0)),
       "line 0 0 1 0 0 layer 0\n"},
  });
}

TEST(DxfCadDrawings, AGridBeyondTheStoreStopsWhereTheStoreFills) {
  TFormaDxf dxf;
  // 32767 × 32767 copies at spacing 2 give far more than the store holds.
  const std::string drawing = Drawing({}, Block("P", Line("0", 0, 0, 1, 0)),
                                      Insert("P", 0, 0, "0", {"70", "32767", "71", "32767", "44", "2", "45", "2"}));
  ASSERT_TRUE(dxf.ReadDxfBytes(drawing));
  // Reading still succeeds. The store ends exactly at its limit, and the report gives the line
  // where it filled.
  EXPECT_EQ(dxf.ElementCount, TFormaDxf::MaxElements);
  // Row by row: the last copy that fitted stands in row 30 (1,000,000 =
  // 30 × 32,767 + 16,990).
  EXPECT_EQ(dxftest::Describe(*dxf.Elements.at(dxf.ElementCount)), "line 33978 60 33979 60 0 layer 0");
  EXPECT_GT(dxf.ReadReport.StoreFullLine, 0);
  // Only the element store filled; the text store did not.
  EXPECT_FALSE(dxf.ReadReport.TextsFull);
}

TEST(DxfCadDrawings, APolyfaceMeshIsTheEdgesOfItsFaces) {
  const auto point = [](double x, double y) {
    // Code 70 of 192 marks a vertex that is a mesh point. Points are numbered 1 to 4 in the order
    // they are read.
    return Pairs{"0", "VERTEX", "8", "0", "10", Num(x), "20", Num(y), "30", "0", "70", "192"};
  };
  // Code 70 of 128 marks a face record. Codes 71 to 74 name its corners by point number.
  const auto face = [](const Pairs& corners) { return Pairs{"0", "VERTEX", "8", "0", "70", "128"} + corners; };
  const auto mesh = [&](const Pairs& faces) {
    // Code 70 of 64 on the POLYLINE marks a polyface mesh.
    return Pairs{"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "70", "64"} + point(0, 0) +
           point(10, 0) + point(10, 10) + point(0, 10) + faces;
  };
  const Pairs seqend = {"0", "SEQEND", "8", "0"};
  const char* square = "line 0 0 10 0 0 layer 0\nline 10 0 10 10 0 layer 0\nline 10 10 0 10 0 layer 0\n"
                       "line 0 10 0 0 0 layer 0\n";
  // Face (1,3,4,0) is a triangle, because a 0 ends the corners. Edge 3→1 of the second triangle is
  // the diagonal already drawn as 1→3. In "a hidden edge", -2 hides edge 2→3, so (10,0)-(10,10) is
  // missing. In the block placed twice, each copy is shifted by its reference.
  Check({
      {"a square from the origin", Drawing({}, {}, mesh(face({"71", "1", "72", "2", "73", "3", "74", "4"}) + seqend)),
       square},
      // Two triangles share their diagonal: it is drawn once.
      {"two triangles",
       Drawing({}, {}, mesh(face({"71", "1", "72", "2", "73", "3"}) + face({"71", "1", "72", "3", "73", "4", "74", "0"}) +
                            seqend)),
       "line 0 0 10 0 0 layer 0\nline 10 0 10 10 0 layer 0\nline 10 10 0 0 0 layer 0\nline 10 10 0 10 0 layer 0\n"
       "line 0 10 0 0 0 layer 0\n"},
      // A negative number hides the edge that starts at its point.
      {"a hidden edge", Drawing({}, {}, mesh(face({"71", "1", "72", "-2", "73", "3", "74", "4"}) + seqend)),
       "line 0 0 10 0 0 layer 0\nline 10 10 0 10 0 layer 0\nline 0 10 0 0 0 layer 0\n"},
      // A mesh that ends the file, or that the next entity ends, is drawn,
      // and the next entity keeps its own values.
      {"no SEQEND at the end", Drawing({}, {}, mesh(face({"71", "1", "72", "2", "73", "3", "74", "4"}))), square},
      {"a line after it",
       Drawing({}, {}, mesh(face({"71", "1", "72", "2", "73", "3", "74", "4"})) + Line("0", 20, 20, 21, 20)),
       "line 0 0 10 0 0 layer 0\nline 10 0 10 10 0 layer 0\nline 10 10 0 10 0 layer 0\nline 0 10 0 0 0 layer 0\n"
       "line 20 20 21 20 0 layer 0\n"},
      {"in a block placed twice",
       Drawing({}, Block("M", mesh(face({"71", "1", "72", "2", "73", "3"}) + seqend)),
               Insert("M", 100, 0) + Insert("M", 200, 0)),
       "line 100 0 110 0 0 layer 0\nline 110 0 110 10 0 layer 0\nline 110 10 100 0 0 layer 0\n"
       "line 200 0 210 0 0 layer 0\nline 210 0 210 10 0 layer 0\nline 210 10 200 0 0 layer 0\n"},
  });
}

TEST(DxfCadDrawings, AFaceNamingAPointTheMeshLacksIsTold) {
  // Two points, then one face naming 1, 2 and point 9, which the mesh does not have.
  const Pairs mesh = {"0", "POLYLINE", "8", "0", "66", "1", "70", "64",
                      "0", "VERTEX", "8", "0", "10", "0", "20", "0", "70", "192",
                      "0", "VERTEX", "8", "0", "10", "10", "20", "0", "70", "192",
                      "0", "VERTEX", "8", "0", "70", "128", "71", "1", "72", "2", "73", "9",
                      "0", "SEQEND"};
  TFormaDxf dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(Drawing({}, {}, mesh)));
  EXPECT_EQ(Joined(Store(dxf)), "line 0 0 10 0 0 layer 0\n");
  EXPECT_EQ(dxf.ReadReport.Skipped, 1);
  EXPECT_EQ(dxf.ReadReport.FirstSkippedLine, 23);  // the mesh's code 0
}

TEST(DxfCadDrawings, AGridMeshWithPointsForAnotherSizeIsTold) {
  // The header asks for 2 × 3 points; the mesh has two.
  const Pairs mesh = {"0", "POLYLINE", "8", "0", "66", "1", "70", "16", "71", "2", "72", "3",
                      "0", "VERTEX", "8", "0", "10", "0", "20", "0", "70", "64",
                      "0", "VERTEX", "8", "0", "10", "10", "20", "0", "70", "64",
                      "0", "SEQEND", "0", "LINE", "8", "0", "10", "5", "20", "5", "11", "6", "21", "5"};
  TFormaDxf dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(Drawing({}, {}, mesh)));
  // The mesh is dropped whole and counted, and the LINE after its SEQEND is still drawn.
  EXPECT_EQ(Joined(Store(dxf)), "line 5 5 6 5 0 layer 0\n");
  EXPECT_EQ(dxf.ReadReport.Skipped, 1);
}

// A number as the peer's record writes it: three decimals, no "-0".
std::string Fixed(double v) {
  char buf[64];
  // Three decimals in fixed notation. If the conversion fails, end falls back to buf and the
  // result is empty.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  std::string s(buf, ec == std::errc() ? end : buf);
  // Rounding a small negative value such as -0.0004 gives "-0.000", which is written as "0.000".
  return s == "-0.000" ? "0.000" : s;
}

// What the store draws, in the words of tests/data/dxf/ezdxf_peer.py, which
// wrote ezdxf_peer.txt: lines with their ends in ascending order, arcs
// counter-clockwise in degrees, texts at their points, and a "tilted" for
// each entity left out as lying in another plane. Sorted.
std::vector<std::string> Drawn(const TFormaDxf& dxf) {
  std::vector<std::string> out;
  // Adding 360 before fmod maps angles from -360° upward into [0, 360). For example, -π/2 becomes
  // -90 + 360 = 270.
  const auto degrees = [](double a) { return Fixed(std::fmod(a * 180 / std::numbers::pi + 360, 360)); };
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
    // Elements are indexed from 1 to ElementCount.
    const auto& g = dxf.Elements.at(i)->Geometry;
    // A nonzero ratio marks an ellipse, which is written as the bare word with no geometry.
    if (dxf.Elements.at(i)->EllipseRatio != 0) {
      out.push_back("ellipse");
    } else if (dxf.Elements.at(i)->ElementType == 1) {
      // Ends are ordered by x and then y, so a line compares equal whichever way it was drawn.
      std::pair<double, double> a{g[0], g[1]}, b{g[2], g[3]};
      if (b < a) std::swap(a, b);
      out.push_back("line " + Fixed(a.first) + " " + Fixed(a.second) + " " + Fixed(b.first) + " " + Fixed(b.second));
    } else if (g[3] == g[4]) {
      out.push_back("circle " + Fixed(g[0]) + " " + Fixed(g[1]) + " " + Fixed(std::fabs(g[2])));
    } else {
      // A clockwise arc from g[3] to g[4] covers the same curve as a counter-clockwise arc from
      // g[4] to g[3], so the angles are swapped.
      const bool clockwise = g[2] < 0;
      out.push_back("arc " + Fixed(g[0]) + " " + Fixed(g[1]) + " " + Fixed(std::fabs(g[2])) + " " +
                    degrees(clockwise ? g[4] : g[3]) + " " + degrees(clockwise ? g[3] : g[4]));
    }
  }
  for (std::int32_t i = 1; i <= dxf.TextCount; ++i) {
    const auto& t = *dxf.Texts.at(i);
    out.push_back("text '" + t.Text + "' " + Fixed(t.X) + " " + Fixed(t.Y));
  }
  // One "tilted" entry per entity the read report counted as lying in another plane.
  out.insert(out.end(), static_cast<std::size_t>(dxf.ReadReport.OtherPlane), "tilted");
  // Sorting makes the comparison ignore store order.
  std::sort(out.begin(), out.end());
  return out;
}

// ezdxf_peer.txt: what ezdxf draws of each fixture.
std::map<std::string, std::vector<std::string>> Peer() {
  std::map<std::string, std::vector<std::string>> drawn;
  std::ifstream in(dxftest::Fixture("ezdxf_peer.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t blank = line.find(' ');
    drawn[line.substr(0, blank)].push_back(line.substr(blank + 1));
  }
  // Each file's list is sorted so it compares against Drawn's sorted output.
  for (auto& [file, lines] : drawn) std::sort(lines.begin(), lines.end());
  return drawn;
}

TEST(DxfCadDrawings, WhatEzdxfDrawsOfTheSameFiles) {
  const std::map<std::string, std::vector<std::string>> peer = Peer();
  // The fault text is printed with a mismatch, to say what kind of difference that file tests.
  struct Row {
    std::string file;
    const char* fault;
  } rows[] = {
      {"minsert_r2000.dxf", "a multiple reference placed one copy of its grid; a turned grid, a grid whose column "
                            "spacing is 0 and a grid inside a turned block stand where the peer places them"},
      {"table_r2000.dxf", "a table was drawn at the origin, not at its insertion point"},
      {"polyface_r12.dxf", "a polyface mesh drew its points as a chain, with a line to the origin from its faces"},
      {"polyface_r2000.dxf", "the same mesh written with subclass markers; a hidden edge was drawn"},
      {"polymesh_r12.dxf", "a polygon mesh drew its points as one chain, row after row"},
      {"polymesh_r2000.dxf", "the same meshes written with subclass markers; a ring closed round N lost its last "
                             "column of faces"},
      {"texts_semicolon_r2000.dxf", "a ';' of the text was dropped: 'M6;M8' read 'M6M8', also after MTEXT codes"},
      {"tilted_r2000.dxf", "every entity lies in another plane: each is left out and counted"},
  };
  for (const Row& r : rows) {
    // Stops if the peer's record has no entry for the file, since peer.at would otherwise throw.
    ASSERT_TRUE(peer.contains(r.file)) << r.file;
    TFormaDxf dxf;
    // The return value is not checked; the comparison of drawn output decides the case.
    dxf.ReadDxfFile(dxftest::Fixture(r.file));
    EXPECT_EQ(Joined(Drawn(dxf)), Joined(peer.at(r.file))) << r.file << ": " << r.fault;
  }
}

}  // namespace dxf_cad_drawings_test

namespace dxf_cad_drawings_dimension_test {

// A dimension as a CAD program writes it: its block's lines, its arrow
// blocks (ticks, placed scaled and turned within the dimension's block) and
// its value, all marked as the dimension's.
TEST(DxfCadDrawings, ADimensionKeepsItsTextAndArrows) {
  // Reading this fixture must succeed.
  TFormaDxf dxf;
  ASSERT_TRUE(dxf.ReadDxfFile(dxftest::Fixture("part_far_r2000.dxf")));
  std::string dimension;
  // Elements and texts with Additional == 1 are the dimension's. They are collected in store
  // order, elements first.
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i)
    if (const auto* e = dxf.Elements.at(i); e->Additional == 1) dimension += dxftest::Describe(*e) + "\n";
  for (std::int32_t i = 1; i <= dxf.TextCount; ++i)
    if (const auto* t = dxf.Texts.at(i); t->Additional == 1) dimension += dxftest::Describe(*t) + "\n";
  // Two extension lines and the dimension line at y 2980 from 5000 to 5100 come first. Then come
  // two ticks of half-extent 0.0875, and the value at x 5050, halfway along.
  EXPECT_EQ(dimension,
            "line 5000 2999.875 5000 2979.625 0 layer 0 additional\n"
            "line 5100 2999.875 5100 2979.625 0 layer 0 additional\n"
            "line 5000 2980 5100 2980 0 layer 0 additional\n"
            // The tick at the left end, turned by 180°, and at the right.
            "line 5000.0875 2980.0875 4999.9125 2979.9125 0 layer 0 additional\n"
            "line 5099.9125 2979.9125 5100.0875 2980.0875 0 layer 0 additional\n"
            "text '10000' 5050 2981.85 h 3.5 r 0 w 1 attach -5 layer 0\n");
}

}  // namespace dxf_cad_drawings_dimension_test
