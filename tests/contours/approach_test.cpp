#include <string>
#include <vector>

#include "compile_helpers.h"

namespace approach_test {

using namespace compiletest;

using GeomT = TFormaGeom::GeomT;

std::vector<int> Marks(const TFormaGeom& geom) {
  std::vector<int> v;
  for (int i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i)) v.push_back(e->Marked);
  return v;
}

enum class Op { ByRadius, LineRadius, ByLine };

struct OpCase {
  const char* name;
  std::vector<Elem> contour;
  Op op;
  double v1, a1, v2, a2;
  bool result;
  std::vector<Elem> want;
};

void CheckOperations(const std::vector<OpCase>& cases) {
  for (const auto& c : cases) {
    Fixture f;
    for (const Elem& e : c.contour) PutElement(f.geom, e);
    bool result = false;
    switch (c.op) {
      case Op::ByRadius:
        result = f.geom.ApproachByRadius(1, c.v1, c.a1, c.v2, c.a2);
        break;
      case Op::LineRadius:
        result = f.geom.ApproachLineRadius(1, c.v1, c.a1, c.v2, c.a2);
        break;
      case Op::ByLine:
        result = f.geom.ApproachByLine(1, c.v1, c.a1, c.v2, c.a2);
        break;
    }
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.name;
  }
}

const double none = NoValue;

TEST(ApproachMoves, ArcsIntoAndOutOfTheContour) {
  const Elem line = L(0, 0, 10, 0);
  const Elem arc = A(0, 0, 4, 0, pi / 2);
  CheckOperations({
      {"an arc from the angle a1 onto the start of a line, its centre left of it",
       {line}, Op::ByRadius, 5, 0, 0, 0, true, {A(0, 5, 5, 0, 3 * pi / 2), line}},
      {"and an arc from the end to the angle a2",
       {line}, Op::ByRadius, 5, 0, 5, pi / 2, true,
       {A(0, 5, 5, 0, 3 * pi / 2), line, A(10, 5, 5, 3 * pi / 2, pi / 2)}},
      {"a negative radius lies right", {line}, Op::ByRadius, -5, pi, 0, 0, true, {A(0, -5, -5, pi, pi / 2), line}},
      {"missing values count as 0", {line}, Op::ByRadius, 5, none, none, none, true, {A(0, 5, 5, 0, 3 * pi / 2), line}},
      {"onto an arc, inside it", {arc}, Op::ByRadius, 2, pi, 0, 0, true, {A(2, 0, 2, pi, 0), arc}},
      {"onto an arc from outside", {arc}, Op::ByRadius, -2, pi, 0, 0, true, {A(6, 0, -2, pi, pi), arc}},
      {"not as large as the arc it touches", {arc}, Op::ByRadius, 4, 0, 0, 0, false, {arc}},
      {"a lead-out too large keeps the lead-in's result",
       {arc}, Op::ByRadius, 2, pi, 4, 0, true, {A(2, 0, 2, pi, 0), arc}},
      {"a lead-out too large alone", {arc}, Op::ByRadius, 0, 0, 4, 0, false, {arc}},
      {"no radius adds nothing", {line}, Op::ByRadius, 0, 0, 0, 0, false, {line}},
      {"no contour", {L(0, 0, 1, 1, 2)}, Op::ByRadius, 5, 0, 5, 0, false, {L(0, 0, 1, 1, 2)}},
      // The lead-in takes the first feed that is not 0, the lead-out the
      // last element's feed; both take the first element's kind.
      {"feeds and kind",
       {L(5, 5, 0, 0, 7), L(0, 0, 10, 0, 1, 2), L(10, 0, 20, 0, 1, 1, 200), L(20, 0, 30, 0, 1, 1, 300),
        L(9, 9, 8, 8, 7)},
       Op::ByRadius, 5, 0, 5, 0, true,
       {L(5, 5, 0, 0, 7), A(0, 5, 5, 0, 3 * pi / 2, 1, 2, 200), L(0, 0, 10, 0, 1, 2), L(10, 0, 20, 0, 1, 1, 200),
        L(20, 0, 30, 0, 1, 1, 300), L(9, 9, 8, 8, 7), A(30, 5, 5, 3 * pi / 2, 0, 1, 2, 300)}},
  });
}

TEST(ApproachMoves, LineAndArcOnTheSideOfTheKind) {
  const Elem g41 = L(0, 0, 10, 0, 1, 1);
  const Elem g42 = L(0, 0, 10, 0, 1, 2);
  const std::vector<Elem> axis{L(5, 5e-5, 5, -10, 1, 1), L(5, -10, 15, -10, 1, 1), L(15, -10, 15, 5e-5, 1, 1)};
  CheckOperations({
      {"G42: a clockwise arc right of the contour, after a line from its centre",
       {g42}, Op::LineRadius, 10, pi / 2, 0, 0, true,
       {L(0, -10, -10, -10, 1, 2), A(0, -10, -10, pi, pi / 2, 1, 2), g42}},
      {"G41: the lead-out arc and the line back to its centre",
       {g41}, Op::LineRadius, 0, 0, 5, pi / 2, true,
       {g41, A(10, 5, 5, 3 * pi / 2, 2 * pi, 1, 1), L(15, 5, 10, 5, 1, 1)}},
      {"a sweep above π counts as not given: only the line",
       {g41}, Op::LineRadius, 5, 4, 0, 0, true, {L(0, 5, 0, 0, 1, 1), g41}},
      {"a sweep is taken as its magnitude",
       {g41}, Op::LineRadius, 5, -pi / 2, 0, 0, true, {L(0, 5, -5, 5, 1, 1), A(0, 5, 5, pi, 3 * pi / 2, 1, 1), g41}},
      {"onto an arc: the centre towards the arc's centre",
       {A(0, 0, 5, pi / 2, pi, 1, 1)}, Op::LineRadius, 2, pi / 2, 0, 0, true,
       {L(0, 3, 2, 3, 1, 1), A(0, 3, 2, 0, pi / 2, 1, 1), A(0, 0, 5, pi / 2, pi, 1, 1)}},
      {"a centre next to the axis is put on it", axis, Op::LineRadius, 5, none, 5, none, true,
       {L(10, 0, 5, 5e-5, 1, 1), axis[0], axis[1], axis[2], L(15, 5e-5, 10, 0, 1, 1)}},
      {"no radius adds nothing and succeeds", {g41}, Op::LineRadius, 0, pi / 2, 0, pi / 2, true, {g41}},
      {"G40 is refused", {L(0, 0, 10, 0)}, Op::LineRadius, 5, pi / 2, 5, pi / 2, false, {L(0, 0, 10, 0)}},
      // The lead-in takes the first element's own feed, the lead-out the
      // last's feed and kind.
      {"feeds and kinds",
       {L(0, 0, 10, 0, 1, 1), L(10, 0, 20, 0, 1, 2, 300)}, Op::LineRadius, 5, none, 5, none, true,
       {L(0, 5, 0, 0, 1, 1), L(0, 0, 10, 0, 1, 1), L(10, 0, 20, 0, 1, 2, 300), L(20, 0, 20, 5, 1, 2, 300)}},
  });
}

TEST(ApproachMoves, StraightLinesIntoAndOutOfTheContour) {
  const Elem line = L(0, 0, 10, 0);
  CheckOperations({
      {"from the direction a1", {line}, Op::ByLine, 10, pi, 0, none, true, {L(-10, 0, 0, 0), line}},
      {"and to the direction a2", {line}, Op::ByLine, 10, pi, 5, pi / 2, true,
       {L(-10, 0, 0, 0), line, L(10, 0, 10, 5)}},
      {"a length without a direction adds nothing", {line}, Op::ByLine, 10, none, 0, none, false, {line}},
      {"both lengths 0", {line}, Op::ByLine, 0, 0, 0, 0, false, {line}},
      {"missing lengths count as 0", {line}, Op::ByLine, none, 0, none, 0, false, {line}},
      {"feeds and kind",
       {L(0, 0, 10, 0, 1, 2), L(10, 0, 20, 0, 1, 1, 200), L(20, 0, 30, 0, 1, 1, 300)}, Op::ByLine, 5, pi, 5, 0, true,
       {L(-5, 0, 0, 0, 1, 2, 200), L(0, 0, 10, 0, 1, 2), L(10, 0, 20, 0, 1, 1, 200), L(20, 0, 30, 0, 1, 1, 300),
        L(30, 0, 35, 0, 1, 2, 300)}},
  });
}

TEST(ApproachMoves, MoveLastElement) {
  struct Case {
    std::int32_t index;
    std::vector<int> want;
  } cases[] = {{0, {4, 1, 2, 3}}, {2, {1, 2, 4, 3}}, {3, {1, 2, 3, 4}}, {4, {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    Fixture f;
    for (int n = 1; n <= 4; ++n) PutElement(f.geom, L(0, 0, 1, 1, n));
    const GeomT* last = f.geom.Element(4);
    f.geom.MoveLastElement(c.index);
    std::vector<int> order;
    for (int i = 1; i <= f.geom.ElementCount; ++i) order.push_back(f.geom.Element(i)->Contour);
    EXPECT_EQ(order, c.want) << c.index;
    // The record itself does not move.
    EXPECT_EQ(f.geom.Element(c.index < 4 ? c.index + 1 : 4), last) << c.index;
  }
}

TEST(ApproachWords, AddMarkedElements) {
  struct Case {
    const char* text;
    std::vector<Elem> want;
    std::vector<int> marks;
  } cases[] = {
      {"x0 y0\nx10 y0\nfl 10 180 5 90", {L(-10, 0, 0, 0), L(0, 0, 10, 0), L(10, 0, 10, 5)}, {1, 0, 1}},
      {"x0 y0\nx10 y0\nfr 5 0", {A(0, 5, 5, 0, 3 * pi / 2), L(0, 0, 10, 0)}, {1, 0}},
      {"x0 y0\nx10 y0\nfr 5 0 5 90", {A(0, 5, 5, 0, 3 * pi / 2), L(0, 0, 10, 0), A(10, 5, 5, 3 * pi / 2, pi / 2)},
       {1, 0, 1}},
      // The second pair of FRL defaults to the first.
      {"g42\nx0 y0\nx10 y0\nfrl 10 90",
       {L(0, -10, -10, -10, 1, 2), A(0, -10, -10, pi, pi / 2, 1, 2), L(0, 0, 10, 0, 1, 2),
        A(10, -10, -10, pi / 2, 0, 1, 2), L(20, -10, 10, -10, 1, 2)},
       {1, 1, 0, 1, 1}},
      {"g41\nx0 y0\nx10 y0\nfrl 5", {L(0, 5, 0, 0, 1, 1), L(0, 0, 10, 0, 1, 1), L(10, 0, 10, 5, 1, 1)}, {1, 0, 1}},
      {"g41\nx0 y0\nx10 y0\nfrl 5 90 0", {L(0, 5, -5, 5, 1, 1), A(0, 5, 5, pi, 3 * pi / 2, 1, 1), L(0, 0, 10, 0, 1, 1)},
       {1, 1, 0}},
      // Radii beyond 100 are taken as 100.
      {"g41\nx0 y0\nx10 y0\nfrl 150 0 -150", {L(0, 100, 0, 0, 1, 1), L(0, 0, 10, 0, 1, 1), L(10, 0, 10, -100, 1, 1)},
       {1, 0, 1}},
      // The contour's kind reaches its elements first; the next line goes on
      // from the end of the lead-out.
      {"g41\nx0 y0\nx10 y0\nfl 10 180 5 90\nx20 y5",
       {L(-10, 0, 0, 0, 1, 1), L(0, 0, 10, 0, 1, 1), L(10, 0, 10, 5, 1, 1), L(10, 5, 20, 5, 1, 1)},
       {1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, "") << c.text;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.text;
    EXPECT_EQ(Marks(f.geom), c.marks) << c.text;
  }
}

TEST(ApproachWords, Refusals) {
  const std::vector<Elem> line{L(0, 0, 10, 0)};
  struct Case {
    const char* text;
    std::vector<Elem> want;
    std::string error;
  } cases[] = {
      {"%2\nfl 10 180", {}, "2   :   ( fl 10 180 )"},
      {"x0 y0\nx10 y0\nfl", line, "1   :   ( fl )"},
      {"x0 y0\nx10 y0\nfl 0 0 0 0", line, "1   :   ( fl 0 0 0 0 )"},
      {"x0 y0\nx10 y0\nfr", line, "1   :   ( fr )"},
      {"x0 y0\nx10 y0\nfr 0 0 0 0", line, "1   :   ( fr 0 0 0 0 )"},
      {"x0 y0\nx8 y0 b4\nfr 4 0", {A(4, 0, 4, pi, 0)}, "1   :   ( fr 4 0 )"},
      {"g41\nx0 y0\nx10 y0\nfrl", {L(0, 0, 10, 0, 1, 1)}, "1   :   ( frl )"},
      {"g41\nx0 y0\nx10 y0\nfrl 0 90", {L(0, 0, 10, 0, 1, 1)}, "1   :   ( frl 0 90 )"},
      {"x0 y0\nx10 y0\nfrl 5 90", line, "1   :   ( frl 5 90 )"},
  };
  for (const auto& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Compile(c.text), CompileStatus::Done) << c.text;
    EXPECT_EQ(f.error, c.error) << c.text;
    EXPECT_TRUE(SameElements(f.geom, c.want)) << c.text;
  }
}

TEST(ApproachWords, ArcWordsArePassedOverWhileApproachMovesAreOff) {
  Fixture f;
  f.geom.ApproachEnabled = 0;
  f.Compile("g41\nx0 y0\nx10 y0\nfr 5 0\nfrl 5 90\nfl 10 180");
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(SameElements(f.geom, {L(-10, 0, 0, 0, 1, 1), L(0, 0, 10, 0, 1, 1)}));
}

TEST(ApproachWords, TheLinesInAndOutStayWhereTheEquidistantBeginsAndEnds) {
  Fixture f;
  f.Compile("g41\nx0 y0\nx20 y0\nx20 y10\nfl 10 270 10 0\nfe 2");
  EXPECT_EQ(f.error, "");
  EXPECT_TRUE(SameElements(f.geom, {L(0, -10, 0, 0, 1, 1), L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 10, 1, 1),
                                    L(20, 10, 30, 10, 1, 1), L(0, -10, 0, 2, 1001, 1), L(0, 2, 18, 2, 1001, 1),
                                    L(18, 2, 18, 10, 1001, 1), L(18, 10, 30, 10, 1001, 1)}));
}

}  // namespace approach_test
