// An asset travels in a Value: SendMessage hands a texture to a method by name, a field of the
// asset's class takes it, and anything else is refused.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace mimbelu {
namespace {

class Pintable : public Component {
  MIMBELU_COMPONENT(Pintable, Component)
  std::shared_ptr<Texture> textura;
  Texture* vista = nullptr;
  std::shared_ptr<Texture> campo;
  void ponTextura(std::shared_ptr<Texture> t) { textura = std::move(t); }
  void miraTextura(Texture* t) { vista = t; }
};

MIMBELU_REFLECT(Pintable) {
  r.Method("ponTextura", &Pintable::ponTextura);
  r.Method("miraTextura", &Pintable::miraTextura);
  r.Field("campo", &Pintable::campo);
}

TEST(ValueAssetTest, ATextureReachesAMethodByNameAndAFieldOfItsClass) {
  Scene scene;
  GameObject& go = scene.CreateObject("Bebe");
  auto* p = go.AddComponent<Pintable>();
  auto tex = Texture::Solid(2, 2, {1, 0, 0, 1});
  tex->path = "textures/panial_sucio";

  go.SendMessage("ponTextura", tex);
  EXPECT_EQ(p->textura, tex);
  EXPECT_EQ(tex.use_count(), 2) << "the receiver shares it";
  go.SendMessage("miraTextura", Value(std::shared_ptr<Asset>(tex)));
  EXPECT_EQ(p->vista, tex.get());
  EXPECT_EQ(ValueToText(ToValue(tex)), "textures/panial_sucio");
  EXPECT_EQ(ValueToText(Value(std::shared_ptr<Asset>(Texture::Solid(1, 1, {0, 0, 0, 1})))), "(asset)");

  const FieldInfo* campo = Pintable::StaticClass().FindField("campo");
  ASSERT_NE(campo, nullptr);
  EXPECT_TRUE(campo->fromValue(*p, ToValue(tex)));
  EXPECT_EQ(p->campo, tex);
  // An asset of another class, or a value that is no asset, is refused and changes nothing.
  EXPECT_FALSE(campo->fromValue(*p, Value(std::shared_ptr<Asset>(std::make_shared<Material>()))));
  EXPECT_FALSE(campo->fromValue(*p, Value(std::string("textures/otra"))));
  EXPECT_EQ(p->campo, tex);
  EXPECT_TRUE(campo->fromValue(*p, Value{}));
  EXPECT_EQ(p->campo, nullptr);

  // A method given something else gets no texture rather than a wrong one.
  go.SendMessage("ponTextura", Value(std::shared_ptr<Asset>(std::make_shared<Material>())));
  EXPECT_EQ(p->textura, nullptr);
  go.SendMessage("miraTextura", Value(3));
  EXPECT_EQ(p->vista, nullptr);
}

}  // namespace
}  // namespace mimbelu
