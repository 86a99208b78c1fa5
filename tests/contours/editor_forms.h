#pragma once
// The forms the contour editor reaches, created in the program's order: for
// the tests of the editor's form and of its window.
#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "contours/syntax_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "support/world.h"

namespace editortest {

struct EditorForms {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSyntax& syntax = world.create<TFormaSyntax>();
  TFormaEditor& editor = world.create<TFormaEditor>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaInsel& insel = world.create<TFormaInsel>();
  TFormaSettings& settings = world.create<TFormaSettings>();
};

}  // namespace editortest
