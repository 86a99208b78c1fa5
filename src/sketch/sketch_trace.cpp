// Text tracing.
#include "sketch/sketch_form.h"

void TFormaSketch::DrawTextScanPreview() {}
