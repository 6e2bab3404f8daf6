#pragma once
// Debug log: plain developer messages at three levels, with an optional context object.
//
//   Log::Message("ITEM SIN ID");
//   Log::Error(fmt::format("prefab {}: {}", path, what), &someObject);
//
// Lines go to stderr and, once SetFile() was called, to a file. Tests capture lines with
// Log::Capture (an RAII guard); nothing in the game depends on what is logged.
#include <string>
#include <string_view>
#include <vector>
#include <filesystem>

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

  // Also append every line to this file (the data directory's log); empty path stops it.
  static void SetFile(const std::filesystem::path& path);
  // Silences stderr (the scenario runner keeps its standard output clean).
  static void SetQuiet(bool quiet);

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
