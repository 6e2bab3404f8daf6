/*
 * Fills a tile from its list's data and follows one press through the pointer events. SetData
 * stores the record and the owning list, on which the rest relies: OnClick and the drag handlers
 * report through `padre`, and Key reads the stored record. The flag `presionado` links the
 * handlers: OnPointerDown sets it, OnPointerExit acts only while it is set, and a release or a
 * zone reached on leaving clears it.
 */
#include "ui/PooledItem.h"

#include <fmt/format.h>

#include "audio/Sonidos.h"
#include "baby/Bebe.h"
#include "catalogue/BaseItemCommon.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PooledList.h"
#include "ui/TileSet.h"

namespace mimbelu {

MIMBELU_REFLECT(PooledItem) {
  r.Field("ImageIcon", &PooledItem::ImageIcon);
  r.Field("Text", &PooledItem::Text);
  r.Field("TextOutline", &PooledItem::TextOutline);
  r.Field("presionado", &PooledItem::presionado);
  r.Method("OnClick", &PooledItem::OnClick);
}

// Null data changes nothing, while data without a record still empties `itemAtt`, so Key gives "".
// OnSetted comes last, once the record, the list and the active state are in place.
void PooledItem::SetData(const std::shared_ptr<IPooledListData>& data) {
  if (!data) return;
  const std::shared_ptr<BaseItemCommon> record = data->GetIcon();
  // Only an icon image that already shows something takes the record's icon: an authored empty
  // image stays a plain shape.
  if (record && !record->iconitoSprite.empty())
    if (Image* icon = ImageIcon.Get(); icon && icon->sprite)
      if (auto sprite = Resources::Load<Texture>(record->iconitoSprite)) icon->sprite = sprite;
  itemAtt = record;
  padre = data->GetControl();
  gameObject().SetActive(true);
  if (TileSet* behaviour = GetComponent<TileSet>()) behaviour->OnSetted();
}

std::string PooledItem::Key() const { return itemAtt ? itemAtt->id : std::string(); }

void PooledItem::OnClick() {
  Sonidos::SonidoBoton();
  if (PooledList* list = padre.Get()) list->OnClick(itemAtt ? itemAtt->id : std::string());
}

void PooledItem::OnPointerDown(PointerEventData& e) {
  Log::Message("Pointer Down", this);
  EventSystem* es = EventSystem::current();
  if (!es) return;
  for (const RaycastResult& hit : es->RaycastAll(e.position)) {
    GameObject* go = hit.gameObject.Get();
    if (!go) continue;
    Log::Message("Pointer Down: " + go->tag, this);
    if (go->tag == "botoninterfaz") {
      presionado = true;
      Log::Message("Pointer Down presionado = true;", this);
      if (PooledList* list = padre.Get()) list->arranca();
    }
  }
}

void PooledItem::OnPointerUp(PointerEventData& e) {
  Log::Message("Pointer Up", this);
  // A drag in progress keeps the press, since leaving the tile later still needs it to take the
  // item.
  if (e.dragging) return;
  presionado = false;
  Log::Message("Pointer Up presionado = false;", this);
}

void PooledItem::OnPointerExit(PointerEventData& e) {
  if (!presionado) return;
  EventSystem* es = EventSystem::current();
  if (!es) return;
  for (const RaycastResult& hit : es->RaycastAll(e.position)) {
    GameObject* go = hit.gameObject.Get();
    // The flag is tested again for each hit: once a zone has handled the press, further objects
    // under the pointer are skipped, so overlapping zones cannot take the item twice.
    if (!go || !presionado) continue;
    if (go->name == "ZonaSeguridad") {
      Bebe::EjecutaOnClickItemStatic(Key());
      presionado = false;
      if (PooledList* list = padre.Get()) list->suelta();
    } else if (go->name == "ZonaSeguridadTienda") {
      presionado = false;
      if (PooledList* list = padre.Get()) list->suelta();
    }
  }
}

void PooledItem::OnPointerClick(PointerEventData&) { Log::Message("Pointer Click", this); }

void PooledItem::OnPointerEnter(PointerEventData&) {}

void PooledItem::OnSelect(BaseEventData&) { Log::Message("Select", this); }

}  // namespace mimbelu
