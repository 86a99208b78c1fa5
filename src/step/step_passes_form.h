#pragma once
// The STEP reader's load: the entity passes in their order over the instance
// lines, each filling its table and linking its references, then the face
// assembly, and the tables emptied whatever happened.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "step/step_lines_form.h"

class StepPassesForm : public StepLinesForm {
public:
  // ---- The load (step_passes.cpp) ----

  // Reads the STEP file into the model arrays. True once a Cartesian point
  // was read, also when the load was cancelled or stopped at a full table
  // after that; false for a missing file, a file without points, or while
  // another load runs. The tables are empty afterwards, whatever happened.
  bool LoadStepFile(const std::string& FileName);
  // The same on a file's text in memory.
  bool LoadStepText(std::string_view Text);

  // The face assembly and shell stamping: from the filled tables into the
  // model (AssembleStepFaces); false ends the load. Empty: the load ends
  // after the passes.
  std::function<bool()> AssembleFaces;
  // Called on every way out of a load, with the tables as the load left
  // them, right before they are emptied. For tests; must not throw.
  std::function<void()> BeforeTablesCleared;

private:
  // The lines whose rows were cut at the last value a pass takes, each
  // counted once however many passes read it.
  std::vector<bool> rowCut_;
  // The row of the instance a pass took, whole: a copy, since a pumped event
  // may read another line while the references are resolved.
  std::vector<double> row_ = std::vector<double>(1);
  std::size_t rowLength_ = 0;
  void TakeRow();
  bool Given(std::size_t k) const { return k >= 1 && k <= rowLength_; }
  // Value k of the row; NoValue when the row is shorter.
  double Value(std::size_t k) const { return Given(k) ? row_[k] : NoValue; }

  // What a pass did with an instance.
  enum class Taken { Leave, Consume, Keep, End };
  // Per line of TextLines, a bit for each word of the passes it holds; and
  // the lines not yet taken, in order. Made before the first pass.
  std::vector<std::uint32_t> lineWords_;
  std::vector<std::size_t> liveLines_;
  void MarkLines();
  // One pass over the lines not yet taken: each line that holds an instance
  // of KeywordOf(its words) (an empty keyword: none) goes to Take(line).
  // False when the load ends.
  template <class KeywordOf, class Take>
  bool PassWith(KeywordOf&& keywordOf, Take&& take);
  template <class Take>
  bool Pass(std::string_view Keyword, Take&& take);
  // Links the first record of Table whose Id is value k of the row, when
  // the row has that value; false when the load ends.
  template <class T>
  bool Resolve(StepTable<T>& Table, std::size_t k, T*& Link);
  // A full table ends the load; the report names it.
  Taken TableFull(std::string_view Kind);

  bool LoadPrepared(std::string_view Text);
  // The passes in their order; false when the load ends. PointsRead tells
  // whether the Cartesian points were read, with one at least.
  bool RunPasses(bool& PointsRead);
  bool BSplinePass();
  // The curve of value k of the row, of whichever kind it is.
  bool SweptCurve(std::size_t k, SweptCurveT& Curve);
  bool EdgeCurvePass();
  bool AdvancedFacePass();
  // The end of every load, however it ended: the tables and text lines
  // freed, the skipped values and cut rows reported, the progress bar gone.
  void EndLoad();
  friend struct LoadEnd;
};
