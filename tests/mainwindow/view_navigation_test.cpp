// Stepwise zoom, the wheel, turning and tilting, and the pole commands.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "mainwindow/main_form.h"
#include "support/input_answer.h"
#include "support/world.h"

namespace view_navigation_test {

constexpr double kPi = std::numbers::pi;

struct NavWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  ui::testing::RecordingView mainView{main};

  NavWorld() {
    world.Platform.advance(1000);
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
  }
};

TEST(StepwiseZoom, HoldingPlusZoomsEveryTickUntilReleased) {
  NavWorld w;
  w.main.ViewScale = 2;
  w.main.ViewAnchorX = 123;
  w.main.ViewOriginX = 7;
  w.main.SpeedButtonPlusMouseDown();
  w.world.Platform.advance(99);
  EXPECT_EQ(w.main.ViewScale, 2);
  w.world.Platform.advance(1);
  EXPECT_DOUBLE_EQ(w.main.ViewScale, 2 * 1.125);
  // One second held: ten steps in all.
  w.world.Platform.advance(900);
  EXPECT_NEAR(w.main.ViewScale, 2 * std::pow(1.125, 10), 1e-9);
  // The zoom is about the anchor pixel: anchor and origin stay.
  EXPECT_EQ(w.main.ViewAnchorX, 123);
  EXPECT_EQ(w.main.ViewOriginX, 7);
  w.main.TimeStop();
  EXPECT_FALSE(w.world.Platform.timerArmed(w.main.Timer));
  const double held = w.main.ViewScale;
  w.world.Platform.advance(500);
  EXPECT_EQ(w.main.ViewScale, held);
}

TEST(StepwiseZoom, StepsStopAtTheScaleLimits) {
  struct Case {
    int button;  // 1 plus, 2 minus
    double start;
    int ticks;
    double want;
  };
  const Case cases[] = {
      {1, 9000, 3, 10000},
      {1, 10000, 1, 10000},
      {2, 0.0105, 2, 0.01},
      {2, 1, 2, 1 / 1.125 / 1.125},
  };
  for (const Case& c : cases) {
    NavWorld w;
    w.main.ViewScale = c.start;
    if (c.button == 1)
      w.main.SpeedButtonPlusMouseDown();
    else
      w.main.SpeedButtonMinusMouseDown();
    w.world.Platform.advance(100 * c.ticks);
    EXPECT_NEAR(w.main.ViewScale, c.want, 1e-12) << c.start;
    EXPECT_TRUE(w.world.Platform.timerArmed(w.main.Timer));
    w.main.TimeStop();
  }
}

TEST(StepwiseZoom, TheTiltButtonsMouseDownArmsATimerThatChangesNothing) {
  NavWorld w;
  w.main.ViewScale = 3;
  w.main.TimeDown(0);
  w.world.Platform.advance(300);
  EXPECT_EQ(w.main.ViewScale, 3);
  w.main.TimeStop();
}

TEST(Wheel, StepsOnlyWithTheFocusAndTracksTheMouseAfterZoomingIn) {
  struct Case {
    bool focus;
    int delta;
    double want;
  };
  const Case cases[] = {
      {true, -120, 2 * 1.25},
      {true, 120, 2 / 1.25},
      {false, -120, 2},
      {true, 0, 2},
  };
  for (const Case& c : cases) {
    NavWorld w;
    w.main.ViewScale = 2;
    w.main.EditFocusFocused = c.focus;
    w.main.MouseX = 410;
    w.main.MouseY = 290;
    w.main.ViewAnchorX = 400;
    w.main.ViewAnchorY = 300;
    w.main.FormMouseWheel(c.delta);
    EXPECT_DOUBLE_EQ(w.main.ViewScale, c.want) << c.delta << c.focus;
    if (c.focus && c.delta < 0) {
      EXPECT_DOUBLE_EQ(w.main.MouseWorldX, 10 / 2.5);
      EXPECT_DOUBLE_EQ(w.main.MouseWorldY, 10 / 2.5);
      EXPECT_EQ(w.main.DragAnchorX, 410);
    } else {
      EXPECT_EQ(w.main.MouseWorldX, 0);
    }
  }
  NavWorld w;
  w.main.EditFocusFocused = true;
  w.main.ViewScale = 9999;
  w.main.FormMouseWheel(-1);
  EXPECT_EQ(w.main.ViewScale, 10000);
  w.main.ViewScale = 0.011;
  w.main.FormMouseWheel(1);
  EXPECT_EQ(w.main.ViewScale, 0.01);
}

TEST(TurnAndTilt, StepsAreKeptWithinAHalfTurn) {
  struct Case {
    double start;
    double pixels;
    double wantTurn, wantTilt;
  };
  const Case cases[] = {
      {0, 40, 0.1, 0.4},
      {0, -100, -0.25, -1},
      {3, 1000, kPi, kPi},
      {-3, -1000, -kPi, -kPi},
  };
  for (const Case& c : cases) {
    NavWorld w;
    w.main.RotationZ = c.start;
    w.main.RotationX = c.start;
    w.main.TurnBy(c.pixels);
    w.main.TiltBy(c.pixels);
    EXPECT_DOUBLE_EQ(w.main.RotationZ, std::clamp(c.start + c.pixels / 400, -kPi, kPi)) << c.pixels;
    EXPECT_DOUBLE_EQ(w.main.RotationX, std::clamp(c.start + c.pixels / 100, -kPi, kPi)) << c.pixels;
    if (c.start == 0) {
      EXPECT_DOUBLE_EQ(w.main.RotationZ, c.wantTurn);
      EXPECT_DOUBLE_EQ(w.main.RotationX, c.wantTilt);
    } else {
      EXPECT_EQ(w.main.RotationZ, c.wantTurn);
      EXPECT_EQ(w.main.RotationX, c.wantTilt);
    }
  }
}

TEST(ReturnButton, EndsTheTurnFirstAndFitsOnlyAPlainView) {
  NavWorld w;
  ASSERT_TRUE(w.main.AddBufferElement());
  w.main.CurrentBufferElement->ElementType = kLineType;
  w.main.CurrentBufferElement->Geometry = {0, 0, 100, 0, 0};
  w.main.ViewScale = 5;
  w.main.RotationZ = 0.5;
  w.main.SpeedButtonNormalClick();
  EXPECT_EQ(w.main.RotationZ, 0);
  EXPECT_EQ(w.main.ViewScale, 5);
  w.main.SpeedButtonNormalClick();
  EXPECT_DOUBLE_EQ(w.main.ViewScale, 0.75 * 8);
  EXPECT_EQ(w.main.ViewOriginX, 50);
}

TEST(PoleCommands, MoveThePoleToThePickedPoint) {
  struct Case {
    void (TForma::*command)();
    double wantX, wantY, wantZ;
  };
  const Case cases[] = {
      {&TForma::ActionReferensXExecute, 3, -1, -2},
      {&TForma::ActionReferensYExecute, -1, 4, -2},
      {&TForma::ActionReferensXYExecute, 3, 4, 5},
      {&TForma::ActionReferens0Execute, 0, 0, -2},
      {&TForma::SpeedButtonPolusClick, 0, 0, -2},
  };
  for (const Case& c : cases) {
    NavWorld w;
    w.main.Picked.PoleX = w.main.Picked.PoleY = -1;
    w.main.Picked.PoleZ = -2;
    w.main.Picked.PointX = 3;
    w.main.Picked.PointY = 4;
    w.main.Picked.PointZ = 5;
    const int repaints = w.mainView.Repaints;
    (w.main.*c.command)();
    EXPECT_EQ(w.main.Picked.PoleX, c.wantX);
    EXPECT_EQ(w.main.Picked.PoleY, c.wantY);
    EXPECT_EQ(w.main.Picked.PoleZ, c.wantZ);
    EXPECT_GT(w.mainView.Repaints, repaints);
  }
}

TEST(PoleCommands, TypedPoleTakesTheKeywordsPresent) {
  struct Case {
    std::optional<std::string> answer;
    double wantX, wantY;
  };
  const Case cases[] = {
      {"x5 y6", 5, 6},
      {"X5", 5, -1},
      {"y-2.5", -1, -2.5},
      {"ix10 iy-1", 13, 3},
      {"nothing", -1, -1},
      {"", -1, -1},
      {std::nullopt, -1, -1},
  };
  for (const Case& c : cases) {
    NavWorld w;
    w.main.ActionReferensInput.Caption = "Pole";
    w.main.Picked.PoleX = w.main.Picked.PoleY = -1;
    w.main.Picked.PointX = 3;
    w.main.Picked.PointY = 4;
    std::string caption, prompt, start;
    w.world.Platform.expectModal([&](ui::Form&) {
      caption = w.input.Caption;
      prompt = w.input.PanelInfo.Caption;
      start = w.input.Edit.Text;
      AnswerInput(w.input, c.answer);
    });
    w.main.ActionReferensInputExecute();
    EXPECT_EQ(caption, "Pole");
    // The dialog frames the question; the prompt is inside it.
    EXPECT_NE(prompt.find("ix..iy..x..y"), std::string::npos) << prompt;
    EXPECT_EQ(start, "x0 y0");
    EXPECT_EQ(w.main.Picked.PoleX, c.wantX) << c.answer.value_or("(cancel)");
    EXPECT_EQ(w.main.Picked.PoleY, c.wantY) << c.answer.value_or("(cancel)");
  }
}

}  // namespace view_navigation_test
