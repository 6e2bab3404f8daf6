// The runner's interface commands end to end, on the widget gallery: ui, tap, press/release,
// drag, type and over go through the real input and event system of the program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/Files.h"

namespace {
namespace fs = std::filesystem;

using mimbelu::testing::Slurp;

// Runs the gallery headless with a script; answers each query line with what it printed.
std::map<std::string, std::string> RunGallery(const std::string& script, std::string& errors) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_gallery_runner_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  const std::string cmd = std::string("'") + MIMBELU_BINARY + "' --gallery --headless --data-dir '" +
                          (dir / "data").string() + "' --script '" + (dir / "script.txt").string() + "' > '" +
                          (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(dir / "err.txt");
  std::map<std::string, std::string> answers;
  std::stringstream out(Slurp(dir / "out.txt"));
  for (std::string line; std::getline(out, line);)
    if (const size_t eq = line.find(" = "); eq != std::string::npos) answers[line.substr(0, eq)] = line.substr(eq + 3);
  errors = Slurp(dir / "err.txt");
  fs::remove_all(dir);
  return answers;
}

bool Has(const std::string& answer, const std::string& part) { return answer.find(part) != std::string::npos; }

TEST(GalleryRunner, TapPressDragAndTypeReachTheWidgets) {
  std::string errors;
  auto a = RunGallery(
      "start\n"
      "tap Boton\n"
      "ui Clicks\n"
      "press Boton\n"
      "release\n"
      "ui Gallery/Boton/Clicks\n"
      "tap BotonApagado\n"
      "ui BotonApagado\n"
      "ui Boton/Clicks\n"
      "tap Deslizador\n"
      "ui Deslizador\n"
      "tap Campo\n"
      "type Hola ñandú\n"
      "ui Campo/Eco\n"
      "over\n"
      "ui Contenido\n"
      "drag Ficha4 Ficha0 8\n"
      "ui Desplazable/Barra\n",
      errors);
  EXPECT_EQ(a["tap Boton"], "Gallery/Boton, Gallery/Fondo") << "what was under the finger, topmost first";
  EXPECT_TRUE(Has(a["ui Clicks"], "text=\"Clicks: 1\"")) << a["ui Clicks"];
  EXPECT_TRUE(Has(a["ui Gallery/Boton/Clicks"], "text=\"Clicks: 2\"")) << "press then release clicks too";
  EXPECT_TRUE(Has(a["ui BotonApagado"], "interactable=false"));
  EXPECT_TRUE(Has(a["ui Boton/Clicks"], "text=\"Clicks: 2\"")) << "a button that is not interactable clicks nothing";
  EXPECT_TRUE(Has(a["ui Deslizador"], "value=50")) << "a tap in the middle of the slider: " << a["ui Deslizador"];
  EXPECT_EQ(a["type Hola ñandú"], "\"Hola ñandú\"");
  EXPECT_TRUE(Has(a["ui Campo/Eco"], "Hola ñandú")) << a["ui Campo/Eco"];
  EXPECT_EQ(a["over"], "Gallery/Campo, Gallery/Fondo");
  // Dragging a tile up one row and a column left scrolls the list by one row: the tile now
  // under the end point is the one below the first.
  EXPECT_EQ(a["drag Ficha4 Ficha0 8"], "Gallery/Desplazable/Vista/Contenido/Ficha3, Gallery/Desplazable, Gallery/Fondo");
  EXPECT_TRUE(Has(a["ui Desplazable/Barra"], "value=0.")) << "the scrollbar left the top: " << a["ui Desplazable/Barra"];
  EXPECT_EQ(errors.find("error:"), std::string::npos) << errors;
}

}  // namespace
