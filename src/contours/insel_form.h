#pragma once
// The island pocketing engine: an outer contour and the island contours inside
// it are offset by the tool radius, the pocket between them is filled with
// parallel hatch lines, and the pieces are joined into one zig-zag path. The
// island panel of the contour editor fills the selections and parameters,
// calls the steps in a fixed order and reads the lists; the editor's preview
// draws the offset contours and the result. Nothing here shows a message.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/point.h"
#include "core/slot_list.h"
#include "ui/form.h"

class TFormaInsel : public ui::Form {
public:
  TFormaInsel() : ui::Form("TFormaInsel") {}
  ~TFormaInsel() override;

  // An element list refuses an append while it holds more than this many
  // entries, so it holds at most one more.
  static constexpr int MaxHeldBeforeAppend = 10000;
  static constexpr int SelectionCount = 254;

  // One element of the island lists. Contour is the ordinal of the gathered
  // contour in the source and offset lists; in the result list 1 for an
  // element of an offset contour, 2 for a hatch segment or a link move.
  struct IslandElementT {
    double Chain = 0;       // result list: the connected chain (NumberChains)
    std::uint8_t Taken = 0; // 1 on append
    double Feed = 0;        // never set by the engine
    std::int32_t Contour = 0;
    double ElementType = 0; // 1 line, 2 arc
    std::array<double, 5> Geometry{};
    double Extra = 0;       // result arcs: the signed sweep
    std::uint8_t Kind = 0;  // source list: the store element's kind (1 and 2 swapped when reversed)
  };

  // A contour to pocket: number 0 is none, -n takes contour n reversed. Kind
  // 0 no offset, 1 offset to the left of the travel direction, 2 to the
  // right, 3 a drilling contour.
  struct SelectionT {
    std::int32_t Contour = 0;
    std::uint8_t Kind = 0;
  };

  // A slot list whose clears, removals and compactions raise the form's
  // Generation, one for all its lists, so that whoever keeps an index or a
  // pointer into any of them can tell it went stale. Appending marks the
  // record taken.
  template <class T>
  class IslandList : private SlotList<T> {
  public:
    IslandList(std::uint64_t& generation, bool capped)
        : SlotList<T>(capped ? MaxHeldBeforeAppend + 1 : SlotList<T>::Unlimited), generation_(generation) {}
    using SlotList<T>::Current;
    int Count() const { return SlotList<T>::Count; }
    // The record at index i, or nullptr for an empty entry or an index outside 1..Count.
    T* operator[](int i) const { return this->at(i); }
    // False, changing nothing, while a capped list holds more than MaxHeldBeforeAppend entries.
    bool Append() {
      if (!SlotList<T>::Append()) return false;
      if constexpr (requires { Current->Taken; }) Current->Taken = 1;
      return true;
    }
    void Clear() {
      SlotList<T>::Clear();
      ++generation_;
    }
    void Remove(int i) {
      if (SlotList<T>::Remove(i)) ++generation_;
    }
    void Compact() {
      SlotList<T>::Compact();
      ++generation_;
    }

  private:
    std::uint64_t& generation_;
  };
  using ElementList = IslandList<IslandElementT>;

  // The outcome of the last operation, so that the panel can say why a run
  // gave no path; the operations' own results stay as they are.
  enum class IslandStatus {
    Done,
    Failed,        // the operation's own false or empty result
    Busy,          // a run was already going on
    Cancelled,     // BusyFlag was cleared during the hatching
    ListFull,      // a list refused an append; no partial path is kept
    TooManyLines,  // the pocket needs more hatch lines than the engine lays
    OffsetsCross,  // offset contours touch or cross each other
    OutOfRange,    // the pocket reaches the line hatching is measured from
  };

  std::uint64_t Generation = 0;

  std::array<SelectionT, SelectionCount + 1> Selections{};  // 1..254
  double HatchAngle = 0;  // radians
  double ToolRadius = 0;
  double StepOver = 0;    // k: hatch lines lie R·k apart, the kept ones 2·R·k
  double HatchStartX = 0, HatchStartY = 0;
  std::int32_t ContourCount = 0;
  ElementList SourceElements{Generation, true};
  ElementList OffsetElements{Generation, true};
  ElementList HatchSegments{Generation, true};
  ElementList ResultElements{Generation, true};
  IslandList<kernel::Point> Crossings{Generation, false};
  // The offset contour of each crossing in Crossings.
  std::vector<std::int32_t> CrossingContours;
  IslandStatus LastStatus = IslandStatus::Done;
  // Every search walks all elements instead of its index; the results are
  // the same, which tests check.
  bool PlainSearch = false;
  // Called when the hatching starts, to show a wait cursor on the panel.
  std::function<void()> SetBusyCursor;

  void FormCreate() override;
  void FormDestroy() override;
  // Cancels a running hatching.
  void FormDblClick();

  // Empties every list and selection and zeroes the parameters.
  void ClearIslandData();
  // Empties the offset contours.
  void ClearIslandElements();
  // Copies the selected contours from the contour store into SourceElements;
  // true when more than two elements were gathered.
  bool GatherIslandContours();
  // Offsets each gathered contour by the tool radius into OffsetElements and
  // re-joins the neighbours; false when a join fails, the first element does
  // not survive, or offset contours touch or cross (the offsets stay).
  bool OffsetIslandContours();
  // The offset contour point farthest to the right of the hatch direction.
  bool FindHatchStart();
  // Numbers the connected chains of the result list.
  void NumberChains(std::int32_t& ElementCount, std::int32_t& ChainCount);

  // Lays the hatch lines; returns the number of lines that had crossings.
  std::int32_t HatchPocket();
  // Orders the hatch segments of the result into a path joined by moves along
  // the offset contours; true when a segment was placed.
  bool LinkHatchSegments();
  // Drops degenerate and empty result entries and sets the sweep of arcs.
  void CollectIslandResult();
  // Removes every result element whose Contour is not Key; returns 0.
  std::int32_t KeepChain(std::int32_t Key);

  // Makes the end of P and the start of N meet by crossing their carriers,
  // when P belongs to contour g and the two are 0.001 or more apart; false
  // when they cannot meet or the join turned N round.
  bool JoinOffsetNeighbours(IslandElementT& P, IslandElementT& N, std::int32_t g);

  // An element's ends and an arc's signed sweep, as the kernel gives them.
  static kernel::Point StartOf(const IslandElementT& e);
  static kernel::Point EndOf(const IslandElementT& e);
  static double SweepOf(const IslandElementT& e);

private:
  struct HatchRun;
  struct LinkIndex;

  // The hatching's steps on one line.
  void AddCrossing(HatchRun& run, kernel::Point Q, std::int32_t contour);
  bool PairCrossings(HatchRun& run);
  enum class Pick { None, Placed, Failed };
  Pick TakeNearestSegment(LinkIndex& index);
  bool LinkAlongContour(LinkIndex& index, kernel::Point C, kernel::Point T);
  bool OffsetsCross() const;
  // A result append that a full list refused: the path is dropped.
  void ResultListFull();

  // Kinds of the gathered contours by ordinal (index 0 unused).
  std::vector<std::uint8_t> gatheredKinds_;
};
