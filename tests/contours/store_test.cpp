/*
 * Tests the contour element store in TFormaGeom. It keeps two element lists, filled by NewElement
 * and NewElement2 and emptied by FreeElements and FreeElements2, and edits or queries elements by
 * contour number. Each test builds a fresh TFormaDaten and TFormaGeom inside one World through
 * Fixture, appends records with Add, and reads the list back through Numbers. Deleting leaves
 * empty slots until CompactContourElements closes them. Generation rises on frees and deletes but
 * not on appends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/novalue.h"
#include "support/world.h"

namespace store_test {

using GeomT = TFormaGeom::GeomT;

// Appends one record to the main list and sets its contour number and kind; ElementType 1 makes it
// a line, so every test list is made of lines.
GeomT* Add(TFormaGeom& geom, std::int32_t contour, std::uint8_t kind = 0) {
  EXPECT_TRUE(geom.NewElement());
  GeomT* e = geom.CurrentElement;
  e->Contour = contour;
  e->Kind = kind;
  e->ElementType = 1;
  return e;
}

// The contour numbers of the list in order, empty slots as 0 marks "-".
std::string Numbers(const TFormaGeom& geom) {
  std::string s;
  // Indexes run from 1 to ElementCount, and Element(i) is null for a deleted slot. For example,
  // {1, 2, 1, 3} with contour 1 deleted reads "- 2 - 3".
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const GeomT* e = geom.Element(i);
    if (!s.empty()) s += ' ';
    s += e ? std::to_string(e->Contour) : std::string("-");
  }
  return s;
}

// daten and geom are created from the same World, so each test starts with an empty list and no
// cycle records.
struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
};

TEST(ContourStore, StartState) {
  Fixture f;
  TFormaGeom& g = f.geom;
  EXPECT_EQ(g.ElementCount, 0);
  // The list holds one entry before any append, and ElementCount is 0, so the first record takes
  // index 1.
  EXPECT_EQ(g.Elements.size(), 1u);
  EXPECT_EQ(g.CurrentElement, nullptr);
  for (int n = 1; n <= TFormaGeom::SlotCount; ++n) {
    EXPECT_EQ(g.ContourVisible[n], 1) << n;
    EXPECT_TRUE(g.ContourTexts[n].empty()) << n;
    EXPECT_EQ(g.HoleDiameters[n][0], 0) << n;
  }
  EXPECT_EQ(g.ApproachEnabled, 1);
  EXPECT_EQ(g.StartInContourOne, 0);
  EXPECT_EQ(g.Busy, 0);
  EXPECT_EQ(g.ContoursModified, 0);
  g.PreviewText.push_back("x1");
  // PreviewText and ContourTexts[254] are the same vector, so a line pushed to one appears in the
  // other.
  EXPECT_EQ(g.ContourTexts[254], std::vector<std::string>{"x1"});
}

TEST(ContourStore, ARecycledRecordStartsBlank) {
  // Records come from a pool: one freed with every field set comes back
  // from NewElement as a fresh record, not with the old values.
  Fixture f;
  ASSERT_TRUE(f.geom.NewElement());
  GeomT& used = *f.geom.CurrentElement;
  used = {.Marked = 1, .CycleIndex = 4, .Offset = 2, .Feed = 300, .ContourName = "Old", .ElementCode = 233,
          .Contour = 7, .ThreadStep = 3, .ElementType = 2, .Geometry = {1, 2, 3, 4, 5}, .Extra = 6, .Text = "t",
          .Kind = 2};
  f.geom.FreeElements();
  ASSERT_TRUE(f.geom.NewElement());
  const GeomT* e = f.geom.CurrentElement;
  // FreeElements reset the count, so the recycled record comes back at index 1.
  ASSERT_EQ(e, f.geom.Element(1));
  EXPECT_EQ(e->Marked, 0);
  EXPECT_EQ(e->CycleIndex, -1);
  EXPECT_EQ(e->Offset, 0);
  EXPECT_EQ(e->Feed, 0);
  EXPECT_EQ(e->ContourName, "");
  EXPECT_EQ(e->ElementCode, 0);
  EXPECT_EQ(e->Contour, 0);
  EXPECT_EQ(e->ThreadStep, 0);
  EXPECT_EQ(e->ElementType, 0);
  for (double v : e->Geometry) EXPECT_EQ(v, 0);
  EXPECT_EQ(e->Extra, 0);
  EXPECT_EQ(e->Text, "");
  EXPECT_EQ(e->Kind, 0);
}

TEST(ContourStore, ElementsOfAnEmptiedListComeBackAsNew) {
  Fixture f;
  for (int list = 1; list <= 2; ++list) {
    ASSERT_TRUE(list == 1 ? f.geom.NewElement() : f.geom.NewElement2());
    GeomT& e = list == 1 ? *f.geom.CurrentElement : *f.geom.CurrentSecondElement;
    // A positional aggregate in field order: Marked, CycleIndex, Offset, Feed, a 40-character
    // name, ElementCode, Contour, ThreadStep, ElementType, Geometry, Extra, Text and Kind.
    e = {1, 7, 2.5, 300, std::string(40, 'n'), 233, 5, 3, 2, {1, 2, 3, 4, 5}, 9, "t", 2};
  }
  f.geom.FreeElements();
  f.geom.FreeElements2();
  // Records freed from either list must come back equal, field by field, to a default-constructed
  // GeomT.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(f.geom.NewElement());
    const GeomT fresh;
    const GeomT& e = *f.geom.CurrentElement;
    EXPECT_EQ(e.Marked, fresh.Marked);
    EXPECT_EQ(e.CycleIndex, fresh.CycleIndex);
    EXPECT_EQ(e.Offset, fresh.Offset);
    EXPECT_EQ(e.Feed, fresh.Feed);
    EXPECT_EQ(e.ContourName, fresh.ContourName);
    EXPECT_EQ(e.ElementCode, fresh.ElementCode);
    EXPECT_EQ(e.Contour, fresh.Contour);
    EXPECT_EQ(e.ThreadStep, fresh.ThreadStep);
    EXPECT_EQ(e.ElementType, fresh.ElementType);
    EXPECT_EQ(e.Geometry, fresh.Geometry);
    EXPECT_EQ(e.Extra, fresh.Extra);
    EXPECT_EQ(e.Text, fresh.Text);
    EXPECT_EQ(e.Kind, fresh.Kind);
  }
}

TEST(ContourStore, BothListsHoldAtMostOneHundredThousand) {
  Fixture f;
  TFormaGeom& g = f.geom;
  // MaxElements - 1 appends, then one more gives the 100,000th record, so the limit is 100000.
  for (int i = 1; i < TFormaGeom::MaxElements; ++i) ASSERT_TRUE(g.NewElement()) << i;
  ASSERT_TRUE(g.NewElement());  // the 100,000th
  GeomT* last = g.CurrentElement;
  EXPECT_EQ(g.ElementCount, 100000);
  // A refused append keeps the count unchanged and leaves CurrentElement on the last record.
  EXPECT_FALSE(g.NewElement());
  EXPECT_EQ(g.ElementCount, 100000);
  EXPECT_EQ(g.CurrentElement, last);

  // The second list has its own limit of MaxElements, even while the main list is full.
  for (int i = 1; i <= TFormaGeom::MaxElements; ++i) ASSERT_TRUE(g.NewElement2()) << i;
  EXPECT_FALSE(g.NewElement2());
  EXPECT_EQ(g.SecondElementCount, 100000);
  g.FreeElements2();
  EXPECT_EQ(g.SecondElementCount, 0);
  EXPECT_EQ(g.CurrentSecondElement, nullptr);
}

TEST(ContourStore, NegativeCountIsMadePositiveBeforeAppending) {
  Fixture f;
  Add(f.geom, 1);
  Add(f.geom, 2);
  // A count of -2 is read as 2 before appending, so the new record lands at index 3, after the two
  // kept records, with contour 0.
  f.geom.ElementCount = -2;
  ASSERT_TRUE(f.geom.NewElement());
  EXPECT_EQ(f.geom.ElementCount, 3);
  EXPECT_EQ(Numbers(f.geom), "1 2 0");
}

TEST(ContourStore, FreeElementsEmptiesListAndCycleRecords) {
  Fixture f;
  Add(f.geom, 1);
  // One cycle record of kind 233; FreeElements must drop it, which sets CycleTop to -1.
  f.daten.AppendCycleRecord(233);
  const auto before = f.geom.Generation;
  f.geom.FreeElements();
  EXPECT_EQ(f.geom.ElementCount, 0);
  EXPECT_EQ(f.geom.CurrentElement, nullptr);
  EXPECT_EQ(f.daten.CycleTop, -1);
  EXPECT_GT(f.geom.Generation, before);
}

TEST(ContourStore, KindOfAContour) {
  Fixture f;
  TFormaGeom& g = f.geom;
  Add(g, 4, 2);
  Add(g, 3, 1);
  Add(g, 3, 2);
  // Contour 3 has kinds 1 and then 2 and reports 1, the kind of its first element. The absent
  // contour 7 gives -1, and 255 as a byte.
  EXPECT_EQ(g.ContourKind(3), 1);
  EXPECT_EQ(g.ContourKindByte(3), 1);
  EXPECT_EQ(g.ContourKind(7), -1);
  EXPECT_EQ(g.ContourKindByte(7), 255);
}

TEST(ContourStore, SetContourKindTakesTheAliasAndRefusesOutsideOneTo509) {
  struct Case {
    double contour;
    bool result;
    std::string kinds;  // kinds of the elements numbered 3, 258, 4, 509, 254 afterwards
  } cases[] = {
      {3, true, "2 2 0 0 0"},
      {0, false, "0 0 0 0 0"},
      {510, false, "0 0 0 0 0"},
      {254, true, "0 0 0 2 2"},
      {5, false, "0 0 0 0 0"},
  };
  for (const auto& c : cases) {
    Fixture f;
    TFormaGeom& g = f.geom;
    for (int n : {3, 258, 4, 509, 254}) Add(g, n);
    // The kind 2.4 is stored as 2. Setting contour n also sets n + 255, so 3 reaches 258 and 254
    // reaches 509. The numbers 0 and 510 are refused, and 5 returns false because no element
    // carries it.
    EXPECT_EQ(g.SetContourKind(c.contour, 2.4), c.result) << c.contour;
    std::string kinds;
    for (int i = 1; i <= g.ElementCount; ++i) kinds += (i > 1 ? " " : "") + std::to_string(g.Element(i)->Kind);
    EXPECT_EQ(kinds, c.kinds) << c.contour;
  }
}

TEST(ContourStore, RenumberContour) {
  Fixture f;
  for (int n : {2000, 5, 2000}) Add(f.geom, n);
  // The new number 6.6 is stored as 7 on both elements of contour 2000. The second call returns
  // false because no 2000 is left.
  EXPECT_TRUE(f.geom.RenumberContour(2000, 6.6));
  EXPECT_EQ(Numbers(f.geom), "7 5 7");
  EXPECT_FALSE(f.geom.RenumberContour(2000, 6));
}

TEST(ContourStore, DeletionLeavesEmptySlotsUntilCompaction) {
  Fixture f;
  TFormaGeom& g = f.geom;
  for (int n : {1, 2, 1, 3}) Add(g, n);
  const auto before = g.Generation;
  // Deleting empties the slots of contour 1 but keeps ElementCount at 4 until compaction.
  g.DeleteContourElements(1);
  EXPECT_FALSE(g.ContourExists(1));
  EXPECT_TRUE(g.ContourExists(3));
  EXPECT_EQ(g.ElementCount, 4);
  EXPECT_EQ(Numbers(g), "- 2 - 3");
  EXPECT_GT(g.Generation, before);
  g.CompactContourElements();
  EXPECT_EQ(Numbers(g), "2 3");
  EXPECT_EQ(g.ElementCount, 2);
}

TEST(ContourStore, CompactionMakesNumbersPositiveAndRegroupsOnlyWithTransformLines) {
  struct Case {
    std::vector<int> numbers;
    bool transformLines;
    std::string want;
  } cases[] = {
      {{3, -7, 1}, false, "3 7 1"},
      {{3, 1, 1003, 2}, false, "3 1 1003 2"},
      {{3, 1, 1003, 2}, true, "1 2 3 1003"},
      {{1003, 2000, 2, -1002, 1, 500, 2, 254, 1254}, true, "1 2 2 254 1002 1003 1254 2000 500"},
      {{}, true, ""},
  };
  for (const auto& c : cases) {
    Fixture f;
    TFormaGeom& g = f.geom;
    std::vector<GeomT*> added;
    for (int n : c.numbers) added.push_back(Add(g, n));
    // Without transform lines the order stays and only signs change (-7 becomes 7). With them, the
    // fourth case gives 1 2 2 254, then 1002 1003 1254 2000 in ascending order, and 500 last.
    if (c.transformLines) g.TransformLines = {"ft 10 0"};
    g.CompactContourElements();
    EXPECT_EQ(Numbers(g), c.want) << c.want;
    EXPECT_EQ(g.ElementCount, static_cast<int>(c.numbers.size()));
    // The records themselves are kept, not copied.
    for (GeomT* e : added) {
      bool found = false;
      for (int i = 1; i <= g.ElementCount; ++i) found |= g.Element(i) == e;
      EXPECT_TRUE(found) << c.want;
    }
  }
}

TEST(ContourStore, CompactionOfAnEmptiedListLeavesNothing) {
  Fixture f;
  Add(f.geom, 1000);
  f.geom.DeleteContourElements(1000);
  // Compacting a list whose only slot was deleted leaves no current element, and the next append
  // starts again at index 1.
  f.geom.CompactContourElements();
  EXPECT_EQ(f.geom.ElementCount, 0);
  EXPECT_EQ(f.geom.CurrentElement, nullptr);
  EXPECT_TRUE(f.geom.NewElement());
  EXPECT_EQ(f.geom.ElementCount, 1);
}

TEST(ContourStore, PurgeRemovesOnlyScratchContours) {
  Fixture f;
  for (int n : {1000, 1001, 2000, 5, 2001, 1254, 508, 509}) Add(f.geom, n);
  // 1000, 2000 and 2001 are removed, while 1001, 1254, 5, 508 and 509 stay. Removal leaves empty
  // slots rather than compacting.
  f.geom.PurgeTemporaryElements();
  EXPECT_EQ(Numbers(f.geom), "- 1001 - 5 - 1254 508 509");
}

TEST(ContourStore, FirstRunOfAContour) {
  struct Case {
    std::vector<int> numbers;  // 0 is an empty slot
    int first, last;           // list indexes, 0 for none
  } cases[] = {
      {{5, 5, 6, 5}, 1, 2},
      {{6, 5, 0, 5, 6, 5}, 2, 4},
      {{6, 7}, 0, 0},
      {{6, 5}, 2, 2},
  };
  // The first unbroken run of contour 5 is reported. In {5, 5, 6, 5} that is indexes 1 to 2. In
  // {6, 5, -, 5, 6, 5} the empty slot does not end the run, which gives 2 to 4.
  for (const auto& c : cases) {
    Fixture f;
    TFormaGeom& g = f.geom;
    for (int n : c.numbers) Add(g, n);
    for (int i = 1; i <= g.ElementCount; ++i)
      if (c.numbers[i - 1] == 0) g.Elements[i].reset();
    // Both outputs start as a non-null dummy pointer, so the test can see that a miss writes null
    // into them.
    GeomT* first = reinterpret_cast<GeomT*>(1);
    GeomT* last = reinterpret_cast<GeomT*>(1);
    EXPECT_EQ(g.FindContourFirstAndLast(5, first, last), c.first != 0) << c.first;
    EXPECT_EQ(first, c.first ? g.Element(c.first) : nullptr) << c.first;
    EXPECT_EQ(last, c.last ? g.Element(c.last) : nullptr) << c.first;
  }
}

TEST(ContourStore, MarkElementsOutsideRange) {
  Fixture f;
  TFormaGeom& g = f.geom;
  for (int n : {5, 4, 5, 5, 5, 4, 5}) Add(g, n);
  EXPECT_FALSE(g.MarkElementsOutsideRange(nullptr, g.Element(4), 5));
  // Elements of contour 5 outside indexes 3 to 5 are marked, which are indexes 1 and 7; the
  // contour 4 elements at 2 and 6 stay unmarked. A null bound returns false, and so does a range
  // that leaves no element of the contour outside it.
  EXPECT_TRUE(g.MarkElementsOutsideRange(g.Element(3), g.Element(5), 5));
  std::string marks;
  for (int i = 1; i <= g.ElementCount; ++i) marks += std::to_string(g.Element(i)->Marked);
  EXPECT_EQ(marks, "1000001");
  Fixture f2;
  for (int n : {5, 5}) Add(f2.geom, n);
  EXPECT_FALSE(f2.geom.MarkElementsOutsideRange(f2.geom.Element(1), f2.geom.Element(2), 5));
}

TEST(ContourStore, SetContourName) {
  Fixture f;
  TFormaGeom& g = f.geom;
  Add(g, 3);
  Add(g, 255);
  // Contour 255 is refused and no element changes. Contour 7 has no elements, so the call returns
  // false yet still stores the name in ContourNames. Contour 3 sets both its element and the
  // table, and 0 is refused.
  EXPECT_FALSE(g.SetContourName("Flange", 255));
  EXPECT_EQ(g.Element(2)->ContourName, "");
  EXPECT_FALSE(g.SetContourName("Lid", 7));
  EXPECT_EQ(g.ContourNames[7], "Lid");
  EXPECT_TRUE(g.SetContourName("Ring", 3));
  EXPECT_EQ(g.Element(1)->ContourName, "Ring");
  EXPECT_EQ(g.ContourNames[3], "Ring");
  EXPECT_FALSE(g.SetContourName("x", 0));
}

TEST(ContourStore, FirstFreeContourLeavesThePreviewSlot) {
  Fixture f;
  TFormaGeom& g = f.geom;
  int slot = 0;
  ASSERT_TRUE(g.FirstFreeContour(slot));
  EXPECT_EQ(slot, 1);
  for (int n = 1; n <= 200; ++n) g.ContourTexts[n] = {"x0 y0"};
  ASSERT_TRUE(g.FirstFreeContour(slot));
  EXPECT_EQ(slot, 201);
  // With slots 1 to 253 taken there is no free slot, because 254 is never offered; the call
  // returns false and leaves the argument at -5.
  for (int n = 1; n <= 253; ++n) g.ContourTexts[n] = {"x0 y0"};
  slot = -5;
  EXPECT_FALSE(g.FirstFreeContour(slot));
  EXPECT_EQ(slot, -5);
}

TEST(ContourStore, ShowAllContours) {
  Fixture f;
  f.geom.ContourVisible[4] = 0;
  f.geom.ContourVisible[254] = 0;
  f.geom.ShowAllContours();
  EXPECT_EQ(f.geom.ContourVisible[4], 1);
  EXPECT_EQ(f.geom.ContourVisible[254], 1);
}

TEST(ContourStore, AppendsDoNotMoveRecords) {
  Fixture f;
  GeomT* first = Add(f.geom, 1);
  // After 5000 more appends the first record keeps its address, and a further append leaves
  // Generation unchanged.
  for (int i = 0; i < 5000; ++i) Add(f.geom, 2);
  EXPECT_EQ(f.geom.Element(1), first);
  const auto generation = f.geom.Generation;
  Add(f.geom, 3);
  EXPECT_EQ(f.geom.Generation, generation);
}

}  // namespace store_test
