#pragma once
// What the command line asks of a start: the main window, or the DXF or the
// model window alone with a file to open, or the list of options. Checked
// before any window opens; Qt-free.
#include <string>
#include <vector>

struct StartRequest {
  enum class Window { Main, Dxf, Model };
  Window Alone = Window::Main;
  // The file the window alone opens first; empty for none.
  std::string File;
  // --help: the options are listed and nothing starts.
  bool Help = false;
};

struct CommandLine {
  StartRequest Request;
  // One line telling what is wrong, without the line end; empty when the
  // command line can start the program.
  std::string Error;
};

// Reads the arguments after the program name. The toolkit's own options
// (-platform NAME, -display NAME, ...) are left to the toolkit.
CommandLine ReadCommandLine(const std::vector<std::string>& Args);

// The text --help prints.
std::string UsageText();

// The exit code of a command line that cannot start the program.
inline constexpr int kUsageExitCode = 2;
