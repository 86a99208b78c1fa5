// The construction preview.
#include "sketch/sketch_form.h"

void TFormaSketch::PreviewConstruction() {}
