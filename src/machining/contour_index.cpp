/*
 * Indexes a contour store: for each contour number, the element indexes in store order, and for
 * each index the nearest occupied neighbours. Sync either extends the index or rebuilds it; Add
 * records one index; Of only reads.
 */
#include "machining/contour_index.h"

#include <cmath>
#include <limits>

namespace {
// Room for the user contours, their derived contours n + 1000 and the
// scratch numbers up to 2001 without a hash lookup.
constexpr std::size_t kDirectContours = 2048;
}  // namespace

void ContourIndex::Sync(const TFormaGeom& geom) {
  const std::int32_t count = geom.ElementCount;
  // With the same generation and no fewer elements, indexes count_ + 1 to count are simply
  // appended.
  if (valid_ && geom.Generation == generation_ && count >= count_) {
    for (std::int32_t k = count_ + 1; k <= count; ++k) Add(geom, k);
    count_ = count;
    return;
  }
  for (auto& list : direct_) list.clear();
  direct_.resize(kDirectContours);
  other_.clear();
  // Slot 0 means none, so index k sits at position k of previous_ and next_.
  previous_.assign(1, 0);
  next_.assign(1, 0);
  lastElement_ = 0;
  count_ = 0;
  for (std::int32_t k = 1; k <= count; ++k) Add(geom, k);
  count_ = count;
  generation_ = geom.Generation;
  valid_ = true;
}

void ContourIndex::Add(const TFormaGeom& geom, std::int32_t k) {
  previous_.push_back(lastElement_);
  next_.push_back(0);
  const TFormaGeom::GeomT* e = geom.Element(k);
  if (!e) return;
  // Empty slots keep next_ 0; the previous real element now points on to k.
  next_[static_cast<std::size_t>(lastElement_)] = k;
  lastElement_ = k;
  ListOf(e->Contour).push_back(k);
}

std::vector<std::int32_t>& ContourIndex::ListOf(std::int32_t contour) {
  if (contour >= 0 && static_cast<std::size_t>(contour) < direct_.size())
    return direct_[static_cast<std::size_t>(contour)];
  return other_[contour];
}

const std::vector<std::int32_t>* ContourIndex::Of(double n) const {
  // The negated test also rejects NaN; 2.5 passes here but fails the whole-number check.
  if (!(std::fabs(n) <= std::numeric_limits<std::int32_t>::max())) return nullptr;
  const auto contour = static_cast<std::int32_t>(n);
  if (contour != n) return nullptr;
  const std::vector<std::int32_t>* list = nullptr;
  if (contour >= 0 && static_cast<std::size_t>(contour) < direct_.size()) {
    list = &direct_[static_cast<std::size_t>(contour)];
  } else {
    auto it = other_.find(contour);
    if (it != other_.end()) list = &it->second;
  }
  return list && !list->empty() ? list : nullptr;
}
