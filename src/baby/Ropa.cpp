/*
 * Makes a garment move with the baby by replacing its bone list with the body's bones of the same
 * names. Awake finds both meshes and the pelvis, and Start then does the rebinding, so the
 * references must be settled by then. Fatness takes a separate path: RopaGordura passes it to the
 * Ropa it found, which writes it to the garment's blend shape.
 */
#include "baby/Ropa.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace mimbelu {

MIMBELU_REFLECT(Ropa) {
  r.Field("target", &Ropa::target);
  r.Field("tela", &Ropa::tela);
  r.Method("SetGordura", &Ropa::SetGordura);
}

MIMBELU_REFLECT(RopaGordura) {
  r.Field("Ropita", &RopaGordura::Ropita);
  r.Method("SetGordura", &RopaGordura::SetGordura);
}

MIMBELU_REFLECT(pantalones) { r.Method("suenalloro", &pantalones::suenalloro); }

namespace {

// The skinned mesh of an object: on it, or the first one below it.
SkinnedMeshRenderer* SkinOf(const GameObject& go) {
  if (auto* s = go.GetComponent<SkinnedMeshRenderer>()) return s;
  return go.GetComponentInChildren<SkinnedMeshRenderer>(true);
}

// A bone's name: its object's, or the mesh's recorded name when the slot holds no object.
std::string BoneName(const SkinnedMeshRenderer& skin, size_t i) {
  // The object's name comes first, and the recorded name serves slots that are empty or beyond the
  // list, as when a garment arrives without its own skeleton.
  if (i < skin.bones.size())
    if (Transform* t = skin.bones[i].Get()) return t->gameObject().name;
  if (skin.sharedMesh && i < skin.sharedMesh->boneNames.size()) return skin.sharedMesh->boneNames[i];
  return {};
}

size_t BoneCount(const SkinnedMeshRenderer& skin) {
  // The three lists can differ in length, and the longest decides: no slots, 30 names and 32 bind
  // poses give 32. A shorter bone list would leave some bind poses without a slot.
  size_t n = skin.bones.size();
  if (skin.sharedMesh) {
    n = std::max(n, skin.sharedMesh->boneNames.size());
    n = std::max(n, skin.sharedMesh->bindPoses.size());
  }
  return n;
}

}  // namespace

void Ropa::Awake() {
  if (!target) target = GameObject::FindWithTag("mallabebe");
  if (!tela) tela = SkinOf(gameObject());
  if (SkinnedMeshRenderer* skin = tela.Get())
    if (GameObject* pelvis = GameObject::FindWithTag("pelvisbebe")) skin->rootBone = &pelvis->transform();
}

void Ropa::Start() {
  SkinnedMeshRenderer* skin = tela.Get();
  SkinnedMeshRenderer* body = target ? SkinOf(*target) : nullptr;
  // Without either mesh the garment keeps the bones it came with.
  if (!skin || !body) return;
  std::unordered_map<std::string, Transform*> byName;
  // When two body bones share a name, emplace keeps the first.
  for (const auto& b : body->bones)
    if (Transform* t = b.Get()) byName.emplace(t->gameObject().name, t);

  std::vector<Ref<Transform>> mapped(BoneCount(*skin));
  for (size_t i = 0; i < mapped.size(); ++i) {
    const std::string name = BoneName(*skin, i);
    auto it = byName.find(name);
    if (it == byName.end()) {
      Log::Message("Unable to map bone \"" + name + "\" to target skeleton.", this);
      break;
    }
    // The garment's slot order is kept, because skin weights refer to bones by index and not by
    // name.
    mapped[i] = it->second;
  }
  skin->bones = std::move(mapped);
}

void Ropa::SetGordura(float g) {
  if (g > 0)
    if (SkinnedMeshRenderer* skin = tela.Get()) skin->SetBlendShapeWeight(0, g);
}

void RopaGordura::Awake() {
  if (!Ropita) Ropita = gameObject().GetComponentInChildren<Ropa>(true);
}

void RopaGordura::SetGordura(float g) {
  if (Ropa* ropa = Ropita.Get()) ropa->SetGordura(g);
}

void pantalones::suenalloro() { Log::Message("muahaaaaaahhhhh ropa ", this); }

}  // namespace mimbelu
