#pragma once
// PooledItem: the tile of an item bar. It shows one record (its icon; the tile behaviour, a
// TileSet on the same object, shows the rest), reports a tap to its list, and turns a press
// dragged out of the bar into taking the item:
//   press on a tile tagged "botoninterfaz" -> `presionado`, scrolling on;
//   leave the tile over "ZonaSeguridad"      -> the baby's player takes the item, scrolling off;
//   leave it over "ZonaSeguridadTienda"      -> scrolling off, nothing taken.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "ui/AbstractPooledList.h"

namespace mimbelu {

class Image;
class Outline;
class Text;

class PooledItem : public Component,
                   public IPooledItem,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public ISelectHandler {
  MIMBELU_COMPONENT(PooledItem, Component)

public:
  Ref<Image> ImageIcon;      // the record's icon
  Ref<::mimbelu::Text> Text;  // the caption (the room tile's level)
  Ref<Outline> TextOutline;  // the caption's outline
  bool presionado = false;   // pressed; may be dragged out
  std::shared_ptr<BaseItemCommon> itemAtt;  // the record shown
  Ref<PooledList> padre;                    // the owning list

  void SetData(const std::shared_ptr<IPooledListData>& data) override;
  std::string Key() const override;
  // Bound to the tile's button.
  void OnClick();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  // A tile put away (out of view, or the bar refilled) forgets its press: it may come back
  // showing another record.
  void OnDisable() override { presionado = false; }
};

}  // namespace mimbelu
