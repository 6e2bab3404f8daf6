/*
 * Looks up material properties by name in three separate maps, where a missing name is not an
 * error but yields a neutral value: 0, white, no texture, scale 1 or offset 0.
 */
#include "engine/render/Material.h"

namespace mimbelu {

bool Material::HasProperty(const std::string& n) const {
  return floats_.count(n) || colors_.count(n) || textures_.count(n);
}
float Material::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}
Color Material::GetColor(const std::string& n) const {
  auto it = colors_.find(n);
  return it == colors_.end() ? Color(1.0f) : it->second;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second.texture;
}
glm::vec2 Material::GetTextureScale(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? glm::vec2(1.0f) : it->second.scale;
}
glm::vec2 Material::GetTextureOffset(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? glm::vec2(0.0f) : it->second.offset;
}
// The copy constructor duplicates the maps, so later Set calls on the copy leave the source alone.
// The path is cleared because the copy is no longer the asset loaded from there.
std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->path.clear();
  return m;
}

}  // namespace mimbelu
