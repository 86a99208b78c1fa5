#include "app/program_main.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/window_set.h"
#include "core/folders.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "mainwindow/main_form.h"
#include "ui/exit_signals.h"
#include "ui/paint/message_capture.h"
#include "ui/platform.h"
#include "ui/qt/qt_platform.h"

namespace {

const char kNoDisplay[] = "zarno needs a graphical display (X11 or Wayland) and found none.\n";

// A display the toolkit can use is named by one of these; QT_QPA_PLATFORM
// names a platform of the user's choice (offscreen, vnc, ...).
bool DisplayNamed() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

void TellNoDisplay() {
  std::fputs(kNoDisplay, stderr);
  std::_Exit(1);
}

// Tells what could not be used at start, each once, in the interface
// language: the start-up steps have checked a language by now.
void TellStartProblems(const std::string& folderProblem) {
  TFormaSettings& settings = *FormaSettings;
  const auto& m = settings.Messages;
  std::vector<std::pair<const std::string*, std::string>> problems;
  if (!folderProblem.empty()) problems.push_back({&m.ProgramFolderUnusable, folderProblem});
  if (!settings.SettingsFileKept.empty())
    problems.push_back({&m.SettingsFileKept, settings.SettingsFileKept});
  else if (settings.SettingsFileUnusable && folderProblem.empty())
    problems.push_back({&m.ProgramFolderUnusable, settings.ActionOpen.Hint});
  if (const std::vector<std::string> copies = TForma::TakeRecoveryCopies(); !copies.empty())
    problems.push_back({&m.RecoveryCopiesKept, textfile::JoinLines(copies, "\r\n")});
  if (problems.empty()) return;
  settings.TranslateMessages();
  for (const auto& [text, path] : problems) ui::showMessage(*text + "\r\n" + path);
}

}  // namespace

int RunProgram(const StartRequest& request) {
  ui::Platform& platform = ui::platform();
  ui::ExitSignals exitSignals;
  int exitSignal = 0;
  platform.watchReadable(exitSignals.fd(), [&] {
    const int signal = exitSignals.take();
    if (signal == 0 || exitSignal != 0) return;
    exitSignal = signal;
    // Unsaved work survives as a copy beside the project; the project's own
    // file is left as the user last saved it.
    if (TForma* main = Forma.ifCreated()) main->WriteRecoveryCopy();
    if (TFormaSettings* settings = FormaSettings.ifCreated()) settings->QuietExit = true;
    platform.quit(ui::ExitSignals::exitCode(signal));
  });

  const std::string folderProblem = FolderServices().CompleteProgramFolder();
  int rc = 0;
  {
    WindowSet windows;
    windows.create(request);
    // A signal during the first-run dialog abandons the start like its close
    // box; one before the loop keeps the loop from running.
    if (windows.startUp(request)) {
      if (exitSignal == 0) TellStartProblems(folderProblem);
      if (exitSignal == 0) rc = platform.runMessageLoop();
    }
    windows.destroy();
  }
  platform.watchReadable(exitSignals.fd(), nullptr);
  return exitSignal != 0 ? ui::ExitSignals::exitCode(exitSignal) : rc;
}

int ProgramMain(int argc, char** argv) {
  const CommandLine commandLine = ReadCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (!commandLine.Error.empty()) {
    std::fputs((commandLine.Error + "\n").c_str(), stderr);
    return kUsageExitCode;
  }
  if (commandLine.Request.Help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!DisplayNamed()) {
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  // While the application object is made, the toolkit's messages are held
  // back: when no display can be opened it reports in several lines and
  // aborts, and the user is told in one line instead. Once it is up, what
  // was held is passed on.
  ui::paint::MessageCapture held(TellNoDisplay);
  QApplication app(argc, argv);
  held.End();
  held.PassOn();
  // Numbers are read and written with from_chars/to_chars, but libraries
  // must not see a comma decimal separator either.
  std::setlocale(LC_NUMERIC, "C");
  ui::qt::QtPlatform platform;
  return RunProgram(commandLine.Request);
}
