#pragma once
// Tile behaviours: what a bar tile shows besides its icon. The tile's PooledItem calls OnSetted
// after each new record; the behaviours also run every frame while their tile is in view.
//   BotonInterface  (left bar)     quantity, highlight while the baby wants it, plush cross-out
//   BotonTienda     (shop list)    price; level caption and padlock while out of reach
//   BotonEscenario  (scenario bar) level caption colour, padlock, the timed unlock countdown
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

class GameObject;
class Image;
class PooledItem;
class Text;
struct InterfazBaseItem;

class TileSet : public Component {
  MIMBELU_COMPONENT(TileSet, Component)

public:
  // After the tile received its record; the base does nothing.
  virtual void OnSetted() {}

protected:
  PooledItem* Item() const;
};

class BotonInterface : public TileSet {
  MIMBELU_COMPONENT(BotonInterface, TileSet)

public:
  Ref<Text> contador;              // "x3" for a consumable
  Ref<GameObject> particulas;      // the highlight while the baby would accept the item
  std::shared_ptr<InterfazBaseItem> item;  // the full item record
  Ref<Image> Tachado;              // crosses out a plush toy already in the room

  void Awake() override;
  void OnSetted() override;
  void Update() override;
};

class BotonTienda : public TileSet {
  MIMBELU_COMPONENT(BotonTienda, TileSet)

public:
  Ref<Image> candado;
  Ref<Text> precio;

  void OnSetted() override;
};

class BotonEscenario : public TileSet {
  MIMBELU_COMPONENT(BotonEscenario, TileSet)

public:
  Ref<PooledItem> pooledItem;
  Ref<Image> candado;
  Ref<Text> CuentaAtras;

  void OnSetted() override;
  void Update() override;
  // The countdown text for what is left of a timed unlock ("1 days and     02:03:04", or a line
  // break instead of the day part below one day).
  static std::string FormatCountdown(TimeSpan left);
};

// A tile behaviour that shows nothing more.
class BotonPanelIzquierdo : public TileSet {
  MIMBELU_COMPONENT(BotonPanelIzquierdo, TileSet)
};

}  // namespace mimbelu
