// The settings, statistics and name panels in the real main scene with its authored layout: the
// name asked at a first start (its minimum in letters, its limit, its flush), the panels taking
// turns, the sliders showing and setting the mixer's levels, and the settings controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/ConfigManager.h"
#include "audio/MixLevels.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/LinksRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "support/GameFixture.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

class SettingsPanels : public ::testing::Test {
protected:
  void SetUp() override {
    Screen::SetSize(1366, 768);
    Services::SetLinks(links);
    ASSERT_TRUE(g.Boot());
    g.scene().Run(1.5, 0.02f);
    ui = InterfaceManager::instance;
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->NameText && ui->MusicaSlider && ui->EfectosSlider && ui->InterfazSlider) << "the layout binds them";
  }
  void TearDown() override { Services::SetLinks(nullptr); }

  void Step(double seconds = 0.6) { g.scene().Run(seconds, 0.02f); }
  void Name(const std::string& nombre) {
    ui->NameText->SetText(nombre);
    ui->BotonNameOK();
  }
  // The first start's name panel, answered so the other panels can be tried.
  void Named() {
    Name("Ana");
    Step();
    ASSERT_FALSE(ui->PanelNombre);
  }
  // How many times the panel sounds were started since the last look.
  int Played(const std::string& clip) {
    int n = 0;
    for (const AudioPlayRecord& r : AudioEngine::Get().History())
      if (r.serial > seen_ && r.path.find(clip) != std::string::npos) ++n;
    return n;
  }
  void Look() {
    for (const AudioPlayRecord& r : AudioEngine::Get().History()) seen_ = std::max(seen_, r.serial);
  }
  GameObject& Object(const std::string& path) {
    GameObject* go = g.scene().Find(path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  void Click(const std::string& path) { Object(path).GetComponent<Button>()->onClick.Invoke(); }

  std::shared_ptr<RecordingLinks> links = std::make_shared<RecordingLinks>();
  GameFixture g{"settings_panels"};
  InterfaceManager* ui = nullptr;
  uint64_t seen_ = 0;
};

TEST_F(SettingsPanels, TheNameNeedsTwoLettersIsBoundedByTheFieldAndIsFlushedAtOnce) {
  ASSERT_TRUE(ui->PanelNombre) << "a first start asks for the name";
  // The panel stays until a name is confirmed: its only control is OK.
  for (Button* b : ui->NombreObjeto->GetComponentsInChildren<Button>(true))
    for (const PersistentCall& c : b->onClick.persistent) EXPECT_EQ(c.method, "BotonNameOK") << b->gameObject().name;
  ASSERT_EQ(ui->NameText->characterLimit, 20);
  // Refused, the panel stays: nothing, one letter, and one letter of two bytes.
  for (const char* corto : {"", "A", "\xC3\xA9"}) {
    Name(corto);
    Step();
    EXPECT_TRUE(ui->PanelNombre) << corto;
    EXPECT_TRUE(ui->NombreObjeto->activeSelf()) << corto;
    EXPECT_FALSE(Preferences::HasKey("TieneNombre")) << corto;
  }
  // Two letters of two bytes each are two letters.
  Name("\xC3\xA9\xC3\xB1");
  EXPECT_EQ(Preferences::GetString("Nombre"), "\xC3\xA9\xC3\xB1");
  EXPECT_TRUE(Preferences::GetBool("TieneNombre"));
  EXPECT_EQ(Preferences::Store().PendingChanges(), 0u) << "a game killed now keeps the name";
  Step();
  EXPECT_FALSE(ui->PanelNombre);
  EXPECT_FALSE(ui->NombreObjeto->activeSelf());

  // A text longer than the field allows (set from code: typing stops at the limit) keeps its
  // first 20 letters, never half of one.
  InterfaceManager::SacarPanelNombre();
  const std::string largo = "Mar\xC3\xAD" "aJos\xC3\xA9" "Fernand\xC3\xA9zdelaLuz";  // 25 letters
  Name(largo);
  EXPECT_EQ(Preferences::GetString("Nombre"), "Mar\xC3\xAD" "aJos\xC3\xA9" "Fernand\xC3\xA9zde");
  EXPECT_EQ(ControlVariables::instance->NombreBebe, Preferences::GetString("Nombre"));
}

TEST_F(SettingsPanels, SettingsAndStatisticsTakeTurnsAndOpenOnlyOnce) {
  Named();
  ui->BotonEstadisticas();
  Step();
  ASSERT_TRUE(ui->PanelEstadisticas);
  Look();
  // Statistics closes (its bars come back) and the bars go again before settings slides in.
  ui->BotonSacarConfiguracion();
  EXPECT_EQ(Played("cerrarpanel"), 1);
  EXPECT_EQ(Played("abrirpanel"), 1);
  Step();
  EXPECT_FALSE(ui->PanelEstadisticas);
  EXPECT_FALSE(ui->EstadisticasObjeto->activeSelf());
  EXPECT_TRUE(ui->PanelConfig);
  EXPECT_TRUE(ui->ConfigObjeto->activeSelf());
  EXPECT_FALSE(ui->LeftBarSacada || ui->RightBarSacada || ui->BotonHomeSacado || ui->PanelBarraEscenarios);

  // A second opening plays nothing and changes nothing.
  Look();
  ui->BotonSacarConfiguracion();
  Step();
  EXPECT_EQ(Played("abrirpanel"), 0);
  EXPECT_TRUE(ui->PanelConfig);

  ui->BotonCerrarConfiguracion();
  Step();
  EXPECT_FALSE(ui->PanelConfig);
  EXPECT_FALSE(ui->ConfigObjeto->activeSelf());
  EXPECT_TRUE(ui->LeftBarSacada && ui->RightBarSacada && ui->BotonHomeSacado);

}

// Closing a closed panel (settings, statistics, name, development) still sounds and slides out,
// and leaves the panel hidden and its flag down.
TEST_F(SettingsPanels, ClosingAClosedPanelSoundsAndLeavesItHidden) {
  Named();
  using M = InterfaceManager;
  const struct {
    const char* panel;
    void (M::*close)();
    Ref<GameObject> M::*objeto;
    bool M::*abierto;
  } cases[] = {
      {"settings", &M::BotonCerrarConfiguracion, &M::ConfigObjeto, &M::PanelConfig},
      {"statistics", &M::BotonCerrarEstadisticas, &M::EstadisticasObjeto, &M::PanelEstadisticas},
      {"name", &M::BotonCerrarNombre, &M::NombreObjeto, &M::PanelNombre},
      {"development", &M::BotonCerrarDesarrollo, &M::DesarrolloObjeto, &M::PanelDesarrollo},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ui->*c.objeto) << c.panel;
    Look();
    (ui->*c.close)();
    EXPECT_EQ(Played("cerrarpanel"), 1) << c.panel;
    Step();
    EXPECT_FALSE((ui->*c.objeto)->activeSelf()) << c.panel;
    EXPECT_FALSE(ui->*c.abierto) << c.panel;
  }
}

TEST_F(SettingsPanels, SlidersShowTheMixersLevelsAndSetThemWhenMoved) {
  Named();
  InterfaceManager::SetMusicLvl(-30);
  InterfaceManager::SetSfxLvl(-12);
  InterfaceManager::SetInterfaceLvl(-5);
  ui->MusicaSlider->SetValueWithoutNotify(0);  // the panel shows the levels again at each opening
  ui->BotonSacarConfiguracion();
  EXPECT_EQ(ui->MusicaSlider->value(), -30);
  EXPECT_EQ(ui->EfectosSlider->value(), -12);
  EXPECT_EQ(ui->InterfazSlider->value(), -5);
  Step();

  // The player moves the music slider: the mixer hears it, the level is kept for the next run.
  ui->MusicaSlider->SetValue(-20);
  float db = 0;
  ASSERT_TRUE(AudioMixer::Main()->GetFloat("musicVol", db));
  EXPECT_EQ(db, -20);
  EXPECT_EQ(ui->NivelMusica, -20);
  EXPECT_EQ(Preferences::GetFloat("musicVol", 1), -20);
  ui->EfectosSlider->SetValue(-40);
  ASSERT_TRUE(AudioMixer::Main()->GetFloat("sfxVol", db));
  EXPECT_EQ(db, -40);
  ui->InterfazSlider->SetValue(-8);
  ASSERT_TRUE(AudioMixer::Main()->GetFloat("InterfaceVol", db));
  EXPECT_EQ(db, -8);
  EXPECT_EQ(ui->NivelInterfaz, -8);
}

TEST_F(SettingsPanels, TheControlsSwitchSoundChangeTheLanguageAndOpenTheFourLinks) {
  Named();
  ui->BotonSacarConfiguracion();
  Step();
  const std::string panel = "Main/Interfaz/PanelConfiguracion/Ajustes/";
  Text* musica = Object(panel + "Sonido/Musica/Boton/Estado").GetComponent<Text>();
  Text* efectos = Object(panel + "Sonido/Efectos/Boton/Estado").GetComponent<Text>();
  ASSERT_TRUE(musica && efectos);
  EXPECT_EQ(musica->text, "On");
  Click(panel + "Sonido/Efectos/Boton");
  Click(panel + "Sonido/Musica/Boton");
  Step(0.1);
  ASSERT_NE(ConfigManager::instance, nullptr);
  EXPECT_FALSE(ConfigManager::instance->Efectos());
  EXPECT_FALSE(ConfigManager::instance->Musica());
  EXPECT_EQ(musica->text, "Off");
  EXPECT_EQ(efectos->text, "Off");
  // The switch's button turns from mint to coral.
  const Graphic* fondo = Object(panel + "Sonido/Musica/Boton").GetComponent<Graphic>();
  ASSERT_NE(fondo, nullptr);
  EXPECT_GT(fondo->color.r, fondo->color.g);
  EXPECT_EQ(Preferences::GetInt("configmusica", -1), 0);
  EXPECT_EQ(Preferences::GetInt("configeffects", -1), 0);

  Click(panel + "Idioma/IdiomaES");
  Step(0.1);
  EXPECT_EQ(LocalizationManager::instance->currentLanguageID, 7);
  EXPECT_EQ(Preferences::GetInt("idioma", -1), 7);
  EXPECT_EQ(musica->text, LocalizationManager::GetText("Off"));
  // The current language's button stands out (pink), the others do not.
  EXPECT_NE(Object(panel + "Idioma/IdiomaES").GetComponent<Graphic>()->color,
            Object(panel + "Idioma/IdiomaEN").GetComponent<Graphic>()->color);
  EXPECT_EQ(Object(panel + "Idioma/IdiomaEN").GetComponent<Graphic>()->color,
            Object(panel + "Idioma/IdiomaIT").GetComponent<Graphic>()->color);

  for (const char* b : {"Web", "Social", "Valorar", "Juegos"}) Click(panel + "Enlaces/" + b);
  EXPECT_EQ(links->Opened(), (std::vector<std::string>{"https://www.pilvo.com/", "https://www.facebook.com/mimbelugame",
                                                      "https://flathub.org/apps/com.pilvo.Mimbelu",
                                                      "https://flathub.org/apps/search?q=pilvo"}));
}

}  // namespace
}  // namespace mimbelu
