#pragma once
// Runs part of a test as an ordinary user, so that file permissions really apply: root (as the
// tests run in CI) reads a 0000 file and writes into a 0500 folder.
//
//   if (!RunUnprivileged(root, [&] { EXPECT_FALSE(store.Open(dir)); })) GTEST_SKIP() << "...";
//
// As root the body runs in a forked child whose user is nobody (65534), after `tree` was handed
// to that user; the child's failures are printed by it and fail the calling test. Otherwise the
// body simply runs. False (the body did not run) when root cannot switch users.
#include <filesystem>
#include <functional>

namespace mimbelu {

bool RunUnprivileged(const std::filesystem::path& tree, const std::function<void()>& body);

}  // namespace mimbelu
