#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"

namespace sketch {

// What a compilation of a contour text, or an export through the contour
// store, changes in the contour store and the data window beside the
// compiled elements, which the main window's view and the NC output read:
// set aside while the store serves another text, and put back afterwards
// with the store's generation raised.
class ContourStoreAside {
public:
  ContourStoreAside(TFormaGeom& geom, TFormaDaten& daten) : geom_(geom), daten_(daten) {
    std::swap(elements_, geom.Elements);
    geom.Elements.resize(1);
    std::swap(count_, geom.ElementCount);
    std::swap(current_, geom.CurrentElement);
    std::swap(cycles_, daten.Cycles);
    std::swap(cycleTop_, daten.CycleTop);
    daten.Cycles.clear();
    daten.CycleTop = -1;
    variables_ = daten.Variables;
    names_ = geom.ContourNames;
    holes_ = geom.HoleDiameters;
    caption_ = geom.Caption;
    approach_ = geom.ApproachEnabled;
    startInOne_ = geom.StartInContourOne;
    geom.StartInContourOne = 0;
    ++geom.Generation;
  }
  ~ContourStoreAside() {
    geom_.FreeElements();
    std::swap(elements_, geom_.Elements);
    geom_.ElementCount = count_;
    geom_.CurrentElement = current_;
    daten_.Cycles = std::move(cycles_);
    daten_.CycleTop = cycleTop_;
    daten_.Variables = variables_;
    geom_.ContourNames = names_;
    geom_.HoleDiameters = holes_;
    geom_.ApproachEnabled = approach_;
    geom_.StartInContourOne = startInOne_;
    geom_.SetCaption(caption_);
    ++geom_.Generation;
  }
  ContourStoreAside(const ContourStoreAside&) = delete;
  ContourStoreAside& operator=(const ContourStoreAside&) = delete;

private:
  TFormaGeom& geom_;
  TFormaDaten& daten_;
  TFormaGeom::ElementList elements_;
  std::int32_t count_ = 0;
  TFormaGeom::GeomT* current_ = nullptr;
  std::vector<DataTextServices::CycleT> cycles_;
  std::int32_t cycleTop_ = -1;
  decltype(DataTextServices::Variables) variables_{};
  decltype(TFormaGeom::ContourNames) names_;
  decltype(TFormaGeom::HoleDiameters) holes_{};
  std::string caption_;
  std::uint8_t approach_ = 1;
  std::uint8_t startInOne_ = 0;
};

}  // namespace sketch
