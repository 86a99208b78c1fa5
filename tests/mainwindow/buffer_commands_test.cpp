// Building the construction buffer from the pick: each command's result for
// small buffers and picks, its tolerances and its order of attempts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "support/input_answer.h"
#include "support/vector_geometry.h"
#include "support/world.h"

namespace buffer_commands_test {

constexpr double kPi = std::numbers::pi;
using Geometry = std::array<double, 5>;

struct Element {
  double type;
  Geometry g;
};

// A plain view: world (x, y) lies at pixel (400 + x, 300 - y).
struct BufWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();

  BufWorld() {
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    main.ViewAnchorX = 400;
    main.ViewAnchorY = 300;
    main.ViewScale = 1;
  }
  void Buffer(const std::vector<Element>& elements) {
    for (const Element& e : elements) {
      ASSERT_TRUE(main.AddBufferElement());
      main.CurrentBufferElement->ElementType = e.type;
      main.CurrentBufferElement->Geometry = e.g;
    }
  }
  void ContourElement(std::int32_t contour, double type, Geometry g) {
    geom.Elements.resize(static_cast<std::size_t>(geom.ElementCount) + 2);
    auto e = std::make_unique<TFormaGeom::GeomT>();
    e->Contour = contour;
    e->ContourName = "K";
    e->ElementType = type;
    e->Geometry = g;
    geom.Elements[static_cast<std::size_t>(++geom.ElementCount)] = std::move(e);
    geom.ContourVisible[static_cast<std::size_t>(contour)] = 1;
  }
  // Sets the pick directly and keeps the search from changing it.
  void Pick(double type, Geometry g, double x, double y, std::int32_t kind = TForma::kContourPick,
            std::int32_t index = 0) {
    main.DrawFrozen = true;
    main.Picked.ElementType = type;
    std::copy(g.begin(), g.end(), main.Picked.Geometry.begin());
    main.Picked.PointX = x;
    main.Picked.PointY = y;
    main.Picked.Kind = kind;
    main.Picked.Source = {index, kind == TForma::kBufferPick ? main.Buffer.Generation : geom.Generation};
  }
  // Puts the mouse on the pixel of world (x, y) for the command's own search.
  void MouseAt(double x, double y) {
    main.DrawFrozen = false;
    main.MouseX = static_cast<int>(std::lround(400 + x));
    main.MouseY = static_cast<int>(std::lround(300 - y));
  }
  std::vector<Element> Contents() const {
    std::vector<Element> out;
    for (std::int32_t i = 1; i <= main.Buffer.Count; ++i)
      if (const auto* e = main.Buffer.at(i)) out.push_back({e->ElementType, e->Geometry});
    return out;
  }
};

// Compares the buffer with the expected elements; angles are compared as
// stored, not modulo 2π.
void ExpectBuffer(const BufWorld& w, const std::vector<Element>& want, const std::string& name) {
  const std::vector<Element> got = w.Contents();
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, want[i].type) << name << " element " << i + 1;
    for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(got[i].g[k], want[i].g[k], 1e-9) << name << " element " << i + 1 << " value " << k;
  }
}

TEST(BufferCaption, CountsElementsAndTheOpenEndAndNamesTheCompensation) {
  struct Case {
    const char* name;
    std::vector<Element> buffer;
    std::uint8_t compensation;
    bool holeList;
    bool dxfElements;
    std::string caption;
    bool dxfPending;
  };
  const Case cases[] = {
      {"empty", {}, 1, false, true, "", false},
      {"a point", {{1, {1, 1, 1, 1, 0}}}, 0, false, false, "1", false},
      {"a line counts its open end", {{1, {0, 0, 5, 0, 0}}}, 0, false, false, "2", false},
      {"ending with an arc", {{1, {0, 0, 5, 0, 0}}, {2, {5, 5, 5, -kPi / 2, 0}}}, 2, false, false, "2 / G42", false},
      {"G41", {{1, {0, 0, 5, 0, 0}}}, 1, false, false, "2 / G41", false},
      {"hole points", {{1, {0, 0, 0, 0, 0}}}, 3, false, false, "1 / G81", false},
      {"the hole list hides the code", {{1, {0, 0, 5, 0, 0}}}, 3, true, false, "2", false},
      {"DXF elements make the selection pending", {{1, {0, 0, 5, 0, 0}}}, 0, false, true, "2", true},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.Buffer(c.buffer);
    w.main.BufferCompensation = c.compensation;
    w.main.GroupBoxListBox.Visible = c.holeList;
    auto dxf = std::make_unique<VectorGeometry>();
    if (c.dxfElements) dxf->Add({});
    w.main.DxfGeometry = std::move(dxf);
    w.main.DxfSelectionPending = true;
    w.main.BufferCaption = "old";
    w.main.UpdateBufferCaption();
    EXPECT_EQ(w.main.BufferCaption, c.caption) << c.name;
    EXPECT_EQ(w.main.DxfSelectionPending, c.dxfPending) << c.name;
    for (std::int32_t i = 1; i <= w.main.Buffer.Count; ++i)
      EXPECT_EQ(w.main.Buffer.at(i)->Compensation, c.compensation) << c.name;
  }
}

TEST(BufferPoints, PointsAndAxisLinesExtendTheBufferFromItsEnd) {
  enum Command { Point, PointX, PointY, Cursor };
  struct Step {
    Command command;
    double x, y;
  };
  struct Case {
    const char* name;
    std::vector<Element> buffer;
    std::vector<Step> steps;
    std::vector<Element> want;
    std::string caption;
  };
  const Case cases[] = {
      {"the first point", {}, {{Point, 1, 2}}, {{1, {1, 2, 1, 2, 0}}}, "1"},
      {"four points give three lines",
       {},
       {{Point, 0, 0}, {Point, 10, 0}, {Point, 10, 10}, {Point, 0, 10}},
       {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}, {1, {10, 10, 0, 10, 0}}},
       "4"},
      {"the same point adds nothing", {{1, {0, 0, 5, 0, 0}}}, {{Point, 5, 0}}, {{1, {0, 0, 5, 0, 0}}}, "2"},
      {"after an arc the line starts at its end",
       {{2, {0, 0, 5, 0, kPi / 2}}},
       {{Point, 3, 7}},
       {{2, {0, 0, 5, 0, kPi / 2}}, {1, {5 * std::cos(kPi / 2), 5, 3, 7, 0}}},
       "3"},
      {"the cross-hair position", {{1, {0, 0, 0, 0, 0}}}, {{Cursor, 4, -4}}, {{1, {0, 0, 4, -4, 0}}}, "2"},
      {"parallel to X", {{1, {0, 0, 5, 5, 0}}}, {{PointX, 9, 1}}, {{1, {0, 0, 5, 5, 0}}, {1, {5, 5, 9, 5, 0}}}, "3"},
      {"parallel to Y", {{1, {0, 0, 5, 5, 0}}}, {{PointY, 9, 1}}, {{1, {0, 0, 5, 5, 0}}, {1, {5, 5, 5, 1, 0}}}, "3"},
      {"parallel to X at the end's X adds nothing", {{1, {0, 0, 5, 5, 0}}}, {{PointX, 5, 1}}, {{1, {0, 0, 5, 5, 0}}}, "2"},
      {"a lone point's end X moves", {{1, {2, 3, 2, 3, 0}}}, {{PointX, 9, 1}}, {{1, {2, 3, 9, 3, 0}}}, "2"},
      {"a lone point's end Y moves", {{1, {2, 3, 2, 3, 0}}}, {{PointY, 9, 1}}, {{1, {2, 3, 2, 1, 0}}}, "2"},
      {"axis lines need a buffer", {}, {{PointX, 9, 1}, {PointY, 9, 1}}, {}, ""},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.Buffer(c.buffer);
    for (const Step& s : c.steps) {
      w.Pick(0, {}, s.x, s.y);
      switch (s.command) {
        case Point: w.main.ActionBuferPointExecute(); break;
        case PointX: w.main.ActionBuferPointXExecute(); break;
        case PointY: w.main.ActionBuferPointYExecute(); break;
        case Cursor:
          w.main.Picked.PointX = w.main.Picked.PointY = 99;
          w.main.MouseWorldX = s.x;
          w.main.MouseWorldY = s.y;
          w.main.ActionBuferCursorExecute();
          break;
      }
    }
    ExpectBuffer(w, c.want, c.name);
    EXPECT_EQ(w.main.BufferCaption, c.caption) << c.name;
  }
}

TEST(BufferPoints, APointClearsTheContourSelection) {
  BufWorld w;
  w.main.Selection[1] = 4;
  w.Pick(0, {}, 1, 1);
  w.main.ActionBuferPointExecute();
  EXPECT_EQ(w.main.Selection[1], 0);
}

// The search of the commands lets the point lie anywhere along an element.
TEST(BufferPoints, TheCircleCentreComesFromTheScanSearch) {
  struct Case {
    const char* name;
    double type;
    Geometry g;
    double mouseX, mouseY;
    std::vector<Element> want;
  };
  const Case cases[] = {
      {"an arc's centre", 2, {30, 40, 10, 0, kPi}, 30, 50, {{1, {30, 40, 30, 40, 0}}}},
      {"a line gives nothing", 1, {0, 50, 100, 50, 0}, 37, 50, {}},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.ContourElement(1, c.type, c.g);
    w.MouseAt(c.mouseX, c.mouseY);
    w.main.ActionBuferCircleCenterExecute();
    ExpectBuffer(w, c.want, c.name);
    EXPECT_EQ(w.main.SpeedButtonScan.Tag, 0) << c.name;
  }
}

// A buffer, a pick with its point, and the buffer the command leaves.
struct PickCase {
  const char* name;
  std::vector<Element> buffer;
  double type;
  Geometry pick;
  double px, py;
  std::vector<Element> want;
};

TEST(BufferArc, TheThreeAttemptsInOrder) {
  const PickCase cases[] = {
      {"an arc turns the other way", {{2, {0, 0, 5, 0, kPi / 2}}}, 1, {0, 0, 1, 0, 0}, 0, 0,
       {{2, {0, 0, -5, 0, kPi / 2}}}},
      {"centre at the snapped point on a line", {{1, {10, 0, 0, 10, 0}}}, 1, {-20, 0, 20, 0, 0}, 0, 0,
       {{2, {0, 0, 10, 0, kPi / 2}}}},
      {"a point and a line give the full circle about the snapped point", {{1, {3, 4, 3, 4, 0}}}, 1,
       {-20, 0, 20, 0, 0}, 0, 0, {{2, {0, 0, 5, std::atan2(4, 3), std::atan2(4, 3)}}}},
      {"a point and a clockwise circle: the circle's arc to the pick", {{1, {5, 0, 5, 0, 0}}}, 2,
       {0, 0, -5, 0, 2 * kPi}, 0, 5, {{2, {0, 0, -5, 0, kPi / 2}}}},
      {"a point and a counter-clockwise circle", {{1, {0, 5, 0, 5, 0}}}, 2, {0, 0, 5, 0, 2 * kPi}, -5, 0,
       {{2, {0, 0, 5, kPi / 2, kPi}}}},
      // The snapped point lies as far from both ends, but only a point may
      // take the picked circle's radius with angles from the snapped point.
      {"equal distances from a point on an arc go to the arc's centre", {{1, {0, -10, 0, 10, 0}}}, 2,
       {0, 0, -10, 0, 2 * kPi}, -10, 0, {{2, {0, 0, 10, 3 * kPi / 2, kPi / 2}}}},
      {"the picked arc's centre", {{1, {10, 0, 0, 10, 0}}}, 2, {0, 0, -10, 0, 2 * kPi}, -10, 0,
       {{2, {0, 0, 10, 0, kPi / 2}}}},
      {"ends 0.0009 apart in radius still give an arc", {{1, {10, 0, 0, 10.0009, 0}}}, 2, {0, 0, 10, 0, kPi}, 0, 10,
       {{2, {0, 0, 10, 0, kPi / 2}}}},
      {"ends 0.002 apart in radius give nothing", {{1, {10, 0, 0, 10.002, 0}}}, 2, {0, 0, 10, 0, kPi}, 0, 10,
       {{1, {10, 0, 0, 10.002, 0}}}},
      {"a line that fits no attempt leaves the last line", {{1, {0, 0, 10, 0, 0}}}, 1, {3, -45, 3, 55, 0}, 3, 5,
       {{1, {0, 0, 10, 0, 0}}}},
      {"an arc of radius 0 does nothing", {{2, {0, 0, 5, 0, kPi / 2}}}, 2, {0, 0, 0, 0, kPi}, 0, 0,
       {{2, {0, 0, 5, 0, kPi / 2}}}},
      {"a point pick does nothing", {{2, {0, 0, 5, 0, kPi / 2}}}, 0, {}, 0, 0, {{2, {0, 0, 5, 0, kPi / 2}}}},
  };
  for (const PickCase& c : cases) {
    BufWorld w;
    w.Buffer(c.buffer);
    w.Pick(c.type, c.pick, c.px, c.py);
    w.main.ActionBuferArcExecute();
    ExpectBuffer(w, c.want, c.name);
  }
}

TEST(BufferArc, TwiceRestoresTheLastArcAndTheCaptionFollows) {
  BufWorld w;
  w.Buffer({{1, {0, 0, 5, 0, 0}}, {2, {5, 5, 5, -kPi / 2, 0}}});
  w.Pick(1, {0, 0, 5, 0, 0}, 2, 0);
  w.main.ActionBuferArcExecute();
  EXPECT_EQ(w.main.Buffer.at(2)->Geometry[2], -5);
  w.main.ActionBuferArcExecute();
  ExpectBuffer(w, {{1, {0, 0, 5, 0, 0}}, {2, {5, 5, 5, -kPi / 2, 0}}}, "twice");
  EXPECT_EQ(w.main.BufferCaption, "2");
}

TEST(BufferElement, TakesOverExtendsOrContinuesByThePick) {
  const PickCase cases[] = {
      {"empty: the pick as it is", {}, 1, {0, 0, 20, 0, 0}, 10, 0, {{1, {0, 0, 20, 0, 0}}}},
      {"empty: picked exactly at its end, reversed", {}, 1, {0, 0, 20, 0, 0}, 20, 0, {{1, {20, 0, 0, 0, 0}}}},
      {"empty: a clockwise arc at its end, reversed", {}, 2, {0, 0, -5, kPi / 2, 0}, 5, 0,
       {{2, {0, 0, 5, 0, kPi / 2}}}},
      {"a line on the last line's carrier moves its end", {{1, {0, 0, 10, 0, 0}}}, 1, {15, 0, 40, 0, 0}, 30, 0,
       {{1, {0, 0, 30, 0, 0}}}},
      {"the carrier runs backwards too", {{1, {0, 0, 10, 0, 0}}}, 1, {-50, 0, -40, 0, 0}, -45, 0,
       {{1, {0, 0, -45, 0, 0}}}},
      {"an arc of the same circle moves the end angle", {{2, {0, 0, 5, 0, kPi / 2}}}, 2, {0, 0, 5, kPi / 2, kPi},
       -5, 0, {{2, {0, 0, 5, 0, kPi}}}},
      {"a line that continues", {{1, {0, 0, 10, 0, 0}}}, 1, {10.0005, 0, 10, 10, 0}, 10, 5,
       {{1, {0, 0, 10, 0, 0}}, {1, {10.0005, 0, 10, 10, 0}}}},
      {"a line that runs backwards into the end", {{1, {0, 0, 10, 0, 0}}}, 1, {10, 10, 10, 0.0008, 0}, 10, 5,
       {{1, {0, 0, 10, 0, 0}}, {1, {10, 0.0008, 10, 10, 0}}}},
      {"backwards wins when both hold", {{2, {0, 0, 10, 0, kPi / 2}}}, 1, {0, 10, 0.0005, 10, 0}, 0, 10,
       {{2, {0, 0, 10, 0, kPi / 2}}, {1, {0.0005, 10, 0, 10, 0}}}},
      {"a line ending back at the start is no continuation", {{1, {0, 0, 10, 0, 0}}}, 1, {10, 0, 0, 0.0005, 0}, 5,
       1, {{1, {0, 0, 10, 0, 0}}}},
      {"0.002 away neither continues nor meets", {{2, {0, 0, 10, 0, kPi / 2}}}, 1, {0.002, 10, 5, 20, 0}, 2, 14,
       {{2, {0, 0, 10, 0, kPi / 2}}}},
      {"an arc met by the last end", {{1, {-20, 0, 5, 0, 0}}}, 2, {0, 0, 5, kPi, kPi / 2}, 0, 5,
       {{1, {-20, 0, 5, 0, 0}}, {2, {0, 0, 5, 0, kPi / 2}}}},
      {"an arc met by the last end takes the short way", {{1, {-20, 0, 5, 0, 0}}}, 2, {0, 0, 5, kPi, kPi / 2}, 0,
       -5, {{1, {-20, 0, 5, 0, 0}}, {2, {0, 0, -5, 0, 3 * kPi / 2}}}},
      {"a clockwise arc met by the last end stays clockwise", {{1, {-20, 0, 5, 0, 0}}}, 2, {0, 0, -5, kPi, 3},
       0, -5, {{1, {-20, 0, 5, 0, 0}}, {2, {0, 0, -5, 0, 3 * kPi / 2}}}},
      {"a lone point becomes the arc", {{1, {5, 0, 5, 0, 0}}}, 2, {0, 0, 5, kPi, 3}, 0, 5,
       {{2, {0, 0, 5, 0, kPi / 2}}}},
      {"a point pick does nothing", {{1, {0, 0, 10, 0, 0}}}, 0, {}, 3, 3, {{1, {0, 0, 10, 0, 0}}}},
  };
  for (const PickCase& c : cases) {
    BufWorld w;
    w.Buffer(c.buffer);
    w.Pick(c.type, c.pick, c.px, c.py);
    w.main.MouseWorldX = w.main.MouseWorldY = 77;
    w.main.ActionBuferElementExecute();
    ExpectBuffer(w, c.want, c.name);
    const bool ran = c.type != 0;
    EXPECT_EQ(w.main.MouseWorldX == c.px && w.main.MouseWorldY == c.py, ran) << c.name;
  }
}

// An element the buffer already holds, under the mouse from its own store or
// from the buffer: Alt+5 adds nothing and cuts nothing off, and says so;
// Ctrl alone, on its way to a Ctrl+digit, says nothing.
TEST(BufferElement, AnElementTheBufferHoldsIsNeitherAddedNorCut) {
  const std::vector<Element> chain = {{1, {0, 0, 10, 0, 0}}, {2, {10, 5, 5, -kPi / 2, 0}}, {1, {15, 5, 15, 20, 0}}};
  const struct {
    const char* guards;
    double type;
    Geometry pick;
    double px, py;
    std::int32_t kind;
    bool ctrl;
  } cases[] = {
      {"the last line picked from the contour drawn under it, which would end it at the mouse", 1,
       {15, 5, 15, 20, 0}, 15, 12, TForma::kContourPick, false},
      {"the last line picked from the buffer itself", 1, {15, 5, 15, 20, 0}, 15, 12, TForma::kBufferPick, false},
      {"the last line drawn the other way round in the drawing", 1, {15, 20, 15, 5, 0}, 15, 12, TForma::kDxfPick,
       false},
      {"an arc of the buffer, which would end the last arc at the mouse", 2, {10, 5, 5, -kPi / 2, 0}, 13.5, 1.43,
       TForma::kModelPick, false},
      {"the first line", 1, {0, 0, 10, 0, 0}, 4, 0, TForma::kContourPick, false},
      {"the last line under a held Ctrl", 1, {15, 5, 15, 20, 0}, 15, 12, TForma::kContourPick, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    BufWorld w;
    TFormaSettings& settings = w.world.create<TFormaSettings>();
    settings.SetLanguage(1);
    w.Buffer(chain);
    w.Pick(c.type, c.pick, c.px, c.py, c.kind, 3);
    w.main.PressedKey = c.ctrl ? ui::VK_CONTROL : ui::VK_NONE;
    w.main.ActionBuferElementExecute();
    ExpectBuffer(w, chain, c.guards);
    EXPECT_EQ(w.main.PanelSelect.Caption, c.ctrl ? "" : settings.Messages.BufferElementAlreadyIn);
  }
  // A line that only lies on the last line's carrier still moves its end.
  BufWorld w;
  w.world.create<TFormaSettings>().SetLanguage(1);
  w.Buffer({{1, {0, 0, 10, 0, 0}}});
  w.Pick(1, {0, 0, 30, 0, 0}, 20, 0);
  w.main.ActionBuferElementExecute();
  ExpectBuffer(w, {{1, {0, 0, 20, 0, 0}}}, "on the carrier");
  EXPECT_EQ(w.main.PanelSelect.Caption, "");
}

TEST(BufferElement, CtrlRunsItOnceWhileHeld) {
  BufWorld w;
  w.Buffer({{1, {0, 0, 10, 0, 0}}});
  w.Pick(1, {10, 0, 10, 10, 0}, 10, 5);
  int key = ui::VK_CONTROL;
  w.main.FormKeyDown(key);
  EXPECT_EQ(w.main.Buffer.Count, 2);
  // The auto-repeat of the held key runs nothing more.
  w.main.FormKeyDown(key);
  EXPECT_EQ(w.main.Buffer.Count, 2);
}

TEST(BufferTrim, TrimsTheFirstOrLastElementOrCutsAtACrossing) {
  const std::vector<Element> buffer = {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}};
  struct Case {
    const char* name;
    std::vector<Element> buffer;
    double type;
    Geometry pick;
    double px, py;
    double cursorX, cursorY;
    std::vector<Element> want;
  };
  const Case cases[] = {
      {"the first element's start", buffer, 1, {0, 0, 10, 0, 0}, 4, 0, 0, 0,
       {{1, {4, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}}},
      {"the last element's end", buffer, 1, {10, 0, 10, 10, 0}, 10, 6, 0, 0,
       {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 6, 0}}}},
      {"at an end of the first element nothing", buffer, 1, {0, 0, 10, 0, 0}, 10, 0, 0, 0, buffer},
      {"a crossing line", buffer, 1, {-10, 4, 30, 4, 0}, 20, 4, 0, 0, {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 4, 0}}}},
      {"a parallel line does not cross", buffer, 1, {5, -10, 5, 20, 0}, 5, 3, 0, 0, buffer},
      {"of two crossings the one nearer the cursor", buffer, 2, {10, 5, 2, 0, 2 * kPi}, 12, 5, 10, 6.5,
       {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 7, 0}}}},
      {"on a tie the first in the line's direction", buffer, 2, {10, 5, 2, 0, 2 * kPi}, 12, 5, 10, 5,
       {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 3, 0}}}},
      {"an arc's start angle", {{2, {0, 0, 5, 0, kPi}}, {1, {-5, 0, -5, -5, 0}}}, 2, {0, 0, 5, 0, kPi}, 0, 5, 0, 0,
       {{2, {0, 0, 5, kPi / 2, kPi}}, {1, {-5, 0, -5, -5, 0}}}},
      {"a last arc ends at the crossing", {{2, {0, 0, 5, 0, kPi}}}, 1, {-10, 3, 10, 3, 0}, 0, 3, -4, 3,
       {{2, {0, 0, 5, 0, kPi - std::atan2(3, 4)}}}},
      {"an empty buffer", {}, 1, {-10, 4, 30, 4, 0}, 20, 4, 0, 0, {}},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.Buffer(c.buffer);
    w.Pick(c.type, c.pick, c.px, c.py);
    w.main.MouseWorldX = c.cursorX;
    w.main.MouseWorldY = c.cursorY;
    w.main.ActionBuferTrimExecute();
    ExpectBuffer(w, c.want, c.name);
  }
}

TEST(BufferScan, TheCrossingOfTwoPicksIsAppendedAsAPoint) {
  struct Pick {
    double type;
    Geometry g;
    double x, y;
  };
  struct Case {
    const char* name;
    Pick first, second;
    std::vector<Element> want;
  };
  const Case cases[] = {
      {"two lines", {1, {-10, 5, 10, 5, 0}, 0, 5}, {1, {3, -10, 3, 10, 0}, 3, 0}, {{1, {0, 0, 3, 5, 0}}}},
      {"parallel lines: nothing", {1, {-10, 5, 10, 5, 0}, 0, 5}, {1, {-10, 7, 10, 7, 0}, 0, 7},
       {{1, {0, 0, 0, 0, 0}}}},
      {"a circle: the crossing nearer the second pick", {1, {-10, 5, 10, 5, 0}, 0, 5},
       {2, {0, 5, 2, 0, 2 * kPi}, 1.9, 5.5}, {{1, {0, 0, 2, 5, 0}}}},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.Buffer({{1, {0, 0, 0, 0, 0}}});
    w.Pick(c.first.type, c.first.g, c.first.x, c.first.y);
    w.main.ActionBuferScanExecute();
    EXPECT_EQ(w.main.ScanFirstElement.ElementType, c.first.type) << c.name;
    ExpectBuffer(w, {{1, {0, 0, 0, 0, 0}}}, c.name);
    w.Pick(c.second.type, c.second.g, c.second.x, c.second.y);
    w.main.ActionBuferScanExecute();
    EXPECT_EQ(w.main.ScanFirstElement.ElementType, 0) << c.name;
    ExpectBuffer(w, c.want, c.name);
  }
}

TEST(BufferBlock, FindContourElementAtPointTakesTheFirstCharacteristicPoint) {
  BufWorld w;
  w.ContourElement(1, 1, {0, 0, 10, 0, 0});
  w.ContourElement(1, 2, {20, 0, 5, 0, kPi / 2});
  w.ContourElement(2, 1, {10, 0, 10, 10, 0});
  struct Case {
    double x, y;
    std::int32_t index;
  };
  const Case cases[] = {
      {0, 0, 1},      {5, 0, 1},   {10, 0, 1},      {10, 5, 3},   {10, 10, 3},   {25, 0, 2},
      {15, 0, 2},     {20, 5, 2},  {20, -5, 2},     {20, 0, 0},   {5.0009, 0, 1}, {5.002, 0, 0},
      {20 + 5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4), 2}, {3, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(w.main.FindContourElementAtPoint(c.x, c.y), c.index) << c.x << " " << c.y;
}

TEST(BufferBlock, TheContourBetweenTwoPointsWalkedUpOrDown) {
  struct Case {
    const char* name;
    std::vector<Element> buffer;
    std::int32_t contour;
    std::vector<Element> want;
  };
  const Case cases[] = {
      {"upwards", {{1, {5, 0, 5, 10, 0}}}, 1,
       {{1, {5, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}, {1, {10, 10, 5, 10, 0}}}},
      {"downwards, reversed", {{1, {5, 10, 5, 0, 0}}}, 1,
       {{1, {5, 10, 10, 10, 0}}, {1, {10, 10, 10, 0, 0}}, {1, {10, 0, 5, 0, 0}}}},
      // Slot 4 belongs to contour 2 and is passed over; the point and the
      // full circle already in the buffer go.
      {"across another contour", {{1, {50, 50, 50, 50, 0}}, {2, {0, 0, 1, 0, 2 * kPi}}, {1, {5, 0, 0, 5, 0}}}, 1,
       {{1, {5, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}, {1, {10, 10, 0, 10, 0}}, {1, {0, 10, 0, 5, 0}}}},
      {"a first element that vanishes goes", {{1, {10, 0, 5, 10, 0}}}, 1,
       {{1, {10, 0, 10, 10, 0}}, {1, {10, 10, 5, 10, 0}}}},
      {"only the picked contour's elements", {{1, {55, 0, 0, 5, 0}}}, 2, {{1, {55, 0, 60, 0, 0}}}},
      {"an end on no contour: nothing", {{1, {5, 0, 5, 3, 0}}}, 1, {{1, {5, 0, 5, 3, 0}}}},
      {"the last element must be a line", {{2, {0, 0, 5, 0, kPi}}}, 1, {{2, {0, 0, 5, 0, kPi}}}},
      {"ends closer than 0.001", {{1, {5, 0, 5.0005, 0, 0}}}, 1, {{1, {5, 0, 5.0005, 0, 0}}}},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.ContourElement(1, 1, {0, 0, 10, 0, 0});
    w.ContourElement(1, 1, {10, 0, 10, 10, 0});
    w.ContourElement(1, 1, {10, 10, 0, 10, 0});
    w.ContourElement(2, 1, {50, 0, 60, 0, 0});
    w.ContourElement(1, 1, {0, 10, 0, 0, 0});
    w.Buffer(c.buffer);
    w.main.Picked.Contour = c.contour;
    w.main.TimerRepaint.stop();
    w.main.ActionBuferBlockExecute();
    ExpectBuffer(w, c.want, c.name);
    EXPECT_TRUE(w.main.TimerRepaint.armed()) << c.name;
  }
}

TEST(BufferBlock, TakenElementsCarryTheirContourAsGroupAndTheCaptionFollows) {
  BufWorld w;
  w.ContourElement(3, 1, {0, 0, 10, 0, 0});
  w.ContourElement(3, 1, {10, 0, 10, 10, 0});
  w.Buffer({{1, {1, 1, 1, 1, 0}}, {1, {1, 1, 0, 0, 0}}, {1, {0, 0, 10, 10, 0}}});
  w.main.Buffer.at(1)->Group = 0;
  w.main.Picked.Contour = 3;
  w.main.ActionBuferBlockExecute();
  ExpectBuffer(w, {{1, {1, 1, 0, 0, 0}}, {1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}}, "groups");
  EXPECT_EQ(w.main.Buffer.at(1)->Group, 0);
  EXPECT_EQ(w.main.Buffer.at(2)->Group, 3);
  EXPECT_EQ(w.main.Buffer.at(3)->Group, 3);
  EXPECT_EQ(w.main.BufferCaption, "4");
}

TEST(BufferBlock, AFullBufferStopsTheWalkWithWhatWasTaken) {
  BufWorld w;
  w.ContourElement(1, 1, {0, 0, 10, 0, 0});
  w.ContourElement(1, 1, {10, 0, 10, 10, 0});
  w.ContourElement(1, 1, {10, 10, 0, 10, 0});
  for (std::int32_t i = 1; i < MainBufferForm::BufferLimit; ++i) {
    ASSERT_TRUE(w.main.AddBufferElement());
    w.main.CurrentBufferElement->ElementType = 1;
    w.main.CurrentBufferElement->Geometry = {double(i), 0, double(i), 1, 0};
  }
  w.Buffer({{1, {5, 0, 5, 10, 0}}});
  w.main.Picked.Contour = 1;
  w.main.ActionBuferBlockExecute();
  EXPECT_EQ(w.main.Buffer.Count, MainBufferForm::BufferLimit);
  const auto* last = w.main.Buffer.at(w.main.Buffer.Count);
  EXPECT_EQ(last->Group, 1);
  EXPECT_EQ(last->Geometry, (Geometry{0, 0, 10, 0, 0}));
}

TEST(BufferElements, EnableToggleAndCircle) {
  BufWorld w;
  w.Buffer({{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}});
  w.Pick(1, {10, 0, 10, 10, 0}, 10, 5, TForma::kBufferPick, 2);
  w.main.ActionBuferEnabledExecute();
  EXPECT_EQ(w.main.Buffer.at(2)->Enabled, 0);
  EXPECT_EQ(w.main.Picked.ElementType, 0);
  w.Pick(1, {10, 0, 10, 10, 0}, 10, 5, TForma::kBufferPick, 2);
  w.main.ActionBuferEnabledExecute();
  EXPECT_EQ(w.main.Buffer.at(2)->Enabled, 1);
  // A contour element is no buffer element.
  w.Pick(1, {10, 0, 10, 10, 0}, 10, 5, TForma::kContourPick, 0);
  w.main.ActionBuferEnabledExecute();
  EXPECT_EQ(w.main.Buffer.at(2)->Enabled, 1);

  w.main.BufferCompensation = 2;
  w.Pick(2, {3, 4, -5, 1, 2}, 3, 9);
  w.main.ActionBuferCircleExecute();
  ExpectBuffer(w, {{2, {3, 4, -5, 0, kPi}}, {2, {3, 4, -5, kPi, 0}}}, "circle");
  EXPECT_EQ(w.main.Buffer.at(1)->Compensation, 2);
  EXPECT_EQ(w.main.BufferCaption, "2 / G42");
  w.Pick(1, {0, 0, 1, 1, 0}, 0, 0);
  w.main.ActionBuferCircleExecute();
  EXPECT_EQ(w.main.Buffer.Count, 2);
}

TEST(BufferElements, TheRadiusDragIsArmedOnlyWithACurrentBufferOrToolCentrePick) {
  struct Case {
    const char* name;
    std::int32_t kind;
    double type;
    Geometry g;
    bool stale;
    bool armed;
  };
  const Case cases[] = {
      {"a buffer line", TForma::kBufferPick, 1, {0, 0, 10, 0, 0}, false, true},
      {"a buffer arc", TForma::kBufferPick, 2, {0, 0, 5, 0, kPi / 2}, false, true},
      {"a contour element", TForma::kContourPick, 1, {0, 0, 10, 0, 0}, false, false},
      {"a buffer line after the buffer changed", TForma::kBufferPick, 1, {0, 0, 10, 0, 0}, true, false},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.Buffer({{c.type, c.g}});
    w.Pick(c.type, c.g, 1, 0, c.kind, 1);
    if (c.stale) w.main.CompactBuffer();
    w.main.ActionBuferRadiusMovExecute();
    EXPECT_EQ(w.main.RadiusDrag.Kind != 0, c.armed) << c.name;
    if (!c.armed) continue;
    EXPECT_EQ(w.main.RadiusDrag.Element.Index, 1) << c.name;
    EXPECT_EQ(w.main.RadiusDrag.EndX, c.type == 1 ? 10 : 5 * std::cos(kPi / 2)) << c.name;
    EXPECT_EQ(w.main.RadiusDrag.Geometry[2], c.type == 1 ? 0 : 5) << c.name;
    EXPECT_EQ(w.main.Picked.ElementType, 0) << c.name;
  }
}

TEST(BufferPointEdit, MovesTheVertexByTheTypedWordsAndTheNeighbourFollows) {
  struct Case {
    std::optional<std::string> answer;
    std::vector<Element> want;
  };
  const std::vector<Element> buffer = {{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}};
  const Case cases[] = {
      {"ix5", {{1, {0, 0, 15, 0, 0}}, {1, {15, 0, 10, 10, 0}}}},
      {"x 3 y -2", {{1, {0, 0, 3, -2, 0}}, {1, {3, -2, 10, 10, 0}}}},
      {"iy2 ix-1", {{1, {0, 0, 9, 2, 0}}, {1, {9, 2, 10, 10, 0}}}},
      {"a90 l4", {{1, {0, 0, 10, 4, 0}}, {1, {10, 4, 10, 10, 0}}}},
      {"a90 l0", buffer},
      {"a90", buffer},
      {"ix0.00005", buffer},
      {"nothing", buffer},
      {std::nullopt, buffer},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.main.Texts["ActionBuferPointEdit"].Hint = "Enter the point";
    w.input.Texts["Edit"].Hint = "before";
    w.Buffer(buffer);
    w.Pick(1, {0, 0, 10, 0, 0}, 10, 0, TForma::kBufferPick, 1);
    w.main.PanelBuf.Visible = true;
    std::string caption, prompt, start, hint;
    w.world.Platform.expectModal([&](ui::Form&) {
      caption = w.input.Caption;
      prompt = w.input.PanelInfo.Caption;
      start = w.input.Edit.Text;
      hint = w.input.Texts["Edit"].Hint;
      AnswerInput(w.input, c.answer);
    });
    w.main.ActionBuferPointEditExecute();
    const std::string name = c.answer.value_or("(cancel)");
    EXPECT_EQ(caption, "Enter the point") << name;
    EXPECT_NE(prompt.find("x10 y0"), std::string::npos) << prompt;
    EXPECT_EQ(start, "") << name;
    EXPECT_EQ(hint, "a...l...x...y...ix...iy") << name;
    EXPECT_EQ(w.input.Texts["Edit"].Hint, "before") << name;
    EXPECT_FALSE(w.main.PanelBuf.Visible) << name;
    ExpectBuffer(w, c.want, name);
  }
}

TEST(BufferPointEdit, AStartVertexTakesThePreviousLineAlong) {
  BufWorld w;
  w.Buffer({{1, {0, 0, 10, 0, 0}}, {1, {10, 0, 10, 10, 0}}});
  w.Pick(1, {10, 0, 10, 10, 0}, 10, 0, TForma::kBufferPick, 2);
  w.world.Platform.expectModal([&](ui::Form&) { AnswerInput(w.input, "iy-3"); });
  w.main.ActionBuferPointEditExecute();
  ExpectBuffer(w, {{1, {0, 0, 10, -3, 0}}, {1, {10, -3, 10, 10, 0}}}, "start vertex");
}

TEST(BufferPointEdit, NoQuestionWithoutACurrentBufferPick) {
  for (bool cleared : {false, true}) {
    BufWorld w;
    w.Buffer({{1, {0, 0, 10, 0, 0}}});
    if (cleared) {
      w.Pick(1, {0, 0, 10, 0, 0}, 10, 0, TForma::kBufferPick, 1);
      // The buffer is emptied and filled anew: the old pick must not reach it.
      w.main.Buffer.Clear();
      w.Buffer({{1, {0, 0, 10, 0, 0}}});
    } else {
      w.Pick(1, {0, 0, 10, 0, 0}, 10, 0, TForma::kContourPick, 0);
    }
    w.main.ActionBuferPointEditExecute();
    EXPECT_EQ(w.world.Platform.ModalRuns, 0) << cleared;
    ExpectBuffer(w, {{1, {0, 0, 10, 0, 0}}}, "no question");
  }
}

TEST(BufferCirclePreview, ReadsDiametersAndRadiiOrClears) {
  struct Case {
    std::optional<std::string> answer;
    double r1, r2;
  };
  const Case cases[] = {
      {"10 20", 5, 10}, {"d10 20", 5, 10}, {"r3", 3, 0},   {"10 r3", 3, 0},
      {"r3 d8", 4, 0},  {"R2 4", 2, 4},   {"none", 0, 0}, {std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    BufWorld w;
    w.main.Texts["ActionBuferRadius"].Hint = "Show circle";
    std::string caption, prompt;
    w.world.Platform.expectModal([&](ui::Form&) {
      caption = w.input.Caption;
      prompt = w.input.PanelInfo.Caption;
      AnswerInput(w.input, c.answer);
    });
    w.main.ActionBuferRadiusExecute();
    const std::string name = c.answer.value_or("(cancel)");
    EXPECT_EQ(caption, "Show circle") << name;
    EXPECT_NE(prompt.find("d 10...20"), std::string::npos) << prompt;
    EXPECT_EQ(w.main.CirclePreviewRadius[0], c.r1) << name;
    EXPECT_EQ(w.main.CirclePreviewRadius[1], c.r2) << name;
  }
  BufWorld w;
  w.main.CirclePreviewRadius = {0, 4};
  w.main.ActionBuferRadiusExecute();
  EXPECT_EQ(w.main.CirclePreviewRadius, (std::array<double, 2>{0, 0}));
  EXPECT_EQ(w.world.Platform.ModalRuns, 0);
}

TEST(BufferCirclePreview, AStillClickAppendsThePointUnderTheMouse) {
  for (bool moved : {false, true}) {
    BufWorld w;
    w.Buffer({{1, {0, 0, 0, 0, 0}}});
    w.main.CirclePreviewRadius[0] = 5;
    w.main.MouseMoved = moved;
    w.main.MouseWorldX = 7;
    w.main.MouseWorldY = 8;
    w.main.FormMouseUp(0, 407, 292);
    ExpectBuffer(w, {{1, {0, 0, moved ? 0.0 : 7.0, moved ? 0.0 : 8.0, 0}}}, moved ? "moved" : "still");
  }
}

TEST(BufferCompensation, EachButtonSetsItsCodeOnEveryElement) {
  const struct {
    const char* button;
    std::uint8_t code;
    const char* caption;
  } cases[] = {{"SpeedButtonTyp0", 0, "3"}, {"SpeedButtonTyp1", 1, "3 / G41"}, {"SpeedButtonTyp2", 2, "3 / G42"},
               {"SpeedButtonTyp3", 3, "3 / G81"}};
  for (const auto& c : cases) {
    BufWorld w;
    w.Buffer({{1, {0, 0, 0, 0, 0}}, {1, {0, 0, 5, 5, 0}}});
    w.main.BufferCompensation = 2;
    bool ran = false;
    for (const auto& [name, handler] : TForma::Handlers()) {
      if (std::string(name) != c.button) continue;
      (w.main.*handler)();
      ran = true;
    }
    ASSERT_TRUE(ran) << c.button;
    EXPECT_EQ(w.main.BufferCompensation, c.code) << c.button;
    EXPECT_EQ(w.main.Buffer.at(1)->Compensation, c.code) << c.button;
    EXPECT_EQ(w.main.Buffer.at(2)->Compensation, c.code) << c.button;
    EXPECT_EQ(w.main.BufferCaption, c.caption) << c.button;
  }
}

TEST(BufferPointMarker, TheCursorTimerCentresThePanelOnThePickedBufferPoint) {
  BufWorld w;
  TFormaSettings& settings = w.world.create<TFormaSettings>();
  settings.ColorCursor = 0x123456;
  w.Buffer({{1, {0, 0, 10, 20, 0}}});
  w.Pick(1, {0, 0, 10, 20, 0}, 10, 20, TForma::kBufferPick, 1);
  w.main.PanelBuf.Visible = false;
  w.main.TimerCursor.armOnce();
  w.main.TimerCursor.fire();
  EXPECT_TRUE(w.main.PanelBuf.Visible);
  EXPECT_EQ(w.main.PanelBuf.Left, 400);
  EXPECT_EQ(w.main.PanelBuf.Top, 270);
  EXPECT_EQ(w.main.PanelBuf.Width, 20);
  EXPECT_EQ(w.main.PanelBuf.Height, 20);
  EXPECT_EQ(w.main.PanelBufColor, 0x123456);

  // A contour pick shows no marker.
  w.main.PanelBuf.Visible = false;
  w.Pick(1, {0, 0, 10, 20, 0}, 10, 20, TForma::kContourPick, 0);
  w.main.TimerCursor.armOnce();
  w.main.TimerCursor.fire();
  EXPECT_FALSE(w.main.PanelBuf.Visible);
}

}  // namespace buffer_commands_test
