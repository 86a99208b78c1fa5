#include "app/program_main.h"

#include <QApplication>
#include <clocale>

#include "app/window_set.h"
#include "ui/qt/qt_platform.h"

int ProgramMain(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers are read and written with from_chars/to_chars, but libraries
  // must not see a comma decimal separator either.
  std::setlocale(LC_NUMERIC, "C");
  ui::qt::QtPlatform platform;

  WindowSet windows;
  windows.create();
  if (!windows.startUp()) {
    windows.destroy();
    return 0;
  }
  int rc = app.exec();
  windows.destroy();
  return rc;
}
