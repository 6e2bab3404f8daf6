#pragma once
// ClothsManager: the wardrobe (on the object tagged "ClothsManager"). It dresses the baby slot
// by slot and remembers every garment in the preference store by item id:
//   shirt "camiseta", trousers "pantalon", footwear "calzado", head "puestoencabeza",
//   eyes "puestoenojos", dummy "puestoenchupete", diaper print "texturapanial".
//
//   auto item = ItemsDatabase::instance->FindByIDNoStatic("pijama");
//   ClothsManager::instance->PontePrendas(*item);   // every garment the item has
//   ClothsManager::instance->VolverAVestirBebe();    // everything remembered, again
//   ClothsManager::SetGordura(gordura);              // the vitals, every physics step
//
// The baby controller dresses the baby for each room it is placed in or flies to
// (VisteParaEscenario), so what was worn survives a restart. Anchors and default clothes not authored are found by tag when it is created: "camiseta",
// "pantalones", "Censurador", "cabeza", "chupeteposition", "salida", "SistemaItems".
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

struct EscenarioBaseItem;
struct InterfazBaseItem;
class ItemsDatabase;
class Panial;

// The first wardrobe created stays the one the fronts use.
class ClothsManager : public Component, public SceneInstance<ClothsManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(ClothsManager, Component)

  Ref<GameObject> CurrentCamisetaAtt;
  Ref<GameObject> CurrentPantalonesAtt;
  Ref<GameObject> CurrentCalzadoAtt;
  Ref<Panial> CurrentPanialsAtt;
  // Its renderer is switched on to hide the uncovered baby.
  Ref<GameObject> CensuradorAtt;
  // Head and eyes items hang here.
  Ref<Transform> CabezaAtt;
  // The dummy's place at the mouth, and the point a new dummy flies from.
  Ref<Transform> ChupetePositionAtt;
  Ref<Transform> SalidaPositionAtt;
  Ref<GameObject> CurrentPuestoEnCabezaAtt;
  Ref<GameObject> CurrentPuestoEnOjosAtt;
  Ref<GameObject> CurrentChupeteAtt;
  Ref<ItemsDatabase> idb;

  // The fatness last passed on (−100 thin to 100 fat), given to garments as they are put on.
  float gordura = 0;

  // Item commands.
  void PontePrendas(const InterfazBaseItem& item);
  void QuitarCamiseta();
  void QuitarPantalones();
  void QuitarZapatillas();
  void PonEnCabeza(const InterfazBaseItem& item);
  void PonEnOjos(const InterfazBaseItem& item);
  void PonChupete(const InterfazBaseItem& item);
  void QuitaChupete();

  // Dressing for a room.
  void ConPanial();
  void SinPanial();
  void DesnudarBebe();
  void VolverAVestirBebe();
  void RecuerdaEnCabeza();
  void RecuerdaEnOjos();
  void ConChupete();
  void SinChupete();
  // Dresses the baby the way a room wants it (none: a normal room): diaper only, undressed, or
  // everything remembered; then the dummy shown or hidden.
  void VisteParaEscenario(const EscenarioBaseItem* room);

  static void SetGordura(float gordura);
  void SetGorduraNoStatic(float gordura);

  void vestir();
  void ConCamisetaOPantalon();
  void PonChupeteYa(const InterfazBaseItem& item);
  void RecuerdaEnChupete();
  void ponpanial(const InterfazBaseItem& item);

  void Awake() override;
  // The first dressing: for the room the game starts in.
  void OnDestroy() override;

private:
  enum class Prenda { Camiseta, Pantalon, Calzado };
  // Puts on one slot's garment of the item and remembers it; false when the item has none for
  // it or its template does not load.
  bool PonPrenda(Prenda slot, const InterfazBaseItem& item);
  // The item's show flags, for the body parts the garments just put on had hidden.
  void MuestraPartes(const InterfazBaseItem& item, bool brazos, bool cuerpo, bool piernas, bool cadera);
  std::shared_ptr<InterfazBaseItem> ItemGuardado(std::string_view key) const;
  void Censura(bool on);
  void MuestraTodo();
  void PanialVisible(bool visible);
  void DestruyeActual(Ref<GameObject>& current);
  // Takes off what is worn in one place and forgets its stored key (not flushed).
  void QuitaPuesto(Ref<GameObject>& current, std::string_view key);
  // The head's and the eyes' items share one anchor: what is worn there is replaced, stored, flushed.
  GameObject* PonSobreCabeza(const InterfazBaseItem& item, const std::string& ruta, const char* what,
                             std::string_view key, Ref<GameObject>& current);
};

}  // namespace mimbelu
