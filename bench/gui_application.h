#pragma once
// The painters need a GUI application for their fonts; one for the process,
// on the offscreen platform unless another is named. The benchmarks' main
// destroys it (ReleaseApplication) before Qt's own statics are destroyed at
// exit: an application still alive then crashes the process on its way out.
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

inline std::unique_ptr<QGuiApplication>& BenchApplication() {
  static std::unique_ptr<QGuiApplication> app;
  return app;
}

inline void EnsureApplication() {
  std::unique_ptr<QGuiApplication>& app = BenchApplication();
  if (app || QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "zarno_bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);
}

inline void ReleaseApplication() { BenchApplication().reset(); }
