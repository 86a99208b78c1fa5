#pragma once
// The label subprograms of the TNC program, over one index of the contour
// store built per generation (contour number to its elements in store
// order), so that no label scans the whole store.
#include <cstdint>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "ncoutput/nc_program.h"

namespace nc {

class TncWriter {
public:
  TncWriter(const GeneratorInput& in, std::vector<std::string>& lines) : in_(in), lines_(lines) {}

  // The coolant text (" M8 " or empty) and the rapid feed text ("MAX" or a
  // number), set by the generator from its options.
  std::string CoolantText;
  std::string RapidText = "MAX";

  // Builds the index of the contour store.
  void Index();
  bool ContourExists(std::int32_t n) const;
  // The kind of the first element of contour n; -1 when there is none.
  int ContourKind(std::int32_t n) const;

  void WriteTncPointSubprogram(std::int32_t n);
  void WriteTncContourSubprogram(std::int32_t n);
  void WriteTncContourSubprogramHigh(std::int32_t n);

private:
  using GeomT = TFormaGeom::GeomT;
  // Positions (into order_) of the elements of contour n.
  const std::vector<std::int32_t>* Of(std::int32_t n) const;
  const GeomT& At(std::int32_t position) const { return *elements_[static_cast<std::size_t>(position)]; }
  // The contour's name, that of contour n for its depth passes n+1000.
  std::string NameOf(std::int32_t n) const;
  bool HasHeights(std::int32_t n) const;
  void Add(std::string line) { lines_.push_back(std::move(line)); }

  const GeneratorInput& in_;
  std::vector<std::string>& lines_;
  // The store's elements in store order, empty slots left out.
  std::vector<const GeomT*> elements_;
  // Per contour number 0..1254 the positions of its elements in elements_.
  std::vector<std::vector<std::int32_t>> contours_;
};

}  // namespace nc
