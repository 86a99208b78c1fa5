#pragma once
// The model window's picking and measuring: what the pick pass found under
// the cursor, the fixed point, edge and plane, the info line, the selection
// modes, the points of the three-point placement, and the commands that act
// on the picked face (hiding it, showing it alone, the shell and face lists).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model3d/model_view_form.h"
#include "ui/controls.h"
#include "ui/form.h"

class ModelPickForm : public ModelViewForm {
public:
  ui::Action SelectLine, SelectIdent, SelectPlan, SelectSpline, SelectRot, SelectNext, SelectBlock;
  ui::Action FixPoint, FixLine, FixPlan, FixElem, FixDel;
  ui::Action PEnabled, PVisible, PPVisible, PVisibleAll;
  ui::Action SpeedButtonSelect;
  // 5 to 80 pixels wide; the shell list above, the face list below.
  ui::Panel PanelFace;
  static constexpr int PanelFaceNarrow = 5;
  ui::CheckListBox CheckListBoxClosed;
  ui::ListBox ListBoxFace;
  ui::Edit EditInfo;  // the info line

  // Picking and measuring state.
  std::int32_t PickedFace = 0;
  PointT CursorPoint = NoPoint;
  PointT PickedPoint = NoPoint;
  PointT PickedNormal;
  std::array<PointT, 3> PickedPlanePoints{};
  std::int32_t PickedCircleEdge = 0;
  std::int32_t PickedLineEdge = 0;
  std::int32_t PickedOrientedEdge = 0;
  std::int32_t PickedLoop = 0;
  std::uint8_t CircleFound = 0;
  double PickedConeAngle = 0, PickedRadius = 0;
  PointT FixedPoint = NoPoint;
  PointT FixedLineDirection = NoPoint;
  PointT FixedLinePoint = NoPoint;
  std::int32_t FixedPlaneFace = 0;
  PointT FixedPlaneNormal;
  std::array<PointT, 3> FixedPlanePoints{};

  // 1: the next frame runs the picking pass before the visible one.
  std::uint8_t PickRequest = 0;

  // The face (or, without faces, the mesh facet) that a pick pass's pixel
  // value R + 256·G + 65536·B names; 0 for none: the background, a value
  // beyond 65535 or beyond the faces or facets, an invisible face.
  std::int32_t PickedIndexOf(std::uint32_t Value) const;
  // The measuring after the pixel read: Index is what the read gave (0
  // changes nothing), Cursor the point under the cursor. Picks, snaps and
  // writes the finished info line.
  void PickAndMeasure(std::int32_t Index, const PointT& Cursor);
  // When Candidate lies strictly nearer to CursorPoint than Best: Out and
  // Best take it. A point not given is no candidate.
  bool TakeNearerPoint(double& Best, const PointT& Candidate, PointT& Out) const;
  void ClearPickedEdges();
  // Label, value with DisplayDecimals decimals and three blanks appended to
  // the info line; an empty label empties it. A value that is not finite is
  // left out with its label.
  void AppendInfoValue(const std::string& Label, double Value);
  // Three blanks and the trimmed line in lower case.
  void FinishInfoLine();
  // Radians, NoValue where the angle is not defined: a plane normal's turn
  // about X (1), Y (2) or, for normals in the XY plane, Z (3) ...
  static double NormalAngle(int Mode, const PointT& Normal);
  // ... and a direction's.
  static double VectorAngle(int Mode, const PointT& Vector);
  // A value below 0.001 (negative ones too) or of magnitude 65535 or more is 0.
  static double ZeroSmallOrMissing(double Value);
  // "Точка" ("Point"), "Отрезок / ось" ("Line / axis"), "Плоскость"
  // ("Plane") (fix or release; each picks first when nothing suitable is
  // picked) and "Удалить" ("Delete").
  void FixPointClick();
  void FixLineClick();
  void FixPlanClick();
  void FixDelClick();
  // A frame drawn at once, so that a requested pick has run when it returns
  // (a repaint only schedules one). Filled by the view; without a view
  // nothing can be picked.
  std::function<void()> DrawFrameNow;

  // The three points of the three-point placement: a face index and a point,
  // NoValue when empty.
  struct PolyPointT {
    double Face = NoValue;
    PointT Point = NoPoint;
  };
  std::array<PolyPointT, 3> PolyPoints;

  // The window's reset operations, each of the state it names.
  void ResetPickState();
  void ResetPickAndBox();
  void ResetFixedPlane();
  void ResetPolyPoints();
  void ClearInfoLine();

  // Face visibility and the shell filter.
  void PVisibleClick();
  void PEnabledClick();
  void PVisibleAllClick();
  void PropagateFaceVisibility();
  void CheckListBoxClosedClickCheck();
  void ListBoxFaceClick();
  void PanelFaceMouseMove();

  // The controls whose click (or change) this concern handles, by object name.
  static const ui::HandlerTable<ModelPickForm>& PickHandlers();
};
