#pragma once
// The CPU time of the calling thread as a clock. The benchmarks that set one
// way of working against another time both sides with it: a busy machine
// that takes the processor away in the middle of one side counts against
// neither.
#include <sys/resource.h>

#include <chrono>
#include <ctime>

struct ThreadClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadClock>;
  static constexpr bool is_steady = true;
  static time_point now() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<rep>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
  }
};

// The processor time of the finished child processes, for timing another
// program run as a process against the calling thread.
inline ThreadClock::duration ChildrenTime() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto time = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
  return std::chrono::duration_cast<ThreadClock::duration>(time(usage.ru_utime) + time(usage.ru_stime));
}
