#pragma once
// SIGTERM, SIGINT and SIGHUP end the program through its ordinary exit steps
// (the message loop ends, the windows are destroyed, Settings.ini is written),
// never in the middle of one. The handler only notes the signal in a pipe,
// whose reading end the message loop watches; a second signal, while the
// first is being handled, ends the process at once.
namespace ui {

class ExitSignals {
public:
  // Installs the handlers; the previous ones come back with the destructor.
  // Only one object may exist at a time.
  ExitSignals();
  ~ExitSignals();
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

  // Becomes readable when a signal arrived; -1 when no pipe could be made
  // (the signals then keep their default action).
  int fd() const;
  // The signal that arrived and was not taken yet, or 0. Never blocks.
  int take();

  // The exit code of a program that ended on a signal: 128 + its number.
  static int exitCode(int signal) { return 128 + signal; }
};

}  // namespace ui
