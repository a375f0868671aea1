// kvn_bench_run: runs one command as a child process and prints its wall time in seconds, its
// peak resident memory in KiB, its exit status and its user and system processor time in
// seconds (all its threads), as the kernel accounts them.
//
//   kvn_bench_run STDIN STDOUT COMMAND [ARG ...]     (STDIN, STDOUT: a path, or - for none)
//
// The peak memory of a child counts what its parent held when it was forked, so the benchmark's
// driver starts commands from this small program rather than from itself.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Points descriptor `target` at `path` ("-": /dev/null) in the child; false when it fails.
bool Redirect(const char* path, int target, int flags) {
  const int fd = open(std::strcmp(path, "-") == 0 ? "/dev/null" : path, flags, 0666);
  if (fd < 0) return false;
  if (fd != target) {
    if (dup2(fd, target) < 0) return false;
    close(fd);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: kvn_bench_run STDIN STDOUT COMMAND [ARG ...]\n", stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) {
    if (!Redirect(argv[1], STDIN_FILENO, O_RDONLY) ||
        !Redirect(argv[2], STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC)) {
      std::perror("kvn_bench_run: redirect");
      _exit(127);
    }
    execvp(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 1;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
  std::printf("%.6f %ld %d %.6f %.6f\n", wall.count(), usage.ru_maxrss, code,
              seconds(usage.ru_utime), seconds(usage.ru_stime));
  return 0;
}
