#pragma once
// Starts a helper program (the per-user timer tools of the notification backend) the safe way:
// an argument vector searched on PATH, no shell, standard streams on /dev/null, every other
// descriptor of the game closed in the child, default signal handling, and the child reaped.
//
//   const int code = RunProgram({"systemd-run", "--user", "--version"});
//   if (code == kProgramNotFound) ...   // no such program on this machine
#include <string>
#include <vector>

namespace mimbelu {

constexpr int kProgramNotFound = 127;  // as a shell reports it
constexpr int kProgramNotStarted = -1;  // any other reason the child did not start

// Runs `argv` and waits for it, at most `timeoutMs` (then it is killed): its exit status,
// 128 + the signal that ended it, kProgramNotFound or kProgramNotStarted.
int RunProgram(const std::vector<std::string>& argv, int timeoutMs = 10000);

}  // namespace mimbelu
