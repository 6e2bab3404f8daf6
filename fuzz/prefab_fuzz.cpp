// Fuzzes the prefab loader: parse any bytes as a prefab, instantiate it and run a frame.
// Nested prefabs and assets resolve against tests/fixtures, so the fuzzer can reach them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

enum class FuzzMode { A, B };

// A component with one field of every kind the reflection table handles.
class FuzzSensor : public Component {
  MIMBELU_COMPONENT(FuzzSensor, Component)
  float radio = 1;
  Ref<GameObject> dueno;
};

class FuzzProbe : public Component {
  MIMBELU_COMPONENT(FuzzProbe, Component)
  float velocidad = 1;
  int cuantos = 0;
  bool flag = false;
  FuzzMode mode = FuzzMode::A;
  std::string texto;
  glm::vec2 plano{0.0f};
  glm::vec3 punto{0.0f};
  glm::vec4 color{1.0f};
  glm::quat giro{1, 0, 0, 0};
  Ref<GameObject> objetivo;
  Ref<Transform> hueso;
  Ref<FuzzSensor> sensor;
  std::vector<Ref<Transform>> huesos;
  std::vector<float> pesos;
  std::array<int, 3> trio{};
  std::shared_ptr<Material> material;
  std::shared_ptr<Material> otroMaterial;
  std::shared_ptr<Texture> textura;
  std::shared_ptr<Mesh> malla;
  void Awake() override {
    // Touch what was loaded, so a bad pointer shows up under the sanitizers.
    if (sensor) sensor->radio += 1;
    for (auto& h : huesos)
      if (h) h->localPosition += punto;
    if (material && material->mainTexture()) cuantos += material->mainTexture()->width();
  }
};

MIMBELU_REFLECT(FuzzSensor) {
  r.Field("radio", &FuzzSensor::radio);
  r.Field("dueno", &FuzzSensor::dueno);
}
MIMBELU_REFLECT(FuzzProbe) {
  r.Field("velocidad", &FuzzProbe::velocidad);
  r.Field("cuantos", &FuzzProbe::cuantos);
  r.Field("flag", &FuzzProbe::flag);
  r.Field("mode", &FuzzProbe::mode);
  r.Field("texto", &FuzzProbe::texto);
  r.Field("plano", &FuzzProbe::plano);
  r.Field("punto", &FuzzProbe::punto);
  r.Field("color", &FuzzProbe::color);
  r.Field("giro", &FuzzProbe::giro);
  r.Field("objetivo", &FuzzProbe::objetivo);
  r.Field("hueso", &FuzzProbe::hueso);
  r.Field("sensor", &FuzzProbe::sensor);
  r.Field("huesos", &FuzzProbe::huesos);
  r.Field("pesos", &FuzzProbe::pesos);
  r.Field("trio", &FuzzProbe::trio);
  r.Field("material", &FuzzProbe::material);
  r.Field("otroMaterial", &FuzzProbe::otroMaterial);
  r.Field("textura", &FuzzProbe::textura);
  r.Field("malla", &FuzzProbe::malla);
}

}  // namespace mimbelu

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mimbelu;
  static const bool init = [] {
    Log::SetQuiet(true);
    AssetsDir::Set(MIMBELU_FIXTURES_DIR);
    ProjectSettings::Get().layerNames[4] = "Water";
    return true;
  }();
  (void)init;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    Scene scene;
    if (auto prefab = Prefab::FromJson(text, "prefabs/fuzz.json")) {
      GameObject* a = Instantiate(*prefab);
      if (a) {
        Instantiate(*a);  // the live clone path too
        scene.Frame(0.02f);
      }
    }
  }
  Resources::ClearCache();  // generator queries would otherwise grow it without bound
  return 0;
}
