// Fuzzes the catalogue loader: parse any bytes as the catalogue file, then read every record
// the way the game and the runner do (the field texts, the id checks, the error lines), so
// whatever the loader let in is touched under the sanitizers.
//   build/fuzz/fuzz/catalogue_fuzz -dict=fuzz/catalogue.dict -max_total_time=60 /tmp/new fuzz/corpus/catalogue
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/CatalogueFile.h"
#include "engine/core/Log.h"

namespace {

// A few fields of every kind the records hold: numbers, flags, texts, colours, dates, lists.
constexpr std::string_view kItemFields[] = {"id", "alimenta", "horaslimite", "satura", "colorCabeza",
                                            "MomentoDeDesbloquear", "RutaGeometriaParaUsuario", "nope"};
constexpr std::string_view kRoomFields[] = {"id", "presenteIZ", "posicion", "ComportamientoDeLaCamara",
                                            "TopeVertical", "MomentoDeDesbloquear", "nope"};

// Keeps the reads from being optimised away.
volatile size_t g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mimbelu;
  static const bool init = [] {
    Log::SetQuiet(true);
    return true;
  }();
  (void)init;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Catalogue catalogue = ParseCatalogueText(text, "catalogue.json");
  size_t sum = 0;
  for (const auto& e : catalogue.errors) sum += e.Text().size();
  std::string out;
  for (const auto& item : catalogue.items) {
    if (!item) __builtin_trap();  // the loader hands out records, never holes
    for (std::string_view f : kItemFields)
      if (ItemFieldText(*item, f, out)) sum += out.size();
    sum += IdCollidesWithFixedKey(item->id);
  }
  for (const auto& room : catalogue.rooms) {
    if (!room) __builtin_trap();
    for (std::string_view f : kRoomFields)
      if (RoomFieldText(*room, f, out)) sum += out.size();
  }
  ReportAuthoringErrors(catalogue, {AuthoringError::Section::File, AuthoringError::Section::Items,
                                    AuthoringError::Section::Rooms});
  g_sink = sum;
  return 0;
}
