#pragma once
// InterfazBaseItem: a usable item (food, bottle, medicine, toy, sponge, shower, diaper, clothes,
// dummy, hat, glasses). The catalogue file authors it; ItemsDatabase holds the shared records.
//
//   auto item = ItemsDatabase::instance->FindByIDNoStatic("biberon");
//   if (item && item->MsgBebe == InterfazBaseItem::MensajeParaBebe::TomaBiberon) ...
//   Log::Message(std::string("Bebe recibe comando de ") + EnumName(item->MsgBebe));
//
// Enum values are stored as their numbers in authored content; EnumName gives the value's name.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/BaseItemCommon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace mimbelu {

struct InterfazBaseItem : BaseItemCommon {
  enum class MensajeParaUsuario : int32_t {
    ModoRotar = 0, ModoLimpiar = 1, ModoDuchar = 2, ModoCosquillas = 3, ModoTocar = 4,
    ModoPeluches = 5, Other = 6, Ninguno = 7,
  };
  enum class MensajeParaEscenario : int32_t { CambiaLuz = 0, Ninguno = 1 };
  enum class MensajeParaBebe : int32_t {
    Tocandote = 0, HaciendoteCosquillitas = 1, PonteEsteChupete = 2, ChupeteFuera = 3,
    TomaBiberon = 4, TomaPotito = 5, Limpiandote = 6, CambiateElPanial = 7, JuegaConEsto = 8,
    Susto = 9, Burla = 10, pedorreta = 11, Ninguno = 12, CometeEsto = 13, TomateEstaMedicina = 14,
    JuegaAlocado = 15, PlayAnimation = 16, PonteEstasPrendas = 17, QuitaCamiseta = 18,
    QuitaPantalones = 19, QuitaZapatillas = 20, PonteEstoEnLaCabeza = 21, PonteEstoEnLosOjos = 22,
  };
  // Part of the record format, though no item holds one: names come from the language files.
  enum class Language : int32_t { Spanish = 0, English = 1, Chinesse = 2 };
  struct localizacion {
    Language languageAtt = Language::Spanish;
    std::string content;
    std::string contentAmarillo;
    std::string nombre;
  };

  // A saturating item whose horaslimite is not positive drains over this many hours instead.
  static constexpr int32_t kHorasLimiteDeReserva = 24;

  MensajeParaUsuario MsgUser = MensajeParaUsuario::Other;
  MensajeParaBebe MsgBebe = MensajeParaBebe::Ninguno;
  MensajeParaEscenario MsgEscenario = MensajeParaEscenario::Ninguno;
  float alimenta = 0;
  std::string RutaGeometriaParaUsuario;
  std::string RutaGeometriaParaBebeAux1;
  std::string RutaGeometriaParaBebeAux2;
  std::string RutaGeometriaParaBebeAux3;
  std::string RutaGeometriaParaCabeza;
  Color colorCabeza{1.0f, 1.0f, 1.0f, 1.0f};
  Color colorOjos{1.0f, 1.0f, 1.0f, 1.0f};
  std::string RutaGeometriaParaOjos;
  std::string GeometriaParaCamiseta;
  std::string GeometriaParaPantalones;
  std::string GeometriaParaCalzado;
  std::string GeometriaParaChupete;
  std::string TexturaParaElPanial;
  float TileXParaElPanial = 1;
  float TileYParaElPanial = 1;
  bool satura = false;
  int32_t limite = 0;
  int32_t felicidad = 0;
  int32_t salud = 0;
  int32_t PuntosDeNivel = 0;
  int32_t horaslimite = 0;
  int32_t minItemLevel = 1;
  int32_t maxItemLevel = 50;
  bool consumible = false;
  int32_t Cantidad = 0;
  int32_t CantidadPorCompra = 1;
  int32_t aportaEstrellasAlUsarse = 0;
  bool Comprable = false;
  bool MuestraCuerpo = true;
  bool MuestraBrazos = true;
  bool MuestraPiernas = true;
  bool MuestraCadera = true;
  std::string imageName;
  Color colorCamiseta{1.0f, 1.0f, 1.0f, 1.0f};
  std::string AnimacionParaBebeCuerpo;  // resource path of the body clip
  std::string AnimacionParaBebeCara;    // resource path of the face clip
  std::string Sonidito;                 // resource path of a sound
  // Run time only: the object created in the world for this item; null once destroyed.
  Ref<GameObject> objetoEnElJuego;

  // ---- availability: what the item bar, the shop bar and the shop panel show ----
  // Listed in the room's item bar: free, bought or stocked, and a consumable only while it
  // has stock left (a stock below 0, from a damaged save, is none).
  bool Usable() const;
  // Offered in the room's shop bar: for sale and not yet bought, or a consumable.
  bool EnTienda() const;
  // Sold for stars at all: any price below 0 means not for sale.
  bool SeVende() const { return precioEstrellas >= 0; }
  // Level-locked in the shop panel: only the buy-now purchase is offered.
  bool BloqueadoPorNivel(int nivel) const;

  // Uses per hour by which the recent-use count drains: limite / horaslimite (float division),
  // with kHorasLimiteDeReserva standing in for a non-positive horaslimite so the count stays finite.
  float DrenajePorHora() const;
  // The stored recent-use count (key id + "value") drained since its date (key id), never below
  // 0; a clock set back drains nothing, and a count that is not a number reads as 0.
  float CuentaDrenada() const;
};

// Level-locked for a player at `nivel`: below the record's minimum level and not bought (what
// the shop tile and the shop panel show as a padlock; any record, item or room).
inline bool BloqueadoPorNivel(const BaseItemCommon& record, int nivel) {
  return nivel < record.MinimumLevel && !record.Comprado;
}
inline bool InterfazBaseItem::BloqueadoPorNivel(int nivel) const { return mimbelu::BloqueadoPorNivel(*this, nivel); }

// Names of an enum's values indexed by number; EnumName gives "?" for a number out of range.
template <class E> std::span<const char* const> EnumNames();
template <> std::span<const char* const> EnumNames<InterfazBaseItem::MensajeParaUsuario>();
template <> std::span<const char* const> EnumNames<InterfazBaseItem::MensajeParaEscenario>();
template <> std::span<const char* const> EnumNames<InterfazBaseItem::MensajeParaBebe>();
template <> std::span<const char* const> EnumNames<InterfazBaseItem::Language>();

template <class E>
const char* EnumName(E value) {
  const auto names = EnumNames<E>();
  const auto i = static_cast<int64_t>(value);
  return i >= 0 && i < static_cast<int64_t>(names.size()) ? names[static_cast<size_t>(i)] : "?";
}

}  // namespace mimbelu
