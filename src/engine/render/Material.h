#pragma once
// Material: a shader name plus named float, colour and texture properties, like the content
// expects ("_MainTex" with its scale, "_Blend" for the dirt overlay, "_Color").
//   mat->SetFloat("_Blend", suciedad / 100.0f);
//   mat->SetTexture("_MainTex", tex); mat->SetTextureScale("_MainTex", {4, 4});
// Renderers hand out per-renderer copies (instances) so that changing one baby's material does
// not change every object that shares the authored one.
#include <map>
#include <memory>
#include <string>
#include <glm/vec2.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "engine/render/Texture.h"

namespace mimbelu {

enum class BlendMode { Opaque, Transparent };

class Material : public Asset {
public:
  std::string shader = "standard";  // "standard", "unlit", "transparent", "dirt" ...
  BlendMode blend = BlendMode::Opaque;

  bool HasProperty(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
  Color GetColor(const std::string& name) const;
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name].texture = std::move(t); }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetTextureScale(const std::string& name, glm::vec2 s) { textures_[name].scale = s; }
  glm::vec2 GetTextureScale(const std::string& name) const;
  void SetTextureOffset(const std::string& name, glm::vec2 o) { textures_[name].offset = o; }
  glm::vec2 GetTextureOffset(const std::string& name) const;

  // A copy with the same properties (textures are shared, not copied).
  std::shared_ptr<Material> Clone() const;

  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
  };
  const std::map<std::string, TextureSlot>& textures() const { return textures_; }

private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, TextureSlot> textures_;
};

}  // namespace mimbelu
