#pragma once
// Curves and surfaces of the STEP reader evaluated as defined: B-splines by
// de Boor's algorithm from their degree, knots and weights, the conics and
// lines in their placement, and the swept surfaces from their curve. The
// face assembly samples edges with them and tessellates curved faces on
// their own parameters. Qt-free.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "step/step_form.h"

namespace step_curves {

struct P3 {
  double x = 0, y = 0, z = 0;
};
inline P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P3 operator*(double s, P3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline P3 Cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(P3 a);
bool Finite(P3 a);

// Reads a B-spline curve or surface instance (plain or complex, rational
// or not, with knots or Bézier, uniform and quasi-uniform) from its
// upper-cased text into Spline's definition, its control points found in
// Points; sets Fault when it is unusable. ControlPoints and
// ControlPointHigh (a surface's first row) are filled as well.
void ReadBSpline(std::string_view Text, TFormaStep::B_Spline_Curve_With_KnotsT& Spline,
                 StepTable<TFormaStep::Cartesian_PointT>& Points);

// A curve of any kind the reader keeps, on its parameter range T0..T1.
class Curve {
public:
  // False when the curve is of no kind or unusable.
  bool Set(const TFormaStep::SweptCurveT& Swept);
  bool SetBSpline(const TFormaStep::B_Spline_Curve_With_KnotsT& Spline);
  // An ellipse (a circle when A equals B) about Origin: A along the unit
  // X axis, B along the unit Y axis square to it; false when a semi-axis is
  // not above 0.
  bool SetEllipse(P3 Origin, P3 X, P3 Y, double A, double B);
  P3 At(double T) const;
  // Whether a Set gave a curve.
  bool Defined() const { return kind_ != Kind::None; }
  double T0 = 0, T1 = 1;
  // Closed on its range (a full circle or ellipse, a closed B-spline).
  bool Closed = false;
  // Samples over the whole range enough for a chord of 3 degrees on a
  // conic and 8 a knot span times the degree on a B-spline.
  int Segments() const;
  // The parameter of the curve point nearest to P.
  double Nearest(P3 P) const;
  // The parameters, ascending, where a coordinate is largest or least
  // between its neighbouring samples: where the curve reaches its box.
  std::vector<double> Extremes() const;

private:
  enum class Kind { None, Line, Circle, Ellipse, BSpline } kind_ = Kind::None;
  P3 origin_, xAxis_, yAxis_;
  double a_ = 0, b_ = 0;
  int degree_ = 0;
  std::vector<double> knots_;
  std::vector<std::array<double, 4>> poles_;  // weighted, with the weight last
  std::vector<double> sampleT_;
  std::vector<P3> samples_;
  void Sample();
};

// The parameters where Value(t, c), for each component c below
// Components, is at a local extreme, found between the samples T.
std::vector<double> Extremes(const std::function<double(double, int)>& Value, int Components,
                             const std::vector<double>& T);

// Evaluates a non-uniform rational B-spline of a degree over knots at T:
// Poles weighted (x·w, y·w, z·w, w).
std::array<double, 4> DeBoor(int Degree, const std::vector<double>& Knots,
                             const std::vector<std::array<double, 4>>& Poles, double T);

}  // namespace step_curves
