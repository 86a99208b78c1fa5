#pragma once
// One index of the contour store built per generation (contour number to its
// elements in store order), shared by the TNC and the ISO milling writers so
// that no label scans the whole store.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "contours/element_ends.h"
#include "contours/geom_form.h"

namespace nc {

class LabelContours {
public:
  using GeomT = TFormaGeom::GeomT;

  // Builds the index of the store (none: an empty index).
  void Index(const TFormaGeom* Store);
  // Positions of the elements of contour n (0..1254); nullptr when it has none.
  const std::vector<std::int32_t>* Of(std::int32_t n) const;
  const GeomT& At(std::int32_t Position) const { return *elements_[static_cast<std::size_t>(Position)]; }
  // How many elements the store holds.
  std::int32_t Count() const { return static_cast<std::int32_t>(elements_.size()); }
  bool ContourExists(std::int32_t n) const { return Of(n) != nullptr; }
  // The kind of the first element of contour n; -1 when there is none.
  int ContourKind(std::int32_t n) const;
  // The contour's name, that of contour n for its depth passes n+1000.
  std::string NameOf(std::int32_t n) const;
  // True when an element of contour n carries its own Z.
  bool HasHeights(std::int32_t n) const;

private:
  const TFormaGeom* store_ = nullptr;
  // The store's elements in store order, empty slots left out.
  std::vector<const GeomT*> elements_;
  // Per contour number 0..1254 the positions of its elements in elements_.
  std::vector<std::vector<std::int32_t>> contours_;
};

// The moves of the label subprograms, alike in both milling programs.
namespace moves {

using element_ends::Point;

// Elements shorter than this are no move; coordinates that differ by no more
// are not written again.
constexpr double kShortest = 0.001;

inline double Apart(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline bool IsMove(const TFormaGeom::GeomT& e) { return e.ElementType == 1 || e.ElementType == 2; }

// Appends X and then Y, each followed by its coordinate, for the coordinates
// that moved away from the reference; for a line under construction, so that
// the depth passes, one line per element, spare the temporaries.
void AppendChanged(std::string& Line, Point To, Point From, const char* X, const char* Y);

}  // namespace moves

}  // namespace nc
