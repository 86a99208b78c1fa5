// The whole-contour operations on the element store: mirroring, rotation
// with copies, scaling, reversal, moving with copies, the contour's end
// points and the copy of one element.
#include <cmath>
#include <string>
#include <vector>

#include "compile_helpers.h"

using GeomT = TFormaGeom::GeomT;

namespace transformations_test {

using namespace compiletest;

void PutAll(TFormaGeom& g, const std::vector<Elem>& list) {
  for (const Elem& w : list) PutElement(g, w);
}

TEST(ContourTransformations, MirrorContour) {
  struct Case {
    const char* name;
    std::vector<Elem> before;
    double contour, axis;
    bool result;
    std::vector<Elem> after;
  } cases[] = {
      {"line in X", {L(1, 2, 3, 4, 5, 1)}, 5, 1, true, {L(-1, 2, -3, 4, 5, 2)}},
      {"line in Y", {L(1, 2, 3, 4, 5, 2)}, 5, 2, true, {L(1, -2, 3, -4, 5, 1)}},
      {"quarter arc in X", {A(10, 0, 5, 0, pi / 2, 5)}, 5, 1, true, {A(-10, 0, -5, pi, pi / 2, 5)}},
      {"quarter arc in Y", {A(10, 0, 5, 0, pi / 2, 5)}, 5, 2, true, {A(10, 0, -5, 0, 3 * pi / 2, 5)}},
      // A full circle keeps equal directions at its ends.
      {"full circle", {A(0, 0, 2, 0, 2 * pi, 5)}, 5, 1, true, {A(0, 0, -2, pi, pi, 5)}},
      {"alias selected, others not",
       {L(1, 0, 2, 0, 5), L(1, 0, 2, 0, 260), L(1, 0, 2, 0, 1005), L(1, 0, 2, 0, 6)},
       5,
       1,
       true,
       {L(-1, 0, -2, 0, 5), L(-1, 0, -2, 0, 260), L(1, 0, 2, 0, 1005), L(1, 0, 2, 0, 6)}},
      {"all for contour 0", {L(1, 0, 2, 0, 5), L(1, 0, 2, 0, 1005, 3)}, 0, 1, true,
       {L(-1, 0, -2, 0, 5), L(-1, 0, -2, 0, 1005, 3)}},
      {"missing contour", {L(1, 0, 2, 0, 5)}, 7, 1, false, {L(1, 0, 2, 0, 5)}},
      {"other axis", {L(1, 0, 2, 0, 5, 1)}, 5, 3, false, {L(1, 0, 2, 0, 5, 1)}},
  };
  for (const auto& c : cases) {
    Fixture f;
    PutAll(f.geom, c.before);
    EXPECT_EQ(f.geom.MirrorContour(c.contour, c.axis), c.result) << c.name;
    EXPECT_TRUE(SameElements(f.geom, c.after)) << c.name;
  }
}

TEST(ContourTransformations, MirroringTwiceRestoresTheContour) {
  const std::vector<Elem> contour{L(0, 0, 10, 0, 1, 1), A(10, 5, 5, 3 * pi / 2, pi / 2, 1, 1),
                                  A(10, 15, -5, 3 * pi / 2, pi / 2, 1, 1)};
  for (double axis : {1.0, 2.0}) {
    Fixture f;
    PutAll(f.geom, contour);
    ASSERT_TRUE(f.geom.MirrorContour(1, axis));
    EXPECT_EQ(f.geom.ContourKind(1), 2) << axis;
    ASSERT_TRUE(f.geom.MirrorContour(1, axis));
    EXPECT_TRUE(SameElements(f.geom, contour)) << axis;
  }
}

TEST(ContourTransformations, RotateContour) {
  const std::vector<Elem> two{L(10, 0, 20, 0, 3, 1), A(20, 5, 5, 3 * pi / 2, 0, 3, 1)};
  struct Case {
    const char* name;
    std::vector<Elem> before;
    double contour, x, y, angle, copies;
    bool result;
    std::vector<Elem> after;
  } cases[] = {
      {"in place about the origin", two, 3, 0, 0, pi / 2, 0, true,
       {L(0, 10, 0, 20, 3, 1), A(-5, 20, 5, 0, pi / 2, 3, 1)}},
      {"in place about a pivot", {L(10, 0, 20, 0, 3)}, 3, 10, 0, pi, 0, true, {L(10, 0, 0, 0, 3)}},
      {"NoValue pivot counts as the origin", {L(10, 0, 20, 0, 3)}, 3, NoValue, NoValue, pi, NoValue, true,
       {L(-10, 0, -20, 0, 3)}},
      // Copies are fresh records of the source's contour and type: kind G40
      // and no feed.
      {"two copies", {L(10, 0, 20, 0, 3, 1, 100)}, 3, 0, 0, pi / 2, 2, true,
       {L(10, 0, 20, 0, 3, 1, 100), L(0, 10, 0, 20, 3), L(-10, 0, -20, 0, 3)}},
      {"negative copies count by their size", {L(10, 0, 20, 0, 3)}, 3, 0, 0, pi, -1, true,
       {L(10, 0, 20, 0, 3), L(-10, 0, -20, 0, 3)}},
      {"angle 0 with copies makes coinciding copies", {L(10, 0, 20, 0, 3)}, 3, 0, 0, 0, 3, true,
       {L(10, 0, 20, 0, 3), L(10, 0, 20, 0, 3), L(10, 0, 20, 0, 3), L(10, 0, 20, 0, 3)}},
      {"angle 0 without copies", {L(10, 0, 20, 0, 3)}, 3, 0, 0, 0, 0, false, {L(10, 0, 20, 0, 3)}},
      {"1001 copies", {L(10, 0, 20, 0, 3)}, 3, 0, 0, pi, 1001, false, {L(10, 0, 20, 0, 3)}},
      {"only the first run", {L(10, 0, 20, 0, 5), L(10, 0, 20, 0, 260), L(1, 0, 2, 0, 6), L(10, 0, 20, 0, 5)}, 5,
       0, 0, pi, 0, true,
       {L(-10, 0, -20, 0, 5), L(-10, 0, -20, 0, 260), L(1, 0, 2, 0, 6), L(10, 0, 20, 0, 5)}},
      {"copies of the first run only", {L(10, 0, 20, 0, 5), L(1, 0, 2, 0, 6), L(10, 0, 20, 0, 5)}, 5, 0, 0, pi, 1,
       true, {L(10, 0, 20, 0, 5), L(1, 0, 2, 0, 6), L(10, 0, 20, 0, 5), L(-10, 0, -20, 0, 5)}},
      {"all for contour 0", {L(10, 0, 20, 0, 5), L(10, 0, 20, 0, 6)}, 0, 0, 0, pi, 0, true,
       {L(-10, 0, -20, 0, 5), L(-10, 0, -20, 0, 6)}},
      {"empty list", {}, 0, 0, 0, pi, 0, false, {}},
  };
  for (const auto& c : cases) {
    Fixture f;
    PutAll(f.geom, c.before);
    EXPECT_EQ(f.geom.RotateContour(c.contour, c.x, c.y, c.angle, c.copies), c.result) << c.name;
    EXPECT_TRUE(SameElements(f.geom, c.after)) << c.name;
  }
}

TEST(ContourTransformations, ScaleContour) {
  struct Case {
    const char* name;
    double contour, factor;
    bool result;
    std::vector<Elem> after;
  } cases[] = {
      {"factor -2 scales by 2", 4, -2, true, {L(2, 4, 6, 8, 4), A(2, 4, -6, 1, 2, 4), L(1, 2, 3, 4, 5)}},
      {"factor 0.5", 4, 0.5, true, {L(0.5, 1, 1.5, 2, 4), A(0.5, 1, -1.5, 1, 2, 4), L(1, 2, 3, 4, 5)}},
      {"factor -1", 4, -1, false, {L(1, 2, 3, 4, 4), A(1, 2, -3, 1, 2, 4), L(1, 2, 3, 4, 5)}},
      {"factor 0", 4, 0, false, {L(1, 2, 3, 4, 4), A(1, 2, -3, 1, 2, 4), L(1, 2, 3, 4, 5)}},
      {"missing contour", 7, 2, false, {L(1, 2, 3, 4, 4), A(1, 2, -3, 1, 2, 4), L(1, 2, 3, 4, 5)}},
      {"all for contour 0", 0, 2, true, {L(2, 4, 6, 8, 4), A(2, 4, -6, 1, 2, 4), L(2, 4, 6, 8, 5)}},
  };
  for (const auto& c : cases) {
    Fixture f;
    PutAll(f.geom, {L(1, 2, 3, 4, 4), A(1, 2, -3, 1, 2, 4), L(1, 2, 3, 4, 5)});
    EXPECT_EQ(f.geom.ScaleContour(c.contour, c.factor), c.result) << c.name;
    EXPECT_TRUE(SameElements(f.geom, c.after)) << c.name;
  }
}

TEST(ContourTransformations, ReverseContourTakesTheAliasAndTheDerivedContour) {
  Fixture f;
  TFormaGeom& g = f.geom;
  PutAll(g, {L(0, 0, 10, 0, 5, 1, 100), A(10, 5, 5, 3 * pi / 2, 0, 5, 1), L(0, 0, 1, 1, 6, 2),
             L(0, 0, 2, 2, 260, 2), L(0, 0, 3, 3, 1005)});
  g.Element(1)->ContourName = "Flange";
  g.Element(1)->ElementCode = 284;
  EXPECT_TRUE(g.ReverseContour(5));
  ASSERT_EQ(g.ElementCount, 9);
  for (int i : {1, 2, 4, 5}) EXPECT_EQ(g.Element(i), nullptr) << i;
  // The reversed copies stand at the end in reverse order, G41 and G42
  // exchanged; as copies they carry no feed and no element code.
  EXPECT_TRUE(SameElements(g, {L(0, 0, 1, 1, 6, 2), L(3, 3, 0, 0, 1005), L(2, 2, 0, 0, 260, 1),
                               A(10, 5, -5, 0, 3 * pi / 2, 5, 2), L(10, 0, 0, 0, 5, 2)}));
  EXPECT_EQ(g.Element(9)->ContourName, "Flange");
  EXPECT_EQ(g.Element(9)->ElementCode, 0);
  EXPECT_EQ(g.CurrentElement, g.Element(9));
  EXPECT_FALSE(g.ReverseContour(7));
}

TEST(ContourTransformations, ReverseContourZeroReversesEverything) {
  Fixture f;
  PutAll(f.geom, {L(0, 0, 1, 0, 1), L(1, 0, 2, 0, 2)});
  EXPECT_TRUE(f.geom.ReverseContour(0));
  EXPECT_TRUE(SameElements(f.geom, {L(2, 0, 1, 0, 2), L(1, 0, 0, 0, 1)}));
}

TEST(ContourTransformations, MoveCopyContour) {
  const std::vector<Elem> closed{L(0, 0, 10, 0, 2), L(10, 0, 0, 0, 2)};
  struct Case {
    const char* name;
    std::vector<Elem> before;
    double contour, dx, dy, copies, limit;
    bool result;
    std::vector<Elem> after;
  } cases[] = {
      {"shift in place", {L(0, 0, 10, 0, 2), A(5, 5, 1, 0, 1, 2)}, 2, 1, 2, 0, 0, true,
       {L(1, 2, 11, 2, 2), A(6, 7, 1, 0, 1, 2)}},
      {"NoValue shift counts as 0", {L(0, 0, 10, 0, 2)}, 2, 3, NoValue, 0, 0, true, {L(3, 0, 13, 0, 2)}},
      {"nothing to do", {L(0, 0, 10, 0, 2)}, 2, 0, 0, 0, 0, false, {L(0, 0, 10, 0, 2)}},
      // Copies keep the source's kind but not its feed.
      {"repeated end to start", {L(0, 0, 10, 0, 2, 1, 50)}, 2, 0, 0, 2, 0, true,
       {L(0, 0, 10, 0, 2, 1, 50), L(10, 0, 20, 0, 2, 1), L(20, 0, 30, 0, 2, 1)}},
      {"closed contour without shift", closed, 2, 0, 0, 2, 0, false, closed},
      {"copies with a shift", {L(0, 0, 10, 0, 2)}, 2, 0, 5, 2, 0, true,
       {L(0, 0, 10, 0, 2), L(0, 5, 10, 5, 2), L(0, 10, 10, 10, 2)}},
      {"101 copies count as none", {L(0, 0, 10, 0, 2)}, 2, 0, 5, 101, 0, true, {L(0, 5, 10, 5, 2)}},
      {"only the first run", {L(0, 0, 1, 0, 2), L(0, 0, 1, 0, 3), L(0, 0, 1, 0, 2)}, 2, 0, 1, 0, 0, true,
       {L(0, 1, 1, 1, 2), L(0, 0, 1, 0, 3), L(0, 0, 1, 0, 2)}},
      // With a limit only the positions up to it take part.
      {"limit", {L(0, 0, 10, 0, 2), L(10, 0, 20, 0, 2)}, 2, 0, 1, 1, 1, true,
       {L(0, 0, 10, 0, 2), L(10, 0, 20, 0, 2), L(0, 1, 10, 1, 2)}},
      {"limit for the repetition vector", {L(0, 0, 10, 0, 2), L(10, 0, 10, 5, 2)}, 2, 0, 0, 1, 1, true,
       {L(0, 0, 10, 0, 2), L(10, 0, 10, 5, 2), L(10, 0, 20, 0, 2)}},
      {"missing contour repeated", {L(0, 0, 10, 0, 2)}, 4, 0, 0, 1, 0, false, {L(0, 0, 10, 0, 2)}},
      {"empty list", {}, 2, 1, 0, 0, 0, false, {}},
  };
  for (const auto& c : cases) {
    Fixture f;
    PutAll(f.geom, c.before);
    EXPECT_EQ(f.geom.MoveCopyContour(c.contour, c.dx, c.dy, c.copies, c.limit), c.result) << c.name;
    EXPECT_TRUE(SameElements(f.geom, c.after)) << c.name;
  }
}

TEST(ContourTransformations, ContourEndPoints) {
  Fixture f;
  PutAll(f.geom, {L(9, 9, 8, 8, 262), A(0, 0, 2, pi, 0, 7), L(1, 1, 3, 4, 8), L(2, 0, 5, 6, 7)});
  double sx = 0, sy = 0, ex = 0, ey = 0;
  EXPECT_TRUE(f.geom.ContourEndPoints(7, sx, sy, ex, ey));
  EXPECT_NEAR(sx, -2, 1e-12);
  EXPECT_NEAR(sy, 0, 1e-12);
  EXPECT_EQ(ex, 5);
  EXPECT_EQ(ey, 6);
  EXPECT_FALSE(f.geom.ContourEndPoints(9, sx, sy, ex, ey));
  EXPECT_EQ(sx, NoValue);
  EXPECT_EQ(sy, NoValue);
  EXPECT_EQ(ex, NoValue);
  EXPECT_EQ(ey, NoValue);
}

TEST(ContourTransformations, AppendElementCopy) {
  Fixture f;
  TFormaGeom& g = f.geom;
  GeomT& source = PutElement(g, A(1, 2, -3, 4, 5, 1005, 2, 70));
  source.Marked = 1;
  source.ContourName = "Rim";
  source.Offset = 2.5;
  source.Text = "t";
  source.CycleIndex = 3;
  source.ElementCode = 233;
  source.Extra = -4;
  source.ThreadStep = 2;
  PutElement(g, L(0, 0, 1, 1, 6));
  g.Elements.push_back(nullptr);
  ++g.ElementCount;
  struct Case {
    const char* name;
    int contour, index, count;
    bool result;
  } cases[] = {
      {"derived contour of 5", 5, 1, 3, true}, {"alias of 750", 750, 1, 3, true}, {"any for 0", 0, 2, 3, true},
      {"other contour", 6, 1, 3, false},         {"empty slot", 0, 3, 3, false},    {"count 0", 0, 1, 0, false},
      {"count above the list", 0, 1, 1000, false},
  };
  for (const auto& c : cases) {
    const std::int32_t before = g.ElementCount;
    EXPECT_EQ(g.AppendElementCopy(c.contour, c.index, c.count), c.result) << c.name;
    EXPECT_EQ(g.ElementCount, before + (c.result ? 1 : 0)) << c.name;
  }
  ASSERT_NE(g.Element(4), nullptr);
  const GeomT& copy = *g.Element(4);
  EXPECT_EQ(g.CurrentElement, g.Element(6));
  EXPECT_EQ(copy.Marked, 1);
  EXPECT_EQ(copy.ContourName, "Rim");
  EXPECT_EQ(copy.Contour, 1005);
  EXPECT_EQ(copy.Offset, 2.5);
  EXPECT_EQ(copy.ElementType, 2);
  EXPECT_EQ(copy.Geometry, source.Geometry);
  EXPECT_EQ(copy.Text, "t");
  EXPECT_EQ(copy.Kind, 2);
  EXPECT_EQ(copy.Feed, 0);
  EXPECT_EQ(copy.CycleIndex, -1);
  EXPECT_EQ(copy.ElementCode, 0);
  EXPECT_EQ(copy.Extra, 0);
  EXPECT_EQ(copy.ThreadStep, 0);
}

TEST(ContourTransformations, FullStoreEndsTheCopiesWithFalse) {
  struct Case {
    const char* name;
    bool (*run)(TFormaGeom&);
  } cases[] = {
      {"rotated copies", [](TFormaGeom& g) { return g.RotateContour(1, 0, 0, 1, 3); }},
      {"shifted copies", [](TFormaGeom& g) { return g.MoveCopyContour(1, 0, 1, 3, 0); }},
      {"reversal", [](TFormaGeom& g) { return g.ReverseContour(1); }},
  };
  for (const auto& c : cases) {
    Fixture f;
    TFormaGeom& g = f.geom;
    PutAll(g, {L(0, 0, 1, 0, 1), L(1, 0, 2, 0, 1)});
    while (g.ElementCount < TFormaGeom::MaxElements - 1) ASSERT_TRUE(g.NewElement());
    EXPECT_FALSE(c.run(g)) << c.name;
    EXPECT_EQ(g.ElementCount, TFormaGeom::MaxElements) << c.name;
    // The reversal keeps an element whose copy could not be made.
    EXPECT_NE(g.Element(1), nullptr) << c.name;
  }
}

struct WordCase {
  const char* text;
  std::vector<Elem> want;
  std::string error = "";
  std::vector<std::string> transformLines = {};
};

void CheckWords(const std::vector<WordCase>& cases) {
  for (const auto& c : cases) {
    Fixture f;
    f.geom.TransformLines = c.transformLines;
    const std::string what = c.text + (c.transformLines.empty() ? "" : " / " + c.transformLines.front());
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << what;
    EXPECT_EQ(f.error, c.error) << what;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << what;
  }
}

TEST(ContourTransformationWords, TurnScaleMirrorReverseAndMove) {
  CheckWords({
      {"x0 y0\nx10 y0\nfa 0 0 90", {L(0, 0, 0, 10)}},
      {"x0 y0\nx10 y0\nfa 5 0 180", {L(10, 0, 0, 0)}},
      {"x0 y0\nx10 y0\nfa 0 0 90\nix5", {L(0, 0, 0, 10), L(0, 10, 5, 10)}},
      {"x0 y0\nx10 y0\nfs 2\niy1", {L(0, 0, 20, 0), L(20, 0, 20, 1)}},
      {"x0 y0\nx10 y0\nfs -0.5", {L(0, 0, 5, 0)}},
      {"x0 y0\nx10 y5\nfmx", {L(0, 0, -10, 5)}},
      {"x0 y0\nx10 y5\nfmy", {L(0, 0, 10, -5)}},
      {"x0 y0\nx10 y0\nx10 y10\nfn\nix-5", {L(10, 10, 10, 0), L(10, 0, 0, 0), L(0, 0, -5, 0)}},
      {"x0 y0\nx10 y0\nft 5", {L(5, 0, 15, 0)}},
      {"x0 y0\nx10 y0\nft 0 5\nix1", {L(0, 5, 10, 5), L(10, 5, 11, 5)}},
  });
}

TEST(ContourTransformationWords, BadValuesAndMissingElementsAreLineErrors) {
  const std::string line = "x0 y0\nx10 y0\n";
  const std::vector<Elem> kept{L(0, 0, 10, 0)};
  CheckWords({
      {(line + "fa 0 0").c_str(), kept, "1   :   ( fa 0 0 )"},
      {(line + "fa 0 0 0").c_str(), kept, "1   :   ( fa 0 0 0 )"},
      {(line + "fs").c_str(), kept, "1   :   ( fs )"},
      {(line + "fs 1").c_str(), kept, "1   :   ( fs 1 )"},
      {(line + "fs 0.009").c_str(), kept, "1   :   ( fs 0.009 )"},
      {(line + "fs 101").c_str(), kept, "1   :   ( fs 101 )"},
      {(line + "ft").c_str(), kept, "1   :   ( ft )"},
      {(line + "ft 0").c_str(), kept, "1   :   ( ft 0 )"},
      {(line + "ft 0 0").c_str(), kept, "1   :   ( ft 0 0 )"},
      {"x0 y0\nfa 0 0 90", {}, "0   :   ( fa 0 0 90 )"},
      {"%2\nx0 y0\nfmx", {}, "2   :   ( fmx )"},
      {"%2\nx0 y0\nx1 y0\n%3\nfn", {L(0, 0, 1, 0, 2)}, "3   :   ( fn )"},
      {"%2\nx0 y0\nfs 2", {}, "2   :   ( fs 2 )"},
      {"%2\nft 1 1", {}, "2   :   ( ft 1 1 )"},
  });
}

// Which words give the contour's elements its kind before they act: a
// G41 contour whose only element was made under G40 shows it.
TEST(ContourTransformationWords, KindIsAppliedFirstByMostWords) {
  struct Case {
    const char* kindWord;
    const char* word;
    int kind;  // of the contour's first element afterwards
  } cases[] = {
      {"g41", "fa 0 0 90", 1}, {"g41", "fmx", 2},         {"g41", "fmy", 2},    {"g41", "fn", 2},
      {"g42", "fn", 1},        {"g41", "ft 1 0", 1},      {"g81", "ft 1 0", 0}, {"g81", "fa 0 0 90", 3},
      {"g41", "fs 2", 0},      {"g41", "frepl 0 5", 1},   {"g41", "frep 0 5", 1}, {"g41", "frepa 0 0 90 1", 1},
      {"g41", "repl 1", 0},    {"g41", "repa 5 -5 1", 0},
  };
  for (const auto& c : cases) {
    Fixture f;
    const std::string text = std::string(c.kindWord) + "\nx0 y0\ng40\nx10 y0\n" + c.word;
    ASSERT_EQ(f.Compile(text), CompileStatus::Done) << text;
    EXPECT_EQ(f.error, "") << text;
    const TFormaGeom::GeomT* first = nullptr;
    for (int i = 1; i <= f.geom.ElementCount && !first; ++i)
      if (f.geom.Element(i)->Contour == 1) first = f.geom.Element(i);
    ASSERT_NE(first, nullptr) << text;
    EXPECT_EQ(first->Kind, c.kind) << text;
  }
}

// After FN, FMX and FMY the contour's kind is the one its elements show, and
// the end of the contour gives it to every element.
TEST(ContourTransformationWords, KindIsReadBackAfterReversalAndMirroring) {
  CheckWords({
      {"g41\nx0 y0\nx10 y0\nx10 y10\nfn", {L(10, 10, 10, 0, 1, 2), L(10, 0, 0, 0, 1, 2)}},
      {"g41\nx0 y0\nx10 y0\nfmx\nx-10 y10", {L(0, 0, -10, 0, 1, 2), L(-10, 0, -10, 10, 1, 2)}},
      {"g42\nx0 y0\nx10 y0\nfmy\nfmx\nx-10 y10", {L(0, 0, -10, 0, 1, 2), L(-10, 0, -10, 10, 1, 2)}},
      {"g41\nx0 y0\nx10 y0\nfa 0 0 90\nx0 y20", {L(0, 0, 0, 10, 1, 1), L(0, 10, 0, 20, 1, 1)}},
  });
}

TEST(ContourTransformationLines, ActOnAllOrOnTheContoursNotListed) {
  const char* two = "%1\nx0 y0\nx10 y0\n%2\nx0 y5\nx10 y5";
  CheckWords({
      {two, {L(10, 0, 20, 0, 1), L(10, 5, 20, 5, 2)}, "", {"ft 10 0"}},
      {two, {L(10, 0, 20, 0, 1), L(0, 5, 10, 5, 2)}, "", {"ft 10 0 [ 2 ]"}},
      {two, {L(10, 0, 20, 0, 1), L(0, 5, 10, 5, 2)}, "", {"FT 10 [2]"}},
      {two, {L(0, 0, 10, 0, 1), L(0, 5, 10, 5, 2)}, "", {"ft 10 0 [ 1 2 ]"}},
      {two, {L(0, 0, 0, 10, 1), L(0, 5, 10, 5, 2)}, "", {"fa 0 0 90 [ 2 ]"}},
      {two, {L(0, 0, -10, 0, 1), L(0, 5, -10, 5, 2)}, "", {"fmx"}},
      {two, {L(0, 0, 10, 0, 1), L(0, -5, 10, -5, 2)}, "", {"fmy [ 1 ]"}},
      {two, {L(10, 0, 0, 0, 1), L(10, 5, 0, 5, 2)}, "", {"fn"}},
      {two, {L(0, 0, 10, 0, 1), L(10, 5, 0, 5, 2)}, "", {"fn [ 1 ]"}},
      {two, {L(0, 0, 20, 0, 1), L(0, 10, 20, 10, 2)}, "", {"fs 2 ; twice as large"}},
      {two, {L(0, 0, 10, 0, 1), L(0, 5, 10, 5, 2)}, "", {"fs 1"}},
      {two, {L(0, 0, 10, 0, 1), L(0, 0, 0, 10, 1), L(0, 5, 10, 5, 2)}, "", {"frepa 0 0 90 1 [ 2 ]"}},
      {two, {L(0, 0, 10, 0, 1), L(0, 0, 0, 10, 1), L(0, 5, 10, 5, 2), L(-5, 0, -5, 10, 2)}, "", {"frepa 0 0 90 0"}},
      {two,
       {L(0, 0, 10, 0, 1), L(0, 1, 10, 1, 1), L(0, 2, 10, 2, 1), L(0, 5, 10, 5, 2), L(0, 6, 10, 6, 2),
        L(0, 7, 10, 7, 2)},
       "",
       {"frepl 0 1 2"}},
      {two, {L(0, 0, 10, 0, 1), L(0, 5, 10, 5, 2), L(0, 6, 10, 6, 2)}, "", {"frep 0 1 [ 1 ]"}},
      {two, {L(0, 0, 10, 0, 1), L(0, 5, 10, 5, 2)}, "", {"nothing to do here"}},
  });
}

TEST(ContourTransformationLines, LinesFollowEachOtherAndCopiesMoveWithTheirContour) {
  Fixture f;
  f.geom.TransformLines = {"frepl 0 1 1 [ 9 ]", "ft 10 0 [ 9 ]", "fa 0 0 90 [ 2 ]"};
  ASSERT_EQ(f.Compile("%1\nx0 y0\nx10 y0\n%2\nx0 y5\nx10 y5"), CompileStatus::Done);
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(SameElements(f.geom, {L(0, 10, 0, 20, 1), L(-1, 10, -1, 20, 1), L(10, 5, 20, 5, 2),
                                    L(10, 6, 20, 6, 2)}));
}

TEST(ContourTransformationLines, BadValuesAreErrorsOfContourMinusOne) {
  const char* one = "x0 y0\nx10 y0";
  const std::vector<Elem> kept{L(0, 0, 10, 0)};
  const std::vector<std::string> bad[] = {
      {"fa 0 0"}, {"fa 0 0 0"},  {"fs"},       {"fs 0.001"},        {"fs 1 [ 9 ]"},     {"ft"},
      {"ft 0"},   {"frepl 0 0"}, {"frep"},     {"frepa 0 0 90 101"}, {"frepa 0 0 0 1"}, {"frepa 0 0 90"},
  };
  for (const auto& lines : bad)
    CheckWords({{one, kept, "-1   :   ( " + lines.front() + " )", lines}});
  // The lines before the bad one have acted.
  CheckWords({{one, {L(5, 0, 15, 0)}, "-1   :   ( fs 200 )", {"ft 5 0", "fs 200", "ft 5 0"}}});
}

}  // namespace transformations_test
