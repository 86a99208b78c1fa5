// Handing the extracted elements to the contour capture window, taking the
// contours saved there into a transformation slot, and the menu commands that
// extract and hand over.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "core/tolerances.h"
#include "dxf/viewer_form.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

namespace {

// The slot buttons reach slots 0..10.
constexpr int kLastButtonSlot = 10;
// A face whose normal leans further from Z than this is no horizontal face.
constexpr double kHorizontalNormal = tolerance::kAxisCosine;

bool SlotEmpty(const std::array<double, 6>& slot) {
  for (double v : slot)
    if (v != NoValue) return false;
  return true;
}

void Tell(std::string TFormaSettings::MessageInfoT::*Message) {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  ui::showMessage(settings ? settings->Messages.*Message : std::string(), Application.Title);
}

}  // namespace

void TFormaModel::SendElementsToViewer() {
  if (ExtractedElementCount <= 0) return;
  // Embedded, the main window shows the elements itself, fitted to them as to
  // a drawing loaded in the DXF window.
  if (!Info.Visible) {
    FitPending = 1;
    PCloseClick();
    return;
  }
  TFormaViewer& viewer = *FormaViewer;
  viewer.ResetCaptureWindow();
  for (std::int32_t i = 1; i <= ExtractedElementCount; ++i) {
    ExtractedElementT* element = ExtractedElements[static_cast<std::size_t>(i)].get();
    if (!element) continue;
    CurrentExtractedElement = element;
    const TFormaViewer::HandOverPiecesT pieces = TFormaViewer::HandOverPieces(element->ElementType, element->Geometry);
    for (int k = 0; k < pieces.Count; ++k)
      viewer.AddSourceElementOnce(element->ElementType, pieces.Geometry[static_cast<std::size_t>(k)]);
  }
  // Seen from the top, the sloped and upright faces give their boundary
  // points to snap to.
  if (PBlockSelectModelTop.Checked) {
    const FaceElementsT byFace = GroupByFace();
    for (std::int32_t f = 1; f <= FaceCount; ++f) {
      const FaceT& face = Faces[static_cast<std::size_t>(f)];
      if (face.Visible != 1 || std::fabs(face.Normal.Z) > kHorizontalNormal) continue;
      for (const auto& [id, v] : byFace.Of(byFace.LoopVertices, face.FaceId)) {
        if (!viewer.AddSpacePoint()) break;
        viewer.CurrentSpacePoint->X = LoopVertices[static_cast<std::size_t>(v)].X;
        viewer.CurrentSpacePoint->Y = LoopVertices[static_cast<std::size_t>(v)].Y;
      }
    }
  }
  viewer.TellLeftOutElements();
  viewer.RemoveDuplicateElements();
  if (viewer.SourceCount > 0) {
    if (SelectedSlot >= 0 && SelectedSlot < SlotCount)
      viewer.SavedGeometry = SlotGeometry[static_cast<std::size_t>(SelectedSlot)];
    viewer.RemoveDuplicateElements();
    viewer.ActionReferensExecute();
    viewer.ShowSaveButtons();
    ui::runModal(viewer);
    // Saving there compiled into the contour store. Unless a slot's text has
    // just been compiled there for this view, the main window compiles the
    // project's contours again; its redraw would replace the slot's contours.
    FormaGeom->FreeElements();
    const bool slotCompiled = viewer.SpeedButtonSaveClose.Tag == 1 && StoreCapturedContours(viewer.SavedGeometry);
    if (!slotCompiled) FormaDaten->BroadcastToForms(FormCommand, CmdRedraw);
  }
  viewer.ResetCaptureWindow();
  viewer.ShowSaveButtons();
  Repaint();
}

bool TFormaModel::StoreCapturedContours(const std::vector<std::string>& Text) {
  if (SelectedSlot < 0 || SelectedSlot >= SlotCount) {
    int offered = 0;
    while (offered <= kLastButtonSlot && !SlotEmpty(TransformSlots[static_cast<std::size_t>(offered)])) ++offered;
    std::string answer = std::to_string(offered);
    const std::string prompt = FormaSettings ? FormaSettings->Messages.TransformationPrompt : std::string();
    if (offered > kLastButtonSlot || !FormaInput->InputText("", prompt, answer)) {
      Tell(&TFormaSettings::MessageInfoT::CaptureNotStored);
      return false;
    }
    double n = FormaDaten->GetKeywordValue(answer, "");
    if (n != NoValue) n = std::nearbyint(n);
    if (n == NoValue || n < 0 || n > kLastButtonSlot) {
      Tell(&TFormaSettings::MessageInfoT::CaptureNotStored);
      return false;
    }
    SelectedSlot = static_cast<int>(n);
    for (double* angle : {&CurrentAngles.A, &CurrentAngles.B, &CurrentAngles.C})
      if (*angle == NoValue) *angle = 0;
    // Without loop vertices there is no reference point: the position stays
    // not given.
    PointT reference = NoPoint;
    if (LoopVertexCount > 0) reference = {LoopVertices[1].X, LoopVertices[1].Y, LoopVertices[1].Z};
    TransformSlots[static_cast<std::size_t>(SelectedSlot)] = {CurrentAngles.A, CurrentAngles.B, CurrentAngles.C,
                                                              reference.X,     reference.Y,     reference.Z};
    SpeedButtonTransRefer.Enabled = true;
    UpdateSlotButtons();
  }
  PopupMenuTransform.Tag = 0;
  std::vector<std::string>& slotText = SlotGeometry[static_cast<std::size_t>(SelectedSlot)];
  if (Text == slotText) return false;
  slotText = Text;
  std::string error;
  // The compiler reports its own errors, and the text stays in the slot
  // however the compilation ends: nothing here builds on its result.
  (void)FormaGeom->CompileContours(slotText, error);
  return true;
}

void TFormaModel::PBlockSelectModelPlanClick(ui::Action& Sender) {
  if (PanelProgress.Visible) return;
  const std::array<ui::Action*, 3> modes{&PBlockSelectModelPlan, &PBlockSelectModelPlanAll, &PBlockSelectModelTop};
  for (ui::Action* mode : modes) mode->Checked = false;
  Sender.Checked = true;
  if (ExtractPlaneElements())
    SendElementsToViewer();
  else
    Tell(&TFormaSettings::MessageInfoT::InvalidFormat);
  for (ui::Action* mode : modes) mode->Checked = false;
}

void TFormaModel::PBlockSelectModelRotClick() {
  if (PanelProgress.Visible) return;
  if (ExtractTurningProfile())
    SendElementsToViewer();
  else
    Tell(&TFormaSettings::MessageInfoT::InvalidFormat);
}
