// Opening the sound device where there may be none (CI, a server, a muted container): one log
// line says so, and nothing else reaches stderr.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace mimbelu {
namespace {

TEST(NoSoundCardTest, AtMostOneLineWhenTheDeviceDoesNotOpen) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ::unsetenv("SDL_AUDIODRIVER");
  const auto file = std::filesystem::temp_directory_path() / ("mimbelu_audio_err_" + std::to_string(::getpid()));
  Log::Capture log;
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 2);
  ::close(fd);
  const bool opened = AudioEngine::Get().OpenDevice();
  AudioEngine::Get().CloseDevice();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::ifstream in(file);
  std::stringstream err;
  err << in.rdbuf();
  std::filesystem::remove(file);
  int lines = 0;
  for (const char ch : err.str()) lines += ch == '\n';
  if (opened) {
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  } else {
    // The one line is the log's own warning, which names the reason.
    EXPECT_EQ(lines, 1) << err.str();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(err.str().find("warning: Audio:"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace mimbelu
