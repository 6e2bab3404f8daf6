#pragma once
// Debug log: plain developer messages at three levels, with an optional context object.
//
//   Log::Message("ITEM SIN ID");
//   Log::Error(fmt::format("prefab {}: {}", path, what), &someObject);
//
// Lines go to stderr and, once SetFile() was called, to a file. Tests capture lines with
// Log::Capture (an RAII guard); nothing in the game depends on what is logged.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mimbelu {

class Object;

enum class LogLevel { Message, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
public:
  static void Message(std::string_view text, const Object* context = nullptr);
  static void Warning(std::string_view text, const Object* context = nullptr);
  static void Error(std::string_view text, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

  // A file grown past this is renamed to "<file>.1" (replacing the older one) and a new one
  // is started, so the log never holds more than about twice this.
  static constexpr uint64_t kDefaultMaxFileBytes = 4ull << 20;
  // Also append every line to this file (the data directory's log); an empty path stops it.
  // The file is created 0600 and never followed through a symbolic link; false (with a line
  // on stderr) when it cannot be opened, and the log goes on without a file.
  static bool SetFile(const std::filesystem::path& path, uint64_t maxBytes = kDefaultMaxFileBytes);
  // The file SetFile opened (empty when there is none).
  static std::filesystem::path FilePath();
  // Lines below this level stay off stderr (the scenario runner shows only warnings and
  // errors there: its standard output carries the answers).
  static void SetStderrLevel(LogLevel least);
  // Nothing at all on stderr (benchmarks, fuzz targets).
  static void SetQuiet(bool quiet);
  // Errors written since the program started (whoever runs the game can tell it went wrong).
  static int ErrorCount();

  // Collects every line written while it lives; captures nest.
  class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines_;
    Capture* previous_;
  };
};

}  // namespace mimbelu
