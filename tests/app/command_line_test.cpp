// The command line: which window starts, and every command line that cannot
// start the program told in one line before any window opens.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/world.h"

namespace command_line_test {

using Window = StartRequest::Window;

TEST(CommandLine, NamesTheWindowThatStartsAndItsFile) {
  TempFolder temp;
  const std::string dxf = temp.path("part.dxf"), stl = temp.path("part.stl");
  WriteFile(dxf, "0\r\nEOF\r\n");
  WriteFile(stl, "solid a\r\nendsolid a\r\n");
  const struct Case {
    std::vector<std::string> args;
    Window alone;
    std::string file;
    bool help;
  } cases[] = {
      {{}, Window::Main, "", false},
      {{"--dxf"}, Window::Dxf, "", false},
      {{"--dxf", dxf}, Window::Dxf, dxf, false},
      {{"--model"}, Window::Model, "", false},
      {{"--model", stl}, Window::Model, stl, false},
      // The toolkit's own options pass, with their values.
      {{"-platform", "offscreen", "--model", stl}, Window::Model, stl, false},
      {{"--dxf", "-style", "fusion"}, Window::Dxf, "", false},
      {{"--help"}, Window::Main, "", true},
      {{"-h"}, Window::Main, "", true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = ReadCommandLine(c.args);
    EXPECT_EQ(line.Error, "");
    EXPECT_EQ(line.Request.Alone, c.alone);
    EXPECT_EQ(line.Request.File, c.file);
    EXPECT_EQ(line.Request.Help, c.help);
  }
}

TEST(CommandLine, WhatCannotStartIsOneLineNamingTheProblem) {
  TempFolder temp;
  const std::string dxf = temp.path("part.dxf");
  WriteFile(dxf, "0\r\nEOF\r\n");
  const std::string unreadable = UnreadableFile(temp);
  const struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--sketch"}, "zarno: unknown option --sketch (zarno --help lists the options)"},
      {{"-x"}, "zarno: unknown option -x (zarno --help lists the options)"},
      {{dxf}, "zarno: unexpected argument " + dxf + " (a file is opened with --dxf FILE or --model FILE)"},
      {{"--dxf", dxf, "--model"}, "zarno: --dxf and --model cannot be given together; start one window at a time"},
      {{"--model", "--dxf", dxf},
       "zarno: --dxf and --model cannot be given together; start one window at a time"},
      {{"--dxf", temp.path("missing.dxf")}, "zarno: " + temp.path("missing.dxf") + ": no such file"},
      {{"--model", temp.path("missing/part.stl")}, "zarno: " + temp.path("missing/part.stl") + ": no such file"},
      {{"--dxf", temp.path()}, "zarno: " + temp.path() + ": is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const CommandLine line = ReadCommandLine(c.args);
    EXPECT_EQ(line.Error, c.error);
    EXPECT_EQ(line.Error.find('\n'), std::string::npos);
  }
  const CommandLine line = ReadCommandLine({"--model", unreadable});
  EXPECT_TRUE(line.Error.starts_with("zarno: " + unreadable + ": cannot be read (")) << line.Error;
}

TEST(CommandLine, TheUsageListsEveryOption) {
  const std::string usage = UsageText();
  for (const char* option : {"--dxf [FILE]", "--model [FILE]", "--help"}) EXPECT_NE(usage.find(option), std::string::npos);
}

}  // namespace command_line_test
