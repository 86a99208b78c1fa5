#pragma once
// The label subprograms of the TNC program, over one index of the contour
// store built per generation (contour number to its elements in store
// order), so that no label scans the whole store.
#include <cstdint>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "ncoutput/label_contours.h"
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
  void Index() { store_.Index(in_.Contours); }
  bool ContourExists(std::int32_t n) const { return store_.ContourExists(n); }
  // The kind of the first element of contour n; -1 when there is none.
  int ContourKind(std::int32_t n) const { return store_.ContourKind(n); }

  void WriteTncPointSubprogram(std::int32_t n);
  void WriteTncContourSubprogram(std::int32_t n);
  void WriteTncContourSubprogramHigh(std::int32_t n);

private:
  using GeomT = TFormaGeom::GeomT;
  const std::vector<std::int32_t>* Of(std::int32_t n) const { return store_.Of(n); }
  const GeomT& At(std::int32_t position) const { return store_.At(position); }
  std::string NameOf(std::int32_t n) const { return store_.NameOf(n); }
  bool HasHeights(std::int32_t n) const { return store_.HasHeights(n); }
  void Add(std::string line) { lines_.push_back(std::move(line)); }

  const GeneratorInput& in_;
  std::vector<std::string>& lines_;
  LabelContours store_;
};

}  // namespace nc
