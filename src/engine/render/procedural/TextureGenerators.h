#pragma once
// Procedural textures (RGBA8, rows bottom-up like Texture). Colours are linear 0..1.
//
//   auto piel = MakeNoiseTexture(128, 128, {1, .85f, .75f, 1}, {.95f, .78f, .68f, 1}, 6.0f, 3);
//   auto sucio = MakeDirtTexture(128, 128, piel->GetPixel(0, 0), 2, 4);   // stage 2 of 0..4
// Registered as resource generators:
//   procedural/texture/solid?color=RRGGBB[AA]&size=
//   procedural/texture/noise?a=&b=&scale=&seed=&size=
//   procedural/texture/dirt?base=&stage=&stages=&seed=&size=     (stage 0 is clean)
//   procedural/texture/stripes?a=&b=&count=&vertical=&size=
//   procedural/texture/dots?a=&b=&count=&radius=&size=
//   procedural/texture/icon?shape=star|heart|circle|drop|plus|cross|square|triangle|moon|bolt&color=&bg=&size=
//   procedural/texture/face?skin=&stage=&stages=&size=          (the baby's face, dirt by stage)
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace mimbelu {

std::shared_ptr<Texture> MakeSolidTexture(int w, int h, const Color& c);
std::shared_ptr<Texture> MakeNoiseTexture(int w, int h, const Color& a, const Color& b, float scale, int seed);
// Dirt spots over `base`: stage 0 of `stages` is clean, each later stage adds spots and darkens.
std::shared_ptr<Texture> MakeDirtTexture(int w, int h, const Color& base, int stage, int stages, int seed = 7);
std::shared_ptr<Texture> MakeStripesTexture(int w, int h, const Color& a, const Color& b, int count, bool vertical);
std::shared_ptr<Texture> MakeDotsTexture(int w, int h, const Color& background, const Color& dot, int count, float radius);
// A simple icon shape centred on a transparent (or `background`) square; unknown shapes draw a circle.
std::shared_ptr<Texture> MakeIconTexture(int size, const std::string& shape, const Color& color,
                                         const Color& background = Color(0.0f));
// The baby's face: skin, eyes, cheeks and mouth, with dirt spots by stage.
std::shared_ptr<Texture> MakeFaceTexture(int size, const Color& skin, int stage, int stages);

// "ff8800" or "ff8800cc" (also with a leading '#'); false for anything else.
bool ParseHexColor(const std::string& text, Color& out);

}  // namespace mimbelu
