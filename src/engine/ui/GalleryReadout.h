#pragma once
// GalleryReadout: shows on its Text what the gallery's widgets report (clicks, values, typed
// text), so the gallery reacts visibly and the runner can read the result with `ui`.
#include <string>

#include "engine/core/Component.h"

namespace mimbelu {

class GalleryReadout : public Component {
  MIMBELU_COMPONENT(GalleryReadout, Component)

  std::string prefix;
  int clicks = 0;

  void Clicked();
  void ValueChanged(float v);
  void TextChanged(std::string s);

private:
  void Show(const std::string& s);
};

}  // namespace mimbelu
