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
  Ref<GameObject> dueno;
  bool recibioComponente = false;
  void ponDueno(Ref<GameObject> go) { dueno = go; }
  // A shared owner of a scene object makes no sense: it must arrive empty, never owning it.
  void ponComponente(std::shared_ptr<Pintable> c) { recibioComponente = c != nullptr; }
};

MIMBELU_REFLECT(Pintable) {
  r.Method("ponTextura", &Pintable::ponTextura);
  r.Method("miraTextura", &Pintable::miraTextura);
  r.Method("ponDueno", &Pintable::ponDueno);
  r.Method("ponComponente", &Pintable::ponComponente);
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

TEST(ValueAssetTest, SceneObjectsArriveAsHandlesNeverAsOwners) {
  Scene scene;
  GameObject& go = scene.CreateObject("Bebe");
  auto* p = go.AddComponent<Pintable>();
  go.SendMessage("ponDueno", Value(Ref<Object>(p)));
  EXPECT_EQ(p->dueno.Get(), &go) << "a component reaches a GameObject handle as its object";
  go.SendMessage("ponComponente", Value(Ref<Object>(&go)));
  EXPECT_FALSE(p->recibioComponente);
  EXPECT_TRUE(go.IsAlive());
}

}  // namespace
}  // namespace mimbelu
