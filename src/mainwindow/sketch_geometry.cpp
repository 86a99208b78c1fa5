/*
 * Adapts the sketch form's element store to the ExternalGeometry interface that the main window
 * draws, picks and marks through. Every call looks the sketch form up with ifCreated, so when no
 * sketch form exists counts are zero, lookups fail and setters do nothing. Reads such as Count,
 * Element, Visible and Generation work at any time. Changes go through Writable or a TraceRunning
 * check and do nothing while a trace runs. Visible and both setters first point the sketch's
 * CurrentElement at the element, so the sketch's own code acts on that one.
 */
#include "mainwindow/sketch_geometry.h"

#include "core/forms.h"
#include "sketch/sketch_form.h"

namespace {

class SketchGeometry : public ExternalGeometry {
public:
  // While the sketch traces a text, its store holds a drawing half made:
  // the main window neither shows nor changes it.
  bool Shown() const override {
    const TFormaSketch* s = FormaSketch.ifCreated();
    // A sketch is shown only while it has at least one element and its parent button is checked.
    return s && !s->TraceRunning() && s->SpeedButtonParent.Checked && s->ElementCount > 0;
  }
  std::int32_t Count() const override {
    const TFormaSketch* s = FormaSketch.ifCreated();
    return s ? s->ElementCount : 0;
  }
  bool Element(std::int32_t i, ElementT& out) const override {
    const TFormaSketch::ElementT* e = At(i);
    if (!e) return false;
    // The output is reset first, so fields not copied here keep their default values.
    out = {};
    out.ElementType = e->ElementType;
    out.Geometry = e->Geometry;
    out.Contour = e->Contour;
    // Only an Enabled of 0 counts as ignored; any other value shows the element as used.
    out.Ignored = e->Enabled == 0;
    out.GroupMark = e->ParentMark;
    return true;
  }
  bool Visible(std::int32_t i) const override {
    TFormaSketch::ElementT* e = At(i);
    if (!e) return false;
    // IsSketchElementVisible takes no index and reads CurrentElement, so that is pointed at the
    // element first; this changes the sketch's current element as a side effect.
    FormaSketch->CurrentElement = e;
    return FormaSketch->IsSketchElementVisible();
  }
  void SetIgnoreFlag(std::int32_t i, bool ignored) override {
    if (TFormaSketch::ElementT* e = Writable(i)) {
      FormaSketch->CurrentElement = e;
      e->Enabled = ignored ? 0 : 1;
      // The flag is saved with the sketch.
      FormaSketch->Modified = true;
    }
  }
  void SetGroupMark(std::int32_t i, std::int32_t mark) override {
    if (TFormaSketch::ElementT* e = Writable(i)) {
      FormaSketch->CurrentElement = e;
      // The mark is narrowed to one byte: 300 is stored as 44.
      e->ParentMark = static_cast<std::uint8_t>(mark);
    }
  }
  void ClearGroupMarks() override {
    if (TFormaSketch* s = FormaSketch.ifCreated(); s && !s->TraceRunning()) s->ClearSketchElementMarks();
  }
  // Always false: this geometry never asks the window to fit the view.
  bool TakeFitRequest() override { return false; }
  std::uint64_t Generation() const override {
    const TFormaSketch* s = FormaSketch.ifCreated();
    return s ? s->Generation() : 0;
  }

private:
  static TFormaSketch::ElementT* Writable(std::int32_t i) {
    const TFormaSketch* s = FormaSketch.ifCreated();
    return s && !s->TraceRunning() ? At(i) : nullptr;
  }
  static TFormaSketch::ElementT* At(std::int32_t i) {
    TFormaSketch* s = FormaSketch.ifCreated();
    // Element, Visible and the setters return early or do nothing when this gives null.
    return s ? s->Elements.at(i) : nullptr;
  }
};

}  // namespace

std::unique_ptr<ExternalGeometry> MakeSketchGeometry() { return std::make_unique<SketchGeometry>(); }
