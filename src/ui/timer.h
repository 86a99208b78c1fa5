#pragma once
// One-shot timers. Arming a timer that is already armed does nothing, so a
// burst of changes is handled by one tick.
#include <functional>

namespace ui {

class Timer {
public:
  Timer(int intervalMs, std::function<void()> onTick);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Starts the timer unless it is already armed.
  void armOnce();
  void stop();
  bool armed() const { return armed_; }

  int Interval;
  std::function<void()> OnTick;
  // Free for the owner's use, as on any control.
  int Tag = 0;

  // Called by the platform when the interval has passed: disarms, then ticks.
  void fire();

private:
  bool armed_ = false;
};

}  // namespace ui
