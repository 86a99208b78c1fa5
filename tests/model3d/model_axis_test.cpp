// The model window's axis angle: a unit direction lies along an axis when it
// leans less than 2.56° from it. Each use is probed just inside (2.5°) and
// just outside (2.6°), so that a tolerance loosened or tightened in its
// fourth decimal turns one of the two answers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "model3d/model_forms.h"

namespace model_axis_test {

using modeltest::ModelForms;
using P = TFormaModel::PointT;

constexpr double kInside = 2.5 * std::numbers::pi / 180;
constexpr double kOutside = 2.6 * std::numbers::pi / 180;

TFormaModel::FaceT& AddPlane(TFormaModel& m, P normal, double z) {
  m.AppendFace();
  TFormaModel::FaceT& face = m.Faces[static_cast<std::size_t>(m.FaceCount)];
  face.Planar = 1;
  face.Normal = normal;
  face.Origin = {0, 0, z};
  face.FaceId = face.FaceNumber = 100 + m.FaceCount;
  return face;
}

struct Probe {
  const char* name;
  // The answer for a direction that leans `lean` radians from its axis.
  std::function<bool(TFormaModel& m, double lean)> answer;
};

TEST(ModelAxis, ADirectionLiesAlongItsAxisWithinTheAxisAngleOnly) {
  const Probe probes[] = {
      {"a circle about X offers the turning profile",
       [](TFormaModel& m, double lean) {
         m.AppendCircleEdge();
         m.CircleEdges[1].Axis = {1, 0, 0};
         m.RotateModel(0, lean, 0, 0, 0, 0);
         return m.PBlockSelectModelRot.Enabled;
       }},
      {"a normal along Y has no turn about X to show",
       [](TFormaModel&, double lean) {
         return TFormaModel::NormalAngle(1, {0, std::cos(lean), std::sin(lean)}) == NoValue;
       }},
      {"a normal along Z is not drawn as tilted",
       [](TFormaModel& m, double lean) {
         m.Effect.Checked = true;
         return !m.IsTiltedNormal({std::sin(lean), 0, std::cos(lean)});
       }},
      {"a plane facing up carries the contour overlay",
       [](TFormaModel& m, double lean) {
         AddPlane(m, {0, std::sin(lean), std::cos(lean)}, 7);
         m.ComputeTopFaceZ();
         return m.TopFaceZ == 8;
       }},
      {"a picked plane facing up gives its elements, not a placement",
       [](TFormaModel& m, double lean) {
         AddPlane(m, {std::sin(lean), 0, std::cos(lean)}, 0);
         m.PickedFace = 1;
         m.FormPaint();
         return m.PBlockSelectModelPlan.Enabled && !m.NullPlan.Enabled;
       }},
      {"a picked normal along Z shows the view from the top",
       [](TFormaModel& m, double lean) {
         m.Edit.Enabled = true;
         m.PickedNormal = {0, std::sin(lean), std::cos(lean)};
         m.PScenePlanClick();
         return m.ViewAngles.A == 0;
       }},
  };
  for (const Probe& p : probes) {
    for (const double lean : {kInside, kOutside}) {
      ModelForms f;
      const bool inside = lean == kInside;
      EXPECT_EQ(p.answer(f.model, lean), inside) << p.name << (inside ? ", just inside" : ", just outside");
    }
  }
}

}  // namespace model_axis_test
