#pragma once
// A small model to place: one plane face, four loop vertices and one straight
// edge, with scripted answers to the input dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/input_form.h"
#include "model_forms.h"
#include "support/input_answer.h"

namespace modeltest {

using P = ModelArrays::PointT;
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

inline std::string Show(const P& p) {
  return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ", " + std::to_string(p.Z) + ")";
}

inline void ExpectNear(const P& got, const P& want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got.X, want.X, tolerance) << what << ": " << Show(got) << " for " << Show(want);
  EXPECT_NEAR(got.Y, want.Y, tolerance) << what << ": " << Show(got) << " for " << Show(want);
  EXPECT_NEAR(got.Z, want.Z, tolerance) << what << ": " << Show(got) << " for " << Show(want);
}

// The dialog's question line for a hint.
inline std::string Question(const std::string& hint) { return "   " + hint + "   ?"; }

inline P Turned(const TFormaModel::AnglesT& a, const P& p) {
  P r;
  TFormaModel::RotatePointXYZ(a.A, a.B, a.C, p.X, p.Y, p.Z, r.X, r.Y, r.Z);
  return r;
}

// A model of one plane face with the given normal, four loop vertices and
// one straight edge; the face is picked.
struct Placing : modeltest::ModelForms {
  TFormaInput& input = world.create<TFormaInput>();
  std::vector<P> vertices{{1, 2, 3}, {-4, 5, 6}, {7, -8, 9}, {10, 11, -12}};

  explicit Placing(P normal = {0, 0, 1}) {
    for (const P& v : vertices) {
      EXPECT_TRUE(model.AppendLoopVertex());
      auto& lv = model.LoopVertices[static_cast<std::size_t>(model.LoopVertexCount)];
      lv.X = v.X, lv.Y = v.Y, lv.Z = v.Z;
    }
    EXPECT_TRUE(model.AppendFace());
    model.Faces[1].Planar = 1;
    model.Faces[1].Normal = normal;
    EXPECT_TRUE(model.AppendLineEdge());
    model.LineEdges[1].Start = {0, 0, 0};
    model.LineEdges[1].End = {10, 10, 0};
    model.SaveReferenceCopy();
    Pick();
  }
  void Pick(P point = {1, 1, 1}) {
    model.PickedFace = 1;
    model.PickedPoint = point;
    model.PickedLineEdge = 1;
  }
  P Vertex(std::size_t i) const {
    const auto& v = model.LoopVertices[i];
    return {v.X, v.Y, v.Z};
  }
  // The next InputText is answered with a text, or cancelled.
  std::string askedCaption, askedHint, askedText;
  int asked = 0;
  void Answer(std::optional<std::string> text) {
    world.Platform.expectModal([this, text](ui::Form&) {
      ++asked;
      askedCaption = input.Caption;
      askedHint = input.PanelInfo.Caption;
      askedText = input.Edit.Text;
      AnswerInput(input, text);
    });
  }
};

}  // namespace modeltest
