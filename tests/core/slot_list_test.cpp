#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/slot_list.h"

namespace slot_list_test {

// A record that counts the live ones, so that a test sees whether a freed
// record was destroyed or kept.
struct Rec {
  static inline int alive = 0;
  int Value = 0;
  std::string Text;
  Rec() { ++alive; }
  Rec(const Rec& o) : Value(o.Value), Text(o.Text) { ++alive; }
  Rec& operator=(const Rec&) = default;
  Rec& operator=(Rec&&) = default;
  ~Rec() { --alive; }
};

// Runs a script of operations on the list: "aN" appends a record of value N,
// "rK" removes slot K, "k" compacts, "kE" compacts keeping even values only,
// "c" clears, "nK" sets Count to K (a store shortening the list by hand).
void Play(SlotList<Rec>& list, const std::string& script) {
  std::istringstream in(script);
  std::string op;
  while (in >> op) {
    const int n = op.size() > 1 && op[1] != 'E' ? std::stoi(op.substr(1)) : 0;
    switch (op[0]) {
      case 'a':
        if (list.Append()) list.Current->Value = n;
        break;
      case 'r': list.Remove(n); break;
      case 'k':
        if (op == "kE")
          list.Compact([](const Rec& r) { return r.Value % 2 == 0; });
        else
          list.Compact();
        break;
      case 'c': list.Clear(); break;
      case 'n': list.Count = n; break;
    }
  }
}

// The slots 1..Count as values, "_" for an empty slot.
std::string Describe(const SlotList<Rec>& list) {
  std::string s;
  for (std::int32_t i = 1; i <= list.Count; ++i) {
    if (!s.empty()) s += ' ';
    const Rec* r = list.at(i);
    s += r ? std::to_string(r->Value) : "_";
  }
  return s;
}

TEST(SlotList, ScriptsOfOperations) {
  struct Case {
    const char* script;
    std::int32_t limit;
    const char* slots;    // after the script
    int current;          // Current's value, -1 for none
    std::uint64_t raised; // how far Generation rose
  };
  const Case cases[] = {
      {"", 10, "", -1, 0},
      {"a1 a2 a3", 10, "1 2 3", 3, 0},
      // A removal leaves an empty slot; removing it again, slot 0 or a slot
      // past Count changes nothing and raises nothing.
      {"a1 a2 a3 r2", 10, "1 _ 3", 3, 1},
      {"a1 a2 a3 r2 r2 r0 r4 r-1", 10, "1 _ 3", 3, 1},
      {"a1 a2 r2", 10, "1 _", -1, 1},
      // Appending after a removal goes to the end.
      {"a1 a2 r1 a3", 10, "_ 2 3", 3, 1},
      {"a1 a2 a3 r2 k", 10, "1 3", 3, 2},
      {"a1 a2 a3 r3 k", 10, "1 2", 2, 2},
      {"r1 k", 10, "", -1, 1},
      {"a1 a2 a3 a4 r1 kE", 10, "2 4", 4, 2},
      {"a1 a3 kE", 10, "", -1, 1},
      {"a1 a2 c", 10, "", -1, 1},
      {"a1 a2 c a7", 10, "7", 7, 1},
      {"c c", 10, "", -1, 2},
      // A full list refuses the append: the last stays current.
      {"a1 a2 a3", 2, "1 2", 2, 0},
      {"a1 a2 r1 a3", 2, "_ 2", 2, 1},
      {"a1 a2 r1 k a3", 2, "2 3", 3, 2},
      {"a1", 0, "", -1, 0},
      // A store that shortened Count: the next append takes slot Count + 1.
      {"a1 a2 a3 n1 a4", 10, "1 4", 4, 0},
      {"a1 a2 a3 n1 k", 10, "1", 1, 1},
  };
  for (FreedRecords freed : {FreedRecords::Destroyed, FreedRecords::Reused}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.script) + (freed == FreedRecords::Reused ? " (reused)" : " (destroyed)"));
      SlotList<Rec> list(c.limit, freed);
      Play(list, c.script);
      EXPECT_EQ(Describe(list), c.slots);
      EXPECT_EQ(list.Current ? list.Current->Value : -1, c.current);
      EXPECT_EQ(list.Generation, c.raised);
      EXPECT_EQ(list.Slots.size(), static_cast<std::size_t>(list.Count) + 1) << "no slot is left past Count";
      ASSERT_FALSE(list.Slots.empty());
      EXPECT_EQ(list.Slots[0], nullptr) << "slot 0 stays empty";
    }
  }
}

TEST(SlotList, AccessIsBoundsChecked) {
  SlotList<Rec> list;
  Play(list, "a1 a2 a3 r2");
  struct Case {
    std::int32_t index;
    int value;  // -1: none
  } const cases[] = {{-1, -1}, {0, -1}, {1, 1}, {2, -1}, {3, 3}, {4, -1}, {SlotList<Rec>::Unlimited, -1}};
  for (const Case& c : cases) {
    const Rec* r = list.at(c.index);
    EXPECT_EQ(r ? r->Value : -1, c.value) << c.index;
  }
  // Count run past the slots by hand reads nothing there.
  list.Count = 10;
  EXPECT_EQ(list.at(5), nullptr);
}

TEST(SlotList, FullListChangesNothing) {
  SlotList<Rec> list(3);
  Play(list, "a1 a2 a3");
  Rec* last = list.Current;
  const std::uint64_t generation = list.Generation;
  const int alive = Rec::alive;
  EXPECT_FALSE(list.Append());
  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(list.Slots.size(), 4u);
  EXPECT_EQ(list.Current, last);
  EXPECT_EQ(list.Generation, generation);
  EXPECT_EQ(Rec::alive, alive);
}

TEST(SlotList, RecordsStayPutWhileTheListGrows) {
  SlotList<Rec> list;
  ASSERT_TRUE(list.Append());
  Rec* first = list.Current;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(list.Append());
  EXPECT_EQ(list.at(1), first);
  Play(list, "r2 r3 k");
  EXPECT_EQ(list.at(1), first) << "a compaction moves slots, not records";
}

// Freed records are destroyed, or kept and handed out again as new ones, the
// first freed coming back first.
TEST(SlotList, FreedRecordsAreDestroyedOrReused) {
  struct Case {
    const char* free;  // script that frees records 1..3 of "a1 a2 a3"
  } const cases[] = {{"c"}, {"r1 r2 r3"}, {"kE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    const int before = Rec::alive;
    {
      SlotList<Rec> list(10, FreedRecords::Destroyed);
      Play(list, "a1 a3 a5");
      Play(list, c.free);
      EXPECT_EQ(Rec::alive, before);
    }
    SlotList<Rec> list(10, FreedRecords::Reused);
    Play(list, "a1 a3 a5");
    std::vector<const Rec*> made;
    for (std::int32_t i = 1; i <= 3; ++i) {
      made.push_back(list.at(i));
      list.at(i)->Text = "kept text";
    }
    Play(list, c.free);
    EXPECT_EQ(Rec::alive, before + 3) << "kept for reuse";
    Play(list, "c");
    for (std::int32_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(list.Append());
      EXPECT_EQ(list.Current->Value, 0) << "a reused record is a new one";
      EXPECT_EQ(list.Current->Text, "");
      if (std::string(c.free) == "c") {
        EXPECT_EQ(list.Current, made[static_cast<std::size_t>(i)]) << "the first freed comes back first";
      }
    }
    EXPECT_EQ(Rec::alive, before + 3) << "no record made while kept ones are there";
  }
}

}  // namespace slot_list_test
