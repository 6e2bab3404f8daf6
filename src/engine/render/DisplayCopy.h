#pragma once
// DisplayCopy: a copy of a prefab that is only looked at (the shop's turning preview). It keeps
// what draws and animates it (renderers, mesh filters, animators, particle systems, and the
// classes the caller names) and nothing else: no bodies, no colliders, no behaviours, so a toy
// cannot fall out of the preview and a pet cannot walk off. The dropped components are never
// created, so they never wake (a garment would otherwise bind itself to the baby).
//
//   auto tpl = Resources::Load<Prefab>(item->RutaGeometriaParaTienda);
//   GameObject* copy = InstantiateForDisplay(*tpl, holder, LayerMask::NameToLayer("rendertienda"), {"cambiatex"});
//
// The copy stands at the holder's position and rotation as its child, and it and every
// descendant get `layer` (the template is never touched). Null without a scene.
#include <string>
#include <vector>

namespace mimbelu {

struct ClassInfo;
class GameObject;
class Prefab;
class Transform;

// Whether a display copy keeps a component of this class (`extra` are class names).
bool KeptForDisplay(const ClassInfo& cls, const std::vector<std::string>& extra);

GameObject* InstantiateForDisplay(const Prefab& prefab, Transform& holder, int layer,
                                  const std::vector<std::string>& extra = {});

// Scales a copy under `holder` so the largest side of what it draws is `size` (holder units) and
// centres it on the holder, so a cap and a pram fill a preview alike and turn about their middle.
// False (the copy left as it is) when it draws nothing.
bool FitForDisplay(GameObject& copy, const Transform& holder, float size);

}  // namespace mimbelu
