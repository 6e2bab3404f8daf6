#include "engine/services/NotificationsSpawn.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mimbelu {
namespace {

int StatusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kProgramNotStarted;
}

// Waits for `pid` without blocking the game for longer than `timeoutMs`.
int Reap(pid_t pid, int timeoutMs) {
  int status = 0;
  const timespec pause{0, 2'000'000};  // 2 ms
  for (int waited = 0;; waited += 2) {
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return StatusCode(status);
    if (got < 0 && errno != EINTR) return kProgramNotStarted;
    if (waited >= timeoutMs) break;
    ::nanosleep(&pause, nullptr);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return 128 + SIGKILL;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, int timeoutMs) {
  if (argv.empty() || argv[0].empty()) return kProgramNotStarted;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&actions) != 0) return kProgramNotStarted;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return kProgramNotStarted;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child gets nothing of the game's: not its store, its log or its window.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  // The game's quit-signal handlers go away with exec anyway; what it ignores or blocks would
  // not, so the child starts with the defaults and an empty mask.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (const int s : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGCHLD, SIGQUIT}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0) return error == ENOENT || error == EACCES ? kProgramNotFound : kProgramNotStarted;
  return Reap(pid, timeoutMs);
}

}  // namespace mimbelu
