#pragma once
// A desktop program of the test's own, set as the default for some file types: a script that
// writes its argument count and then each argument on a line, so a test sees exactly what the
// backend started it with.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Files.h"

namespace mimbelu::testing {

// Writes `dir`/<program>, its desktop entry (Exec=<program> <execArg>) and the defaults list,
// then points the XDG folders at `dir`. Call it before any GIO call: GIO reads them once.
// `moreDataDirs` (":/usr/share") keeps the system's file-type database in view.
inline void InstallStandInApp(const std::filesystem::path& dir, const std::string& program,
                              const std::string& title, const std::string& execArg,
                              const std::vector<std::string>& mimeTypes, const std::string& record,
                              const std::string& moreDataDirs = "") {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "data" / "applications");
  fs::create_directories(dir / "config");
  const fs::path exe = dir / program;
  const std::string tmp = (dir / (record + ".tmp")).string();
  std::ofstream(exe) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << tmp << "' && mv '" << tmp << "' '"
                     << (dir / record).string() << "'\n";
  fs::permissions(exe, fs::perms::owner_all);
  const std::string entry = "mimbelutest" + program + ".desktop";
  std::string types, defaults;
  for (const std::string& t : mimeTypes) {
    types += t + ";";
    defaults += t + "=" + entry + "\n";
  }
  std::ofstream(dir / "data" / "applications" / entry)
      << "[Desktop Entry]\nType=Application\nName=" << title << "\nExec=" << exe.string() << " " << execArg
      << "\nMimeType=" << types << "\n";
  std::ofstream(dir / "config" / "mimeapps.list") << "[Default Applications]\n" << defaults;
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  setenv("XDG_DATA_DIRS", ((dir / "data").string() + moreDataDirs).c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (dir / "config").c_str(), 1);
}

// What the stand-in program wrote, waiting up to five seconds for it to run.
inline std::string StandInRecord(const std::filesystem::path& file) {
  for (int i = 0; i < 100 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return Slurp(file);
}

}  // namespace mimbelu::testing
