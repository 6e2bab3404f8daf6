#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace mimbelu {
namespace {
std::mutex g_mutex;
std::ofstream g_file;
bool g_quiet = false;
Log::Capture* g_capture = nullptr;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Message(std::string_view text, const Object* context) { Write(LogLevel::Message, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  std::string line = LevelName(level);
  line += text;
  if (context) {
    const std::string who = context->LogName();
    if (!who.empty()) line += " (" + who + ")";
  }
  std::lock_guard lock(g_mutex);
  for (Capture* c = g_capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
  if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
  if (g_file.is_open()) {
    g_file << line << '\n';
    g_file.flush();
  }
}

void Log::SetFile(const std::filesystem::path& path) {
  std::lock_guard lock(g_mutex);
  if (g_file.is_open()) g_file.close();
  if (!path.empty()) g_file.open(path, std::ios::app);
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(g_mutex);
  g_quiet = quiet;
}

Log::Capture::Capture() {
  std::lock_guard lock(g_mutex);
  previous_ = g_capture;
  g_capture = this;
}

Log::Capture::~Capture() {
  std::lock_guard lock(g_mutex);
  // Captures are scoped, so this one is the innermost.
  g_capture = previous_;
}

bool Log::Capture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::Capture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace mimbelu
