/*
 * Forks so that giving up root, which a process cannot take back, happens only in the child; the
 * child's exit status carries the result of its checks back to the calling test.
 */
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mimbelu {

bool RunUnprivileged(const std::filesystem::path& tree, const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return true;
  }
  constexpr uid_t kNobody = 65534;
  constexpr int kCannotSwitch = 77;
  // Output still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    std::error_code ec;
    ::lchown(tree.c_str(), kNobody, kNobody);
    for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      ::lchown(it->path().c_str(), kNobody, kNobody);
    // The groups go before the user: after setuid the process no longer has the right to change
    // them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kCannotSwitch);
    body();
    // _exit does not flush stdio, so failure messages still buffered would be lost.
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  // 77 means the body never ran, which keeps it apart from 1, a failed check.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotSwitch) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the unprivileged part failed (see above; wait status " << status << ")";
  // Back to root's files, so the test's own clean-up and checks work as before.
  std::error_code ec;
  ::lchown(tree.c_str(), 0, 0);
  for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    ::lchown(it->path().c_str(), 0, 0);
  return true;
}

}  // namespace mimbelu
