#include "ui/exit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "ui/testing/test_platform.h"

namespace exit_signals_test {

// The action a signal has now.
void (*ActionOf(int signal))(int) {
  struct sigaction now = {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

TEST(ExitSignals, TheFirstSignalWaitsForTheMessageLoop) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    ui::ExitSignals signals;
    ASSERT_GE(signals.fd(), 0);
    EXPECT_EQ(signals.take(), 0);
    raise(signal);  // handled: the test goes on
    EXPECT_EQ(signals.take(), signal);
    EXPECT_EQ(signals.take(), 0);
    EXPECT_EQ(ui::ExitSignals::exitCode(signal), 128 + signal);
  }
}

TEST(ExitSignals, TheWatchingLoopHearsOfIt) {
  ui::testing::TestPlatform platform;
  ui::ExitSignals signals;
  std::vector<int> heard;
  platform.watchReadable(signals.fd(), [&] { heard.push_back(signals.take()); });
  platform.advance(10);
  EXPECT_TRUE(heard.empty());
  raise(SIGHUP);
  platform.advance(10);
  EXPECT_EQ(heard, std::vector<int>{SIGHUP});
  platform.watchReadable(signals.fd(), nullptr);
}

TEST(ExitSignals, TheFormerActionsComeBack) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before = {};
  sigaction(SIGHUP, &ignore, &before);
  {
    ui::ExitSignals signals;
    EXPECT_NE(ActionOf(SIGHUP), SIG_IGN);
    EXPECT_NE(ActionOf(SIGTERM), SIG_DFL);
  }
  EXPECT_EQ(ActionOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(ActionOf(SIGTERM), SIG_DFL);
  sigaction(SIGHUP, &before, nullptr);
}

TEST(ExitSignalsDeathTest, ASecondSignalEndsTheProgramAtOnce) {
  struct Case {
    int first, second;
  } cases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGTERM}, {SIGTERM, SIGHUP}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          ui::ExitSignals signals;
          raise(c.first);
          raise(c.second);
          std::exit(0);  // not reached
        },
        testing::ExitedWithCode(128 + c.second), "")
        << c.first << " then " << c.second;
  }
}

TEST(ExitSignalsDeathTest, OneSignalAloneDoesNotEndTheProgram) {
  EXPECT_EXIT(
      {
        ui::ExitSignals signals;
        raise(SIGTERM);
        std::exit(signals.take() == SIGTERM ? 7 : 8);
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace exit_signals_test
