/*
 * Arms one-shot timers through the current platform. fire clears armed_ before the tick runs, so
 * the tick may arm the timer again.
 */
#include "ui/timer.h"

#include "ui/platform.h"

namespace ui {

Timer::Timer(int intervalMs, std::function<void()> onTick) : Interval(intervalMs), OnTick(std::move(onTick)) {}

Timer::~Timer() { stop(); }

void Timer::armOnce() {
  if (armed_) return;
  armed_ = true;
  platform().startTimer(*this, Interval);
}

void Timer::stop() {
  if (!armed_) return;
  armed_ = false;
  platform().stopTimer(*this);
}

void Timer::fire() {
  if (!armed_) return;
  armed_ = false;
  if (OnTick) OnTick();
}

}  // namespace ui
