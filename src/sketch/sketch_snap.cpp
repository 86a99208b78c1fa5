// The sketch's snapping.
#include "sketch/sketch_form.h"

void TFormaSketch::SnapToElements() {}
