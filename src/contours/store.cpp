/*
 * A free-list pool serves allocations of TFormaGeom::GeomT records, and TFormaGeom's methods keep
 * the element store those records live in. They append, clear, compact and reorder records, and
 * they find, retype, renumber, name, mark or delete records by contour number. Generation is
 * incremented by the clearing, deleting and compacting methods. DeleteContourElements and
 * PurgeTemporaryElements leave null holes that CompactContourElements later closes, and each of
 * these sets CurrentElement to the last record kept. RebuildAndCompile joins every slot's contour
 * text into WholeText under "%n" headers, compiles it and empties WholeText again.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"

namespace {

// Freed records are kept for the next ones; the pool grows by chunks and
// never shrinks, so it holds at most the most records ever alive at once.
class RecordPool {
public:
  // Only requests of exactly GeomT's size come from the free list; any other size goes to the
  // global nothrow operator new. The result is null when memory runs out, and the GeomT operators
  // decide whether that throws.
  void* take(std::size_t size) {
    if (size != sizeof(TFormaGeom::GeomT)) return ::operator new(size, std::nothrow);
    // A chunk is allocated only when the free list is empty; if that allocation fails the list
    // stays empty and null is returned.
    if (!free_) grow();
    if (!free_) return nullptr;
    Slot* slot = free_;
    free_ = slot->next;
    return slot;
  }
  // A record of GeomT's size goes onto the front of the free list, so the record freed last is the
  // next one handed out. Its memory stays in the pool and is not returned to the system.
  void give(void* p, std::size_t size) {
    if (!p) return;
    if (size != sizeof(TFormaGeom::GeomT)) {
      ::operator delete(p);
      return;
    }
    Slot* slot = static_cast<Slot*>(p);
    slot->next = free_;
    free_ = slot;
  }

private:
  // A free slot keeps its list link in the record's own bytes, so the free list needs no extra
  // memory; alignas gives each slot the alignment a GeomT needs.
  union Slot {
    Slot* next;
    alignas(TFormaGeom::GeomT) unsigned char record[sizeof(TFormaGeom::GeomT)];
  };
  static constexpr std::size_t kChunk = 4096;
  void grow() {
    std::unique_ptr<Slot[]> chunk(new (std::nothrow) Slot[kChunk]);
    if (!chunk) return;
    // The loop runs backwards, so afterwards free_ is chunk[0] and the slots are handed out in
    // address order, with the previous list following the chunk's last slot.
    for (std::size_t i = kChunk; i-- > 0;) {
      chunk[i].next = free_;
      free_ = &chunk[i];
    }
    // chunks_ owns every chunk for the pool's whole life; slots are only ever threaded into free_,
    // never freed one by one.
    chunks_.push_back(std::move(chunk));
  }
  Slot* free_ = nullptr;
  std::vector<std::unique_ptr<Slot[]>> chunks_;
};

RecordPool& Pool() {
  // The pool is never destroyed, so records deleted while other static objects are torn down at
  // exit still find it.
  static RecordPool* pool = new RecordPool;  // lives as long as the program
  return *pool;
}

}  // namespace

// The throwing form turns the pool's null into std::bad_alloc; the nothrow form below passes the
// null on.
void* TFormaGeom::GeomT::operator new(std::size_t size) {
  void* p = Pool().take(size);
  if (!p) throw std::bad_alloc();
  return p;
}
void* TFormaGeom::GeomT::operator new(std::size_t size, const std::nothrow_t&) noexcept { return Pool().take(size); }
void TFormaGeom::GeomT::operator delete(void* p) noexcept { Pool().give(p, sizeof(GeomT)); }
void TFormaGeom::GeomT::operator delete(void* p, const std::nothrow_t&) noexcept { Pool().give(p, sizeof(GeomT)); }

// Every contour slot starts visible except slot 0, which holds no contour of the grid.
TFormaGeom::TFormaGeom() : ui::Form("TFormaGeom") {
  ContourVisible.fill(1);
  ContourVisible[0] = 0;
}

TFormaGeom::~TFormaGeom() = default;

TFormaGeom::GeomT* TFormaGeom::Element(std::int32_t i) const {
  return ElementStore.at(i);
}

// Only the sign of a negative count is dropped before the append; CompactContourElements likewise
// measures the count by its absolute value.
bool TFormaGeom::NewElement() {
  if (ElementCount < 0) ElementCount = -ElementCount;
  return ElementStore.Append();
}

bool TFormaGeom::NewElement2() {
  if (SecondElementCount < 0) SecondElementCount = -SecondElementCount;
  return SecondElementStore.Append();
}

// The data form's cycle records are cleared only if that form already exists; ifCreated does not
// create it.
void TFormaGeom::FreeElements() {
  ElementStore.Clear();
  ++Generation;
  if (TFormaDaten* daten = FormaDaten.ifCreated()) daten->ClearCycleRecords();
}

void TFormaGeom::FreeElements2() {
  SecondElementStore.Clear();
  ++Generation;
}

// Records start at index 1, and slot 0 is kept empty. Null holes are closed while the records keep
// their order, and negative contour numbers become positive. When TransformLines holds lines, the
// records are then grouped by contour number with a stable counting sort.
void TFormaGeom::CompactContourElements() {
  if (ElementCount == 0) return;
  ++Generation;
  // Records run from 1 to |ElementCount|, hence the +1, bounded by the vector's size. Example:
  // count 5 with 10 slots gives end 6, so indices 1..5 are visited.
  const std::size_t end = std::min(static_cast<std::size_t>(std::abs(ElementCount)) + 1, Elements.size());
  std::size_t kept = 1;
  // The records lie far apart in memory, and a compilation's first ones have
  // long left the cache when it ends: they are fetched some ahead.
  constexpr std::size_t ahead = 16;
  for (std::size_t i = 1; i < end; ++i) {
    // The record 16 places ahead is prefetched while the current one is handled.
    if (i + ahead < end) __builtin_prefetch(Elements[i + ahead].get());
    if (!Elements[i]) continue;
    std::int32_t& contour = Elements[i]->Contour;
    // The smallest int32 has no positive counterpart, so that value is left as it is rather than
    // negated.
    if (contour < 0 && contour != std::numeric_limits<std::int32_t>::min()) contour = -contour;
    // A record is moved only once a hole has opened before it; until then it already stands at its
    // place.
    if (kept != i) Elements[kept] = std::move(Elements[i]);
    ++kept;
  }
  // The moved-from slots after the last kept record are dropped.
  Elements.resize(kept);
  // With no record left only slot 0 remains; the store is cleared, and neither the count nor the
  // current element is set here.
  if (kept == 1) {
    ElementStore.Clear();
    return;
  }
  if (!TransformLines.empty()) {
    // Buckets 1..254 and 1000..1254 in that order, then every other number;
    // each keeps the elements' previous order.
    constexpr int groups = 2 * (SlotCount + 1) + 1;
    // Contour n in 1..SlotCount goes to group n-1, DerivedOffset+k with k in 0..SlotCount to group
    // SlotCount+k, and any other number to the last group. With the numbers the comment above
    // gives, 7 goes to group 6, 1000 to 254 and 5000 to 510.
    auto group = [](std::int32_t n) {
      if (n >= 1 && n <= SlotCount) return n - 1;
      if (n >= DerivedOffset && n <= DerivedOffset + SlotCount) return SlotCount + (n - DerivedOffset);
      return groups - 1;
    };
    // start[g+1] first counts group g's records. The prefix sums then turn start[g] into the
    // number of records in all groups before g, which is g's first position after slot 0.
    std::array<std::size_t, groups + 1> start{};
    for (std::size_t i = 1; i < kept; ++i) ++start[static_cast<std::size_t>(group(Elements[i]->Contour)) + 1];
    for (std::size_t g = 1; g <= groups; ++g) start[g] += start[g - 1];
    ElementList grouped(kept);
    for (std::size_t i = 1; i < kept; ++i) {
      const std::size_t g = static_cast<std::size_t>(group(Elements[i]->Contour));
      // The post-increment gives records of one group consecutive positions in their old order,
      // which makes the sort stable.
      grouped[1 + start[g]++] = std::move(Elements[i]);
    }
    Elements = std::move(grouped);
  }
  // The count becomes positive again and equals the number of records, and the current element is
  // the last record.
  ElementCount = static_cast<std::int32_t>(kept - 1);
  CurrentElement = Elements.back().get();
}

bool TFormaGeom::ContourExists(double n) {
  return WalkElements([&](GeomT& e, std::int32_t) { return e.Contour != n; });
}

// Returns the Kind of the first record whose contour is n, or -1 when no record has that number.
int TFormaGeom::ContourKind(double n) {
  int kind = -1;
  WalkElements([&](GeomT& e, std::int32_t) {
    if (e.Contour != n) return true;
    kind = e.Kind;
    return false;
  });
  return kind;
}

// 255 stands for a contour that has no records.
std::uint8_t TFormaGeom::ContourKindByte(double n) {
  const int kind = ContourKind(n);
  return kind < 0 ? 255 : static_cast<std::uint8_t>(kind);
}

// Every record of contour n and every record of its alias n+AliasOffset gets the kind. The kind is
// rounded to the nearest integer and then taken modulo 256, so 40.6 becomes 41. Returns whether
// any record was changed.
bool TFormaGeom::SetContourKind(double n, double kind) {
  if (n < 1 || n > SlotCount + AliasOffset) return false;
  const auto k = static_cast<std::uint8_t>(static_cast<int>(std::nearbyint(kind)));
  const double alias = n + AliasOffset;
  bool any = false;
  WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (e->Contour == n || e->Contour == alias) {
          e->Kind = k;
          any = true;
        }
        return true;
      });
  return any;
}


bool TFormaGeom::RenumberContour(double oldNumber, double newNumber) {
  const auto number = static_cast<std::int32_t>(std::nearbyint(newNumber));
  bool any = false;
  WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (e->Contour == oldNumber) {
          e->Contour = number;
          any = true;
        }
        return true;
      });
  return any;
}

// Matching slots are emptied in place and ElementCount is left unchanged, so the holes stay until
// CurrentElement's next compaction; CurrentElement becomes the last record kept, or null when none
// is left.
void TFormaGeom::DeleteContourElements(double n) {
  ++Generation;
  GeomT* lastKept = nullptr;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    GeomT* e = Element(i);
    if (!e) continue;
    if (e->Contour == n)
      Elements[static_cast<std::size_t>(i)].reset();
    else
      lastKept = e;
  }
  CurrentElement = lastKept;
}

// The same as DeleteContourElements, for the records of the three scratch contours.
void TFormaGeom::PurgeTemporaryElements() {
  ++Generation;
  GeomT* lastKept = nullptr;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    GeomT* e = Element(i);
    if (!e) continue;
    const std::int32_t c = e->Contour;
    if (c == OffsetScratchContour || c == ShapeScratchContour || c == RadialPassScratchContour)
      Elements[static_cast<std::size_t>(i)].reset();
    else
      lastKept = e;
  }
  CurrentElement = lastKept;
}

// The walk stops at the first record after the first run of contour n, so last is the end of that
// run; a later run of the same number is not seen.
bool TFormaGeom::FindContourFirstAndLast(double n, GeomT*& first, GeomT*& last) {
  first = last = nullptr;
  WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (e->Contour == n) {
          if (!first) first = e;
          last = e;
        } else if (first) {
          return false;
        }
        return true;
      });
  return first != nullptr;
}

// Marks records of contour n that lie before first, walking forwards until first, and after last,
// walking backwards from ElementCount until last. Records between first and last are left as they
// are.
bool TFormaGeom::MarkElementsOutsideRange(GeomT* first, GeomT* last, double n) {
  if (!first || !last) return false;
  bool any = false;
  WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (e == first) return false;
        if (e->Contour == n) e->Marked = 1, any = true;
        return true;
      });
  WalkElementsBackward(
      [&](GeomT& e, std::int32_t) {
        if (&e == last) return false;
        if (e.Contour == n) e.Marked = 1, any = true;
        return true;
      },
      ElementCount);
  return any;
}

// The slot name is stored even when no record has contour n, in which case the result is false. n
// is checked to lie in 1..SlotCount before rounding, so the rounded index stays in range.
bool TFormaGeom::SetContourName(const std::string& name, double n) {
  if (!(n >= 1 && n <= SlotCount)) return false;
  ContourNames[static_cast<std::size_t>(std::nearbyint(n))] = name;
  bool any = false;
  WalkElements(
      [&](GeomT& element, std::int32_t) {
        GeomT* e = &element;
        if (e->Contour == n) {
          e->ContourName = name;
          any = true;
        }
        return true;
      });
  return any;
}


// Slot 0 keeps its hidden state.
void TFormaGeom::ShowAllContours() {
  for (int n = 1; n <= SlotCount; ++n) ContourVisible[static_cast<std::size_t>(n)] = 1;
}

// Only slots below PreviewSlot are searched, and slot is left unchanged when none is free.
bool TFormaGeom::FirstFreeContour(int& slot) {
  for (int n = 1; n < PreviewSlot; ++n) {
    if (ContourTexts[static_cast<std::size_t>(n)].empty()) {
      slot = n;
      return true;
    }
  }
  return false;
}

// The compiler runs on its own state; the form keeps the store it fills.
CompileStatus TFormaGeom::CompileContours(const std::vector<std::string>& Lines, std::string& ErrorText) {
  // A new compiler is built around this form for each call.
  ContourCompiler compiler(*this);
  return compiler.Run(Lines, ErrorText);
}

// A slot 3 with lines A and B adds "%3", "A", "B" and an empty line; empty slots add nothing.
// WholeText holds the joined text only while the compile runs.
void TFormaGeom::RebuildAndCompile() {
  // A compilation running now may be reading WholeText: it is cancelled.
  Busy = 0;
  WholeText.clear();
  for (int n = 1; n <= SlotCount; ++n) {
    const auto& slot = ContourTexts[static_cast<std::size_t>(n)];
    if (slot.empty()) continue;
    WholeText.push_back("%" + std::to_string(n));
    WholeText.insert(WholeText.end(), slot.begin(), slot.end());
    WholeText.emplace_back();
  }
  std::string error;
  // The caption is set only when the compiler reports Done.
  if (CompileContours(WholeText, error) == CompileStatus::Done) SetCaption(error);
  WholeText.clear();
}

// Bin, names and texts are emptied first, so the recompile that follows gets an empty text.
void TFormaGeom::ClearAllContours() {
  // The texts change: a compilation running now is cancelled.
  Busy = 0;
  ListBox.Items.clear();
  ListBox.ItemIndex = -1;
  WholeText.clear();
  for (int n = 1; n <= SlotCount; ++n) {
    ContourNames[static_cast<std::size_t>(n)].clear();
    ContourTexts[static_cast<std::size_t>(n)].clear();
  }
  RebuildAndCompile();
}
