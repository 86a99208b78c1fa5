#pragma once
// Which elements of the tool path and of the contours a paint of the main
// window's view has to visit: those whose drawing may reach the picture, and
// the few whose turn carries something on to later ones. The boxes of the
// elements are gathered again whenever a store has changed (its count, its
// generation, or any change that only RefreshView tells of), so they are
// never older than the stores; a view showing part of a large drawing then
// passes over the rest without touching it.
#include <QSize>
#include <cstdint>
#include <vector>

#include "core/box_index.h"

class TForma;
class TFormaGeom;

class SceneIndex {
public:
  // A drawing reaches at most this many pixels beyond its element's box
  // (the widest pen, a point's mark).
  static constexpr double kMarginPixels = 16;

  // The numbers of the program elements that a paint of the form's view
  // into a picture of that size visits, ascending: those whose drawing may
  // reach the picture and the stepped one. nullptr: every element.
  const std::vector<std::int32_t>* ProgramVisits(const TForma& form, QSize size);
  // The same for the contour elements: those whose drawing may reach the
  // picture, every element of a contour with hole diameters, the first
  // elements of the picked contour up to the one that gives its start, and
  // the last element shown, which leaves the mark of the next point.
  const std::vector<std::int32_t>* ContourVisits(const TForma& form, const TFormaGeom& geom, QSize size);

  // How many times the boxes have been gathered from a store.
  int Builds() const { return builds_; }

private:
  struct Key {
    const void* store = nullptr;
    std::int32_t count = -1;
    std::uint64_t generation = 0, listGeneration = 0, sceneChanges = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Store {
    Key key;
    // Numbered by slot; slot 0 draws nothing.
    kernel::BoxIndex boxes;
    // The contour of each slot (contour elements only).
    std::vector<std::int32_t> contours;
    std::vector<std::int32_t> visits;
  };
  // Gathers the store's boxes again (build) when its key has changed; false
  // when the view shows every element, otherwise those it may show are in
  // the store's visits.
  template <class Build>
  bool Look(Store& store, const Key& key, Build build, const TForma& form, QSize size);
  void BuildProgram(const TForma& form);
  void BuildContours(const TFormaGeom& geom);
  // Adds n to visits where it is not yet.
  static void Insert(std::vector<std::int32_t>& visits, std::int32_t n);

  Store program_, contours_;
  int builds_ = 0;
};
