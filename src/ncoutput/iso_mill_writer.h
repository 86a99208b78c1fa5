#pragma once
// The contour parts of the ISO milling program (Fanuc, Siemens 840C and
// 840D): hole positions inside the main program and the contour
// subprograms after it, over one index of the contour store built per
// generation (contour number to its elements in store order).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contours/element_ends.h"
#include "contours/geom_form.h"
#include "ncoutput/label_contours.h"
#include "ncoutput/nc_program.h"
#include "ncoutput/process_line_reader.h"

namespace nc {

// One entry of a process's label table: the label as written and its value.
using MillingLabelT = ProcessLabelT;

class IsoMillWriter {
public:
  IsoMillWriter(const GeneratorInput& in, std::vector<std::string>& lines);

  // The coolant text (" M8 " or empty) and the feed into the working area
  // (a number, or empty for rapid moves), set by the generator.
  std::string CoolantText;
  std::string RapidText;

  // Builds the index of the contour store.
  void Index() { store_.Index(in_.Contours); }
  bool ContourExists(std::int32_t n) const { return store_.ContourExists(n); }
  // The kind of the first element of contour n; -1 when there is none.
  int ContourKind(std::int32_t n) const { return store_.ContourKind(n); }
  // The start of the first line or arc of contour n, when there is one.
  std::optional<element_ends::Point> StartPosition(double n) const;

  // A comment block in the control's form: the 840D reads none in "(...)".
  std::string Comment(const std::string& text) const {
    return d840_ ? "0 ; " + CommentText(text, false) : "0 (" + CommentText(text, true) + ")";
  }

  // The label's name in the program: Siemens gives a one-character label a
  // leading "0".
  std::string SubprogramName(std::string label) const;

  // The positions of the holes of the labels after a hole cycle block, each
  // followed by Call as a block of its own (Call also serves the first hole,
  // where the tool stands). A modal call runs only after a block that moves,
  // so with Modal the first hole gets a positioning block of its own too.
  void WriteMillingHolePositions(const std::string& Call, const std::vector<MillingLabelT>& Labels,
                                 bool Modal = false);
  // The first hole of the labels, and the first hole after it that lies
  // elsewhere (none when every hole lies where the first does).
  struct HoleRowT {
    std::optional<element_ends::Point> First, Other;
  };
  HoleRowT HoleRow(const std::vector<MillingLabelT>& Labels) const;
  void WriteMillingContourSubprogram(std::int32_t n);
  void WriteMillingContourSubprogramHigh(std::int32_t n);

private:
  using GeomT = TFormaGeom::GeomT;
  using Point = element_ends::Point;
  const std::vector<std::int32_t>* Of(std::int32_t n) const { return store_.Of(n); }
  const GeomT& At(std::int32_t position) const { return store_.At(position); }
  std::string NameOf(std::int32_t n) const { return store_.NameOf(n); }
  bool HasHeights(std::int32_t n) const { return store_.HasHeights(n); }
  // Visits the holes of the labels in the order the program reaches them:
  // first(point) at the first hole, then next(to, from) for each position the
  // tool moves to from the one before.
  template <class First, class Next>
  void VisitHoles(const std::vector<MillingLabelT>& Labels, First&& first, Next&& next) const;
  void FrameStart(std::int32_t n);
  void FrameEnd();
  void Add(std::string line) { lines_.push_back(std::move(line)); }

  const GeneratorInput& in_;
  std::vector<std::string>& lines_;
  bool siemens_ = false;
  // 840D: comments start with ";", "(...)" is none to it.
  bool d840_ = false;
  // The parameters the main program sets before each call.
  std::string retract_, approach_, depth_, plungeFeed_, millingFeed_;
  LabelContours store_;
};

}  // namespace nc
