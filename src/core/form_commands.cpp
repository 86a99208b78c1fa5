#include "core/form_commands.h"

#include "core/forms.h"
#include "core/text.h"

int FormCommandForExtension(std::string_view fileName) {
  const std::string upper = text::UpperAscii(fileName);
  if (upper.ends_with(".STEP")) return CmdOpenStep;
  if (upper.ends_with(".STP")) return CmdOpenStp;
  if (upper.ends_with(".STL")) return CmdOpenStl;
  if (upper.ends_with(".DXF")) return CmdOpenDxf;
  if (upper.ends_with(".ZO")) return CmdOpenProject;
  return 0;
}

void SendFormCommand(ui::Form& target, int code, const std::string& path) {
  Application.HintText = path;
  target.HandleFormCommand(code);
  Application.HintText.clear();
}
