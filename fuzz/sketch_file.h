#pragma once
// A file opened in the sketch over a sketch that holds a few known elements:
// the first byte chooses a sketch file (.ske, even) or a contour text (.geo,
// odd), the rest is the file. Invariants: a refused file leaves the sketch
// exactly as it was; an accepted one holds at most 100,000 elements, each of
// type 1 or 2, contour 0..254, enabled 0 or 1, every value storable; the
// sketch saved and opened again holds the same elements as written (nine
// decimals), and saved again the same bytes; a contour text leaves the
// contour store's elements and the cycle records as they were.
#include <stdlib.h>

#include <filesystem>
#include <tuple>

#include "checks.h"
#include "core/forms.h"
#include "sketch/sketch_form.h"

namespace fuzz {

namespace sketchfile {

using ElementT = TFormaSketch::ElementT;
using Fields = std::tuple<int, std::int32_t, double, std::array<double, 5>, int, int>;

inline Fields Of(const ElementT& e) {
  return {e.Enabled, e.Contour, e.ElementType, e.Geometry, e.Highlight, e.ParentMark};
}

inline std::vector<Fields> Elements(const SlotList<ElementT>& list) {
  std::vector<Fields> out;
  for (std::int32_t i = 1; i <= list.Count; ++i)
    if (const ElementT* e = list.at(i)) out.push_back(Of(*e));
  return out;
}

// What a refused file must leave as it was.
struct SketchState {
  std::vector<Fields> elements, restore, newContour;
  std::string fileName;
  bool modified;
  std::int32_t command;
  std::vector<std::vector<std::string>> cells;
  bool operator==(const SketchState&) const = default;
};

inline SketchState State(const TFormaSketch& s) {
  return {Elements(s.Elements), Elements(s.RestoreElements), Elements(s.NewContourElements), s.SketchFileName,
          s.Modified, s.CommandCode, s.StringGrid.Cells};
}

// The contour store's compiled elements and the data window's cycle records.
struct GeomState {
  std::vector<std::tuple<double, std::array<double, 5>, std::int32_t>> elements;
  std::vector<std::pair<std::int32_t, std::array<double, 30>>> cycles;
  bool operator==(const GeomState&) const = default;
};

inline GeomState Geom() {
  GeomState state;
  const TFormaGeom& geom = *FormaGeom;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i)) state.elements.emplace_back(e->ElementType, e->Geometry, e->Contour);
  const TFormaDaten& daten = *FormaDaten;
  for (std::int32_t i = 0; i <= daten.CycleTop; ++i) {
    const auto* c = daten.CycleRecord(i);
    state.cycles.emplace_back(c->Kind, c->Values);
  }
  return state;
}

inline void Add(TFormaSketch& s, std::uint8_t enabled, std::int32_t contour, double type,
                std::array<double, 5> geometry) {
  s.AddSketchElement();
  s.CurrentElement->Enabled = enabled;
  s.CurrentElement->Contour = contour;
  s.CurrentElement->ElementType = type;
  s.CurrentElement->Geometry = geometry;
}

// A free line, an arc of contour 3, a disabled point, a deleted element in
// the restore list, a modified sketch with a name, and a compiled contour
// store with a thread's cycle record.
inline void Prepare(TFormaSketch& s) {
  s.ClearNewContourElements();
  s.ClearSketchElements();
  Add(s, 1, 0, 1, {0, 0, 12.5, -3, 0});
  Add(s, 1, 3, 2, {5, 5, 10, 0, 1.5});
  Add(s, 0, 0, 1, {7, 7, 7, 7, 0});
  s.AddRestoreElement();
  s.CurrentRestoreElement->ElementType = 1;
  s.SketchFileName = "known.ske";
  s.Modified = true;
  TFormaGeom& geom = *FormaGeom;
  if (geom.ElementCount == 0 || FormaDaten->CycleTop < 0) {
    std::string error;
    geom.CompileContours({"%1", "x0 y10", "x-30 y10 thread m1.5 h-1 p4"}, error);
  }
}

// A scratch file in memory where the system offers it: every input is
// written three times, and waiting for the disk would slow the target down a
// hundredfold. The folder goes when the process ends.
inline std::string Scratch(const char* name) {
  static const struct Folder {
    std::string path;
    Folder() {
      const char* run = getenv("ZARNO_FUZZ_FOLDER");
      const std::string base = run && std::filesystem::is_directory(run) ? run : "/dev/shm";
      std::string tmpl = base + "/zarno-fuzz-sketch-XXXXXX";
      path = std::filesystem::is_directory(base) && mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } folder;
  return folder.path.empty() ? ScratchFile(name) : folder.path + name;
}

// The value a sketch file gives back for v.
inline double Written(double v) {
  double back = 0;
  keyword::ReadNumber(TFormaDaten::FormatNumber(9, v), back);
  return back;
}

}  // namespace sketchfile

// One input; -1 when the input is out of the target's range.
inline int SketchFile(const std::uint8_t* data, std::size_t size) {
  using namespace sketchfile;
  if (size < 1 || size > 8193) return -1;
  TFormaSketch& s = *FormaSketch;
  const bool contourText = data[0] % 2 == 1;
  const std::string path = Scratch(contourText ? "fuzz-sketch.geo" : "fuzz-sketch.ske");
  textfile::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  Prepare(s);
  const SketchState before = State(s);
  const GeomState geomBefore = Geom();

  const bool accepted = s.OpenSketchFile(path);
  if (contourText) Check(Geom() == geomBefore, "a contour text changed the contour store");
  if (!accepted) {
    Check(State(s) == before, "a refused file changed the sketch");
    return 0;
  }
  Check(s.ElementCount <= TFormaSketch::MaxElements, "more elements than the store holds");
  for (std::int32_t i = 1; i <= s.ElementCount; ++i) {
    const ElementT* e = s.Elements.at(i);
    Check(e != nullptr, "an empty slot after opening");
    Check(e->ElementType == 1 || e->ElementType == 2, "an element of another type");
    Check(e->Contour >= 0 && e->Contour <= TFormaSketch::MaxContour, "a contour outside 0..254");
    Check(e->Enabled <= 1, "an enabled flag other than 0 or 1");
    for (double v : e->Geometry) Check(Storable(v), "an element value not storable");
  }

  std::vector<Fields> expected = Elements(s.Elements);
  for (Fields& f : expected)
    for (double& v : std::get<3>(f)) v = Written(v);
  const std::string saved = Scratch("fuzz-sketch-saved.ske"), again = Scratch("fuzz-sketch-again.ske");
  Check(s.SaveSketchFile(saved), "the sketch was not saved");
  Check(s.OpenSketchFile(saved), "a saved sketch was refused");
  Check(Elements(s.Elements) == expected, "a saved sketch opens into other elements");
  Check(s.SaveSketchFile(again), "the sketch was not saved again");
  std::string first, second;
  textfile::ReadBytes(saved, first);
  textfile::ReadBytes(again, second);
  Check(first == second, "a saved sketch saves as other bytes");
  return 0;
}

}  // namespace fuzz
