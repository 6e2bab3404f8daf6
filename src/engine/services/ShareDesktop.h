#pragma once
// DesktopShare: a shared picture becomes a JPEG file in the player's pictures folder, under a
// name that says what and when ("Mimbelu 2026-12-24 15-58-03.jpg"), then the desktop's default
// viewer for it is started through GIO (no shell), where the player can pass it on.
//
//   Services::SetShare(std::make_shared<DesktopShare>(PicturesDir(dataDir), true));
//
// The file is created exclusively: a name already taken (an earlier picture of the same second,
// or any file the player keeps there) gets " (2)", " (3)" ... instead, so a shared picture never
// overwrites anything, and a symbolic link in its place is never followed.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/Share.h"

namespace mimbelu {

// Where the player's pictures live: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs, read as a file, not through a
// shell), else ~/Pictures; each only when it is an existing directory. Else `fallback` (the data
// directory).
std::filesystem::path PicturesDir(const std::filesystem::path& fallback);

// Opens a new file "<stem><ext>", or "<stem> (n)<ext>" for the first n from 2 that is free, in
// `dir`, created exclusively with mode 0644. Answers the descriptor (the caller closes it) and
// sets `made`; -1 (errno set) when none could be made.
int CreateUniqueFile(const std::filesystem::path& dir, const std::string& stem, const std::string& ext,
                     std::filesystem::path& made);

class DesktopShare final : public Share {
public:
  // `openWithDesktop` false: the file is written and nothing is started (the scenario runner).
  DesktopShare(std::filesystem::path dir, bool openWithDesktop);
  std::string ShareJpeg(const ShareIntent& intent, const std::vector<uint8_t>& jpeg) override;

  const std::filesystem::path& dir() const { return dir_; }
  // The files written, oldest first.
  const std::vector<std::filesystem::path>& Written() const { return written_; }

private:
  std::filesystem::path dir_;
  bool open_;
  std::vector<std::filesystem::path> written_;
};

}  // namespace mimbelu
