// A loaded STEP part placed by sequences of the placement commands, stored in
// a slot, returned to its reference and brought back by the slot: every loop
// vertex comes back where the placement left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "step_forms.h"
#include "support/input_answer.h"
#include "ui/testing/test_platform.h"

namespace step_placement_test {

using P = ModelArrays::PointT;

struct Loaded : steptest::StepForms {
  TFormaInput& input = world.create<TFormaInput>();
  ui::testing::RecordingView view{model};
  explicit Loaded(const std::string& name) {
    model.LoadStepFile = [this](const std::string& file) { return step.LoadStepFile(file); };
    model.Show();
    Application.HintText = steptest::Fixture(name);
    model.HandleFormCommand(CmdOpenStp);
    world.Platform.advance(500);
  }
  void Answer(const std::string& text) {
    world.Platform.expectModal([this, text](ui::Form&) { AnswerInput(input, text); });
  }
  std::vector<P> Vertices() const {
    std::vector<P> v;
    for (std::int32_t i = 1; i <= model.LoopVertexCount; ++i) {
      const auto& lv = model.LoopVertices[static_cast<std::size_t>(i)];
      v.push_back({lv.X, lv.Y, lv.Z});
    }
    return v;
  }
  // The first plane face that is not horizontal, else the first plane face.
  std::int32_t InclinedPlane() const {
    std::int32_t found = 0;
    for (std::int32_t i = 1; i <= model.FaceCount; ++i) {
      const auto& f = model.Faces[static_cast<std::size_t>(i)];
      if (!f.Planar) continue;
      if (std::fabs(f.Normal.Z) < 0.999) return i;
      if (found == 0) found = i;
    }
    return found;
  }
};

TEST(StepPlacement, ASlotBringsBackWhatTheCommandsPlaced) {
  enum Kind { Plan, Ang, Line, Point };
  const std::vector<std::vector<std::pair<Kind, const char*>>> sequences = {
      {{Ang, "a25 b-40 c10"}},
      // The first face along X made horizontal: the whole turn is a quarter
      // turn about Y.
      {{Ang, "a25 b-40 c10"}, {Plan, ""}},
      {{Ang, "a25 b-40 c10"}, {Plan, ""}, {Line, "30"}, {Point, "x0 y0 z0"}},
      {{Ang, "a90 c45"}, {Ang, "b30"}, {Plan, ""}, {Plan, ""}, {Point, "x5 y-5"}},
      {{Line, "-135"}, {Ang, "a-60 b15 c200"}, {Point, "z-12"}},
  };
  for (const char* fixture : {"box.stp", "bent_sheet.stp"}) {
    for (std::size_t k = 0; k < sequences.size(); ++k) {
      const std::string name = std::string(fixture) + ", sequence " + std::to_string(k);
      Loaded s(fixture);
      ASSERT_GT(s.model.LoopVertexCount, 0) << name;
      ASSERT_GT(s.model.LineEdgeCount, 0) << name;
      const std::vector<P> reference = s.Vertices();
      double size = 0;
      for (const P& p : reference) size = std::max({size, std::fabs(p.X), std::fabs(p.Y), std::fabs(p.Z)});
      for (const auto& [kind, typed] : sequences[k]) {
        // A transformation drops the picks: each command picks afresh.
        const auto& v1 = s.model.LoopVertices[1];
        s.model.PickedPoint = {v1.X, v1.Y, v1.Z};
        s.model.PickedLineEdge = 1;
        s.model.PickedFace = s.InclinedPlane();
        switch (kind) {
          case Plan: s.model.NullPlanClick(); break;
          case Ang: s.Answer(typed), s.model.NullAngClick(); break;
          case Line: s.Answer(typed), s.model.NullLineClick(); break;
          case Point: s.Answer(typed), s.model.NullPointClick(); break;
        }
      }
      const std::vector<P> placed = s.Vertices();
      s.model.SelectSlot(6);
      s.model.TransInsertClick();
      const std::vector<P> returned = s.Vertices();
      s.model.SelectSlot(6);
      s.model.TransActivClick();
      ASSERT_EQ(s.model.ActiveSlot, 6) << name;
      const std::vector<P> activated = s.Vertices();
      for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(returned[i].X, reference[i].X, 1e-9 * size) << name << ": vertex " << i + 1;
        EXPECT_NEAR(activated[i].X, placed[i].X, 1e-6 * size) << name << ": vertex " << i + 1;
        EXPECT_NEAR(activated[i].Y, placed[i].Y, 1e-6 * size) << name << ": vertex " << i + 1;
        EXPECT_NEAR(activated[i].Z, placed[i].Z, 1e-6 * size) << name << ": vertex " << i + 1;
      }
    }
  }
}

}  // namespace step_placement_test
