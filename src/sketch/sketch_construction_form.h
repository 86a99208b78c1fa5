#pragma once
// The sketch editor's construction: the previews of the commands, the
// clicks that pick and commit, the grip edit, and the alignment aids.
#include <array>
#include <cstdint>
#include <string>

#include "sketch/sketch_command_form.h"
#include "ui/controls.h"
#include "ui/keys.h"

class SketchConstructionForm : public SketchCommandForm {
public:
  // The preview of the active command: the box computed afresh from the
  // grid, the picks, the base point and the cursor point, drawn dotted into
  // Canvas when a repaint is under way. With no command the box is left as
  // it is.
  void PreviewConstruction();
  // The smallest cursor distance of the candidates tried in one preview.
  double BestCandidateDistance = NoValue;

  // The candidate pickers of the corner commands. Each writes the box result
  // only when one of its scored points lies strictly nearer the cursor than
  // BestCandidateDistance, which then takes that distance; true when it did.
  // So among equal scores the candidate tried first stays.
  // The tangent line of two circles (a point is a circle of radius 0).
  bool TryCircleTangentLine(double X1, double Y1, double R1, double X2, double Y2, double R2);
  // The rounding of radius Offset between the line through (PX, PY) at Angle
  // moved sideways by Shift and the circle about (CX, CY) of radius R.
  bool TryLineCircleFillet(double PX, double PY, double Shift, double Angle, double CX, double CY, double R,
                           double Offset);
  // The rounding of radius Offset between two circles.
  bool TryCircleCircleFillet(double X1, double Y1, double R1, double X2, double Y2, double R2, double Offset);
  // The corner between lines 1 and 2 rounded by the radius of element 3 (an
  // arc) or chamfered by its length (a line).
  bool TryCornerBetweenLines(const GeometryT& Element1, const GeometryT& Element2, const GeometryT& Element3);

  // ---- Clicks, picks and the commit ------------------------------------

  // The tag of "Дублировать" (Duplicate) is 1 only while a duplicating commit runs.
  // Picks the snapped element into the first empty slot; picking an element
  // of equal geometry again empties its slot, a pick with all three slots
  // filled empties them all.
  void ActionElementExecute();
  // The crossings of the elements of slots 1 and 2; without any both slots
  // are emptied.
  void ComputeCrossPoints();
  // Turns the copies in slots 1 and 2 so that slot 1 ends and slot 2 starts
  // at their shared corner; without one both slots are emptied.
  void OrientCornerPicks();
  // One click of the active command: fills the next values of the grid from
  // the box or the cursor, or commits; true when something was committed
  // (the values and picks are then reset).
  bool ApplyConstructionClick();
  // The box result into Target, or into a new free element when Target is
  // nullptr. Nothing when there is no result, or no store record to take it
  // (a full store): that still counts as done. False only when the result
  // holds a value no sketch list may hold; then nothing changes.
  bool CommitConstruction(ElementT* Target);
  // The elements moved or rotated with slot 1: its element, or its whole
  // contour when it is a contour member.
  bool IsInTransformSelection();
  // Rotates a geometry about the base point by TargetAngle − ReferenceAngle;
  // false for another type or no target angle.
  bool RotateElementGeometry(double& ElementType, std::array<double, 5>& Geometry);
  // The distance of P from the base point and its direction less
  // ReferenceAngle.
  void PolarAboutBasePoint(PointT P, double& R, double& Phi) const;
  // "Редактировать параметры элемента мышкой" (Edit parameters with mouse):
  // the grip edit of the free
  // element under the cursor starts.
  void ActionEditExecute();
  // "Дублировать" (Duplicate): the commit of the command, its results added as copies.
  void PCopyClick();

  // The alignment aids of the preview, each true when it moved the point.
  // Q := P with P's x put on R's when their screen x differ by less than 5
  // pixels, else its y on R's when their screen y do.
  bool AxisAlignAid(PointT R, PointT P, PointT& Q) const;
  // Q := P3 put on the line P1 P2 (at its distance from P2) when the angle at
  // P2 lies within 1 degree of 0 or 180 degrees.
  bool CollinearAid(PointT P1, PointT P2, PointT P3, PointT& Q) const;
  // Q := P3 put on the perpendicular to P1 P2 at P2, on the side nearer P3,
  // when the angle at P2 lies within 1 degree of 90 degrees.
  bool PerpendicularAid(PointT P1, PointT P2, PointT P3, PointT& Q) const;
  // A dash-dot cross through (X, Y) with arms of |Size| world units, or 50
  // pixels when Size is 0 or NoValue; the pen stays as it was.
  void DrawCentreMark(double X, double Y, double Size);

  // True when the release was consumed (the zoom window).
  bool FormMouseUp(int Button, ui::ShiftState Shift, int X, int Y);
  // "Отменить" (Abort): the new contour, else the picks, else one level of the
  // command.
  void SpeedButtonAbortClick();
  // Escape: one level back, from the parallel flags and the new contour's
  // last point over the picks and the command to the view's own states.
  void StepBack();
  // "Редактировать параметры элемента мышкой" (Edit parameters with mouse):
  // hidden while the grip edit is not offered.
  ui::Action ActionEdit;

  // The controls whose click this concern handles, by object name.
  static const ui::HandlerTable<SketchConstructionForm>& ConstructionHandlers();

protected:
  SketchConstructionForm() = default;

private:
  // The previews of the commands that create free elements.
  void PreviewPoint();
  void PreviewLine();
  void PreviewCircle();
  void PreviewThreePointCircle();
  void PreviewCentredArc();
  void PreviewArcWithoutCentre();
  // The previews of the commands that relate picked elements.
  void PreviewPointOnElement();
  void PreviewCrossing();
  void PreviewMating();
  void PreviewLinkingElement();
  void PreviewRounding();
  // Command 205 has R typed: a link arc of that radius stands in for element
  // 3.
  bool LinkArcTyped();
  // The previews of the moves, the parallel and the rotation.
  void PreviewMove();
  void PreviewParallel();
  void PreviewRotation();
  // The elements that move with slot 1 drawn moved by DX, DY or rotated;
  // true when there is one.
  bool DrawTransformationSet(double DX, double DY, bool Rotation);
  // The grip edit's preview and its rules by the element's type and grip.
  void PreviewGripEdit();
  void EditPointGrip();
  void EditLineEndGrip();
  void EditLineMiddleGrip();
  void EditLineFrameGrip();
  void EditArcEndGrip();
  void EditArcRadiusGrip();
  void EditArcAngleGrip();
  void EditArcChordGrip();
  void EditArcAxisGrip();
  void EditArcQuadrantGrip();
  // The solid pen of width 3 in the select colour, and the edited arc drawn
  // with it.
  void SelectGripPen();
  void DrawEditedArc();
  // The radius from Z to Q with Q marked.
  void DrawRadiusTo(PointT Z, PointT Q);
  // The first two points of 104 and 106 from the grid, marked; while one is
  // missing the cursor stands in for it (with the axis rules when asked) and
  // the result is false.
  bool PreviewTwoPoints(double& x1, double& y1, double& x2, double& y2, bool AxisRules);
  // Label and value in TextDecimals decimals; an angle in degrees.
  std::string Measure(const char* Label, double Value) const;
  std::string MeasureAngle(const char* Label, double Radians) const;
  // The preview's pen takes the select colour for the rest of its branch.
  void SelectPreviewPen();
  // The box result; a full arc or line.
  void SetBoxResult(double Type, const std::array<double, 5>& Geometry);
  // Takes distance d of a candidate point when strictly below the best.
  bool ImprovesCandidate(PointT P);
  // A click: the snap search for the release point, then the commit step.
  void ConstructionClick();
  // Picks into slot Slot; the pick is undone when Rejected says so. True when
  // the slot is filled afterwards.
  template <class Reject>
  bool PickInto(int Slot, Reject Rejected);
  // The transform commit of the moves and the rotation.
  bool CommitTransform(bool Rotation);
  // The trimmed text of the first value cell, kept over the post-commit
  // reset.
  std::string KeptCellText;
  bool CellTextKept = false;
};
