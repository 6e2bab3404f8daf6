#pragma once
// The share and web hit services as the program runs them, set up once the game is open:
//
//   WebServices web(game, WebServices::Mode::Window);  // pictures folder + viewer, hits over https
//   ... run ...
//   // leaving the scope stops the hit worker (joined within a second) and restores the doubles
//
// Window: pictures go to the player's pictures folder (PicturesDir) and open in the desktop's
// viewer; hits go out through libcurl, if the settings name a host. Screenshot: the same without
// the viewer. Runner: pictures go to $XDG_PICTURES_DIR or <data dir>/Pictures, no viewer, and
// hits stay in the recording double for `webhits`. The web analytics settings ("/analytics/...")
// are read from the platform's settings in every mode.
namespace mimbelu {

class Game;

class WebServices {
public:
  enum class Mode { Window, Screenshot, Runner };
  WebServices(const Game& game, Mode mode);
  ~WebServices();
  WebServices(const WebServices&) = delete;
  WebServices& operator=(const WebServices&) = delete;
};

}  // namespace mimbelu
