#pragma once
// The main window's one way into the element stores of the model, sketch and
// DXF windows: picking, chaining, hole groups, the command states and Esc
// read and mark their elements through it, whatever fields each store keeps.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ExternalGeometry {
public:
  // One element as the main window sees it.
  struct ElementT {
    double ElementType = 0;  // 1 line, 2 arc; other types offer nothing
    std::array<double, 5> Geometry{};
    double Z = 0;
    std::int32_t Contour = 0;
    std::uint8_t Compensation = 0;
    bool Ignored = false;      // switched off by "Игнорировать элемент" ("Ignore element")
    std::int32_t GroupMark = 0;
    bool Enabled = true;       // the DXF element's own flag
    double EllipseRatio = 0;   // DXF: 0 or 1 for a circle or an arc, else an ellipse
  };

  virtual ~ExternalGeometry() = default;

  // The source's window exists, shows its elements in the main window and
  // holds some.
  virtual bool Shown() const = 0;
  // Elements are numbered 1..Count().
  virtual std::int32_t Count() const = 0;
  // The texts the source holds beside its elements; sources without texts
  // hold none.
  virtual std::int32_t TextCount() const { return 0; }
  // False for an empty slot or a number outside 1..Count().
  virtual bool Element(std::int32_t i, ElementT& out) const = 0;
  // The source window's own display filter for element i.
  virtual bool Visible(std::int32_t i) const = 0;
  virtual void SetIgnoreFlag(std::int32_t i, bool ignored) = 0;
  virtual void SetGroupMark(std::int32_t i, std::int32_t mark) = 0;
  virtual void ClearGroupMarks() = 0;
  // Copies the source's list of hole diameters into items, the list built
  // first when it is empty; a source without a hole list leaves items as
  // they are.
  virtual void FillHoleList(std::vector<std::string>& items) { (void)items; }
  // True once when the source asked the main view to fit it; the request is
  // then cleared.
  virtual bool TakeFitRequest() = 0;
  // Raised by every clear, compaction and deletion of the store.
  virtual std::uint64_t Generation() const = 0;
};
