#pragma once
// The contour table window's form: the contour store (the 254 contour slots
// with their texts, names, hole diameters and visibility, and one list of the
// compiled elements of all contours), the geometry text reader and writer,
// and the writers of one contour as contour text and as ISO code.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/form.h"

class TFormaGeom : public ui::Form {
public:
  TFormaGeom();
  ~TFormaGeom() override;

  // Limits and the special contour numbers. Real contours are 1..253 and the
  // preview slot 254; n + 255 is an alias of contour n for the operations
  // that accept it; n + 1000 is the derived contour of n (equidistant, 3D
  // repetition, radial passes, depth passes); the scratch contours below are
  // emptied before a compilation ends.
  static constexpr std::int32_t MaxElements = 100000;
  static constexpr int SlotCount = 254;
  static constexpr int PreviewSlot = 254;
  static constexpr std::int32_t AliasOffset = 255;
  static constexpr std::int32_t DerivedOffset = 1000;
  static constexpr std::int32_t OffsetScratchContour = 1000;
  static constexpr std::int32_t ShapeScratchContour = 2000;
  static constexpr std::int32_t RadialPassScratchContour = 2001;

  // One compiled contour element. Geometry holds the five values of the
  // element geometry, indexed 0..4 here: a line X1, Y1, X2, Y2 (the fifth is
  // 0, or a start Z in 3D contours); an arc centre X, centre Y, signed radius
  // (>= 0 counter-clockwise), start angle, end angle in radians.
  struct GeomT {
    std::uint8_t Marked = 0;        // 1: added by an approach or departure word
    std::int32_t CycleIndex = -1;   // thread: index of its cycle record in the data window
    double Offset = 0;              // distance an offset operation built it with
    double Feed = 0;                // 0 none; NoValue (65535) rapid
    std::string ContourName;
    std::int32_t ElementCode = 0;   // 233 thread element, 284 tapping feed move
    std::int32_t Contour = 0;
    std::int32_t ThreadStep = 0;    // 1..6 within a thread pass
    double ElementType = 0;         // 1 line (a point is a line with equal ends), 2 arc
    std::array<double, 5> Geometry{};
    double Extra = 0;               // a Z value (3D repetition, depth passes)
    std::string Text;
    std::uint8_t Kind = 0;          // 0 G40, 1 G41, 2 G42, 3 drilling
  };

  using ElementList = std::vector<std::unique_ptr<GeomT>>;

  // The compiled elements of all contours, used from index 1 (index 0 is
  // always empty). A slot may be empty after a deletion until the next
  // compaction; every reader skips empty slots. Records never move, so a
  // pointer to one stays valid until that element is disposed of; but see
  // Generation.
  ElementList Elements;
  std::int32_t ElementCount = 0;
  // The element last visited: every operation that walks the list leaves it
  // at the last element it looked at, NewElement at the new one.
  GeomT* CurrentElement = nullptr;
  // A second list of the same records, the working copy of the depth passes.
  ElementList SecondElements;
  std::int32_t SecondElementCount = 0;
  GeomT* CurrentSecondElement = nullptr;
  // Raised by every clear, compaction and deletion in either list. Whoever
  // keeps a pointer or an index into the lists keeps the generation with it
  // and drops the reference when it has changed.
  std::uint64_t Generation = 0;

  // The contour-language text of each slot 1..254 (index 0 unused); an empty
  // list is an empty slot. Slot 254 is the preview text that the main
  // window's memo check and the turning dialogs fill and compile.
  std::array<std::vector<std::string>, SlotCount + 1> ContourTexts;
  std::vector<std::string>& PreviewText = ContourTexts[PreviewSlot];
  std::array<std::string, SlotCount + 1> ContourNames;
  // Up to ten hole diameters per contour; the list ends at the first 0.
  std::array<std::array<double, 10>, SlotCount + 1> HoleDiameters{};
  std::array<std::uint8_t, SlotCount + 1> ContourVisible{};

  std::uint8_t Busy = 0;  // 1 while a compilation runs; clearing it cancels the compilation
  std::uint8_t ContoursModified = 0;
  std::uint8_t ApproachEnabled = 1;
  std::uint8_t StartInContourOne = 0;
  // The project's transformation lines, applied to all contours after a
  // compilation's main pass.
  std::vector<std::string> TransformLines;
  // The joined geometry text used for loading and for compiling all slots.
  std::vector<std::string> WholeText;

  // The recycle bin of deleted contours, one "%n" header and the contour's
  // lines per block, the newest first.
  struct {
    std::vector<std::string> Items;
    int ItemIndex = -1;
    bool Visible = false;
  } ListBox;

  // Element store operations. Contour numbers are doubles compared with the
  // integer number of each element.

  // Appends a new element and makes it CurrentElement; false when the list
  // already holds MaxElements (or the record cannot be allocated).
  bool NewElement();
  bool NewElement2();
  // Disposes of every element; FreeElements also empties the data window's
  // cycle records.
  void FreeElements();
  void FreeElements2();
  // Removes the empty slots (making negative contour numbers positive); when
  // transformation lines are set, also regroups the elements by contour
  // number: 1..254, then 1000..1254, then any other number, each group in its
  // previous order.
  void CompactContourElements();
  bool ContourExists(double n);
  // The kind of the first element of contour n; -1 (ContourKindByte: 255)
  // when the contour has no element.
  int ContourKind(double n);
  std::uint8_t ContourKindByte(double n);
  // Sets the kind of every element numbered n or n + 255; false for n outside
  // 1..509 and when no element matched.
  bool SetContourKind(double n, double kind);
  bool RenumberContour(double oldNumber, double newNumber);
  // Disposes of the elements numbered exactly n, leaving empty slots.
  void DeleteContourElements(double n);
  // Disposes of the elements of the scratch contours, leaving empty slots.
  void PurgeTemporaryElements();
  // The first and last element of the first unbroken run of elements numbered
  // n (empty slots do not break it); both null and false when there is none.
  bool FindContourFirstAndLast(double n, GeomT*& first, GeomT*& last);
  // Marks the elements numbered n that stand before first and after last.
  bool MarkElementsOutsideRange(GeomT* first, GeomT* last, double n);
  bool SetContourName(const std::string& name, double n);
  void ShowAllContours();
  // The first empty slot 1..253 (254 is the preview slot).
  bool FirstFreeContour(int& slot);

  // The element at index i, or nullptr for an empty slot or an index outside
  // 1..ElementCount.
  GeomT* Element(std::int32_t i) const;

  // Geometry text: every non-empty slot as a "%n" header and its lines.
  // Appends the slots 1..253 (the preview slot is never saved) to a text,
  // whose own leading and trailing blank lines are trimmed first.
  void AppendGeometryText(std::vector<std::string>& List);
  enum class GeometryLoad {
    Loaded,
    FileMissing,       // nothing was changed
    PreviewNotLoaded,  // a "%254" block found no free slot and was dropped
  };
  // Replaces all slots by the "%n" blocks of a text file (lines before the
  // first valid header and malformed headers are ignored; a repeated header
  // appends to its slot; a "%254" block goes to the first free slot).
  GeometryLoad LoadGeometryFile(const std::string& FileName);

  // Writes the elements numbered exactly Contour (0 too) as contour text:
  // dialect 3 with "x"/"y", dialect 2 with "v"/"w" (Y doubled); Extra after
  // "d", Name as the first line "(Name)". False, with Lines untouched, for an
  // empty element list or a negative contour; false also when no element of
  // the contour was written.
  bool ContourToText(int Contour, int Dialect, std::vector<std::string>& Lines, const std::string& Extra,
                     const std::string& Name);
  // Writes a contour (every element for Contour 0) as an ISO subprogram in
  // the plane G17, G18 or G19. False, with Lines untouched, for an empty
  // element list, a negative contour or another plane.
  bool ContourToGCode(std::vector<std::string>& Lines, double Contour, double Plane);

private:
  // Sets the name of the elements of contour n from index `from` on.
  bool SetContourNameFrom(const std::string& name, double n, std::int32_t from);
  bool SetContourKindFrom(double n, double kind, std::int32_t from);
};
