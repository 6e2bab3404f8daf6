#pragma once
// EscenarioBaseItem: a room the baby can be in. EscenarioDatabase holds the shared records in a
// DropItems list; each room names the items it offers in `presenteIZ`.
//
//   for (const auto& room : escenarios.items.items)
//     if (room->posicion == EscenarioBaseItem::Posicion::Gateando) ...
//   room->presenteIZ.presenteIZ.push_back("pelota");
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/BaseItemCommon.h"
#include "catalogue/InterfazBaseItem.h"

namespace mimbelu {

// The ids of the items offered in a room, in bar order.
struct ItemsInterfazSerializables {
  std::vector<std::string> presenteIZ;
};

struct EscenarioBaseItem : BaseItemCommon {
  enum class Posicion : int32_t {
    Tumbado = 0, SemiSentado = 1, Sentado = 2, MedioAcuatico = 3, DePie = 4, Gateando = 5,
  };
  enum class ComportamientoCamara : int32_t { SigueAlBebe = 0, Anclada = 1 };

  ItemsInterfazSerializables presenteIZ;
  bool Desnudo = false;
  bool panial = false;
  bool SinChupete = false;
  Posicion posicion = Posicion::Tumbado;
  ComportamientoCamara ComportamientoDeLaCamara = ComportamientoCamara::SigueAlBebe;
  int32_t minItemLevel = 1;
  int32_t maxItemLevel = 50;
  int32_t TopeVertical = 0;
  std::string attachmentRuta;  // resource path of the room set ("Camera001", "bebe position")
  std::string pantallita;      // resource path of the room's picture
};

// The room list of the scenario manager, in authored order.
struct DropItems {
  std::vector<std::shared_ptr<EscenarioBaseItem>> items;
};

template <> std::span<const char* const> EnumNames<EscenarioBaseItem::Posicion>();
template <> std::span<const char* const> EnumNames<EscenarioBaseItem::ComportamientoCamara>();

}  // namespace mimbelu
