// Edges sampled on their curves as defined: a closed ellipse over its whole
// turn, B-splines by de Boor with their knots and weights, whatever their
// degree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "step/step_curves.h"
#include "step_forms.h"

namespace step_curves_test {

using steptest::Fixture;
using steptest::StepForms;

// A plane face bounded by two lines and a quarter circle of radius 10 about
// the origin, written as a rational quadratic B-spline.
const char* const kQuarterCircle = R"(ISO-10303-21;
DATA;
#1 = CARTESIAN_POINT('',(0.,0.,0.));
#2 = DIRECTION('',(0.,0.,1.));
#3 = DIRECTION('',(1.,0.,0.));
#4 = AXIS2_PLACEMENT_3D('',#1,#2,#3);
#5 = PLANE('',#4);
#10 = CARTESIAN_POINT('',(0.,0.,0.));
#11 = CARTESIAN_POINT('',(10.,0.,0.));
#12 = CARTESIAN_POINT('',(10.,10.,0.));
#13 = CARTESIAN_POINT('',(0.,10.,0.));
#20 = VERTEX_POINT('',#10);
#21 = VERTEX_POINT('',#11);
#22 = VERTEX_POINT('',#13);
#30 = DIRECTION('',(1.,0.,0.));
#31 = VECTOR('',#30,1.);
#32 = LINE('',#10,#31);
#33 = DIRECTION('',(0.,-1.,0.));
#34 = VECTOR('',#33,1.);
#35 = LINE('',#13,#34);
#36 = ( BOUNDED_CURVE() B_SPLINE_CURVE(2,(#11,#12,#13),.CIRCULAR_ARC.,.F.,.F.)
 B_SPLINE_CURVE_WITH_KNOTS((3,3),(0.,1.),.PIECEWISE_BEZIER_KNOTS.) CURVE()
 GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_CURVE((1.,0.707106781186548,1.))
 REPRESENTATION_ITEM('') );
#40 = EDGE_CURVE('',#20,#21,#32,.T.);
#41 = EDGE_CURVE('',#21,#22,#36,.T.);
#42 = EDGE_CURVE('',#22,#20,#35,.T.);
#50 = ORIENTED_EDGE('',*,*,#40,.T.);
#51 = ORIENTED_EDGE('',*,*,#41,.T.);
#52 = ORIENTED_EDGE('',*,*,#42,.T.);
#60 = EDGE_LOOP('',(#50,#51,#52));
#61 = FACE_OUTER_BOUND('',#60,.T.);
#62 = ADVANCED_FACE('',(#61),#5,.T.);
#63 = CLOSED_SHELL('',(#62));
ENDSEC;
END-ISO-10303-21;
)";

TEST(StepCurves, ARationalQuadraticArcIsSampledOnItsCircle) {
  StepForms f;
  ASSERT_TRUE(f.step.LoadStepText(kQuarterCircle));
  EXPECT_TRUE(f.model.LoadErrors.empty());
  int onArc = 0;
  for (int i = 1; i <= f.model.LoopVertexCount; ++i) {
    const auto& v = f.model.LoopVertices[i];
    const double r = std::hypot(v.X, v.Y);
    if (r < 1e-9) continue;  // the corner at the centre
    if (v.X > 1e-9 && v.Y > 1e-9) {
      EXPECT_NEAR(r, 10, 1e-9) << v.X << " " << v.Y;
      ++onArc;
    }
  }
  // Between its ends, not only its chord.
  EXPECT_GE(onArc, 8);
}

TEST(StepCurves, DeBoorGivesTheCurveOfEachDegree) {
  // A curve through (t, t^2 or t^3) written in the power basis's Bézier
  // poles: degree 1 a line, 2 a parabola, 3 a cubic; and two cubic spans
  // with an inner knot, which a uniform cubic of the poles does not give.
  const auto at = [](int degree, const std::vector<double>& knots, const std::vector<std::array<double, 4>>& poles,
                     double t) { return step_curves::DeBoor(degree, knots, poles, t); };
  for (double t = 0; t <= 1.0001; t += 0.125) {
    EXPECT_NEAR(at(1, {0, 0, 1, 1}, {{0, 0, 0, 1}, {1, 1, 0, 1}}, t)[1], t, 1e-12);
    EXPECT_NEAR(at(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0, 1}, {0.5, 0, 0, 1}, {1, 1, 0, 1}}, t)[1], t * t, 1e-12);
    EXPECT_NEAR(at(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0, 1}, {1 / 3.0, 0, 0, 1}, {2 / 3.0, 0, 0, 1}, {1, 1, 0, 1}}, t)[1],
                t * t * t, 1e-12);
  }
  // y = t^3 on 0..2 as two Bézier spans joined at t = 1 (knot 1 of
  // multiplicity 3: the poles of each span).
  const std::vector<std::array<double, 4>> poles = {{0, 0, 0, 1},       {1 / 3.0, 0, 0, 1}, {2 / 3.0, 0, 0, 1},
                                                    {1, 1, 0, 1},       {4 / 3.0, 2, 0, 1}, {5 / 3.0, 4, 0, 1},
                                                    {2, 8, 0, 1}};
  for (double t = 0; t <= 2.0001; t += 0.25)
    EXPECT_NEAR(at(3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, poles, t)[1], t * t * t, 1e-12) << t;
}

TEST(StepCurves, AFaceBoundedByAClosedEllipseKeepsItsWholeTurn) {
  StepForms f;
  ASSERT_TRUE(f.step.LoadStepFile(Fixture("occt_extruded_ellipse.stp")));
  int planes = 0;
  for (int k = 1; k <= f.model.FaceCount; ++k) {
    const auto& face = f.model.Faces[k];
    if (!face.Planar) continue;
    ++planes;
    int points = 0;
    for (int i = 1; i <= f.model.LoopVertexCount; ++i) {
      const auto& v = f.model.LoopVertices[i];
      if (v.Face != face.FaceId) continue;
      ++points;
      EXPECT_NEAR(std::pow(v.X / 12, 2) + std::pow(v.Y / 6, 2), 1, 1e-9);
    }
    EXPECT_GE(points, 30) << "face #" << face.FaceId;
  }
  EXPECT_EQ(planes, 2);
}

}  // namespace step_curves_test
