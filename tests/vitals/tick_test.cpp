// The vital tick, the frame step, the head scale and the body's appearance.
#include "VitalsFixture.h"

#include <limits>

namespace mimbelu {
namespace {

// Stored dates of now rule out offline decay, so one step explains each change: 180000 x 0.02 /
// 3600 = 1. Hunger is 100 minus the fill, 51, and hygiene is 100 minus the dirt, 89. The order of
// the four events is part of the check, since listeners may depend on it.
TEST_F(VitalsTest, TickDecaysAtPerHourRatesAndRaisesEventsInOrder) {
  Preferences::SetFloat("estomagovalue", 50);
  SaveDate("estomagofecha", DateTime::Now());
  StorePair("felicidad", 60, 0);
  StorePair("suciedad", 10, 0);
  Build([](ControlVariables& v) {
    // One step of 0.02 s moves every need by exactly 1 at 180000 per hour.
    v.EstomagoVelocidadDescenso = 180000;
    v.felicidadVelocidadDescenso = 180000;
    v.saludVelocidadDescenso = 180000;
    v.VelocidaDeEnsucie = 180000;
    v.AdelgazamientoVelocidadDescenso = 180000;
  });
  std::vector<std::string> seen;
  ControlVariables::OnCambioEnSalud.Subscribe([&](float v) { seen.push_back("salud " + FloatToText(v)); });
  ControlVariables::OnCambioEnEstomago.Subscribe([&](float v) { seen.push_back("estomago " + FloatToText(v)); });
  ControlVariables::OnCambioEnFelicidad.Subscribe([&](float v) { seen.push_back("felicidad " + FloatToText(v)); });
  ControlVariables::OnCambioEnHigiene.Subscribe([&](float v) { seen.push_back("higiene " + FloatToText(v)); });
  StartGame();
  // The restore raises none of these four events; the first ones come from the step.
  ASSERT_TRUE(seen.empty());
  Tick();

  EXPECT_NEAR(vitals->estomago, 49, 1e-3);
  EXPECT_NEAR(vitals->hambre, 51, 1e-3);
  EXPECT_NEAR(vitals->felicidad, 59, 1e-3);
  EXPECT_NEAR(vitals->salud, 99, 1e-3);
  EXPECT_NEAR(vitals->suciedad, 11, 1e-3);
  EXPECT_NEAR(vitals->gordura, -1, 1e-3);
  ASSERT_EQ(seen.size(), 4u);
  // Only the beginning of the text is compared, which leaves room for further decimals in the
  // float.
  EXPECT_EQ(seen[0].rfind("salud 99", 0), 0u) << seen[0];
  EXPECT_EQ(seen[1].rfind("estomago 49", 0), 0u) << seen[1];  // the fill, not the hunger
  EXPECT_EQ(seen[2].rfind("felicidad 59", 0), 0u) << seen[2];
  EXPECT_EQ(seen[3].rfind("higiene 89", 0), 0u) << seen[3];
  EXPECT_NEAR(an->GetFloat("Salud"), 99, 1e-3);
  EXPECT_NEAR(anCara->GetFloat("Felicidad"), 59, 1e-3);
  // The tick writes nothing to the store.
  EXPECT_EQ(Preferences::GetFloat("estomagovalue"), 50.0f);
}

// At the 0.02 s step a need moves by less than one float step per step once it is above 32:
// added in 32-bit floats the running values drift from their rates (health 98.63 instead of 99
// after an hour). They must follow the rates exactly, as a restart computes them.
TEST_F(VitalsTest, AnHourOfRunningAgreesWithARestartAfterThatHour) {
  using Campo = Guarded<float> ControlVariables::*;
  // The member pointer lets one loop read each need from whichever vitals object exists, before
  // and after the rebuild.
  struct Need { const char* pair; float stored; float perHour; Campo campo; };
  // One need of each kind above 64 and one between 32 and 64, at the default rates.
  const Need needs[] = {
      {"salud", 100, -1, &ControlVariables::salud},       {"felicidad", 50, -1, &ControlVariables::felicidad},
      {"suciedad", 70, 1, &ControlVariables::suciedad},   {"gordura", -40, -1, &ControlVariables::gordura},
      {"estomago", 90, -10, &ControlVariables::estomago}, {"Sobreestomago", 40, -10, &ControlVariables::Sobreestomago},
  };
  // Stored with the date of now: the rebuilt game later has to age these same values by the hour
  // that passes below.
  for (const Need& n : needs) StorePair(n.pair, n.stored, 0);
  Build();
  StartGame();
  // 30000 steps of 0.02 s are 600 s of play.
  constexpr int kStepsPerTenMinutes = 30000;
  for (int tenMinutes = 1; tenMinutes <= 6; ++tenMinutes) {
    Tick(kStepsPerTenMinutes);
    // Steps do not move the clock, so it is advanced by the same ten minutes. Without this the
    // restart would see no time pass and restore the stomach at 90 instead of 80.
    clock->AdvanceSeconds(600);
    // The public fields are the running values at every step, not only at the end.
    for (const Need& n : needs)
      EXPECT_NEAR(vitals->*n.campo, n.stored + n.perHour * static_cast<float>(tenMinutes) / 6.0f, 1e-3)
          << n.pair << " after " << tenMinutes * 10 << " minutes";
    // Hunger must be exact, as it is derived from the same public fill and not run down on its
    // own.
    EXPECT_EQ(vitals->hambre, 100.0f - vitals->estomago);
  }
  // Copied out before the scene goes, because the second game replaces the one that vitals refers
  // to.
  std::vector<float> running;
  for (const Need& n : needs) running.push_back(vitals->*n.campo);

  scene.reset();
  Build();
  StartGame();
  ASSERT_EQ(vitals->TexturasCara.size(), static_cast<size_t>(kStages));
  // The steps have stored nothing, so the restart works from the first values: the stomach gets 90
  // - 10 = 80 in one calculation and has to meet the result of 180000 small steps.
  for (size_t i = 0; i < std::size(needs); ++i)
    EXPECT_NEAR(vitals->*needs[i].campo, running[i], 0.01) << needs[i].pair;
}

// Each moving need starts nearer to its bound than one step, so the step would cross it: 0.001 -
// 0.005 falls below 0 and 99.999 + 0.005 passes 100. The results are compared exactly, so they
// must land on the bound. The needs already at a bound must not leave it.
TEST_F(VitalsTest, NeedsStopAtTheirBounds) {
  Preferences::SetFloat("estomagovalue", 0.001f);
  SaveDate("estomagofecha", DateTime::Now());
  StorePair("suciedad", 99.999f, 0);
  StorePair("gordura", -100, 0);
  StorePair("salud", 0, 0);
  Build([](ControlVariables& v) {
    v.EstomagoVelocidadDescenso = 900;  // 0.005 per 0.02 s step
    v.VelocidaDeEnsucie = 900;
  });
  StartGame();
  Tick();
  EXPECT_EQ(vitals->estomago, 0.0f);
  EXPECT_EQ(vitals->hambre, 100.0f);
  EXPECT_EQ(vitals->suciedad, 100.0f);
  EXPECT_EQ(vitals->gordura, -100.0f);
  EXPECT_EQ(vitals->salud, 0.0f);
  EXPECT_EQ(vitals->felicidad, 0.0f);
}

// One signed number drives two shapes that are never on together: above 0 it is the weight of
// shape 0, below 0 its size is the weight of shape 1, so -30 gives 0 and 30.
TEST_F(VitalsTest, FatnessPicksTheFatOrTheThinShape) {
  struct Case { float gordura; float fat; float thin; };
  const Case cases[] = {{50, 50, 0}, {0, 0, 0}, {-30, 0, 30}, {-100, 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gordura);
    Fresh();
    StorePair("gordura", c.gordura, 0);
    // With slimming off, the step leaves the stored fatness untouched and the weights can be
    // compared exactly.
    Build([](ControlVariables& v) { v.AdelgazamientoVelocidadDescenso = 0; });
    StartGame();
    Tick();
    for (SkinnedMeshRenderer* m : {piel, carota}) {
      EXPECT_EQ(m->GetBlendShapeWeight(0), c.fat);
      EXPECT_EQ(m->GetBlendShapeWeight(1), c.thin);
    }
    // The diaper and the clothes receive the signed number itself, not the two split weights.
    EXPECT_EQ(panial->GetFloat("Blend"), c.gordura);
    EXPECT_EQ(ClothsManager::instance->gordura, c.gordura);
  }
}

// The limit is strict: at eight hours to the tick the diaper is clean, and the smallest further
// move of the clock dirties it and starts the flies.
TEST_F(VitalsTest, DiaperIsCleanForExactlyEightHours) {
  SaveDate("ultimocambiofecha", HoursAgo(8));
  Build();
  StartGame();
  Tick();
  EXPECT_FALSE(vitals->panialSucio);
  EXPECT_FALSE(moscas->emission());

  clock->AdvanceTicks(1);
  Tick();
  EXPECT_TRUE(vitals->panialSucio);
  EXPECT_TRUE(moscas->emission());

  // Only a diaper change cleans it, not the passing of time (even backwards).
  clock->AdvanceSeconds(-3600);
  // The clock now says seven hours since the change, but the flag holds once it is set.
  Tick();
  EXPECT_TRUE(vitals->panialSucio);
}

// The light is read at each step, so switching it off shows at the next one, and both controllers
// get the same number.
TEST_F(VitalsTest, TirednessFollowsTheRoomLight) {
  Build();
  StartGame();
  Tick();
  EXPECT_EQ(an->GetFloat("Cansancio"), 0.0f);
  EscenarioDatabase::bombillaEncendida = false;
  Tick();
  EXPECT_EQ(an->GetFloat("Cansancio"), 9.0f);
  EXPECT_EQ(anCara->GetFloat("Cansancio"), 9.0f);
}

// The scale runs from 0.75 to 1.5 along the food eaten, with 109500 as fully grown: 54750 is half
// of it, so 0.75 + 0.75 / 2 = 1.125. Beyond that the body stops growing, so 500000 also gives 1.5.
TEST_F(VitalsTest, BodyGrowsWithFoodUntilFullyGrown) {
  struct Case { float alimentacion; glm::vec3 authored; float expected; };
  const Case cases[] = {
      {0, glm::vec3(1), 0.75f},
      {54750, glm::vec3(1), 1.125f},
      // Fully grown from the start: the final size, whatever scale was authored.
      {109500, glm::vec3(0.75f), 1.5f},
      {500000, glm::vec3(3), 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alimentacion);
    Fresh();
    Preferences::SetFloat("AlimentacionEfectivavalue", c.alimentacion);
    Build();
    // Set before StartGame so that the start already finds this scale on the body.
    vitals->transform().localScale = c.authored;
    StartGame();
    // Several steps, because a factor applied to the scale of the step before would build up: 0.75
    // would be 0.42 after three.
    Tick(3);
    EXPECT_NEAR(vitals->transform().localScale.x, c.expected, 1e-5);
    EXPECT_EQ(vitals->transform().localScale.y, vitals->transform().localScale.x);
  }
}

// Level and flag are set by hand, which leaves out the point counting. The celebration must wait
// for standby, run once and then clear the flag.
TEST_F(VitalsTest, LevelUpIsCelebratedAtTheFirstStepInStandby) {
  Build();
  StartGame();
  const int estrellas = vitals->Estrellitas;
  vitals->Level = 3;
  vitals->sesuperoelnivel = true;
  bebe->Estado = Bebe::state::ejecutando;
  // 40 steps are 0.8 s, enough for a reward started too early to be paid.
  Tick(40);
  EXPECT_TRUE(vitals->sesuperoelnivel);
  EXPECT_TRUE(analytics->Named("sesuperoelnivel").empty());
  EXPECT_EQ(InterfaceManager::instance->particulasEmitidas, 0);

  bebe->Estado = Bebe::state::standby;
  Tick();
  EXPECT_FALSE(vitals->sesuperoelnivel);
  EXPECT_EQ(InterfaceManager::instance->particulasEmitidas, 1);
  EXPECT_TRUE(InterfaceManager::instance->NivelSuperadoVisible);
  // The panel names the level just completed, 2, while the report sends the new one, 3.
  EXPECT_EQ(InterfaceManager::instance->NivelSuperadoString, "Lvl 2");
  EXPECT_EQ(EscenarioDatabase::instance->refrescos, 1);
  ASSERT_EQ(analytics->Named("sesuperoelnivel").size(), 1u);
  EXPECT_EQ(*analytics->Named("sesuperoelnivel")[0].Int("Level"), 3);
  // The 20 stars arrive half a second later.
  EXPECT_EQ(vitals->Estrellitas, estrellas);
  // Level 3 pays 3 x 10 - 10 = 20. The balance is read at 0.45 s and 0.55 s, on both sides of the
  // half second.
  scene->Run(0.45, 0.02f);
  EXPECT_EQ(vitals->Estrellitas, estrellas);
  scene->Run(0.1, 0.02f);
  EXPECT_EQ(vitals->Estrellitas, estrellas + 20);
  EXPECT_EQ(Preferences::GetInt("estrellitas"), estrellas + 20);
  EXPECT_EQ(vitals->EstrellitasGanadas, 20);
  // More steps in standby must not celebrate again: the particle count stays at 1.
  Tick(10);
  EXPECT_EQ(InterfaceManager::instance->particulasEmitidas, 1);
}

// The 1000 first stars and two payments of 5. One shared pending amount that the second call
// overwrote would give 1005.
TEST_F(VitalsTest, TwoRewardsInOneFrameBothPay) {
  Build();
  StartGame();
  vitals->RecompensaConEstrellas(5);
  vitals->RecompensaConEstrellas(5);
  scene->Run(0.6, 0.02f);
  EXPECT_EQ(vitals->Estrellitas, 1010);
  EXPECT_EQ(vitals->EstrellitasGanadas, 10);
}

TEST_F(VitalsTest, DirtTexturesChangeOnlyWhenTheStageDoes) {
  // One step adds 18000 x 0.02 / 3600 = 0.1 and takes 24.9 to 25.0, the start of stage 1.
  StorePair("suciedad", 24.9f, 0);
  Build([](ControlVariables& v) { v.VelocidaDeEnsucie = 18000; });  // +0.1 per step
  StartGame();
  Tick();  // the first step always applies: 25.0 is stage 1
  auto faceTex = [&] { return carota->sharedMaterials[4]->mainTexture(); };
  EXPECT_EQ(vitals->texturaCaraActual, 1);
  EXPECT_EQ(faceTex(), caras[1]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(piel->sharedMaterials[i]->mainTexture(), cuerpos[1]) << i;
  EXPECT_EQ(carota->sharedMaterials[0]->mainTexture(), nullptr);  // only slot 4 shows the face

  // At the same stage nothing is touched again.
  auto marker = Texture::Solid(1, 1, {1, 0, 0, 1});
  // A foreign texture shows any new assignment. 20 steps add 2, which gives 27 and is still stage
  // 1, so the marker must stay until the forced refresh replaces it.
  carota->sharedMaterials[4]->SetTexture("_MainTex", marker);
  Tick(20);
  EXPECT_EQ(faceTex(), marker);
  vitals->RefrescaSuciedad(true);
  EXPECT_EQ(faceTex(), caras[1]);
}

// A stage is 25 wide and the value is cut down, not rounded: 49.9 / 25 = 1.996 is stage 1. The
// result must stay within 0 to 4, as it picks a texture. 1e12 / 25 does not fit a 32-bit integer
// and NaN has no integer value, so both have to be dealt with before the conversion.
TEST_F(VitalsTest, DirtStageBands) {
  struct Case { float suciedad; int stage; };
  const Case cases[] = {{0, 0}, {24.99f, 0}, {25, 1}, {49.9f, 1}, {50, 2}, {75, 3}, {99.99f, 3}, {100, 4},
                        // only through the unclamped setter, whatever it was given:
                        {150, 4}, {-20, 0}, {1e12f, 4}, {-1e12f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  Build();
  StartGame();
  for (const Case& c : cases) {
    vitals->suciedad = c.suciedad;
    vitals->RefrescaSuciedad(true);
    EXPECT_EQ(vitals->texturaCaraActual, c.stage) << c.suciedad;
  }
}

TEST_F(VitalsTest, HidingAndShowingTheArms) {
  // 60 / 25 = 2.4, so the visible slots carry the textures of stage 2.
  StorePair("suciedad", 60, 0);
  Build();
  StartGame();
  Tick();
  ControlVariables::OcultarBrazos(true);
  EXPECT_TRUE(vitals->parteTransparente[1]);
  EXPECT_EQ(piel->sharedMaterials[1]->blend, BlendMode::Transparent);
  EXPECT_EQ(piel->sharedMaterials[1]->mainTexture(), nullptr);  // the hidden slot is left alone
  EXPECT_EQ(piel->sharedMaterials[0]->mainTexture(), cuerpos[2]);

  // No step runs between this call and the checks: showing a part has to put the current dirt
  // texture back by itself.
  ControlVariables::OcultarBrazos(false);
  EXPECT_FALSE(vitals->parteTransparente[1]);
  EXPECT_EQ(piel->sharedMaterials[1]->blend, BlendMode::Opaque);
  EXPECT_EQ(piel->sharedMaterials[1]->mainTexture(), cuerpos[2]);
  // The authored material itself is not changed, only this baby's copy.
  EXPECT_EQ(normal->mainTexture(), nullptr);

  // Pairs each static call with the one body slot it may change.
  struct Part { void (*hide)(bool); int slot; };
  const Part parts[] = {{&ControlVariables::OcultarCuerpo, 3}, {&ControlVariables::OcultarPiernas, 4},
                        {&ControlVariables::OcultarCadera, 5}};
  for (const Part& p : parts) {
    p.hide(true);
    EXPECT_TRUE(vitals->parteTransparente[static_cast<size_t>(p.slot)]) << p.slot;
    EXPECT_EQ(piel->sharedMaterials[static_cast<size_t>(p.slot)]->blend, BlendMode::Transparent) << p.slot;
  }
  // The three parts above are still hidden together here, so this shows that none of them reached
  // into a neighbouring slot.
  for (int slot : {0, 2, 6}) EXPECT_FALSE(vitals->parteTransparente[static_cast<size_t>(slot)]);
}

// One number is drawn per step and given to both controllers, so body and face can pick matching
// animations; two separate draws would soon differ within 30 steps. It is a whole number from 0 to
// 99, held in a float parameter.
TEST_F(VitalsTest, FrameStepSetsOneRandomNumberOnBothControllers) {
  Build();
  StartGame();
  for (int i = 0; i < 30; ++i) {
    Tick();
    const float r = an->GetFloat("random");
    EXPECT_EQ(anCara->GetFloat("random"), r);
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, 99.0f);
    EXPECT_EQ(r, std::floor(r));
  }
}

TEST_F(VitalsTest, EscapeReportsCierreThenQuits) {
  Build();
  StartGame();
  Tick();
  EXPECT_FALSE(Application::QuitRequested());
  // The new input frame is opened before the key goes down, so that the press belongs to the frame
  // the step reads.
  Input::BeginFrame();
  Input::SetKey(Key::Escape, true);
  Tick();
  // The closing report has to be sent in the same step that asks to quit, as no later step can be
  // counted on. It carries eight parameters, like the start report.
  ASSERT_EQ(analytics->Named("Cierre").size(), 1u);
  EXPECT_EQ(analytics->Named("Cierre")[0].params.size(), 8u);
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(VitalsTest, HeadScaleOverridesTheAnimation) {
  Build([](ControlVariables& v) { v.cabezon = 1.3f; });
  StartGame();
  // Plays the part of an animation that has just written the bone. The step has to replace the 5
  // with cabezon, not multiply the two.
  head->localScale = glm::vec3(5);
  Tick();
  EXPECT_EQ(head->localScale, glm::vec3(1.3f));
}

}  // namespace
}  // namespace mimbelu
