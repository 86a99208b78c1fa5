#pragma once
// The main window with a few stored contours, the real contour table, editor
// and input dialog, for the commands on whole contours. The view is plain:
// world (x, y) lies at pixel (400 + x, 300 - y).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "contours/syntax_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "support/world.h"

namespace contourtest {

using Lines = std::vector<std::string>;

// A square run G41, a line run G40, a hole point, an angle run G42.
const Lines kSquare = {"(Square)", "g41", "x10 y10", "x50", "y50", "x10", "y10"};
const Lines kLine = {"(Line)", "g40", "x100 y10", "x140"};
const Lines kHole = {"(Hole)", "g81", "x200 y10"};
const Lines kAngle = {"(Angle)", "g42", "x10 y100", "x50", "y140"};

struct Spot {
  double x, y;
};
// Mouse positions on contour 1..4, on the derived contour 1002 and on a
// scratch contour (2000) that no slot holds.
constexpr Spot kOn1{30, 10}, kOn2{120, 10}, kOn3{200, 10}, kOn4{30, 100}, kOn1002{120, 50}, kOnScratch{-30, -20};

struct ContourWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSyntax& syntax = world.create<TFormaSyntax>();
  TFormaEditor& editor = world.create<TFormaEditor>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaInsel& insel = world.create<TFormaInsel>();
  TFormaSettings& settings = world.create<TFormaSettings>();

  ContourWorld() {
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    main.ViewAnchorX = 400;
    main.ViewAnchorY = 300;
    main.ViewScale = 1;
    for (const auto& [n, text] : {std::pair{1, kSquare}, {2, kLine}, {3, kHole}, {4, kAngle}})
      geom.ContourTexts[static_cast<std::size_t>(n)] = text;
    Compile();
  }
  // Compiles every slot and adds the derived contour 1002, a line from
  // (100, 50) to (140, 50), as an offset word of contour 2 would, and a
  // scratch line from (-40, -20) to (-20, -20).
  void Compile() {
    geom.RebuildAndCompile();
    for (const auto& [contour, y, x1, x2] : {std::tuple{1002, 50.0, 100.0, 140.0},
                                             {TFormaGeom::ShapeScratchContour, -20.0, -40.0, -20.0}}) {
      ASSERT_TRUE(geom.NewElement());
      TFormaGeom::GeomT& e = *geom.CurrentElement;
      e.Contour = contour;
      e.ElementType = 1;
      e.Geometry = {x1, y, x2, y, 0};
    }
  }
  void MouseAt(Spot s) {
    main.DrawFrozen = false;
    main.MouseX = static_cast<int>(std::lround(400 + s.x));
    main.MouseY = static_cast<int>(std::lround(300 - s.y));
  }
  void Select(const std::vector<std::int32_t>& entries) {
    main.Selection.fill(0);
    for (std::size_t i = 0; i < entries.size(); ++i) main.Selection[i + 1] = entries[i];
  }
  std::vector<std::int32_t> Selected() const {
    std::vector<std::int32_t> out;
    for (std::size_t i = 1; i < main.Selection.size() && main.Selection[i] != 0; ++i) out.push_back(main.Selection[i]);
    return out;
  }
};

// Lines joined with "|", for short failure messages.
inline std::string Show(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += (s.empty() ? "" : "|") + l;
  return s;
}

}  // namespace contourtest
