#pragma once
// The STEP reader's edges: each oriented edge of a face's bounds into the
// face's boundary points and the model's edge records.
#include <cstdint>

#include "model3d/model_store.h"
#include "step/step_facets_form.h"

class StepEdgesForm : public StepFacetsForm {
public:
  // ---- Edges (step_edges.cpp) ----
  // They work on the current face, bound flags, loop and oriented edge of
  // the walk and append the face's boundary points and edge records.

  // EdgeStart, EdgeEnd := the points of the edge curve's start and end
  // vertex; false, both unchanged, when a link on the way is missing.
  bool GetEdgeVertices();
  // Swaps EdgeStart and EdgeEnd for an oriented edge of orientation "F".
  void OrientEdgeVertices();
  // (orientation "F") xor (the edge curve's same sense "F").
  bool IsEdgeReversed() const;
  // Whether a point differs from the face's last stored boundary point.
  bool IsNewPoint(double X, double Y, double Z) const;
  // Appends one boundary point of the given kind, unless it repeats the
  // edge's last point or continues a nearly straight run on a plane face.
  void AddEdgePoint(double X, double Y, double Z, double Kind);
  void AddLineRecord(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
  // The circle record of an arc, or two half records of a full circle.
  // Start or End with X = NoValue: both are the point at StartAngle.
  void RecordArc(std::uint8_t FromSpline, ModelArrays::PointT Start, ModelArrays::PointT End,
                 ModelArrays::PointT Center, double Radius, double StartAngle, double Sweep,
                 ModelArrays::PointT Axis);
  // Samples an arc into boundary points, then records it.
  bool AddCirclePoints(ModelArrays::PointT Start, ModelArrays::PointT End, ModelArrays::PointT Center,
                       double Radius, double StartAngle, double Sweep, ModelArrays::PointT Axis);
  // Samples an elliptic arc into boundary points, in the ellipse's own
  // placement: its first semi-axis along RefDirection made square to Axis.
  bool AddEllipsePoints(ModelArrays::PointT Start, ModelArrays::PointT End, ModelArrays::PointT Location,
                        double SemiAxis1, double Ratio, ModelArrays::PointT Axis, ModelArrays::PointT RefDirection);
  // The four handlers: true when the current edge was of their kind.
  bool HandleLineEdge();
  bool HandleCircleEdge();
  bool HandleEllipseEdge();
  bool HandleBSplineCurveEdge();
};
