// What the reader makes of each entity, on small drawings typed as their
// pairs: completion, polyline chains and bulges, texts and their lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/dxf_pairs.h"
#include "dxf/dxf_reader.h"
#include "dxf_test_helpers.h"

namespace dxf_entities_test {

using dxftest::Entities;
using dxftest::Joined;
using dxftest::Lines;
using dxftest::Pairs;
using dxftest::operator+;

// The store after scanning the drawing, one line per record.
std::vector<std::string> Read(const std::string& drawing, std::int32_t* skipped = nullptr) {
  // The scan alone: the analysis after a read would free points and
  // blank lines and decode the texts.
  TFormaDxf form;
  // The drawing text becomes the form's line buffer, and the reader runs over it with the line
  // count from CountLines.
  form.FileLines = drawing;
  dxf::DxfReader(form).Run(dxf::CountLines(drawing));
  // The reader reports how many values it skipped; the cases expect a count for the values it
  // cannot take.
  if (skipped) *skipped = form.ReadReport.Skipped;
  return dxftest::Store(form);
}

// An R2000 LWPOLYLINE: vertices x, y and bulge ("" for none).
struct Vertex {
  std::string x, y, bulge;
};
// Writes group 90 as the vertex count and group 70 as the flags, then 10/20 for each vertex. Group
// 42 follows its vertex and bends the segment that starts there. In the cases below, flags 1 and
// 129 close the chain, while 0 and 128 leave it open.
Pairs LwPolyline(const std::vector<Vertex>& vertices, const std::string& flags, const std::string& layer = "0") {
  Pairs p = {"0", "LWPOLYLINE", "100", "AcDbEntity", "8", layer, "100", "AcDbPolyline", "90",
             std::to_string(vertices.size()), "70", flags};
  for (const Vertex& v : vertices) {
    p = p + Pairs{"10", v.x, "20", v.y};
    if (!v.bulge.empty()) p = p + Pairs{"42", v.bulge};
  }
  return p;
}

// A LINE on layer 0 with subclass markers, from (x1,y1) in groups 10/20 to (x2,y2) in groups
// 11/21.
Pairs Line(const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2) {
  return {"0", "LINE", "100", "AcDbEntity", "8", "0", "100", "AcDbLine",
          "10", x1, "20", y1, "11", x2, "21", y2};
}

// An MTEXT at the origin with height 2. The extra pairs come before the final group 1, so any
// group 3 parts precede the text's last part.
Pairs MText(const std::string& text, const Pairs& more) {
  return Pairs{"0", "MTEXT", "100", "AcDbEntity", "100", "AcDbMText", "10", "0", "20", "0", "40", "2"} +
         more + Pairs{"1", text};
}

// store lists the expected records in Store's format; skipped is the expected count of skipped
// values, 0 unless given.
struct Case {
  const char* name;
  Pairs pairs;
  std::vector<std::string> store;
  std::int32_t skipped = 0;
};

// Both sides are compared joined, so a mismatch prints the whole store at once.
void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::int32_t skipped = 0;
    EXPECT_EQ(Joined(Read(Entities(c.pairs), &skipped)), Joined(c.store)) << c.name;
    EXPECT_EQ(skipped, c.skipped) << c.name;
  }
}

// An arc record reads centre x, centre y, radius, start and end angle in radians. A negative
// radius marks a clockwise bulge. For the chord (0,0)–(10,0) and bulge 0.5, the radius is 5·(0.5 +
// 1/0.5)/2 = 6.25, with the centre 6.25 − 2.5 = 3.75 off the chord. With bulge 1.2e-4, a chord of
// 100 gives a radius near 208333, which becomes a line; a chord of 10 gives 20833.33, which stays
// an arc.
TEST(DxfEntities, BulgesTurnSegmentsIntoTheirArcs) {
  // A two-vertex open polyline from (0,0) to (x2,0), with the bulge on the first vertex.
  const auto segment = [](const std::string& bulge, const std::string& x2 = "10") {
    return LwPolyline({{"0", "0", bulge}, {x2, "0", ""}}, "0");
  };
  Check({
      {"half circle", segment("1"), {"arc 5 0 5 3.1416 0 layer 0"}},
      {"half circle clockwise", segment("-1"), {"arc 5 0 -5 3.1416 0 layer 0"}},
      // Below 1 the centre lies on the chord's left, above 1 on its right:
      // the arc then sweeps more than a half circle.
      {"bulge 0.5", segment("0.5"), {"arc 5 3.75 6.25 3.7851 5.6397 layer 0"}},
      {"bulge 2", segment("2"), {"arc 5 -3.75 6.25 2.4981 0.6435 layer 0"}},
      {"bulge -2", segment("-2"), {"arc 5 3.75 -6.25 3.7851 5.6397 layer 0"}},
      {"bulge too small", segment("1e-8"), {"line 0 0 10 0 0 layer 0"}},
      {"radius beyond 65535", segment("1.2e-4", "100"), {"line 0 0 100 0 0 layer 0"}},
      {"radius below 65535", segment("1.2e-4", "10"), {"arc 5 20833.333 20833.3336 4.7121 4.7126 layer 0"}},
      {"bulge not given", segment("65535"), {"line 0 0 10 0 0 layer 0"}},
      {"bulge beyond any number", segment("1e300"), {"line 0 0 10 0 0 layer 0"}, 1},
      {"bulge on no chord", LwPolyline({{"3", "3", "1"}, {"3", "3", ""}}, "0"), {"line 3 3 3 3 0 layer 0"}},
  });
}

// The square's last vertex has bulge −1, so its closing side (0,10)→(0,0) becomes a clockwise half
// circle about (0,5), with radius −5. A closed chain closes when the next entity starts or when
// its section ends. In POLYLINE, the first vertex's bulge 1 turns (0,5)→(0,15) into a half circle
// about (0,10). An open SPLINE with three control points gives two lines.
TEST(DxfEntities, PolylinesKeepEveryVertexAndCloseWhenClosed) {
  const Pairs square = LwPolyline({{"0", "0", ""}, {"10", "0", ""}, {"10", "10", ""}, {"0", "10", "-1"}}, "1");
  const std::vector<std::string> closedSquare = {"line 0 0 10 0 0 layer 0", "line 10 0 10 10 0 layer 0",
                                                  "line 10 10 0 10 0 layer 0", "arc 0 5 -5 1.5708 4.7124 layer 0"};
  Check({
      {"open, on X = 0", LwPolyline({{"0", "0", ""}, {"10", "0", ""}, {"10", "10", ""}}, "0"),
       {"line 0 0 10 0 0 layer 0", "line 10 0 10 10 0 layer 0"}},
      {"closed before the next entity", square + Line("0", "0", "1", "1"),
       {"line 0 0 10 0 0 layer 0", "line 10 0 10 10 0 layer 0", "line 10 10 0 10 0 layer 0",
        "arc 0 5 -5 1.5708 4.7124 layer 0", "line 0 0 1 1 0 layer 0"}},
      {"closed at the end of the section", square, closedSquare},
      {"flags 129", LwPolyline({{"20", "0", ""}, {"30", "0", ""}, {"30", "10", ""}}, "129"),
       {"line 20 0 30 0 0 layer 0", "line 30 0 30 10 0 layer 0", "line 30 10 20 0 0 layer 0"}},
      {"flags 128", LwPolyline({{"20", "0", ""}, {"30", "0", ""}, {"30", "10", ""}}, "128"),
       {"line 20 0 30 0 0 layer 0", "line 30 0 30 10 0 layer 0"}},
      // The closing segment is the polyline's, on its layer, whatever the
      // next entity is on.
      {"closing on its own layer",
       LwPolyline({{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}, "1", "CUT") +
           Pairs{"0", "CIRCLE", "100", "AcDbEntity", "8", "HOLES", "100", "AcDbCircle", "10", "1", "20", "1", "40", "1"},
       {"line 0 0 5 0 0 layer CUT", "line 5 0 5 5 0 layer CUT", "line 5 5 0 0 0 layer CUT",
        "arc 1 1 1 0 0 layer HOLES"}},
      // An old-style polyline: the header's point is no vertex, the
      // vertices' own flags and layers do not count, SEQEND closes it.
      {"POLYLINE and VERTEX",
       {"0", "POLYLINE", "8", "CUT", "66", "1", "10", "0", "20", "0", "30", "0", "70", "1",
        "0", "VERTEX", "8", "OTHER", "10", "0", "20", "5", "42", "1", "70", "0",
        "0", "VERTEX", "8", "OTHER", "10", "0", "20", "15", "70", "0",
        "0", "VERTEX", "8", "OTHER", "10", "10", "20", "15", "70", "0",
        "0", "SEQEND", "8", "OTHER"},
       {"arc 0 10 5 4.7124 1.5708 layer CUT", "line 0 15 10 15 0 layer CUT", "line 10 15 0 5 0 layer CUT"}},
      // A vertex that ends its entity with its point is still a vertex.
      {"POLYLINE with markers",
       {"0", "POLYLINE", "100", "AcDbEntity", "8", "0", "100", "AcDb2dPolyline", "66", "1", "10", "0", "20", "0",
        "70", "0", "0", "VERTEX", "100", "AcDbVertex", "100", "AcDb2dVertex", "10", "1", "20", "1",
        "0", "VERTEX", "100", "AcDbVertex", "100", "AcDb2dVertex", "10", "2", "20", "1", "0", "SEQEND"},
       {"line 1 1 2 1 0 layer 0"}},
      {"open SPLINE as its control points",
       {"0", "SPLINE", "100", "AcDbEntity", "8", "0", "100", "AcDbSpline", "70", "8", "71", "3", "72", "8", "73", "3",
        "42", "1e-10", "40", "0", "40", "1", "10", "0", "20", "0", "10", "5", "20", "5", "10", "10", "20", "0"},
       {"line 0 0 5 5 0 layer 0", "line 5 5 10 0 0 layer 0"}},
  });
}

// A closed polyline also closes at ENDBLK, with its records tagged with the block, and at the end
// of a file that stops without ENDSEC or EOF.
TEST(DxfEntities, AClosedPolylineEndingABlockOrTheFileCloses) {
  const Pairs triangle = LwPolyline({{"0", "0", ""}, {"4", "0", ""}, {"4", "3", ""}}, "1");
  const std::vector<std::string> inBlock = {"line 0 0 4 0 0 layer 0 block B", "line 4 0 4 3 0 layer 0 block B",
                                            "line 4 3 0 0 0 layer 0 block B"};
  const std::string block = Lines(Pairs{"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "B", "70",
                                        "0", "10", "0", "20", "0"} +
                                  triangle + Pairs{"0", "ENDBLK", "0", "ENDSEC", "0", "EOF"});
  EXPECT_EQ(Joined(Read(block)), Joined(inBlock));
  // A file that just stops after the polyline.
  const std::string cut = Lines(Pairs{"0", "SECTION", "2", "ENTITIES"} + triangle);
  EXPECT_EQ(Joined(Read(cut)),
            Joined({"line 0 0 4 0 0 layer 0", "line 4 0 4 3 0 layer 0", "line 4 3 0 0 0 layer 0"}));
}

// Z values are dropped, and a line without its end point makes nothing. Values below 0.0001 in
// size become 0, while 0.0001 itself stays. A POINT makes a zero-length line only at the end of
// the drawing. Extrusion 230 −1 mirrors X and negates the radius: the arc at (4,0) from 0° to 90°
// becomes centre −4, from π to π/2. Solids run corners 1, 2, 4, 3. A fourth corner equal to the
// third, or a missing one, gives a triangle, and two corners give nothing.
TEST(DxfEntities, LinesPointsCirclesArcsEllipsesAndSolids) {
  const auto circle = [](const std::string& x, const Pairs& more) {
    return Pairs{"0", "CIRCLE", "100", "AcDbEntity", "8", "0", "100", "AcDbCircle", "10", x, "20", "5", "40", "2"} +
           more;
  };
  // An arc at (4,0) with radius 2 from 0° to 90°, with extrusion 230 −1.
  const Pairs mirroredArc = {"0", "ARC", "100", "AcDbEntity", "8", "0", "100", "AcDbCircle", "10", "4", "20", "0",
                             "40", "2", "210", "0", "220", "0", "230", "-1", "100", "AcDbArc", "50", "0", "51", "90"};
  const auto solid = [](const Pairs& corners) {
    return Pairs{"0", "SOLID", "100", "AcDbEntity", "8", "0", "100", "AcDbTrace"} + corners;
  };
  Check({
      {"line with Z", Line("1", "2", "3", "4") + Pairs{"31", "7"}, {"line 1 2 3 4 0 layer 0"}},
      {"line without 11", {"0", "LINE", "8", "0", "10", "1", "20", "2"}, {}},
      {"small values are 0", Line("0.00009", "-0.00009", "0.0001", "5"), {"line 0 0 0.0001 5 0 layer 0"}},
      {"point, then its successor",
       {"0", "POINT", "8", "0", "10", "3", "20", "4", "0", "CIRCLE", "8", "0", "10", "1", "20", "1", "40", "1"},
       {"arc 1 1 1 0 0 layer 0"}},
      {"point at the end", {"0", "POINT", "8", "0", "10", "3", "20", "4"}, {"line 3 4 3 4 0 layer 0"}},
      {"circle", circle("10", {}), {"arc 10 5 2 0 0 layer 0"}},
      {"circle seen from below", circle("10", {"210", "0", "220", "0", "230", "-1"}), {"arc -10 5 2 0 0 layer 0"}},
      {"circle of radius 0", Pairs{"0", "CIRCLE", "8", "0", "10", "1", "20", "1", "40", "0"}, {}},
      {"arc seen from below", mirroredArc, {"arc -4 0 -2 3.1416 1.5708 layer 0"}},
      // The extrusion belongs to its entity: the next circle stands as read.
      {"extrusion of one entity only", mirroredArc + circle("10", {}),
       {"arc -4 0 -2 3.1416 1.5708 layer 0", "arc 10 5 2 0 0 layer 0"}},
      // Seen from below whether or not the file writes subclass markers.
      {"arc without markers",
       {"0", "ARC", "8", "0", "10", "1", "20", "2", "40", "3", "50", "90", "51", "180", "230", "-1"},
       {"arc -1 2 -3 1.5708 0 layer 0"}},
      // An arc that makes no circle gives its angles to no other element.
      {"arc of radius 0 after a circle", circle("10", {}) + Pairs{"0", "ARC", "8", "0", "10", "1", "20", "2", "40",
                                                                  "0", "50", "90", "51", "180"},
       {"arc 10 5 2 0 0 layer 0"}},
      {"arc of unreadable radius after a circle",
       circle("10", {}) + Pairs{"0", "ARC", "8", "0", "10", "1", "20", "2", "40", "x", "50", "90", "51", "180"},
       {"arc 10 5 2 0 0 layer 0"}, 1},
      {"ellipse",
       {"0", "ELLIPSE", "100", "AcDbEntity", "8", "0", "100", "AcDbEllipse", "10", "1", "20", "2", "30", "0", "11",
        "0", "21", "5", "31", "0", "40", "0.5", "41", "0", "42", "3.14159265"},
       {"arc 1 2 5 0 3.1416 ellipse 0.5 1.5708 layer 0"}},
      {"ellipse without start", {"0", "ELLIPSE", "8", "0", "10", "1", "20", "2", "11", "3", "21", "0", "40", "0.5",
                                 "42", "1"},
       {}},
      {"ellipse beyond the bound",
       {"0", "ELLIPSE", "8", "0", "10", "1", "20", "2", "11", "9e14", "21", "9e14", "40", "0.5", "41", "0", "42",
        "1"},
       {}, 1},
      {"solid triangle", solid({"10", "0", "20", "0", "11", "0", "21", "5", "12", "8", "22", "5", "13", "8", "23", "5"}),
       {"line 0 0 0 5 0 layer 0", "line 0 5 8 5 0 layer 0", "line 8 5 0 0 0 layer 0"}},
      // The corners run 1, 2, 4, 3 round a solid: a rectangle's third corner
      // lies beside its first.
      {"solid rectangle", solid({"10", "0", "20", "0", "11", "0", "21", "5", "12", "8", "22", "0", "13", "8", "23", "5"}),
       {"line 0 0 0 5 0 layer 0", "line 0 5 8 5 0 layer 0", "line 8 5 8 0 0 layer 0", "line 8 0 0 0 0 layer 0"}},
      {"solid corners crossing", solid({"10", "0", "20", "0", "11", "0", "21", "5", "12", "8", "22", "5", "13", "8",
                                        "23", "0"}),
       {"line 0 0 0 5 0 layer 0", "line 0 5 8 0 0 layer 0", "line 8 0 8 5 0 layer 0", "line 8 5 0 0 0 layer 0"}},
      {"solid with three corners", solid({"10", "0", "20", "0", "11", "0", "21", "5", "12", "8", "22", "5"}),
       {"line 0 0 0 5 0 layer 0", "line 0 5 8 5 0 layer 0", "line 8 5 0 0 0 layer 0"}},
      {"solid with two corners", solid({"10", "0", "20", "0", "11", "0", "21", "5"}), {}},
      {"solid without marker", {"0", "SOLID", "8", "0", "10", "0", "20", "0", "11", "0", "21", "5", "12", "8", "22",
                                "0", "13", "8", "23", "5"},
       {"line 0 0 0 5 0 layer 0", "line 0 5 8 5 0 layer 0", "line 8 5 8 0 0 layer 0", "line 8 0 0 0 0 layer 0"}},
  });
}

// Hatch edges, XLINE, LEADER and 3DFACE add no record. Under the name ANSI31, each 10/20/11/21 set
// ended by a 72 becomes a line whose record has no layer part.
TEST(DxfEntities, WhatMakesNothing) {
  Check({
      {"hatch edges",
       {"0", "HATCH", "100", "AcDbEntity", "8", "0", "100", "AcDbHatch", "10", "0", "20", "0", "30", "0", "2",
        "ANSI31", "70", "0", "91", "1", "92", "1", "93", "2", "72", "1", "10", "0", "20", "0", "11", "5", "21", "0",
        "72", "1", "10", "5", "20", "0", "11", "5", "21", "5", "97", "0"},
       {}},
      {"xline", {"0", "XLINE", "100", "AcDbEntity", "8", "0", "100", "AcDbXline", "10", "0", "20", "0", "11", "1",
                 "21", "0"},
       {}},
      {"leader", {"0", "LEADER", "100", "AcDbEntity", "8", "0", "100", "AcDbLeader", "76", "2", "10", "0", "20", "0",
                  "10", "5", "20", "5"},
       {}},
      // Values of an entity the reader does not know complete nothing.
      {"face", {"0", "3DFACE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "0", "12", "1", "22", "1"}, {}},
      {"pattern lines",
       {"0", "ANSI31", "10", "0", "20", "0", "11", "3", "21", "3", "72", "1", "10", "1", "20", "0", "11",
        "4", "21", "3", "72", "1"},
       {"line 0 0 3 3 0", "line 1 0 4 3 0"}},
  });
}

// The frame inside the block adds nothing, and the line after it keeps its block tag, with the
// block name stored upper-cased ("Frame" becomes "FRAME").
TEST(DxfEntities, ATolerancFrameMakesNothingAndKeepsItsBlock) {
  const std::string drawing =
      Lines(Pairs{"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "Frame", "70", "0", "10", "0", "20",
                  "0", "0", "TOLERANCE", "100", "AcDbEntity", "8", "0", "100", "AcDbFcf", "3", "STANDARD", "10",
                  "5", "20", "5", "1", "{\\Fgdt;j}%%v0.1", "11", "1", "21", "0"} +
            Line("0", "0", "1", "0") + Pairs{"0", "ENDBLK", "0", "ENDSEC", "0", "EOF"});
  EXPECT_EQ(Joined(Read(drawing)), Joined({"line 0 0 1 0 0 layer 0 block FRAME"}));
}

// Text contents are trimmed, so " Hello " becomes "Hello". Group 50 30° becomes 0.5236 rad, group
// 41 is the width factor, with 0 read as 1, and group 72 the alignment. A text with zero or
// missing height, or that is blank, makes nothing. ATTDEF keeps its default from group 1, while
// ATTRIB makes nothing. MTEXT stores group 71 negated as attach (−65535 when absent). A direction
// of (−1,0) gives rotation π, and group 50 overrides it. Texts come after elements in the store,
// so the ENDSEC text follows the line.
TEST(DxfEntities, TextsAndTheirValues) {
  const auto text = [](const Pairs& values) {
    return Pairs{"0", "TEXT", "100", "AcDbEntity", "100", "AcDbText", "10", "1", "20", "2"} + values;
  };
  const Pairs hatch = {"0", "HATCH", "100", "AcDbEntity", "8", "0", "100", "AcDbHatch", "72", "1", "10", "0", "20",
                       "0", "11", "1", "21", "0"};
  Check({
      {"text", text({"40", "2.5", "1", " Hello ", "50", "30", "41", "0.8", "72", "2", "11", "1", "21", "2", "100",
                     "AcDbText", "73", "1"}),
       {"text 'Hello' 1 2 h 2.5 r 0.5236 w 0.8 align 2"}},
      {"width factor 0", text({"40", "1", "1", "A", "41", "0"}), {"text 'A' 1 2 h 1 r 0 w 1"}},
      {"height 0", text({"40", "0", "1", "A"}), {}},
      {"no height", text({"1", "A"}), {}},
      {"blank text", text({"40", "1", "1", "   "}), {}},
      // Contents are texts whatever they read like.
      {"text 1", text({"40", "1", "1", "1"}), {"text '1' 1 2 h 1 r 0 w 1"}},
      {"text ENDSEC", text({"40", "1", "1", "ENDSEC"}) + Line("0", "0", "1", "0"),
       {"line 0 0 1 0 0 layer 0", "text 'ENDSEC' 1 2 h 1 r 0 w 1"}},
      {"text LINE", text({"40", "1", "1", "LINE"}), {"text 'LINE' 1 2 h 1 r 0 w 1"}},
      // An alignment belongs to its entity: a hatch's 72 before a text
      // does not centre it.
      {"alignment of one entity", hatch + text({"40", "1", "1", "Left"}), {"text 'Left' 1 2 h 1 r 0 w 1"}},
      {"attribute definition",
       {"0", "ATTDEF", "100", "AcDbEntity", "100", "AcDbText", "10", "1", "20", "2", "40", "1", "1",
        "Default", "100", "AcDbAttributeDefinition", "3", "Prompt", "2", "TAG", "70", "0"},
       {"text 'Default' 1 2 h 1 r 0 w 1"}},
      // Attributes of block references are not read.
      {"attribute", {"0", "ATTRIB", "100", "AcDbEntity", "8", "0", "100", "AcDbText", "10", "1", "20", "2", "40",
                     "1", "1", "Value", "100", "AcDbAttribute", "2", "TAG", "70", "0"},
       {}},
      {"mtext", MText("M", {"71", "5"}), {"text 'M' 0 0 h 2 r 0 w 1 attach -5"}},
      {"mtext without attachment", MText("M", {}), {"text 'M' 0 0 h 2 r 0 w 1 attach -65535"}},
      {"mtext direction", MText("M", {"71", "1", "11", "-1", "21", "0"}), {"text 'M' 0 0 h 2 r 3.1416 w 1 attach -1"}},
      {"mtext rotation over direction", MText("M", {"71", "1", "11", "-1", "21", "0", "50", "90"}),
       {"text 'M' 0 0 h 2 r 1.5708 w 1 attach -1"}},
      // The parts of a long text join as written, blanks at their seams
      // included.
      {"mtext in parts", MText("world", {"71", "1", "3", "Hello ", "3", "big "}),
       {"text 'Hello big world' 0 0 h 2 r 0 w 1 attach -1"}},
  });
}

TEST(DxfEntities, MultilineTextsSplitAtParagraphs) {
  Check({
      {"downwards", MText("A\\PB \\P C", {"71", "1"}),
       {"text 'A' 0 0 h 2 r 0 w 1 attach -1", "text 'B' 0 -3.6 h 2 r 0 w 1 attach -1",
        "text 'C' 0 -7.2 h 2 r 0 w 1 attach -1"}},
      {"upwards from the bottom", MText("A\\PB\\PC", {"71", "7", "41", "30"}),
       {"text 'A' 0 0 h 2 r 0 w 1 attach -7", "text 'B' 0 3.6 h 2 r 0 w 1 attach -7",
        "text 'C' 0 7.2 h 2 r 0 w 1 attach -7"}},
      {"turned", MText("A\\PB", {"71", "9", "50", "90"}),
       {"text 'A' 0 0 h 2 r 1.5708 w 1 attach -9", "text 'B' -3.6 0 h 2 r 1.5708 w 1 attach -9"}},
      {"nothing after the break", MText("A\\P ", {"71", "1"}), {"text 'A' 0 0 h 2 r 0 w 1 attach -1"}},
      {"empty line between", MText("A\\P\\PB", {"71", "1"}),
       {"text 'A' 0 0 h 2 r 0 w 1 attach -1", "text '' 0 -3.6 h 2 r 0 w 1 attach -1",
        "text 'B' 0 -7.2 h 2 r 0 w 1 attach -1"}},
      // "\p" formats a paragraph; it breaks none.
      {"paragraph format", MText("\\pxqc;Centred", {"71", "1"}), {"text '\\pxqc;Centred' 0 0 h 2 r 0 w 1 attach -1"}},
      {"line beyond the bound", MText("A\\PB", {"71", "1", "40", "9e14"}),
       {"text 'A' 0 0 h 900000000000000 r 0 w 1 attach -1"}, 1},
  });
}

// "X" plus 10005 breaks makes 10006 lines, but only 10001 texts are kept: the first and 10000
// more. The last keeps the remaining lines joined by \P, at Y = −10000·3.6, and its Viewport reads
// −1, where the first reads 0. ReadDxfBytes runs the whole read, the analysis included.
TEST(DxfEntities, ATextMakesAtMostTenThousandFurtherLines) {
  std::string many = "X";
  for (int i = 0; i < 10005; ++i) many += "\\P" + std::to_string(i);
  // In parts of 250 characters, as CAD programs write long texts.
  Pairs parts = {"71", "1"};
  std::size_t at = 0;
  // Full 250-character chunks go into group 3 parts while more than 250 characters remain; the
  // rest, at most 250, becomes the final group 1.
  for (; many.size() - at > 250; at += 250) parts = parts + Pairs{"3", many.substr(at, 250)};
  TFormaDxf dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(Entities(MText(many.substr(at), parts))));
  ASSERT_EQ(dxf.TextCount, 10001);
  EXPECT_EQ(dxf.Texts.at(2)->Text, "0");
  EXPECT_EQ(dxf.Texts.at(10000)->Text, "9998");
  EXPECT_EQ(dxf.Texts.at(10001)->Text, "9999\\P10000\\P10001\\P10002\\P10003\\P10004");
  EXPECT_DOUBLE_EQ(dxf.Texts.at(10001)->Y, -10000 * 3.6);
  EXPECT_EQ(dxf.Texts.at(10001)->Viewport, -1);
  EXPECT_EQ(dxf.Texts.at(1)->Viewport, 0);
}

// A diametric dimension with a group 42 measurement of 20 adds a full circle from 0 to 2π, centred
// at (10,0), midway between points 10/20 (0,0) and 15/25 (20,0), with radius 10 and no layer part.
// Nothing is added when the measurement is missing, when it only follows 1001 extended data, when
// the dimension is radial, or when group 2 is missing.
TEST(DxfEntities, DiametricDimensionsAddTheirCircle) {
  const auto dimension = [](const Pairs& values) {
    return Pairs{"0", "DIMENSION", "100", "AcDbEntity", "8", "0", "100", "AcDbDimension", "2", "*D1"} + values;
  };
  Check({
      {"diameter",
       dimension({"10", "0", "20", "0", "11", "5", "21", "1", "42", "20", "100", "AcDbDiametricDimension", "15", "20",
                  "25", "0"}),
       {"arc 10 0 10 0 6.2832"}},
      {"without measurement", dimension({"10", "0", "20", "0", "11", "5", "21", "1", "100", "AcDbDiametricDimension",
                                         "15", "20", "25", "0"}),
       {}},
      {"values after extended data", dimension({"10", "0", "20", "0", "11", "5", "21", "1", "100",
                                                "AcDbDiametricDimension", "1001", "ACAD", "15", "20", "25", "0",
                                                "42", "20"}),
       {}},
      {"radius", dimension({"10", "0", "20", "0", "11", "5", "21", "1", "42", "20", "100", "AcDbRadialDimension",
                            "15", "20", "25", "0"}),
       {}},
      {"without block name", Pairs{"0", "DIMENSION", "8", "0", "10", "0", "20", "0", "11", "5", "21", "1", "42", "20",
                                   "100", "AcDbDiametricDimension", "15", "20", "25", "0"},
       {}},
  });
}

}  // namespace dxf_entities_test
