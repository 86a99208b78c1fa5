#pragma once
// The sketch editor's element store: the sketch's elements and the four
// working lists, with the show and hide filters. The main window reads,
// draws and picks from the store.
//
// The sketch form is a chain of concerns, each built on the ones it uses:
// store < view < trace < command < construction < TFormaSketch. The store
// comes first because every concern walks it; the view draws it, fits it
// and snaps to it; text tracing fills it at a position picked in the view;
// the command concern holds the active command with its picks and parameter
// grid; the construction concern previews, picks and commits what the
// command builds. A concern reaches a later one only through Main(), which
// is rare and stands out. Repaint is declared here, first, so that every
// concern runs the sketch's own repaint (which previews the command first)
// and none the form's plain one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/point.h"
#include "core/slot_list.h"
#include "ui/controls.h"
#include "ui/form.h"

class TFormaSketch;

class SketchStoreForm : public ui::Form {
public:
  using PointT = kernel::Point;
  struct PixelT {
    int x = 0;
    int y = 0;
    bool operator==(const PixelT&) const = default;
  };

  // ---- The element store ------------------------------------------------

  // One sketch element: a line (a point is a line with equal ends) or an arc,
  // free (Contour 0) or a member of contour 1..254.
  struct ElementT {
    // 1 as created; 0 disabled: not drawn here, skipped by the main window,
    // saved with the flag "1".
    std::uint8_t Enabled = 1;
    std::int32_t Contour = 0;
    // 1 line, 2 arc or circle.
    double ElementType = 0;
    // A line X1, Y1, X2, Y2 (the fifth without meaning); an arc centre X,
    // centre Y, signed radius (positive counter-clockwise), start and end
    // angle in radians, equal ends meaning a full circle.
    std::array<double, 5> Geometry{};
    std::uint8_t Highlight = 0;
    // The main window's mark: 0 none, 1 taken into the current group, 2
    // joined into a contour path or hole order.
    std::uint8_t ParentMark = 0;
  };

  static constexpr std::int32_t MaxElements = 100000;
  static constexpr int MaxContour = 254;

  // The five lists of the window, each 1-based with empty slots after a
  // deletion (every reader skips them), a count and a current record that
  // every operation sets to the record it works on. Each holds at most
  // MaxElements records. The main window reads and writes the store in place.
  // The store keeps the records it frees for the next additions: an open
  // replaces a sketch of a hundred thousand elements at once.
  SlotList<ElementT> Elements{MaxElements, FreedRecords::Reused};
  const std::int32_t& ElementCount = Elements.Count;
  ElementT*& CurrentElement = Elements.Current;
  // Copies of deleted elements, for "Восстановить" (Restore).
  SlotList<ElementT> RestoreElements{MaxElements};
  const std::int32_t& RestoreCount = RestoreElements.Count;
  ElementT*& CurrentRestoreElement = RestoreElements.Current;
  // The new contour being built with "Создать контур" (Create a contour).
  SlotList<ElementT> NewContourElements{MaxElements};
  const std::int32_t& NewContourCount = NewContourElements.Count;
  ElementT*& CurrentNewContourElement = NewContourElements.Current;
  // Scratch copies of the reversed new contour and of text tracing.
  SlotList<ElementT> WorkElements{MaxElements};
  const std::int32_t& WorkCount = WorkElements.Count;
  ElementT*& CurrentWorkElement = WorkElements.Current;
  // Outlines found by text tracing.
  SlotList<ElementT> TraceElements{MaxElements};
  const std::int32_t& TraceCount = TraceElements.Count;
  ElementT*& CurrentTraceElement = TraceElements.Current;

  // The store's generation: raised by every deletion, every clear and every
  // compaction that moves or drops a record. Whoever keeps a pointer or an
  // index into the store keeps it with the generation.
  std::uint64_t Generation() const { return Elements.Generation; }

  // The sketch has changes that are not saved.
  bool Modified = false;
  // The sketch file last read in full or written; empty when there is none.
  std::string SketchFileName;
  // Why the last click was refused, shown in the caption until the next click.
  std::string RefusalText;
  // The lines of a sketch file while it is read or written; empty otherwise.
  std::vector<std::string> FileLines;
  // Decimals of the geometry values in sketch files.
  int FileDecimals = 9;
  // Set while "Восстановить" (Restore) adds elements back.
  bool Restoring = false;

  // Each appends a record with Enabled 1 and every other field zero and makes
  // it the list's current record; false, changing nothing, when the list is
  // full. Adding to the store, the restore list or the new contour marks the
  // sketch modified; adding to the store clears the restore list, except
  // while restoring.
  bool AddSketchElement();
  bool AddRestoreElement();
  bool AddNewContourElement();
  bool AddWorkElement();
  bool AddTraceElement();
  // Empties the store and the restore list, resets the snap state and puts
  // the pole back to (0, 0).
  void ClearSketchElements();
  void ClearRestoreElements();
  void ClearNewContourElements();
  void ClearWorkElements();
  void ClearTraceElements();
  // Closes the empty slots of the store, the others keeping their order.
  void CompactSketchElements();
  // The smallest contour number 1..254 that no element of the store carries;
  // false, with Number 0, when all are in use.
  bool FindFreeContourNumber(int& Number);
  // Whether CurrentElement passes the show and hide filters.
  bool IsSketchElementVisible();
  // Clears the main window's mark of every element; CurrentElement is then
  // the last element.
  void ClearSketchElementMarks();


  // The show items (one at most checked) and the hide items.
  ui::Action ViewPoint, ViewLine, ViewCircle, ViewBlock;
  ui::Action EnabledPoint, EnabledLine, EnabledCircle, EnabledBlock;

  // An element type with its five values.
  struct GeometryT {
    double ElementType = 0;
    std::array<double, 5> Geometry{};
  };

  // Runs the preview at once, into no canvas, so that the box holds what a
  // click would commit before the window paints; then asks the window to
  // paint (which runs the preview again, drawing it).
  void Repaint();

protected:
  SketchStoreForm() : ui::Form("TFormaSketch") {}

  // The whole sketch form, for the rare call into a concern built on this
  // one.
  TFormaSketch& Main();
  const TFormaSketch& Main() const;
};
