#include "core/form_commands.h"

#include "core/forms.h"
#include "core/text.h"

int FormCommandForExtension(std::string_view fileName) {
  std::string upper = text::UpperAscii(fileName);
  auto endsWith = [&](std::string_view ext) {
    return upper.size() >= ext.size() && upper.compare(upper.size() - ext.size(), ext.size(), ext) == 0;
  };
  if (endsWith(".STEP")) return CmdOpenStep;
  if (endsWith(".STP")) return CmdOpenStp;
  if (endsWith(".STL")) return CmdOpenStl;
  if (endsWith(".DXF")) return CmdOpenDxf;
  if (endsWith(".ZO")) return CmdOpenProject;
  return 0;
}

void SendFormCommand(ui::Form& target, int code, const std::string& path) {
  Application.HintText = path;
  target.HandleFormCommand(code);
  Application.HintText.clear();
}
