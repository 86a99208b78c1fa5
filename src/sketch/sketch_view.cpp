// The sketch view: fit, zoom and pan.
#include "sketch/sketch_form.h"

void TFormaSketch::ActionReferensExecute() {}

void TFormaSketch::TimerTimer() {}
