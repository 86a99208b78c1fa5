#pragma once
// The painters need a GUI application for their fonts; one for the process,
// on the offscreen platform unless another is named.
#include <QGuiApplication>

#include <cstdlib>

// The application lives as long as the process: destroying it among the
// exit handlers, after Qt's own globals have gone, crashes.
inline void EnsureApplication() {
  if (QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "zarno_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}
