#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

// Window and paint tests run on the offscreen platform: no display needed,
// and nothing appears on a developer's screen.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
