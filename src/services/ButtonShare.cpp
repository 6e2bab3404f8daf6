#include "services/ButtonShare.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Share.h"

namespace mimbelu {

MIMBELU_REFLECT(RerAvozevedButonBase) { r.Method("OnClicked", &RerAvozevedButonBase::OnClicked); }

MIMBELU_REFLECT(ButtonShare) {
  r.Field("calidad", &ButtonShare::calidad);
  r.Method("OnClicked", &ButtonShare::OnClicked);
}

void ButtonShare::OnClicked() {
  const int quality = std::clamp(calidad, 1, 100);
  // The answer comes at the end of this frame and needs nothing of the button: a button
  // destroyed meanwhile still shares what the player saw when pressing it.
  ScreenCapture::Request([quality](std::shared_ptr<Texture> frame) {
    if (!frame) {
      Log::Warning("share: nothing is drawn without a window; no picture shared");
      return;
    }
    const std::vector<uint8_t> jpeg = ScreenCapture::Encode(*frame, "jpg", quality);
    if (jpeg.empty()) {
      Log::Warning("share: the frame could not be made a JPEG; no picture shared");
      return;
    }
    Services::Share().ShareJpeg(ShareIntent{}, jpeg);
  });
}

}  // namespace mimbelu
