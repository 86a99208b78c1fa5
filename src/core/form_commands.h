#pragma once
// The FormCommand message by which the windows tell each other of changes.
// The file path of the open codes travels in Application.HintText: the sender
// sets it before the send and empties it afterwards; receivers only read it.
#include <string>
#include <string_view>

namespace ui {
class Form;
}

constexpr int FormCommand = 100;

enum FormCommandCode : int {
  CmdRefresh = 0,
  CmdProjectModified = 10,
  CmdRedraw = 20,
  CmdGeometryDeactivated = 50,
  CmdOpenProject = 100,
  CmdOpenDxf = 300,
  CmdOpenStl = 400,
  CmdOpenStp = 500,
  CmdOpenStep = 600,
  CmdLanguageChanged = 2000,
  CmdEditContour = 3000,
  CmdNewContourG40 = 3040,
  CmdNewContourG41 = 3041,
  CmdNewContourG42 = 3042,
  CmdNewContourG81 = 3081,
  CmdMemoChanged = 3091,
  CmdMemoSaved = 3092,
};

// The open command for a file by its extension (upper-cased, tested in the
// order .STEP, .STP, .STL, .DXF, .ZO), or 0 when the file is to be opened
// with the shell instead.
int FormCommandForExtension(std::string_view fileName);

// Sends a command to one form alone with the file path in the hint text, as
// the DXF and model windows' own Open commands do.
void SendFormCommand(ui::Form& target, int code, const std::string& path);
