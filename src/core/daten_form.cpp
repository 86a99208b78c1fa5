#include "core/daten_form.h"

void TFormaDaten::FormCreate() { LocateToolFile(); }
