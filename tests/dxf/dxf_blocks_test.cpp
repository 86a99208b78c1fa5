// The read's finishing steps: switched-off layers leave the drawing, block
// references get their block's copies where the CAD program shows them, and
// the block definitions leave the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "dxf_test_helpers.h"
#include "support/world.h"
#include "ui/testing/test_platform.h"

namespace dxf_blocks_test {

using dxftest::Joined;
using dxftest::Lines;
using dxftest::operator+;
using dxftest::Pairs;
using dxftest::Store;

// A drawing with a layer table, and block definitions and entities given as
// its lines.
std::string DrawingOf(const Pairs& layers, const std::string& blocks, const std::string& entities) {
  return Lines(Pairs{"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"} + layers +
               Pairs{"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS"}) +
         blocks + Lines({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) + entities +
         Lines({"0", "ENDSEC", "0", "EOF"});
}

// A drawing with a layer table, block definitions and entities.
std::string Drawing(const Pairs& layers, const Pairs& blocks, const Pairs& entities) {
  return DrawingOf(layers, Lines(blocks), Lines(entities));
}

Pairs Block(const std::string& name, double x, double y, const Pairs& contents) {
  return Pairs{"0", "BLOCK", "8", "0", "2", name, "10", dxftest::Num(x), "20", dxftest::Num(y)} + contents +
         Pairs{"0", "ENDBLK"};
}

Pairs Line(const std::string& layer, double x1, double y1, double x2, double y2) {
  return {"0", "LINE", "8", layer, "10", dxftest::Num(x1), "20", dxftest::Num(y1), "11", dxftest::Num(x2),
          "21", dxftest::Num(y2)};
}

// An insert: its block, point and the codes 41, 42 and 50 when given.
Pairs Insert(const std::string& block, double x, double y, const Pairs& more = {}) {
  return Pairs{"0", "INSERT", "8", "0", "2", block, "10", dxftest::Num(x), "20", dxftest::Num(y)} + more;
}

Pairs Layer(const Pairs& record) {
  return Pairs{"0", "LAYER", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord"} + record;
}

std::string Read(const std::string& drawing, TFormaDxf& dxf) {
  EXPECT_TRUE(dxf.ReadDxfBytes(drawing));
  return Joined(Store(dxf));
}

TEST(DxfBlocks, CopiesPlacedByBasePointScaleMirrorAndRotation) {
  // A block with base point (5, 0): a line from it, a quarter arc about it
  // and a text on it.
  const Pairs block = Block("B", 5, 0,
                            Line("0", 5, 0, 15, 0) +
                                Pairs{"0", "ARC", "8", "0", "10", "5", "20", "0", "40", "3", "50", "0", "51", "90"} +
                                Pairs{"0", "TEXT", "8", "0", "10", "5", "20", "0", "40", "1", "1", "T"});
  struct Case {
    Pairs placement;
    const char* store;
  } cases[] = {
      {{}, "line 100 100 110 100 0 layer 0\narc 100 100 3 0 1.5708 layer 0\n"
           "text 'T' 100 100 h 1 r 0 w 1 layer 0\n"},
      {{"41", "2", "42", "2", "50", "90"},
       "line 100 100 100 120 0 layer 0\narc 100 100 6 1.5708 3.1416 layer 0\n"
       "text 'T' 100 100 h 2 r 1.5708 w 1 layer 0\n"},
      // 41 = -1 mirrors, though the scale's magnitude is 1.
      {{"41", "-1", "42", "1"},
       "line 100 100 90 100 0 layer 0\narc 100 100 -3 3.1416 1.5708 layer 0\n"
       "text 'T' 100 100 h 1 r 0 w 1 layer 0\n"},
      // A mirrored arc runs the other way from the mirrored ends; the text
      // grows by the scale's magnitude.
      {{"41", "-2", "42", "2"},
       "line 100 100 80 100 0 layer 0\narc 100 100 -6 3.1416 1.5708 layer 0\n"
       "text 'T' 100 100 h 2 r 0 w 1 layer 0\n"},
      // Mirrored, then turned.
      {{"41", "-1", "42", "1", "50", "90"},
       "line 100 100 100 90 0 layer 0\narc 100 100 -3 4.7124 3.1416 layer 0\n"
       "text 'T' 100 100 h 1 r 1.5708 w 1 layer 0\n"},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    EXPECT_EQ(Read(Drawing({}, block, Insert("B", 100, 100, c.placement)), dxf), c.store) << Joined(c.placement);
  }
}

TEST(DxfBlocks, ANestedBlockTakesTheOuterReferencesMirrorAndTurn) {
  // INNER holds a quarter arc about (5, 0) and a text there; OUTER places
  // INNER at (10, 0); the drawing places OUTER at (100, 100).
  const Pairs inner = Block("INNER", 0, 0,
                            Pairs{"0", "ARC", "8", "0", "10", "5", "20", "0", "40", "3", "50", "0", "51", "90"} +
                                Pairs{"0", "TEXT", "8", "0", "10", "5", "20", "0", "40", "1", "1", "T"});
  struct Case {
    Pairs innerPlacement, outerPlacement;
    const char* store;
  } cases[] = {
      {{}, {}, "arc 115 100 3 0 1.5708 layer 0\ntext 'T' 115 100 h 1 r 0 w 1 layer 0\n"},
      {{}, {"50", "90"}, "arc 100 115 3 1.5708 3.1416 layer 0\ntext 'T' 100 115 h 1 r 1.5708 w 1 layer 0\n"},
      {{}, {"41", "-1", "42", "1"}, "arc 85 100 -3 3.1416 1.5708 layer 0\ntext 'T' 85 100 h 1 r 0 w 1 layer 0\n"},
      {{},
       {"41", "-1", "42", "1", "50", "90"},
       "arc 100 85 -3 4.7124 3.1416 layer 0\ntext 'T' 100 85 h 1 r 1.5708 w 1 layer 0\n"},
      // Mirrored twice is not mirrored; turned twice adds both turns.
      {{"41", "-1", "42", "1"},
       {"41", "-1", "42", "1"},
       "arc 95 100 3 0 1.5708 layer 0\ntext 'T' 95 100 h 1 r 0 w 1 layer 0\n"},
      {{"50", "90"}, {"50", "90"}, "arc 95 110 3 3.1416 4.7124 layer 0\ntext 'T' 95 110 h 1 r 3.1416 w 1 layer 0\n"},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    const Pairs outer = Block("OUTER", 0, 0, Insert("INNER", 10, 0, c.innerPlacement));
    EXPECT_EQ(Read(Drawing({}, inner + outer, Insert("OUTER", 100, 100, c.outerPlacement)), dxf), c.store)
        << Joined(c.innerPlacement) << " in " << Joined(c.outerPlacement);
  }
}

TEST(DxfBlocks, AMirroredEllipseArcRunsTheOtherWay) {
  // The quarter from (2, 0) to (0, 1), mirrored in X: from (0, 1) to (-2, 0).
  const Pairs ellipse = {"0",  "ELLIPSE", "8",  "0", "10", "0",   "20", "0", "11",
                         "2",  "21",      "0",  "40", "0.5", "41", "0",   "42", "1.5707963267948966"};
  struct Case {
    Pairs placement;
    const char* store;
  } cases[] = {
      {{}, "arc 10 10 2 0 1.5708 ellipse 0.5 0 layer 0\n"},
      {{"41", "-1", "42", "1"}, "arc 10 10 2 4.7124 0 ellipse 0.5 3.1416 layer 0\n"},
      {{"50", "90"}, "arc 10 10 2 0 1.5708 ellipse 0.5 1.5708 layer 0\n"},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    EXPECT_EQ(Read(Drawing({}, Block("E", 0, 0, ellipse), Insert("E", 10, 10, c.placement)), dxf), c.store)
        << Joined(c.placement);
  }
}

TEST(DxfBlocks, ReferencesResolve) {
  struct Case {
    const char* name;
    std::string drawing;
    const char* store;
  } cases[] = {
      {"nested", Drawing({}, Block("INNER", 0, 0, Line("0", 0, 0, 1, 0)) + Block("OUTER", 0, 0, Insert("INNER", 10, 0)),
                         Insert("OUTER", 100, 0) + Insert("INNER", 0, 5)),
       "line 110 0 111 0 0 layer 0\nline 0 5 1 5 0 layer 0\n"},
      // Its copy into itself is refused: one copy.
      {"self", Drawing({}, Block("SELF", 0, 0, Line("0", 0, 0, 1, 0) + Insert("SELF", 1, 0)), Insert("SELF", 100, 0)),
       "line 100 0 101 0 0 layer 0\n"},
      {"defined twice", Drawing({}, Block("B", 1, 0, Line("0", 1, 0, 2, 0)) + Block("b", 5, 5, Line("0", 7, 7, 8, 8)),
                                Insert("B", 0, 0)),
       "line 0 0 1 0 0 layer 0\nline 6 7 7 8 0 layer 0\n"},
      {"missing block", Drawing({}, Block("B", 0, 0, Line("0", 0, 0, 1, 0)), Insert("NONE", 5, 5) + Line("0", 2, 2, 3, 3)),
       "line 2 2 3 3 0 layer 0\n"},
      {"no reference", Drawing({}, Block("B", 0, 0, Line("0", 0, 0, 1, 0)), Line("0", 2, 2, 3, 3)),
       "line 0 0 1 0 0 layer 0 block B\nline 2 2 3 3 0 layer 0\n"},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    EXPECT_EQ(Read(c.drawing, dxf), c.store) << c.name;
  }
}

TEST(DxfBlocks, DeepNestingEndsWithOneCopyPerLevel) {
  constexpr int levels = 5000;
  Pairs blocks = Block("B0", 0, 0, Line("0", 0, 0, 1, 0));
  for (int i = 1; i < levels; ++i) {
    const Pairs level = Block("B" + std::to_string(i), 0, 0, Insert("B" + std::to_string(i - 1), 1, 0));
    blocks.insert(blocks.end(), level.begin(), level.end());
  }
  const std::string drawing = Drawing({}, blocks, Insert("B" + std::to_string(levels - 1), 0, 0));
  TFormaDxf dxf;
  EXPECT_EQ(Read(drawing, dxf), "line 4999 0 5000 0 0 layer 0\n");
}

TEST(DxfBlocks, CopiesBeyondTheLargestCoordinateAreLeftOutAndCountedAtTheirReference) {
  TFormaDxf dxf;
  const std::string drawing = Drawing({}, Block("B", 0, 0, Line("0", 0, 0, 100, 0) + Line("0", 0, 0, 1, 0)),
                                      Insert("B", 0, 0) + Insert("B", 0, 0, {"41", "1e14", "42", "1e14"}));
  EXPECT_EQ(Read(drawing, dxf),
            "line 0 0 100 0 0 layer 0\nline 0 0 1 0 0 layer 0\nline 0 0 100000000000000 0 0 layer 0\n");
  EXPECT_EQ(dxf.ReadReport.Skipped, 1);
  // The line of the code 0 before the second INSERT: the reference that
  // placed the copy out of reach.
  const std::size_t second = drawing.find("\nINSERT\n", drawing.find("\nINSERT\n") + 1);
  EXPECT_EQ(dxf.ReadReport.FirstSkippedLine, std::count(drawing.begin(), drawing.begin() + second, '\n') + 1);
}

// The file line of the code 0 before the n-th (from 0) INSERT of a drawing.
std::int64_t InsertLine(const std::string& drawing, int n) {
  std::size_t at = drawing.find("\nINSERT\n");
  for (int i = 0; i < n; ++i) at = drawing.find("\nINSERT\n", at + 1);
  return std::count(drawing.begin(), drawing.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
}

// Blocks L0..Ln, each placing the one below twice at the same point; L0
// holds Contents.
Pairs Doubling(int levels, const Pairs& contents) {
  Pairs blocks = Block("L0", 0, 0, contents);
  for (int i = 1; i <= levels; ++i)
    blocks = blocks + Block("L" + std::to_string(i), 0, 0,
                            Insert("L" + std::to_string(i - 1), 0, 0) + Insert("L" + std::to_string(i - 1), 0, 0));
  return blocks;
}

// A DXF window with the settings' messages, in English.
struct Told {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  TFormaDxf& dxf = world.create<TFormaDxf>();

  Told() { settings.SetLanguage(1); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& a : world.Platform.AskedLog) texts.push_back(a.text);
    return texts;
  }
};

bool HoldsADefinition(const TFormaDxf& dxf) {
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i)
    if (const TFormaDxf::GeomT* e = dxf.Elements.at(i); e && !e->BlockName.empty()) return true;
  for (std::int32_t i = 1; i <= dxf.TextCount; ++i)
    if (const TFormaDxf::GeomTextT* t = dxf.Texts.at(i); t && !t->BlockName.empty()) return true;
  return false;
}

TEST(DxfBlocks, AFullStoreEndsTheExpansionAndTheDefinitionsLeave) {
  // Each level places the one below twice: 2^20 copies of one line,
  // stopped in the middle of the only reference.
  const std::string drawing = Drawing({}, Doubling(20, Line("0", 0, 0, 1, 0)), Insert("L20", 0, 0));
  Told p;
  TFormaDxf& dxf = p.dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(drawing));
  // The copies stay, one of them in the room the definition's line left.
  EXPECT_EQ(dxf.ElementCount, TFormaDxf::MaxElements);
  EXPECT_FALSE(HoldsADefinition(dxf));
  const std::int64_t line = InsertLine(drawing, 40);
  EXPECT_EQ(dxf.ReadReport.StoreFullLine, line);
  EXPECT_FALSE(dxf.ReadReport.TextsFull);
  EXPECT_EQ(dxf.ReadReport.TooManyReferencesLine, 0);
  EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.DxfStoreFull + " 1000000, " + std::to_string(line)});
}

// Count texts "T0", "T1", ... along a row: more than the store holds when
// Count is TFormaDxf::MaxTexts + 1.
Pairs Texts(int count) {
  Pairs texts;
  for (int i = 0; i < count; ++i)
    texts.insert(texts.end(), {"0", "TEXT", "8", "0", "10", std::to_string(i % 1000), "20", "0", "40", "1", "1",
                               "T" + std::to_string(i)});
  return texts;
}

// The file line of the code 0 of the n-th (from 0) TEXT of a drawing.
std::int64_t TextLine(const std::string& drawing, int n) {
  std::size_t at = drawing.find("\nTEXT\n");
  for (int i = 0; i < n; ++i) at = drawing.find("\nTEXT\n", at + 1);
  return std::count(drawing.begin(), drawing.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
}

TEST(DxfBlocks, AStoreThatFillsAmongTheEntitiesPlacesWhatWasReadAndKeepsNoDefinition) {
  // SMALL holds a line and a text; the drawing a line, a reference to
  // SMALL and then more texts than the store has room for beside SMALL's.
  const Pairs small = Block("SMALL", 0, 0,
                            Line("0", 0, 0, 5, 0) + Pairs{"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1", "S"});
  const std::string drawing =
      Drawing({}, small, Line("0", 0, 0, 1, 0) + Insert("SMALL", 100, 0) + Texts(TFormaDxf::MaxTexts));
  Told p;
  TFormaDxf& dxf = p.dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(drawing));
  // The drawing's line and texts read so far stay and SMALL's line and text
  // are placed, the text in the room its definition left; no entry of a
  // definition stays.
  const std::vector<std::string> store = Store(dxf);
  ASSERT_EQ(dxf.ElementCount, 2);
  EXPECT_EQ(std::vector<std::string>(store.begin(), store.begin() + 2),
            (std::vector<std::string>{"line 0 0 1 0 0 layer 0", "line 100 0 105 0 0 layer 0"}));
  ASSERT_EQ(dxf.TextCount, TFormaDxf::MaxTexts);
  EXPECT_EQ(dxf.Texts.at(1)->Text, "T0");
  EXPECT_EQ(store.back(), "text 'S' 100 0 h 1 r 0 w 1 layer 0");
  EXPECT_FALSE(HoldsADefinition(dxf));
  // The line of the last code of the text that did not fit, SMALL's text
  // counted first.
  const std::int64_t line = TextLine(drawing, TFormaDxf::MaxTexts) + 10;
  EXPECT_EQ(dxf.ReadReport.StoreFullLine, line);
  EXPECT_TRUE(dxf.ReadReport.TextsFull);
  EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.DxfTextStoreFull + " 100000, " + std::to_string(line)});
}

// Reads that leave nothing to show because a full store stopped them among
// the block definitions say so, and not that the file's format is wrong.
TEST(DxfBlocks, AFullStoreThatLeavesNothingIsToldAsSuch) {
  struct Case {
    const char* name;
    std::string drawing;
    // Where the store filled: the last code of the text that did not fit,
    // or the reference.
    std::function<std::int64_t(const std::string&)> line;
  } cases[] = {
      {"a block after another fills the store",
       Drawing({}, Block("SMALL", 0, 0, Line("0", 0, 0, 5, 0)) + Block("BIG", 0, 0, Texts(TFormaDxf::MaxTexts + 1)),
               Insert("SMALL", 0, 0) + Line("0", 0, 0, 1, 0)),
       [](const std::string& d) { return TextLine(d, TFormaDxf::MaxTexts) + 10; }},
      {"the first block fills the store alone",
       Drawing({}, Block("BIG", 0, 0, Texts(TFormaDxf::MaxTexts + 1)), Insert("BIG", 0, 0) + Line("0", 0, 0, 1, 0)),
       [](const std::string& d) { return TextLine(d, TFormaDxf::MaxTexts) + 10; }},
  };
  for (const Case& c : cases) {
    Told p;
    const std::string file = p.world.path("full.dxf");
    WriteFile(file, c.drawing);
    EXPECT_FALSE(p.dxf.OpenDxfFile(file)) << c.name;
    EXPECT_EQ(p.dxf.ElementCount, 0) << c.name;
    EXPECT_EQ(p.dxf.TextCount, 0) << c.name;
    EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.DxfTextStoreFull + " 100000, " +
                                                     std::to_string(c.line(c.drawing))})
        << c.name;
  }
}

TEST(DxfBlocks, ReferencesBeyondTheLimitEndTheExpansionAndTheDefinitionsLeave) {
  // A chain 5000 deep with a line at its bottom, placed 1000 times by the
  // only reference: 5,000,000 references to follow for 1000 copies.
  constexpr int levels = 5000;
  Pairs blocks = Block("C0", 0, 0, Line("0", 0, 0, 1, 0));
  for (int i = 1; i < levels; ++i) {
    const Pairs level = Block("C" + std::to_string(i), 0, 0, Insert("C" + std::to_string(i - 1), 0, 0));
    blocks.insert(blocks.end(), level.begin(), level.end());
  }
  Pairs many;
  for (int i = 0; i < 1000; ++i) {
    const Pairs chain = Insert("C" + std::to_string(levels - 1), 0, i);
    many.insert(many.end(), chain.begin(), chain.end());
  }
  const std::string drawing = Drawing({}, blocks + Block("MANY", 0, 0, many), Insert("MANY", 10, 0));
  Told p;
  TFormaDxf& dxf = p.dxf;
  ASSERT_TRUE(dxf.ReadDxfBytes(drawing));
  // MANY is the first reference followed, each chain 5000 more.
  EXPECT_EQ(dxf.ElementCount, (TFormaDxf::MaxBlockVisits - 1) / levels);
  EXPECT_EQ(Store(dxf).front(), "line 10 0 11 0 0 layer 0");
  EXPECT_FALSE(HoldsADefinition(dxf));
  const std::int64_t line = InsertLine(drawing, levels - 1 + 1000);
  EXPECT_EQ(dxf.ReadReport.TooManyReferencesLine, line);
  EXPECT_EQ(dxf.ReadReport.StoreFullLine, 0);
  // Not a full store: the message names the references.
  EXPECT_EQ(p.Messages(), std::vector<std::string>{p.settings.Messages.DxfTooManyReferences + " 4000000, " +
                                                   std::to_string(line)});
}

TEST(DxfBlocks, ReferencesThatPlaceNothingCostNothing) {
  struct Case {
    const char* name;
    std::string drawing;
    const char* store;
    std::vector<std::string> cycles;
  } cases[] = {
      // 2^24 references that place nothing, then a block of two lines at
      // x = 100: the lines stand where the drawing puts them.
      {"nothing multiplied",
       Drawing({}, Doubling(24, {}) + Block("TWO", 0, 0, Line("0", 5, 0, 6, 0) + Line("0", 7, 0, 8, 0)),
               Insert("L24", 0, 0) + Insert("TWO", 100, 0) + Line("0", 0, 10, 1, 10)),
       "line 0 10 1 10 0 layer 0\nline 105 0 106 0 0 layer 0\nline 107 0 108 0 0 layer 0\n",
       {}},
      // An empty block that places itself is still told of.
      {"empty cycle", Drawing({}, Block("SELF", 0, 0, Insert("SELF", 1, 0)), Insert("SELF", 0, 0) + Line("0", 0, 0, 1, 0)),
       "line 0 0 1 0 0 layer 0\n", {"SELF"}},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    EXPECT_EQ(Read(c.drawing, dxf), c.store) << c.name;
    EXPECT_EQ(dxf.ReadReport.CycleBlocks, c.cycles) << c.name;
    EXPECT_EQ(dxf.ReadReport.StoreFullLine, 0) << c.name;
    EXPECT_EQ(dxf.ReadReport.TooManyReferencesLine, 0) << c.name;
  }
}

TEST(DxfBlocks, ADrawingAsACadProgramWritesIt) {
  TFormaDxf dxf;
  ASSERT_TRUE(dxf.ReadDxfFile(dxftest::Fixture("blocks_layers_r2000.dxf")));
  EXPECT_EQ(Joined(Store(dxf)),
            // The locked layer stays; the frozen and the switched-off one go.
            "line 0 2 1 2 0 layer LOCKED\n"
            // PART, base point (5, 0), at (100, 100) turned by 90° and twice the size.
            "line 100 100 100 120 0 layer 0\n"
            "arc 100 100 6 1.5708 3.1416 layer 0\n"
            // Mirrored by 41 = -1.
            "line 100 200 90 200 0 layer 0\n"
            "arc 100 200 -3 3.1416 1.5708 layer 0\n"
            // Mirrored by 41 = -2, 42 = 2.
            "line 100 300 80 300 0 layer 0\n"
            "arc 100 300 -6 3.1416 1.5708 layer 0\n"
            // INNER's circle, turned within OUTER, placed with OUTER.
            "arc 10 50 1 1.5708 1.5708 layer 0\n"
            "text 'T' 100 100 h 2 r 1.5708 w 1 layer 0\n"
            "text 'T' 100 200 h 1 r 0 w 1 layer 0\n"
            "text 'T' 100 300 h 2 r 0 w 1 layer 0\n");
  EXPECT_EQ(dxf.ComboBoxLayer.Items, (std::vector<std::string>{"LOCKED", "0"}));
  EXPECT_TRUE(dxf.PanelLayer.Visible);
  EXPECT_EQ(dxf.ListBox.Items, std::vector<std::string>{"2"});
}

TEST(DxfLayers, FrozenAndSwitchedOffLayersLeaveTheDrawing) {
  struct Case {
    const char* name;
    Pairs record;
    bool hidden;
  } cases[] = {
      {"frozen", {"2", "L", "70", "1", "62", "7"}, true},
      {"frozen and locked", {"2", "L", "70", "5", "62", "7"}, true},
      {"switched off", {"2", "L", "70", "0", "62", "-7"}, true},
      {"off by colour -1", {"2", "L", "62", "-1"}, true},
      {"padded codes", {"2", "L", " 70", "     1"}, true},
      {"locked", {"2", "L", "70", "4", "62", "7"}, false},
      {"visible", {"2", "L", "70", "0", "62", "7"}, false},
      {"name in lower case", {"2", "l", "70", "1"}, true},
      {"no name", {"70", "1", "62", "-1"}, false},
  };
  for (const Case& c : cases) {
    const Pairs text = {"0", "TEXT", "8", "L", "10", "0", "20", "0", "40", "1", "1", "T"};
    // Contents of a hidden layer in a block are never copied.
    const std::string drawing =
        Drawing(Layer(c.record) + Layer({"2", "OTHER", "70", "0"}), Block("B", 0, 0, Line("L", 0, 0, 1, 0)),
                Line("L", 5, 5, 6, 6) + Line("OTHER", 7, 7, 8, 8) + text + Insert("B", 10, 0));
    TFormaDxf dxf;
    EXPECT_EQ(Read(drawing, dxf), c.hidden ? "line 7 7 8 8 0 layer OTHER\n"
                                           : "line 5 5 6 6 0 layer L\nline 7 7 8 8 0 layer OTHER\n"
                                             "line 10 0 11 0 0 layer L\ntext 'T' 0 0 h 1 r 0 w 1 layer L\n")
        << c.name;
  }
}

// What the analysis frees does not count as read: a drawing that leaves an
// empty store is refused like one that holds nothing.
TEST(DxfLayers, AReadThatLeavesNothingFails) {
  const Pairs frozen = Layer({"2", "L", "70", "1"}), block = Block("B", 0, 0, Line("L", 0, 0, 1, 0));
  struct Case {
    const char* name;
    Pairs layers, blocks, entities;
    bool read;
  } cases[] = {
      {"everything on a frozen layer", frozen, block, Line("L", 0, 0, 1, 0) + Insert("B", 10, 0), false},
      {"only a line without length", {}, {}, Line("0", 1, 1, 1, 1), false},
      {"only a blank text", {}, {}, {"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1", "  "}, false},
      {"a visible line besides", frozen, block, Line("L", 0, 0, 1, 0) + Line("0", 0, 0, 2, 0), true},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    EXPECT_EQ(dxf.ReadDxfBytes(Drawing(c.layers, c.blocks, c.entities)), c.read) << c.name;
    EXPECT_EQ(dxf.ElementCount + dxf.TextCount > 0, c.read) << c.name;
    EXPECT_EQ(dxf.Loading, 0) << c.name;
  }
}

// Count copies of one entity, as the lines of a drawing.
std::string Repeated(const Pairs& entity, int count) {
  const std::string one = Lines(entity);
  std::string all;
  all.reserve(one.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) all += one;
  return all;
}

// A block at base point (0, 0) whose contents come as lines.
std::string BlockOf(const std::string& name, const std::string& contents) {
  return Lines({"0", "BLOCK", "8", "0", "2", name, "10", "0", "20", "0"}) + contents + Lines({"0", "ENDBLK"});
}

// What fills a store: a line (0, 0)-(1, 0) and a text "F" at (0, 0), both on
// the layer FILL.
const Pairs kFillLine = {"0", "LINE", "8", "FILL", "10", "0", "20", "0", "11", "1", "21", "0"};
const Pairs kFillText = {"0", "TEXT", "8", "FILL", "10", "0", "20", "0", "40", "1", "1", "F"};

// The store without what lies on a layer.
std::string StoreWithout(const TFormaDxf& dxf, const std::string& layer) {
  std::vector<std::string> kept;
  for (const std::string& entry : Store(dxf))
    if (!entry.ends_with(" layer " + layer)) kept.push_back(entry);
  return Joined(kept);
}

// The file line of the last code of the n-th (from 0) entity of a kind
// ("LINE", "TEXT") that both fillers write with six pairs.
std::int64_t FillerEndLine(const std::string& drawing, const std::string& kind, int n) {
  const std::string key = "\n" + kind + "\n8\nFILL\n";
  std::size_t at = drawing.find(key);
  for (int i = 0; i < n; ++i) at = drawing.find(key, at + 1);
  return std::count(drawing.begin(), drawing.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1 + 10;
}

TEST(DxfLayers, AFullStoreHidesWhatACompleteReadHides) {
  const Pairs layers = Layer({"2", "FROZEN", "70", "1", "62", "7"}) + Layer({"2", "OFF", "70", "0", "62", "-7"}) +
                       Layer({"2", "OTHER", "70", "0", "62", "7"});
  enum class Fill { Nothing, Elements, Texts };
  struct Case {
    const char* name;
    std::string hidden;  // the layer that hides
    Fill fill;
  } cases[] = {
      {"a frozen layer in a block, read to its end", "FROZEN", Fill::Nothing},
      {"a frozen layer in a block shown after the elements filled the store", "FROZEN", Fill::Elements},
      {"a frozen layer in a block shown after the texts filled the store", "FROZEN", Fill::Texts},
      {"a switched-off layer in a block, read to its end", "OFF", Fill::Nothing},
      {"a switched-off layer in a block shown after the elements filled the store", "OFF", Fill::Elements},
      {"a switched-off layer in a block shown after the texts filled the store", "OFF", Fill::Texts},
  };
  for (const Case& c : cases) {
    // B holds a line and a text on the hiding layer, a line on layer 0 and a
    // line and a text on OTHER. The drawing holds a line on the hiding
    // layer, places B on layer 0 at (10, 0) and on the hiding layer at
    // (20, 0), whose layer-0 contents hide with it, and then what fills the
    // store.
    const Pairs text = {"0", "TEXT", "8", c.hidden, "10", "0", "20", "0", "40", "1", "1", "H"};
    const Pairs other = {"0", "TEXT", "8", "OTHER", "10", "0", "20", "0", "40", "1", "1", "O"};
    const Pairs block =
        Block("B", 0, 0, Line(c.hidden, 0, 0, 1, 0) + Line("0", 0, 2, 1, 2) + Line("OTHER", 0, 3, 1, 3) + text + other);
    const Pairs entities = Line(c.hidden, 5, 5, 6, 6) + Insert("B", 10, 0) +
                           Pairs{"0", "INSERT", "8", c.hidden, "2", "B", "10", "20", "20", "0"};
    const std::string filler = c.fill == Fill::Elements ? Repeated(kFillLine, TFormaDxf::MaxElements + 1)
                               : c.fill == Fill::Texts  ? Repeated(kFillText, TFormaDxf::MaxTexts + 1)
                                                        : std::string();
    TFormaDxf dxf;
    ASSERT_TRUE(dxf.ReadDxfBytes(DrawingOf(layers, Lines(block), Lines(entities) + filler))) << c.name;
    EXPECT_EQ(StoreWithout(dxf, "FILL"),
              "line 10 2 11 2 0 layer 0\nline 10 3 11 3 0 layer OTHER\nline 20 3 21 3 0 layer OTHER\n"
              "text 'O' 10 0 h 1 r 0 w 1 layer OTHER\ntext 'O' 20 0 h 1 r 0 w 1 layer OTHER\n")
        << c.name;
    EXPECT_EQ(dxf.ReadReport.StoreFullLine > 0, c.fill != Fill::Nothing) << c.name;
    EXPECT_EQ(dxf.ReadReport.TextsFull, c.fill == Fill::Texts) << c.name;
  }
}

TEST(DxfBlocks, TheStoreThatFilledIsToldOnce) {
  // L17 places a text 2^17 times, L20 a line 2^20 times: more than their
  // stores take.
  const Pairs text = {"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1", "B"};
  struct Case {
    const char* name;
    std::string blocks, entities;
    bool texts;
    // The filler entity that did not fit: its kind and number.
    const char* kind;
    int refused;
  } cases[] = {
      {"texts refused while the elements fill their store exactly", "",
       Repeated(kFillLine, TFormaDxf::MaxElements) + Repeated(kFillText, TFormaDxf::MaxTexts + 1), true, "TEXT",
       TFormaDxf::MaxTexts},
      {"elements refused while the texts fill their store exactly", "",
       Repeated(kFillText, TFormaDxf::MaxTexts) + Repeated(kFillLine, TFormaDxf::MaxElements + 1), false, "LINE",
       TFormaDxf::MaxElements},
      {"texts refused by the scan, then elements by the placing", Lines(Doubling(20, Line("0", 0, 0, 1, 0))),
       Lines(Insert("L20", 0, 0)) + Repeated(kFillText, TFormaDxf::MaxTexts + 1), true, "TEXT", TFormaDxf::MaxTexts},
      {"elements refused by the scan, then texts by the placing", Lines(Doubling(17, text)),
       Lines(Insert("L17", 0, 0)) + Repeated(kFillLine, TFormaDxf::MaxElements + 1), false, "LINE",
       TFormaDxf::MaxElements},
  };
  for (const Case& c : cases) {
    const std::string drawing = DrawingOf({}, c.blocks, c.entities);
    Told p;
    ASSERT_TRUE(p.dxf.ReadDxfBytes(drawing)) << c.name;
    const std::int64_t line = FillerEndLine(drawing, c.kind, c.refused);
    EXPECT_EQ(p.dxf.ReadReport.StoreFullLine, line) << c.name;
    EXPECT_EQ(p.dxf.ReadReport.TextsFull, c.texts) << c.name;
    EXPECT_EQ(p.Messages(), std::vector<std::string>{(c.texts ? p.settings.Messages.DxfTextStoreFull + " 100000, "
                                                              : p.settings.Messages.DxfStoreFull + " 1000000, ") +
                                                     std::to_string(line)})
        << c.name;
    EXPECT_FALSE(HoldsADefinition(p.dxf)) << c.name;
  }
}

// How many elements (or texts) of the store start at each X.
std::map<double, int> CountByX(const TFormaDxf& dxf, bool texts) {
  std::map<double, int> counts;
  if (texts) {
    for (std::int32_t i = 1; i <= dxf.TextCount; ++i)
      if (const auto* t = dxf.Texts.at(i)) ++counts[t->X];
  } else {
    for (std::int32_t i = 1; i <= dxf.ElementCount; ++i)
      if (const auto* e = dxf.Elements.at(i)) ++counts[e->Geometry[0]];
  }
  return counts;
}

TEST(DxfBlocks, ABlockWhoseCopiesFitOnceItsDefinitionLeavesIsPlaced) {
  // BIG's entries stand at X = 0 and its references at X = 100 and 200;
  // what fills the store stands at X = 0 too, outside every block.
  const Pairs text = {"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1", "B"};
  const Pairs line = Line("0", 0, 0, 1, 0);
  const int maxTexts = TFormaDxf::MaxTexts, maxElements = TFormaDxf::MaxElements;
  // BIG of count entries placed once at X = 100, then fills copies of a
  // filler.
  const auto placedOnce = [](const Pairs& entry, int count, const Pairs& filler, int fills) {
    return DrawingOf({}, BlockOf("BIG", Repeated(entry, count)),
                     Lines(Insert("BIG", 100, 0)) + Repeated(filler, fills));
  };
  struct Case {
    const char* name;
    std::string drawing;
    bool texts;
    std::map<double, int> placed;  // entries by X
    // The filler entity or the reference (by number) where the store filled;
    // no kind when it did not.
    const char* kind;
    int at;
  } cases[] = {
      {"a block of 99,999 texts placed once, a text besides", placedOnce(text, maxTexts - 1, kFillText, 1), true,
       {{0, 1}, {100, maxTexts - 1}}, nullptr, 0},
      {"a block of 99,999 texts placed once, two texts besides, the second refused",
       placedOnce(text, maxTexts - 1, kFillText, 2), true, {{0, 1}, {100, maxTexts - 1}}, "TEXT", 1},
      {"a block of 100,000 texts placed once fills the store exactly", placedOnce(text, maxTexts, kFillText, 0), true,
       {{100, maxTexts}}, nullptr, 0},
      {"a block of 999,999 lines placed once, a line besides", placedOnce(line, maxElements - 1, kFillLine, 1), false,
       {{0, 1}, {100, maxElements - 1}}, nullptr, 0},
      {"a block of 999,999 lines placed once, two lines besides, the second refused",
       placedOnce(line, maxElements - 1, kFillLine, 2), false, {{0, 1}, {100, maxElements - 1}}, "LINE", 1},
      // The definition stays readable for its second reference, which finds
      // room for part of its copies.
      {"a block of 60,000 texts placed twice",
       DrawingOf({}, BlockOf("BIG", Repeated(text, 60000)), Lines(Insert("BIG", 100, 0) + Insert("BIG", 200, 0))), true,
       {{100, 60000}, {200, maxTexts - 60000}}, "INSERT", 1},
  };
  for (const Case& c : cases) {
    Told p;
    ASSERT_TRUE(p.dxf.ReadDxfBytes(c.drawing)) << c.name;
    EXPECT_EQ(CountByX(p.dxf, c.texts), c.placed) << c.name;
    EXPECT_FALSE(HoldsADefinition(p.dxf)) << c.name;
    if (!c.kind) {
      EXPECT_EQ(p.dxf.ReadReport.StoreFullLine, 0) << c.name;
      EXPECT_TRUE(p.Messages().empty()) << c.name;
      continue;
    }
    const std::int64_t line = std::string(c.kind) == "INSERT" ? InsertLine(c.drawing, c.at)
                                                              : FillerEndLine(c.drawing, c.kind, c.at);
    EXPECT_EQ(p.dxf.ReadReport.StoreFullLine, line) << c.name;
    EXPECT_EQ(p.dxf.ReadReport.TextsFull, c.texts) << c.name;
    EXPECT_EQ(p.Messages().size(), 1u) << c.name;
  }
}

// A complete read places every reference after the drawing's own entries,
// in the order the references were read, keeps the definitions of a drawing
// that references none, and says nothing of a store.
TEST(DxfBlocks, ACompleteReadPlacesAsItAlwaysDid) {
  const Pairs hidden = Layer({"2", "FROZEN", "70", "1"});
  const Pairs blocks = Block("A", 0, 0, Line("0", 0, 0, 1, 0) + Line("FROZEN", 0, 1, 1, 1)) +
                       Block("B", 5, 0, Line("0", 5, 0, 6, 0) + Insert("A", 0, 10)) +
                       Block("UNUSED", 0, 0, Line("0", 7, 7, 8, 8));
  struct Case {
    const char* name;
    std::string drawing;
    const char* store;
  } cases[] = {
      {"drawing entries, then copies in the order of their references",
       Drawing(hidden, blocks,
               Line("0", 50, 0, 51, 0) + Insert("B", 100, 0) + Line("0", 60, 0, 61, 0) + Insert("A", 200, 0) +
                   Line("FROZEN", 70, 0, 71, 0)),
       "line 50 0 51 0 0 layer 0\nline 60 0 61 0 0 layer 0\nline 100 0 101 0 0 layer 0\n"
       "line 95 10 96 10 0 layer 0\nline 200 0 201 0 0 layer 0\n"},
      {"a point before the copies leaves",
       Drawing(hidden, blocks, Insert("A", 200, 0) + Pairs{"0", "POINT", "8", "0", "10", "3", "20", "3"}),
       "line 200 0 201 0 0 layer 0\n"},
      {"definitions without a reference stay with their names",
       Drawing(hidden, Block("A", 0, 0, Line("0", 0, 0, 1, 0)) + Block("UNUSED", 0, 0, Line("0", 7, 7, 8, 8)),
               Line("0", 50, 0, 51, 0)),
       "line 0 0 1 0 0 layer 0 block A\nline 7 7 8 8 0 layer 0 block UNUSED\nline 50 0 51 0 0 layer 0\n"},
      {"a reference inside a block only: the definitions leave",
       Drawing(hidden, blocks, Line("0", 50, 0, 51, 0)), "line 50 0 51 0 0 layer 0\n"},
  };
  for (const Case& c : cases) {
    Told p;
    EXPECT_EQ(Read(c.drawing, p.dxf), c.store) << c.name;
    EXPECT_EQ(p.dxf.ReadReport.StoreFullLine, 0) << c.name;
    EXPECT_TRUE(p.Messages().empty()) << c.name;
  }
}

}  // namespace dxf_blocks_test
