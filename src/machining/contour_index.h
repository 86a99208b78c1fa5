#pragma once
// The interpreter's view of the contour store: for every contour number the
// store indexes of its elements in store order, and for every index its
// neighbours with empty slots passed over. Built once per run instead of a
// scan of the whole store for every label, it answers exactly what those
// scans answer.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "contours/geom_form.h"

class ContourIndex {
public:
  // Brings the index up to date with the store: rebuilt when the store's
  // generation changed (a clear, compaction or deletion), extended when
  // elements were appended.
  void Sync(const TFormaGeom& geom);
  // Forgets the store, so that the next Sync rebuilds.
  void Invalidate() { valid_ = false; }

  // The indexes of the elements numbered exactly n, in store order; nullptr
  // when there is none (also for a number that is not whole).
  const std::vector<std::int32_t>* Of(double n) const;
  // The nearest index before (after) k that holds an element; 0 when none.
  std::int32_t Previous(std::int32_t k) const { return previous_[static_cast<std::size_t>(k)]; }
  std::int32_t Next(std::int32_t k) const { return next_[static_cast<std::size_t>(k)]; }

private:
  void Add(const TFormaGeom& geom, std::int32_t k);
  std::vector<std::int32_t>& ListOf(std::int32_t contour);

  bool valid_ = false;
  std::uint64_t generation_ = 0;
  std::int32_t count_ = 0;
  std::int32_t lastElement_ = 0;
  // Contour numbers 0..direct_.size() - 1 are looked up directly, all others
  // (negative ones, scratch numbers) in the map.
  std::vector<std::vector<std::int32_t>> direct_;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> other_;
  std::vector<std::int32_t> previous_;
  std::vector<std::int32_t> next_;
};
