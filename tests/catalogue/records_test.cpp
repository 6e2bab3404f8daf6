/*
 * Pins down what content and saved data rely on in the item and room records: default values, enum
 * numbers and names, and sharing. Records are held through shared pointers and can't be copied, so
 * a change made by one holder reaches the others. The link to a scene object doesn't keep that
 * object alive, and the hourly drain stays finite whatever limit of hours the content gives.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Scene.h"

namespace mimbelu {
namespace {

using Item = InterfazBaseItem;

// Content that leaves a field out gets these values, so changing a default changes each item that
// doesn't set it.
TEST(Records, NewItemHasTheDefaultsContentRelies) {
  const Item item;
  EXPECT_EQ(item.id, "cambiame");
  EXPECT_EQ(item.precioEstrellas, 100);
  EXPECT_EQ(item.AutomaticUnlockMinutes, 14);
  EXPECT_EQ(item.notificationid, 1);
  EXPECT_EQ(item.MinimumLevel, 0);
  EXPECT_FALSE(item.Comprado);
  // Zero ticks stands for no unlock moment set.
  EXPECT_EQ(item.MomentoDeDesbloquear.Ticks(), 0);
  EXPECT_EQ(item.MsgUser, Item::MensajeParaUsuario::Other);
  EXPECT_EQ(item.MsgBebe, Item::MensajeParaBebe::Ninguno);
  EXPECT_EQ(item.MsgEscenario, Item::MensajeParaEscenario::Ninguno);
  EXPECT_EQ(item.CantidadPorCompra, 1);
  EXPECT_EQ(item.TileXParaElPanial, 1.0f);
  EXPECT_EQ(item.TileYParaElPanial, 1.0f);
  EXPECT_TRUE(item.MuestraCuerpo && item.MuestraBrazos && item.MuestraPiernas && item.MuestraCadera);
  EXPECT_EQ(item.minItemLevel, 1);
  EXPECT_EQ(item.maxItemLevel, 50);
  EXPECT_EQ(item.color, Color(1, 1, 1, 1));
  EXPECT_EQ(item.colorOjos, Color(1, 1, 1, 1));
  EXPECT_FALSE(item.objetoEnElJuego);
}

TEST(Records, NewRoomHasTheDefaultsContentRelies) {
  const EscenarioBaseItem room;
  EXPECT_EQ(room.id, "cambiame");
  EXPECT_EQ(room.posicion, EscenarioBaseItem::Posicion::Tumbado);
  EXPECT_EQ(room.ComportamientoDeLaCamara, EscenarioBaseItem::ComportamientoCamara::SigueAlBebe);
  EXPECT_TRUE(room.presenteIZ.presenteIZ.empty());
  EXPECT_FALSE(room.Desnudo || room.panial || room.SinChupete);
  EXPECT_EQ(room.TopeVertical, 0);
  EXPECT_TRUE(DropItems{}.items.empty());
  EXPECT_TRUE(ItemsDatabase::ItemsSerializables{}.items.empty());
}

// The numbers are what gets stored, so inserting or reordering enumerators would give existing
// data another meaning. Names are matched exactly, including the lower-case pedorreta.
TEST(Records, EnumNumbersAreTheStoredFormat) {
  EXPECT_EQ(static_cast<int>(Item::MensajeParaUsuario::ModoPeluches), 5);
  EXPECT_EQ(static_cast<int>(Item::MensajeParaUsuario::Ninguno), 7);
  EXPECT_EQ(static_cast<int>(Item::MensajeParaBebe::Ninguno), 12);
  EXPECT_EQ(static_cast<int>(Item::MensajeParaBebe::PonteEstoEnLosOjos), 22);
  EXPECT_EQ(static_cast<int>(EscenarioBaseItem::Posicion::Gateando), 5);
  EXPECT_EQ(static_cast<int>(Item::Language::Chinesse), 2);
  EXPECT_STREQ(EnumName(Item::MensajeParaBebe::TomaBiberon), "TomaBiberon");
  EXPECT_STREQ(EnumName(Item::MensajeParaBebe::pedorreta), "pedorreta");
  EXPECT_STREQ(EnumName(Item::MensajeParaEscenario::CambiaLuz), "CambiaLuz");
  EXPECT_STREQ(EnumName(EscenarioBaseItem::ComportamientoCamara::Anclada), "Anclada");
  // A number with no enumerator still yields a printable string.
  EXPECT_STREQ(EnumName(static_cast<Item::MensajeParaBebe>(40)), "?");
}

// Holders share records; a copy would miss every later change, so none can be made.
static_assert(!std::is_copy_constructible_v<InterfazBaseItem> && !std::is_copy_assignable_v<InterfazBaseItem>);
static_assert(!std::is_copy_constructible_v<EscenarioBaseItem> && !std::is_copy_assignable_v<EscenarioBaseItem>);

TEST(Records, AChangeThroughOneHolderIsSeenByAll) {
  auto item = std::make_shared<Item>();
  // The list copies the shared pointer, not the record, so barra and item point at one object.
  ItemsDatabase::ItemsSerializables lista{{item}};
  const std::shared_ptr<Item> barra = lista.items[0];
  barra->Cantidad = 7;
  barra->Comprado = true;
  EXPECT_EQ(item->Cantidad, 7);
  EXPECT_TRUE(item->Comprado);
}

TEST(Records, ObjectInTheGameReadsAsAbsentOnceDestroyed) {
  Scene scene;
  Item item;
  GameObject& osito = scene.CreateObject("osito");
  item.objetoEnElJuego = &osito;
  EXPECT_TRUE(item.objetoEnElJuego);
  scene.Destroy(&osito);
  // Destroy is followed by a frame before the check, so the removal has been carried out by then.
  // The item lives on, and its link reads as empty instead of dangling.
  scene.Frame(0.016f);
  EXPECT_FALSE(item.objetoEnElJuego);
}

TEST(Records, DrainRateFallsBackForANonPositiveHorasLimite) {
  Item item;
  // A limit of 2 over 24 hours drains 2/24, about 0.083 per hour. With 0 hours the reserve
  // constant becomes the divisor, which avoids dividing by zero.
  item.limite = 2;
  item.horaslimite = 24;
  EXPECT_FLOAT_EQ(item.DrenajePorHora(), 2.0f / 24.0f);
  item.horaslimite = 0;
  EXPECT_FLOAT_EQ(item.DrenajePorHora(), 2.0f / Item::kHorasLimiteDeReserva);
  // For a negative limit just a finite result is asserted, not its value.
  item.horaslimite = -3;
  EXPECT_TRUE(std::isfinite(item.DrenajePorHora()));
}

}  // namespace
}  // namespace mimbelu
