// The resource generators of procedural meshes and textures (paths in MeshGenerators.h and
// TextureGenerators.h). Registered from a static initialiser so prefabs can name them.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/procedural/BabyMeshes.h"
#include "engine/render/procedural/FoamMeshes.h"
#include "engine/render/procedural/ItemMeshes.h"
#include "engine/render/procedural/MeshGenerators.h"
#include "engine/render/procedural/PetMeshes.h"
#include "engine/render/procedural/RoomMeshes.h"
#include "engine/render/procedural/TextureGenerators.h"
#include "engine/render/procedural/ToyMeshes.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

// Turns the parameters of a resource request into a built mesh or texture by binding
// "procedural/..." names to small lambdas. A lambda reads its arguments with defaults, limits the
// counts that drive tessellation or pixel size, calls a Make function and passes the result
// through Named, which stamps the requested path on it. RegisterProceduralAssets makes these
// bindings once, then calls the register functions of the baby, item, pet, room, toy and foam
// meshes. A static at the end of the file triggers it during start-up, so requests for these names
// must come after that.
Color ColorArg(const GeneratorArgs& a, std::string_view key, const Color& fallback) {
  // An absent key is normal and falls back silently; only a value that is present but fails to
  // parse gets a warning.
  if (!a.Has(key)) return fallback;
  Color c;
  if (ParseHexColor(a.String(key), c)) return c;
  // The request still succeeds: the bad value is reported with the asset's path and the default
  // colour takes its place.
  Log::Warning(fmt::format("{}: \"{}\" is not a colour (RRGGBB or RRGGBBAA)", a.path, a.String(key)));
  return fallback;
}

// Takes the concrete type so one helper serves both meshes and textures, and the return converts
// the pointer to the Asset that the generators hand back. The pointer is dereferenced unchecked,
// so it must not be null.
template <class T>
std::shared_ptr<Asset> Named(std::shared_ptr<T> asset, const GeneratorArgs& a) {
  asset->path = a.path;
  return asset;
}

// Bounds the side in pixels whatever the request says: size=0 gives 1 and size=5000 gives 2048.
int Size(const GeneratorArgs& a, int fallback) { return std::clamp(a.Int("size", fallback), 1, 2048); }

}  // namespace

void RegisterProceduralAssets() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call made while they are still running returns at once
  // instead of registering everything twice.
  done = true;
  Resources::RegisterGenerator("procedural/ellipsoid", [](const GeneratorArgs& a) {
    // The radius is the default for each axis, so radius=2 with ry=1 gives radii (2, 1, 2). The
    // lower limits on segments and rings keep the solid closed, the upper ones bound the vertex
    // count.
    const float r = a.Float("radius", 0.5f);
    return Named(MakeEllipsoid({a.Float("rx", r), a.Float("ry", r), a.Float("rz", r)},
                               std::clamp(a.Int("segments", 24), 3, 256), std::clamp(a.Int("rings", 16), 2, 256)), a);
  });
  Resources::RegisterGenerator("procedural/capsule", [](const GeneratorArgs& a) {
    return Named(MakeCapsule(a.Float("radius", 0.25f), a.Float("height", 1.0f), std::clamp(a.Int("segments", 20), 3, 256)), a);
  });
  // "procedural/sphere" and "procedural/box" are the placeholder shapes of Basic.h.
  Resources::RegisterGenerator("procedural/cuboid", [](const GeneratorArgs& a) {
    const float s = a.Float("size", 1.0f);
    return Named(MakeBox(glm::vec3(a.Float("x", s), a.Float("y", s), a.Float("z", s))), a);
  });
  Resources::RegisterGenerator("procedural/roundedbox", [](const GeneratorArgs& a) {
    const float s = a.Float("size", 1.0f);
    return Named(MakeRoundedBox({a.Float("x", s), a.Float("y", s), a.Float("z", s)}, a.Float("radius", 0.1f),
                                std::clamp(a.Int("segments", 4), 1, 32)), a);
  });
  Resources::RegisterGenerator("procedural/cylinder", [](const GeneratorArgs& a) {
    return Named(MakeCylinder(a.Float("radius", 0.5f), a.Float("height", 1.0f), std::clamp(a.Int("segments", 24), 3, 256)), a);
  });
  Resources::RegisterGenerator("procedural/torus", [](const GeneratorArgs& a) {
    return Named(MakeTorus(a.Float("radius", 0.5f), a.Float("tube", 0.15f), std::clamp(a.Int("segments", 32), 3, 256),
                           std::clamp(a.Int("sides", 12), 3, 128)), a);
  });
  Resources::RegisterGenerator("procedural/plane", [](const GeneratorArgs& a) {
    // One size gives a square; x or z alone overrides just that side, so size=10 with x=4 gives 4
    // by 10.
    const float s = a.Float("size", 10.0f);
    return Named(MakePlane({a.Float("x", s), a.Float("z", s)}, std::clamp(a.Int("divisions", 1), 1, 256),
                           a.Float("uvscale", 1.0f)), a);
  });

  Resources::RegisterGenerator("procedural/texture/solid", [](const GeneratorArgs& a) {
    // Size is read twice with the same default, once for width and once for height, so the texture
    // is square.
    return Named(MakeSolidTexture(Size(a, 4), Size(a, 4), ColorArg(a, "color", Color(1.0f))), a);
  });
  Resources::RegisterGenerator("procedural/texture/noise", [](const GeneratorArgs& a) {
    return Named(MakeNoiseTexture(Size(a, 128), Size(a, 128), ColorArg(a, "a", Color(0.9f, 0.9f, 0.9f, 1)),
                                  ColorArg(a, "b", Color(0.6f, 0.6f, 0.6f, 1)), a.Float("scale", 4), a.Int("seed", 1)), a);
  });
  Resources::RegisterGenerator("procedural/texture/dirt", [](const GeneratorArgs& a) {
    return Named(MakeDirtTexture(Size(a, 128), Size(a, 128), ColorArg(a, "base", Color(1.0f)), a.Int("stage", 0),
                                 a.Int("stages", 5), a.Int("seed", 7)), a);
  });
  Resources::RegisterGenerator("procedural/texture/stripes", [](const GeneratorArgs& a) {
    // The vertical argument is read as an integer: 0 or absent means false, any other number true.
    return Named(MakeStripesTexture(Size(a, 64), Size(a, 64), ColorArg(a, "a", Color(1.0f)),
                                    ColorArg(a, "b", Color(0.5f, 0.7f, 1.0f, 1.0f)), a.Int("count", 4),
                                    a.Int("vertical", 0) != 0), a);
  });
  Resources::RegisterGenerator("procedural/texture/dots", [](const GeneratorArgs& a) {
    return Named(MakeDotsTexture(Size(a, 64), Size(a, 64), ColorArg(a, "a", Color(1.0f)),
                                 ColorArg(a, "b", Color(1.0f, 0.5f, 0.6f, 1.0f)), a.Int("count", 4), a.Float("radius", 0.25f)), a);
  });
  Resources::RegisterGenerator("procedural/texture/icon", [](const GeneratorArgs& a) {
    return Named(MakeIconTexture(Size(a, 64), a.String("shape", "circle"), ColorArg(a, "color", Color(1.0f)),
                                 ColorArg(a, "bg", Color(0.0f))), a);
  });
  Resources::RegisterGenerator("procedural/texture/face", [](const GeneratorArgs& a) {
    return Named(MakeFaceTexture(Size(a, 256), ColorArg(a, "skin", kBabySkin), a.Int("stage", 0), a.Int("stages", 5)), a);
  });
  // These run under the same guard as the names above. RegisterRoomMeshes also has a guard of its
  // own, so calling it directly beforehand does no harm.
  RegisterBabyMeshes();
  RegisterItemMeshes();
  RegisterPetMeshes();
  RegisterRoomMeshes();
  RegisterToyMeshes();
  RegisterFoamMeshes();
}

namespace {
// The comma runs the void function and then yields true, which gives the constant something to
// hold. The order of static initialisers across source files is unspecified, so RegisterGenerator
// has to work before other files' statics are set up.
const bool kRegistered = (RegisterProceduralAssets(), true);
}

}  // namespace mimbelu
