// The main scene as authored in assets/: it loads without a complaint and gives the vitals
// everything they drive.
#include <gtest/gtest.h>

#include "audio/ControDeSonidos.h"
#include "baby/Bebe.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "support/GameFixture.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

// Boots the game through the fixture, plays some frames, then inspects the live ControlVariables
// instance and what it refers to. An ASSERT ends the test where later lines depend on the result,
// while an EXPECT lets the remaining checks run.
TEST(MainScene, LoadsCleanlyAndWiresTheVitals) {
  GameFixture g("main_scene");
  {
    // Opened before Boot so that errors logged while the scene loads count too, not just those of
    // the frames.
    Log::Capture log;
    ASSERT_TRUE(g.Boot());
    g.scene().Frame(0);
    g.scene().Run(1.0, 0.02f);
    for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;

    EXPECT_EQ(ProjectSettings::Get().fixedStep, 0.02f);
    // These layers are pinned to exact numbers. The first element spells out std::pair so that the
    // list's type can be deduced from it; the bare braces convert to that type.
    for (const auto& [name, number] : {std::pair{"Escenario", 8}, {"Bebe", 9}, {"BloqueoCamara", 10}, {"Suelo", 18}, {"UI", 5}})
      EXPECT_EQ(LayerMask::NameToLayer(name), number) << name;
    // These layers only have to resolve to a non-negative number; which one is left open.
    for (const char* layer : {"Ground", "ColisionUsuario", "top", "rendertienda", "Arrastrables", "ColisionEscenario", "esponjas"})
      EXPECT_GE(LayerMask::NameToLayer(layer), 0) << layer;

    ControlVariables* v = ControlVariables::instance;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->gameObject().tag, "BebeGeometria");
    ASSERT_TRUE(v->go && v->piel && v->carota && v->an && v->anCara && v->panial && v->head && v->particulasPanialAtt);
    // The null checks above would still pass with one object wired to two fields, so all three
    // pairs are compared.
    EXPECT_TRUE(v->an != v->anCara && v->anCara != v->panial && v->an != v->panial);
    EXPECT_EQ(v->EstadosBebe.Get(), Bebe::instance);
    EXPECT_EQ(v->piel->sharedMaterials.size(), 7u);
    ASSERT_TRUE(v->piel->sharedMesh);
    // Equals the material count checked above, so each submesh has its own slot.
    EXPECT_EQ(v->piel->sharedMesh->subMeshCount(), 7);
    EXPECT_EQ(v->piel->sharedMesh->blendShapeCount(), 2);
    EXPECT_GE(v->carota->sharedMaterials.size(), 5u);
    EXPECT_EQ(v->carota->sharedMesh->blendShapeCount(), 2);
    EXPECT_EQ(v->TexturasCara.size(), 5u);
    EXPECT_EQ(v->TexturasCuerpo.size(), 5u);
    ASSERT_TRUE(v->MaterialNormal && v->MaterialTransparente);
    EXPECT_EQ(v->MaterialTransparente->blend, BlendMode::Transparent);
    EXPECT_TRUE(v->go->GetComponent<Renderer>()->material()->HasProperty("_Blend"));
    EXPECT_EQ(v->texturaCaraActual, 0);
    EXPECT_TRUE(v->GetComponent<AudioSource>());
    auto* sonidos = v->GetComponent<ControDeSonidos>();
    ASSERT_TRUE(sonidos);
    EXPECT_TRUE(sonidos->bebe && sonidos->efectos);
    for (const char* tag : {"Bebe", "mallabebe", "SistemaEscenarios", "ClothsManager", "Aux1", "Aux2"})
      EXPECT_NE(g.scene().FindWithTag(tag), nullptr) << tag;
  }
}

}  // namespace
}  // namespace mimbelu
