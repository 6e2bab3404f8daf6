// The gallery's language page in the program: --locale picks the language its labels speak, and
// a language picked in the game relabels it at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Files.h"

namespace {
namespace fs = std::filesystem;

using mimbelu::testing::Slurp;

// Runs the built program as a child process, once for each locale, and judges it only by its exit
// status and printed output. Each case writes a script into a directory named after the process
// id, starts the binary headless, and reads the captured output back. The script prints the
// heading and the advert offer, switches to language 0 and prints the heading again, so one run
// shows both the start-up language and the relabelling.
TEST(GalleryLanguages, TheLanguagePageSpeaksTheLanguageOfTheLocale) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_gallery_lang_" + std::to_string(::getpid()));
  const struct {
    const char* locale;
    const char* heading;  // Choose_an_item
    const char* offer;    // Watch_a_trailer_1 with the reward of a first start
  } cases[] = {
      {"fr_FR.UTF-8", "Choisis un objet\u00a0!", "Regarde une vidéo et gagne au moins 20 ★\u00a0!"},
      {"ja_JP", "えらんでね！", "どうがを みると ほしが 20こ いじょう もらえるよ！"},
      {"ko_KR", "하나 골라 보세요!", "영상을 보면 별을 20개 이상 받아요!"},
      {"zh_CN", "选一样东西吧！", "看视频，至少能得到 20 颗星星！"},
  };
  for (const auto& c : cases) {
    // The data directory goes too: a run ends by choosing language 0, and a stored choice would
    // win over the next case's locale.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "start\nframes 1\nui Idioma/Cabecera\nui Idioma/Anuncio\n"
                                         "call Textos:LocalizationManager.SetCurrentID 0\nui Idioma/Cabecera\n";
    const std::string cmd = std::string("'") + MIMBELU_BINARY + "' --gallery --headless --locale " + c.locale +
                            " --data-dir '" + (dir / "data").string() + "' --script '" + (dir / "script.txt").string() +
                            "' > '" + (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.locale << ": " << Slurp(dir / "err.txt");
    const std::string out = Slurp(dir / "out.txt");
    EXPECT_NE(out.find(std::string("ui Idioma/Cabecera = text=\"") + c.heading + "\""), std::string::npos)
        << c.locale << "\n" << out;
    EXPECT_NE(out.find(std::string("ui Idioma/Anuncio = text=\"") + c.offer + "\""), std::string::npos)
        << c.locale << "\n" << out;
    // The first heading was printed in the case's own language, so an English one can only come
    // from after the switch.
    EXPECT_NE(out.find("ui Idioma/Cabecera = text=\"Pick something!\""), std::string::npos) << c.locale << "\n" << out;
  }
  fs::remove_all(dir);
}

}  // namespace
