#include <gtest/gtest.h>

#include "core/daten_form.h"
#include "support/world.h"

namespace cycle_records_test {

void ExpectAllNoValue(const TFormaDaten::CycleT& record) {
  for (std::size_t i = 1; i <= 29; ++i) EXPECT_EQ(record.Values[i], NoValue) << "value " << i;
}

TEST(CycleRecords, AppendAndClear) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  EXPECT_EQ(daten.CycleTop, -1);
  EXPECT_TRUE(daten.Cycles.empty());

  daten.AppendCycleRecord(233);
  ASSERT_EQ(daten.CycleTop, 0);
  ASSERT_EQ(daten.Cycles.size(), 1u);
  EXPECT_EQ(daten.Cycles[0].Kind, 233);
  ExpectAllNoValue(daten.Cycles[0]);

  daten.Cycles[daten.CycleTop].Values[23] = 1.5;
  daten.AppendCycleRecord(7);
  EXPECT_EQ(daten.CycleTop, 1);
  ASSERT_EQ(daten.Cycles.size(), 2u);
  EXPECT_EQ(daten.Cycles[0].Values[23], 1.5);
  EXPECT_EQ(daten.Cycles[1].Kind, 7);
  ExpectAllNoValue(daten.Cycles[1]);

  daten.ClearCycleRecords();
  EXPECT_EQ(daten.CycleTop, -1);
  EXPECT_TRUE(daten.Cycles.empty());
  daten.ClearCycleRecords();
  EXPECT_EQ(daten.CycleTop, -1);
  EXPECT_TRUE(daten.Cycles.empty());

  daten.AppendCycleRecord(233);
  EXPECT_EQ(daten.CycleTop, 0);
  ASSERT_EQ(daten.Cycles.size(), 1u);
  ExpectAllNoValue(daten.Cycles[0]);
}

TEST(CycleRecords, ReadingOutsideTheListGivesNoRecord) {
  World world;
  auto& daten = world.create<TFormaDaten>();
  const TFormaDaten& view = daten;
  EXPECT_EQ(daten.CycleRecord(0), nullptr);

  for (int kind : {233, 234, 235}) daten.AppendCycleRecord(kind);
  struct Case {
    int index;
    int kind;  // 0: no record
  } cases[] = {{-1, 0}, {0, 233}, {1, 234}, {2, 235}, {3, 0}, {-2147483647 - 1, 0}, {2147483647, 0}};
  for (const auto& c : cases) {
    const TFormaDaten::CycleT* record = view.CycleRecord(c.index);
    if (c.kind == 0) {
      EXPECT_EQ(record, nullptr) << c.index;
      EXPECT_EQ(daten.CycleRecord(c.index), nullptr) << c.index;
    } else {
      ASSERT_NE(record, nullptr) << c.index;
      EXPECT_EQ(record->Kind, c.kind) << c.index;
      EXPECT_EQ(daten.CycleRecord(c.index), &daten.Cycles[c.index]) << c.index;
    }
  }

  // An index kept by a program element from before a recompilation finds nothing.
  daten.ClearCycleRecords();
  EXPECT_EQ(daten.CycleRecord(1), nullptr);
  daten.AppendCycleRecord(233);
  EXPECT_EQ(daten.CycleRecord(1), nullptr);
  ASSERT_NE(daten.CycleRecord(0), nullptr);
  daten.CycleRecord(0)->Values[10] = -4;
  EXPECT_EQ(daten.Cycles[0].Values[10], -4);
}

}  // namespace cycle_records_test
