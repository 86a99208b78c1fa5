// The program's entry without a display: one line, exit code 1, no abort.
#include "app/program_main.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// Starts the program with these arguments and no display at all: a command
// line that cannot start must be told before the display is looked for.
[[noreturn]] void StartWith(std::vector<std::string> args) {
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("DISPLAY");
  args.insert(args.begin(), "zarno");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  std::exit(ProgramMain(argc, argv.data()));
}

TEST(ProgramMainDeathTest, ACommandLineThatCannotStartIsOneLineAndExitCodeTwo) {
  EXPECT_EXIT(StartWith({"--bogus"}), testing::ExitedWithCode(2),
              testing::Eq("zarno: unknown option --bogus (zarno --help lists the options)\n"));
  EXPECT_EXIT(StartWith({"--dxf", "/nonexistent/a.dxf", "--model"}), testing::ExitedWithCode(2),
              testing::Eq("zarno: --dxf and --model cannot be given together; start one window at a time\n"));
  EXPECT_EXIT(StartWith({"--model", "/nonexistent/a.stl"}), testing::ExitedWithCode(2),
              testing::Eq("zarno: /nonexistent/a.stl: no such file\n"));
  // The options are listed on standard output, without a display.
  EXPECT_EXIT(StartWith({"--help"}), testing::ExitedWithCode(0), testing::Eq(""));
}

}  // namespace program_main_test
