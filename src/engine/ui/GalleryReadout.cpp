/*
 * Formats click, value and text events into strings that Show writes, after the prefix, to the
 * Text on the same object.
 */
#include "engine/ui/GalleryReadout.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace mimbelu {

MIMBELU_REFLECT(GalleryReadout) {
  r.Field("prefix", &GalleryReadout::prefix);
  r.Method("Clicked", &GalleryReadout::Clicked);
  r.Method("ValueChanged", &GalleryReadout::ValueChanged);
  r.Method("TextChanged", &GalleryReadout::TextChanged);
}

void GalleryReadout::Show(const std::string& s) {
  if (auto* t = GetComponent<Text>()) t->text = prefix + s;
}
void GalleryReadout::Clicked() { Show(std::to_string(++clicks)); }
// Keeps two decimals: 3.14159 becomes 314.159, rounds to 314 and gives 3.14.
void GalleryReadout::ValueChanged(float v) { Show(FloatToText(std::round(v * 100) / 100)); }
void GalleryReadout::TextChanged(std::string s) { Show(s); }

}  // namespace mimbelu
