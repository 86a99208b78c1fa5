#include "ui/exit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace ui {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe, the count and the handlers before are no object's: the system
// calls a signal handler as a plain function with nothing of the program's
// but the signal. ExitSignals sets them up and puts them back.
int pipeFds[2] = {-1, -1};
std::atomic<int> received{0};
struct sigaction previous[std::size(kSignals)];

// Runs in signal context: only async-signal-safe calls.
extern "C" void OnExitSignal(int signal) {
  if (received.fetch_add(1) > 0) _exit(ExitSignals::exitCode(signal));
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t n = write(pipeFds[1], &number, 1);
  errno = saved;
}

}  // namespace

ExitSignals::ExitSignals() {
  received = 0;
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipeFds[0] = pipeFds[1] = -1;
    return;
  }
  struct sigaction action = {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

ExitSignals::~ExitSignals() {
  if (pipeFds[0] < 0) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
  close(pipeFds[0]);
  close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
  received = 0;
}

int ExitSignals::fd() const { return pipeFds[0]; }

int ExitSignals::take() {
  if (pipeFds[0] < 0) return 0;
  unsigned char number = 0;
  ssize_t n;
  do n = read(pipeFds[0], &number, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 ? number : 0;
}

}  // namespace ui
