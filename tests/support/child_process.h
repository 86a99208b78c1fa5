#pragma once
// Checks that run in a child process whose rights or limits differ from the
// test's: a user who may not write (the tests may run as root, who writes
// everywhere) and a full file system (a file-size limit; no mounts). The
// child's result comes back as its exit code; what it says goes to standard
// error.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

namespace childprocess {

// What a shell command writes to its standard output; empty when it could
// not be started.
inline std::string Output(const std::string& command) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// Runs setUp, then check, in a forked child; true when check returned true.
inline bool Run(const std::function<void()>& setUp, const std::function<bool()>& check) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setUp();
    const bool held = check();
    std::fflush(nullptr);
    _exit(held ? 0 : 1);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The user "nobody" owns none of the test's files and folders. A child that
// cannot become it ends at once, so no check runs with more rights than it
// claims.
constexpr uid_t kNobody = 65534;

// Runs check as a user who may write none of the files and folders the test
// made (as root: as nobody; otherwise as the test's own user, who must take
// away its own rights). Files the check is to read must be readable by all.
inline bool AsAnotherUser(const std::function<bool()>& check) {
  return Run(
      [] {
        if (geteuid() != 0) return;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
      },
      check);
}

// Runs check with files limited to `bytes`: a write beyond fails as on a
// full file system (SIGXFSZ ignored, so write() reports EFBIG).
inline bool WithFileSizeLimit(rlim_t bytes, const std::function<bool()>& check) {
  return Run(
      [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
      },
      check);
}

}  // namespace childprocess
