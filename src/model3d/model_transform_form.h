#pragma once
// The model window's transformation of the whole model: shift and turn, what
// a transformation makes stale, the reference copy that the placement
// started from, the model's box and its centring after a load.
#include <cstdint>

#include "model3d/model_section_form.h"
#include "ui/controls.h"

class ModelTransformForm : public ModelSectionForm {
public:
  ui::Action SpeedButtonTransRefer;
  // 1: the finishing step centres the model; 0 after the simulation's last box.
  std::uint8_t CentreOnLoad = 1;

  // While Tracking is 1, RotateModel moves the two points with the model.
  struct TrackPointsT {
    std::uint8_t Tracking = 0;
    PointT TrackPoint1, TrackPoint2;
  };
  TrackPointsT TrackPoints;
  void ResetTrackPoints();

  // Shifts every position by (DX, DY, DZ), then turns it and every direction
  // by (A, B, C); NoValue arguments count as 0. False, with nothing moved,
  // for an argument or a result the model may not hold (the operator is told
  // of a result).
  bool RotateModel(double A, double B, double C, double DX, double DY, double DZ);
  // What a transformation makes stale: picks, blank, sections, display lists,
  // view angles; then the box, and a repaint.
  void RefreshAfterTransform();
  void SaveReferenceCopy();
  void RestoreReferenceCopy();
  // The box of the shown model; true when a point was counted.
  bool ComputeModelBox();
  // Moves the model so that its box is centred on the origin.
  void CenterModel();
  // Box and centring after a load, and the placement controls enabled.
  void PlaceLoadedModel();
};
