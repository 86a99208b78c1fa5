#include "mainwindow/dxf_geometry.h"

#include <utility>

#include "core/forms.h"
#include "dxf/dxf_form.h"

namespace {

class DxfGeometry : public ExternalGeometry {
public:
  bool Shown() const override {
    const TFormaDxf* dxf = FormaDxf.ifCreated();
    return dxf && dxf->SpeedButtonParent.Checked && dxf->ElementCount > 0;
  }
  std::int32_t Count() const override {
    const TFormaDxf* dxf = FormaDxf.ifCreated();
    return dxf ? dxf->ElementCount : 0;
  }
  std::int32_t TextCount() const override {
    const TFormaDxf* dxf = FormaDxf.ifCreated();
    return dxf ? dxf->TextCount : 0;
  }
  bool Element(std::int32_t i, ElementT& out) const override {
    const TFormaDxf::GeomT* e = Slot(i);
    if (!e) return false;
    out = ElementT{};
    out.ElementType = e->ElementType;
    out.Geometry = e->Geometry;
    // A line's fifth value is the Z it was read with; the drawing is flat.
    if (e->ElementType == 1) out.Geometry[4] = 0;
    out.Ignored = e->ParentEnabled == 0;
    out.GroupMark = e->Mark;
    out.Enabled = e->Enabled != 0;
    out.EllipseRatio = e->EllipseRatio;
    return true;
  }
  bool Visible(std::int32_t i) const override {
    TFormaDxf* dxf = FormaDxf.ifCreated();
    TFormaDxf::GeomT* e = Slot(i);
    if (!dxf || !e) return false;
    // The window judges its current element.
    dxf->CurrentElement = e;
    return dxf->IsDxfElementVisible();
  }
  void SetIgnoreFlag(std::int32_t i, bool ignored) override {
    if (TFormaDxf::GeomT* e = Slot(i)) {
      FormaDxf->CurrentElement = e;
      e->ParentEnabled = ignored ? 0 : 1;
    }
  }
  void SetGroupMark(std::int32_t i, std::int32_t mark) override {
    if (TFormaDxf::GeomT* e = Slot(i)) {
      FormaDxf->CurrentElement = e;
      e->Mark = static_cast<std::uint8_t>(mark);
    }
  }
  void ClearGroupMarks() override {
    if (TFormaDxf* dxf = FormaDxf.ifCreated()) dxf->ClearDxfElementMarks();
  }
  void FillHoleList(std::vector<std::string>& items) override {
    TFormaDxf* dxf = FormaDxf.ifCreated();
    if (!dxf) return;
    if (dxf->ListBox.Items.empty()) dxf->FillDxfHoleList();
    items = dxf->ListBox.Items;
  }
  bool TakeFitRequest() override {
    TFormaDxf* dxf = FormaDxf.ifCreated();
    return dxf && std::exchange(dxf->FitPending, 0) != 0;
  }
  std::uint64_t Generation() const override {
    const TFormaDxf* dxf = FormaDxf.ifCreated();
    return dxf ? dxf->Elements.Generation : 0;
  }

private:
  static TFormaDxf::GeomT* Slot(std::int32_t i) {
    TFormaDxf* dxf = FormaDxf.ifCreated();
    if (!dxf || i < 1 || i > dxf->ElementCount) return nullptr;
    return dxf->Elements.at(i);
  }
};

}  // namespace

std::unique_ptr<ExternalGeometry> MakeDxfGeometry() { return std::make_unique<DxfGeometry>(); }
