#pragma once
// The service buttons of the interface: the scene binds a button's click to OnClicked().
//
//   RerAvozevedButonBase: the base; its OnClicked() does nothing.
//   ButtonShare: OnClicked() shares the frame being drawn, interface and open panels included,
//   as a JPEG through the share service (Services::Share(), engine/services/Share.h).
//
// The frame is captured at the end of the frame of the click, after everything is drawn. With
// nothing drawn (a headless run) there is no picture: one log line, and nothing is shared.
#include "engine/core/Component.h"

namespace mimbelu {

class RerAvozevedButonBase : public Component {
  MIMBELU_COMPONENT(RerAvozevedButonBase, Component)

  virtual void OnClicked() {}
};

class ButtonShare : public RerAvozevedButonBase {
  MIMBELU_COMPONENT(ButtonShare, RerAvozevedButonBase)

  void OnClicked() override;

  // The JPEG quality of the shared picture (1 to 100).
  int calidad = 90;
};

}  // namespace mimbelu
