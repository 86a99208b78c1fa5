// The DXF store: its records' first values, the two appends with their
// limits, the reuse of a degenerate last element, and clearing.
#include <gtest/gtest.h>

#include "dxf_test_helpers.h"

namespace dxf_store_test {

using dxftest::Describe;

TEST(DxfStore, NewRecordsHoldTheirFirstValues) {
  TFormaDxf dxf;
  // Appending makes the new record current, and elements count from 1. An element starts zeroed
  // with ParentEnabled and Enabled at 1. A text starts zeroed with Viewport -1 and Enabled 1.
  ASSERT_TRUE(dxf.AppendDxfElement());
  const TFormaDxf::GeomT& e = *dxf.CurrentElement;
  EXPECT_EQ(dxf.ElementCount, 1);
  EXPECT_EQ(dxf.Elements.at(1), &e);
  EXPECT_EQ(e.ParentEnabled, 1);
  EXPECT_EQ(e.Enabled, 1);
  EXPECT_EQ(e.Mark, 0);
  EXPECT_EQ(e.LineType, 0);
  EXPECT_EQ(e.Additional, 0);
  EXPECT_EQ(Describe(e), "type 0 0 0 0 0 0");

  ASSERT_TRUE(dxf.AppendDxfText());
  const TFormaDxf::GeomTextT& t = *dxf.CurrentText;
  EXPECT_EQ(dxf.TextCount, 1);
  EXPECT_EQ(t.WidthFactor, 0);
  EXPECT_EQ(t.Viewport, -1);
  EXPECT_EQ(t.Enabled, 1);
  EXPECT_EQ(t.Spare, 0);
  EXPECT_EQ(Describe(t), "text '' 0 0 h 0 r 0 w 0");
}

// An element whose last one is as given: does the append reuse it?
TEST(DxfStore, ADegenerateLastElementIsReused) {
  struct Case {
    const char* last;
    double type;
    std::array<double, 5> geometry;
    bool reused;
  } cases[] = {
      {"point", 1, {3, 4, 3, 4, 9}, true},
      {"line", 1, {3, 4, 3, 4.0000001, 0}, false},
      {"arc of radius 0", 2, {1, 1, 0, 0, 1}, true},
      {"arc of radius 70000", 2, {1, 1, 70000, 0, 1}, true},
      {"arc of radius -65534.5", 2, {1, 1, -65534.5, 0, 1}, true},
      {"arc of radius 65534", 2, {1, 1, 65534, 0, 1}, false},
      {"arc of radius -1", 2, {1, 1, -1, 0, 1}, false},
      {"unfilled record", 0, {0, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    TFormaDxf dxf;
    ASSERT_TRUE(dxf.AppendDxfElement());
    ASSERT_TRUE(dxf.AppendDxfElement());
    TFormaDxf::GeomT* last = dxf.CurrentElement;
    last->ElementType = c.type;
    last->Geometry = c.geometry;
    // Layer and mark are set so that a reuse can be seen to wipe them.
    last->Layer = "OLD";
    last->Mark = 200;
    const std::uint64_t generation = dxf.Elements.Generation;
    ASSERT_TRUE(dxf.AppendDxfElement()) << c.last;
    EXPECT_EQ(dxf.ElementCount, c.reused ? 2 : 3) << c.last;
    EXPECT_EQ(dxf.CurrentElement == last, c.reused) << c.last;
    EXPECT_EQ(Describe(*dxf.CurrentElement), "type 0 0 0 0 0 0") << c.last;
    EXPECT_EQ(dxf.CurrentElement->Mark, 0) << c.last;
    // Neither a reuse nor a new record changes the store's generation.
    EXPECT_EQ(dxf.Elements.Generation, generation) << c.last;
  }
}

TEST(DxfStore, FullStoresRefuseAndChangeNothing) {
  TFormaDxf dxf;
  // Each line runs from (0, 0) to (1, i) and has nonzero length. So no append reuses one, and the
  // count climbs to 999999, one less than MaxElements.
  for (int i = 1; i < TFormaDxf::MaxElements; ++i) {
    ASSERT_TRUE(dxf.AppendDxfElement());
    dxf.CurrentElement->ElementType = 1;
    dxf.CurrentElement->Geometry = {0, 0, 1, double(i), 0};
  }
  EXPECT_EQ(dxf.ElementCount, 999999);
  ASSERT_TRUE(dxf.AppendDxfElement());
  TFormaDxf::GeomT* last = dxf.CurrentElement;
  last->ElementType = 1;
  // This is a degenerate last line that a store with room would reuse.
  last->Geometry = {2, 2, 2, 2, 0};
  EXPECT_EQ(dxf.ElementCount, 1000000);
  // Even a degenerate last element is not reused any more.
  EXPECT_FALSE(dxf.AppendDxfElement());
  EXPECT_EQ(dxf.ElementCount, 1000000);
  EXPECT_EQ(dxf.CurrentElement, last);

  for (int i = 1; i < TFormaDxf::MaxTexts; ++i) ASSERT_TRUE(dxf.AppendDxfText());
  EXPECT_EQ(dxf.TextCount, 99999);
  ASSERT_TRUE(dxf.AppendDxfText());
  TFormaDxf::GeomTextT* lastText = dxf.CurrentText;
  // Past 100000 texts the text store refuses too, leaving the count and the current text as they
  // were.
  EXPECT_FALSE(dxf.AppendDxfText());
  EXPECT_EQ(dxf.TextCount, 100000);
  EXPECT_EQ(dxf.CurrentText, lastText);
}

TEST(DxfStore, ClearingFreesEverythingUnlessFilesAreCompared) {
  for (bool compare : {false, true}) {
    TFormaDxf dxf;
    ASSERT_TRUE(dxf.AppendDxfElement() && dxf.AppendDxfElement() && dxf.AppendDxfText());
    dxf.CurrentElement->ElementType = 1;
    dxf.CurrentElement->Geometry = {0, 0, 1, 1, 0};
    dxf.Picked.PoleX = 5;
    dxf.Picked.PoleY = -2;
    // With PTest checked, clearing keeps everything, the pole included.
    dxf.PTest.Checked = compare;
    const std::uint64_t generation = dxf.Elements.Generation;
    dxf.ClearDrawing();
    // Clearing unchecks PTest either way.
    EXPECT_FALSE(dxf.PTest.Checked);
    EXPECT_EQ(dxf.ElementCount, compare ? 2 : 0) << compare;
    EXPECT_EQ(dxf.TextCount, compare ? 1 : 0) << compare;
    // Only a real clearing gives the store a new generation and leaves no current element.
    EXPECT_EQ(dxf.Elements.Generation != generation, !compare) << compare;
    EXPECT_EQ(dxf.Picked.PoleX, compare ? 5 : 0) << compare;
    EXPECT_EQ(dxf.Picked.PoleY, compare ? -2 : 0) << compare;
    EXPECT_EQ(dxf.CurrentElement == nullptr, !compare) << compare;
    // The switch is one-shot: the next clearing clears.
    dxf.ClearDrawing();
    EXPECT_EQ(dxf.ElementCount, 0);
  }
}

}  // namespace dxf_store_test
