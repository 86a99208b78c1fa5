#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

// Tests of what a window manager sees run on the X server that ./test.sh
// starts: the xcb platform gives windows their real transient parents and
// stacking flags. Without a display they fall back to the offscreen platform
// and skip themselves.
int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
