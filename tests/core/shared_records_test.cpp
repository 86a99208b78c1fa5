#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/record_pool.h"
#include "core/shared_text.h"

namespace {

TEST(SharedText, CopiesShareOneTextThatLivesAsLongAsItsLastHolder) {
  std::vector<SharedText> holders;
  {
    SharedText name = std::string("Mill 6 with a name longer than a short string");
    for (int i = 0; i < 3; ++i) holders.push_back(name);
    // The copies hold the very text, not copies of it.
    for (const SharedText& h : holders) EXPECT_EQ(h.c_str(), name.c_str());
  }
  holders.erase(holders.begin());
  EXPECT_EQ(holders.back(), "Mill 6 with a name longer than a short string");

  // Assigning an equal text keeps the one held; another text is a new one
  // and leaves the other holders as they were.
  const char* held = holders[0].c_str();
  holders[0] = std::string("Mill 6 with a name longer than a short string");
  EXPECT_EQ(holders[0].c_str(), held);
  holders[0] = "Drill 8";
  EXPECT_EQ(holders[0], "Drill 8");
  EXPECT_EQ(holders[1], "Mill 6 with a name longer than a short string");

  SharedText moved = std::move(holders[1]);
  EXPECT_TRUE(holders[1].empty());
  EXPECT_EQ(moved + "!", "Mill 6 with a name longer than a short string!");
  moved = moved;
  EXPECT_EQ(moved.size(), 45u);
  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(SharedText(""), SharedText());
  EXPECT_EQ(std::string(SharedText()), "");
}

struct Record {
  double values[20] = {};
  static void* operator new(std::size_t size) { return RecordPool<Record>::Take(size); }
  static void operator delete(void* p, std::size_t size) { RecordPool<Record>::Give(p, size); }
};

TEST(RecordPool, RecordsAreDistinctAcrossBlocksAndFreedOnesComeBack) {
  // More than a first block and a large one hold.
  std::vector<Record*> records;
  std::set<Record*> distinct;
  for (int i = 0; i < 30000; ++i) {
    records.push_back(new Record);
    records.back()->values[19] = i;
    distinct.insert(records.back());
  }
  EXPECT_EQ(distinct.size(), records.size());
  for (int i = 0; i < 30000; ++i) ASSERT_EQ(records[static_cast<std::size_t>(i)]->values[19], i);

  // A record given back is handed out again (where the pool is on; under
  // AddressSanitizer each record is an allocation of its own).
  Record* freed = records[123];
  delete freed;
  Record* again = new Record;
#ifndef ZARNO_RECORD_POOL_OFF
  EXPECT_EQ(again, freed);
#endif
  EXPECT_EQ(again->values[19], 0);
  records[123] = again;
  for (Record* r : records) delete r;
}

}  // namespace
