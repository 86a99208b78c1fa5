// The program's entry without a display: one line, exit code 1, no abort.
#include "app/program_main.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>

namespace program_main_test {

// Starts the program with only this display named (nullptr: none at all).
[[noreturn]] void StartWithDisplay(const char* display) {
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("WAYLAND_DISPLAY");
  if (display) setenv("DISPLAY", display, 1);
  else unsetenv("DISPLAY");
  char name[] = "zarno";
  char* argv[] = {name, nullptr};
  int argc = 1;
  std::exit(ProgramMain(argc, argv));
}

TEST(ProgramMainDeathTest, WithoutADisplayItSaysSoInOneLineAndEndsWithOne) {
  struct Case {
    const char* how;
    const char* display;  // nullptr: not set
  } cases[] = {
      {"no display named", nullptr},
      {"an empty display name", ""},
      {"a display that cannot be opened", ":4711"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(StartWithDisplay(c.display), testing::ExitedWithCode(1),
        testing::Eq("zarno needs a graphical display (X11 or Wayland) and found none.\n"))
        << c.how;
  }
}

}  // namespace program_main_test
