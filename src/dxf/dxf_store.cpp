#include <cmath>
#include <memory>
#include <vector>

#include "core/forms.h"
#include "dxf/dxf_form.h"

namespace {

// A point read as a zero-length line, or an arc that failed, lives only
// until the next element takes its place.
bool IsDegenerate(const TFormaDxf::GeomT& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == 1) return g[0] == g[2] && g[1] == g[3];
  if (e.ElementType == 2) return g[2] == 0 || std::fabs(g[2]) > TFormaDxf::MaxArcRadius;
  return false;
}

}  // namespace

namespace {

// The element records come from blocks of a thousand and go back to a list
// of free ones, linked through the free records themselves: a record costs
// its 80 bytes and no allocator's bookkeeping. The blocks are kept, as the
// element store keeps its freed records.
struct alignas(TFormaDxf::GeomT) RecordStorage {
  unsigned char Bytes[sizeof(TFormaDxf::GeomT)];
};
static_assert(sizeof(RecordStorage) >= sizeof(void*));

class RecordBlocks {
public:
  void* Take() noexcept {
    if (!free_ && !Grow()) return nullptr;
    void* record = free_;
    free_ = *static_cast<void**>(free_);
    return record;
  }
  void Give(void* record) noexcept {
    *static_cast<void**>(record) = free_;
    free_ = record;
  }

private:
  static constexpr std::size_t kPerBlock = 1024;
  bool Grow() noexcept {
    try {
      blocks_.emplace_back(new RecordStorage[kPerBlock]);
    } catch (...) {
      return false;
    }
    for (std::size_t i = kPerBlock; i-- > 0;) Give(&blocks_.back()[i]);
    return true;
  }
  std::vector<std::unique_ptr<RecordStorage[]>> blocks_;
  void* free_ = nullptr;
};

RecordBlocks& Records() {
  static RecordBlocks* blocks = new RecordBlocks;  // outlives every store
  return *blocks;
}

}  // namespace

std::uint32_t DxfName::Intern(std::string_view name) { return Application.DxfNames.Number(name); }

const std::string& DxfName::Text(std::uint32_t id) { return Application.DxfNames.Text(id); }

void* DxfStoreForm::GeomT::operator new(std::size_t size) {
  if (size != sizeof(GeomT)) return ::operator new(size);
  if (void* record = Records().Take()) return record;
  throw std::bad_alloc();
}

void* DxfStoreForm::GeomT::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size != sizeof(GeomT)) return ::operator new(size, std::nothrow);
  return Records().Take();
}

void DxfStoreForm::GeomT::operator delete(void* record, std::size_t size) noexcept {
  if (!record) return;
  if (size != sizeof(GeomT)) {
    ::operator delete(record);
    return;
  }
  Records().Give(record);
}

bool DxfStoreForm::AppendDxfElement() {
  if (ElementCount >= MaxElements) return false;
  GeomT* last = Elements.at(ElementCount);
  if (last && IsDegenerate(*last)) {
    *last = GeomT{};
    CurrentElement = last;
    return true;
  }
  return Elements.Append();
}

bool DxfStoreForm::AppendDxfText() { return Texts.Append(); }

void DxfStoreForm::ClearDrawing() {
  if (PTest.Checked) {
    PTest.Checked = false;
    return;
  }
  Elements.Clear();
  Texts.Clear();
  Picked.PoleX = 0;
  Picked.PoleY = 0;
}

void DxfStoreForm::ClearDxfElementMarks() {
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (GeomT* e = Elements.at(i)) e->Mark = 0;
}

void DxfStoreForm::ResetDxfMarks() {
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (GeomT* e = Elements.at(i)) {
      e->Mark = 0;
      e->Enabled = 1;
    }
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (GeomTextT* t = Texts.at(i)) {
      t->Mark = 0;
      t->Enabled = 1;
    }
}
