// "Эскизы" ("Sketches"): the compiled contours copied into the sketch.
#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "mainwindow/buffer_form.h"
#include "sketch/sketch_form.h"
#include "ui/platform.h"

void MainBufferForm::ActionKonturSketchExecute() {
  TFormaGeom& geom = *FormaGeom;
  bool compiled = false;
  for (std::int32_t i = 1; i <= geom.ElementCount && !compiled; ++i) compiled = geom.ElementStore.at(i) != nullptr;
  if (!compiled) return;
  TFormaSketch& sketch = *FormaSketch;
  if (sketch.TraceRunning()) return;
  // The sketch is replaced: unsaved drawing is asked about, and the copy is
  // no longer the file the sketch came from.
  if (sketch.Modified) {
    const std::string question = FormaSettings ? FormaSettings->Messages.ChangeQuestion : std::string();
    if (ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) != ui::idYes)
      return;
  }
  sketch.ClearSketchElements();
  sketch.SketchFileName.clear();
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.ElementStore.at(i);
    if (!e) continue;
    if (!sketch.AddSketchElement()) return;
    sketch.CurrentElement->ElementType = e->ElementType;
    sketch.CurrentElement->Geometry = e->Geometry;
  }
  sketch.CompactSketchElements();
  sketch.ActionReferensExecute();
  sketch.Show();
}
