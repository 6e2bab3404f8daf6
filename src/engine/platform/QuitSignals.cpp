#include "engine/platform/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace mimbelu {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnQuitSignal(int signal) {
  if (g_signal == 0) g_signal = signal;
  // A script read from standard input must end even when the signal came just before the read
  // began: from now on standard input reads as ended. open, dup2 and close are async-safe.
  const int saved = errno;
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  errno = saved;
}

}  // namespace

void QuitSignals::Install() {
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read blocked on standard input returns, and the runner sees the signal.
  action.sa_flags = 0;
  for (const int s : {SIGHUP, SIGINT, SIGTERM}) ::sigaction(s, &action, nullptr);
}

int QuitSignals::Received() { return g_signal; }

int QuitSignals::ExitCode(int normalCode) { return g_signal ? 128 + g_signal : normalCode; }

const char* QuitSignals::Name(int signal) {
  switch (signal) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
  }
  return "a signal";
}

}  // namespace mimbelu
