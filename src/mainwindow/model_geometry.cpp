#include "mainwindow/model_geometry.h"

#include <utility>

#include "core/forms.h"
#include "model3d/model_form.h"

namespace {

// The model keeps its ignore flag in the low byte of a wider field; the
// other bytes are left as they are.
constexpr std::int32_t kLowByte = 0xFF;

class ModelGeometry : public ExternalGeometry {
public:
  bool Shown() const override {
    const TFormaModel* m = FormaModel.ifCreated();
    return m && m->SpeedButtonParent.Checked && m->ExtractedElementCount > 0;
  }
  std::int32_t Count() const override {
    const TFormaModel* m = FormaModel.ifCreated();
    return m ? m->ExtractedElementCount : 0;
  }
  bool Element(std::int32_t i, ElementT& out) const override {
    const TFormaModel::ExtractedElementT* e = Slot(i);
    if (!e) return false;
    out = {};
    out.ElementType = e->ElementType;
    out.Geometry = e->Geometry;
    out.Z = e->Z;
    out.Contour = e->Contour;
    out.Compensation = e->Compensation;
    out.Ignored = (e->Enabled & kLowByte) == 0;
    out.GroupMark = static_cast<std::int32_t>(e->Mark);
    return true;
  }
  // The model window has no display filter of its own.
  bool Visible(std::int32_t i) const override { return Slot(i) != nullptr; }
  void SetIgnoreFlag(std::int32_t i, bool ignored) override {
    if (TFormaModel::ExtractedElementT* e = Slot(i)) {
      FormaModel->CurrentExtractedElement = e;
      e->Enabled = (e->Enabled & ~kLowByte) | (ignored ? 0 : 1);
    }
  }
  void SetGroupMark(std::int32_t i, std::int32_t mark) override {
    if (TFormaModel::ExtractedElementT* e = Slot(i)) {
      FormaModel->CurrentExtractedElement = e;
      e->Mark = mark;
    }
  }
  void ClearGroupMarks() override {
    if (TFormaModel* m = FormaModel.ifCreated()) m->ClearExtractedElementMarks();
  }
  void FillHoleList(std::vector<std::string>& items) override {
    TFormaModel* m = FormaModel.ifCreated();
    if (!m) return;
    if (m->ListBoxDrill.Items.empty()) m->FillModelHoleList();
    items = m->ListBoxDrill.Items;
  }
  bool TakeFitRequest() override {
    TFormaModel* m = FormaModel.ifCreated();
    return m && std::exchange(m->FitPending, 0) != 0;
  }
  std::uint64_t Generation() const override {
    const TFormaModel* m = FormaModel.ifCreated();
    return m ? m->ExtractedElementGeneration : 0;
  }

private:
  static TFormaModel::ExtractedElementT* Slot(std::int32_t i) {
    TFormaModel* m = FormaModel.ifCreated();
    if (!m || i < 1 || i > m->ExtractedElementCount || static_cast<std::size_t>(i) >= m->ExtractedElements.size())
      return nullptr;
    return m->ExtractedElements[static_cast<std::size_t>(i)].get();
  }
};

}  // namespace

std::unique_ptr<ExternalGeometry> MakeModelGeometry() { return std::make_unique<ModelGeometry>(); }
