/*
 * Builds and queries the per-generation index of the contour store. Index walks elements
 * 1..ElementCount once, keeps the non-null ones in store order, appends each position to its
 * contour's list and marks contours with a nonzero Extra. Of, ContourKind and HasHeights read
 * those lists, NameOf reads the store's names, and CompensationWord compares neighbours in store
 * order. Index must run before any query; a null store gives an empty index.
 */
#include "ncoutput/label_contours.h"

#include <algorithm>

#include "core/data_text.h"

namespace nc {

void LabelContours::Index(const TFormaGeom* Store) {
  store_ = Store;
  elements_.clear();
  // Reassigning on each call drops positions from an earlier store.
  contours_.assign(1255, {});
  heights_.assign(1255, 0);
  if (!Store) return;
  elements_.reserve(static_cast<std::size_t>(std::max(Store->ElementCount, 0)));
  for (std::int32_t i = 1; i <= Store->ElementCount; ++i) {
    const GeomT* e = Store->Element(i);
    if (!e) continue;
    const auto position = static_cast<std::int32_t>(elements_.size());
    elements_.push_back(e);
    // Elements of contours outside 0..1254 still count in Count and as neighbours, but no contour
    // lists them.
    if (e->Contour >= 0 && e->Contour <= 1254) {
      contours_[static_cast<std::size_t>(e->Contour)].push_back(position);
      if (e->Extra != 0) heights_[static_cast<std::size_t>(e->Contour)] = 1;
    }
  }
}

const std::vector<std::int32_t>* LabelContours::Of(std::int32_t n) const {
  if (n < 0 || n > 1254 || contours_.empty()) return nullptr;
  const auto& list = contours_[static_cast<std::size_t>(n)];
  return list.empty() ? nullptr : &list;
}

int LabelContours::ContourKind(std::int32_t n) const {
  const auto* list = Of(n);
  return list ? At(list->front()).Kind : -1;
}

std::string LabelContours::NameOf(std::int32_t n) const {
  if (!store_) return {};
  // Depth passes share their contour's name: 1005 reads slot 5.
  const std::int32_t slot = n > 1000 ? n - 1000 : n;
  if (slot < 0 || slot >= static_cast<std::int32_t>(store_->ContourNames.size())) return {};
  return store_->ContourNames[static_cast<std::size_t>(slot)];
}

bool LabelContours::HasHeights(std::int32_t n) const {
  return n >= 0 && n <= 1254 && !heights_.empty() && heights_[static_cast<std::size_t>(n)] != 0;
}

const char* LabelContours::CompensationWord(std::int32_t Position, const char* Left, const char* Right,
                                            const char* Off) const {
  const int kind = At(Position).Kind;
  // The store's ends count as kind 0, so a compensated last element gets Off.
  const int before = Position > 0 ? At(Position - 1).Kind : 0;
  const int after = Position + 1 < Count() ? At(Position + 1).Kind : 0;
  // Off wins: a lone compensated element between uncompensated ones gets Off, not Left or Right.
  if ((kind == 1 || kind == 2) && after == 0) return Off;
  if (before == 0 && kind == 1) return Left;
  if (before == 0 && kind == 2) return Right;
  return "";
}

void moves::AppendChanged(std::string& Line, Point To, Point From, const char* X, const char* Y) {
  if (std::fabs(To.x - From.x) > kShortest) {
    Line += X;
    Line += DataTextServices::FormatNumber(3, To.x);
  }
  if (std::fabs(To.y - From.y) > kShortest) {
    Line += Y;
    Line += DataTextServices::FormatNumber(3, To.y);
  }
}

}  // namespace nc
