#pragma once
// The painters need a GUI application for their fonts; one for the process,
// on the offscreen platform unless another is named.
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

inline void EnsureApplication() {
  static std::unique_ptr<QGuiApplication> app;
  if (app || QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "zarno_bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);
}
