/*
 * Each late update copies the enabled flag of the parent's sprite renderer to every renderer on
 * this object; without a parent or such a renderer the drawing stays visible.
 */
#include "treecare/hint_picture.h"

#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"

using namespace zs;

void HintPicture::Fields(FieldList<HintPicture>&) {}

void HintPicture::LateUpdate() {
  Transform* parent = transform()->parent();
  auto* hand = parent ? parent->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
  const bool on = !hand || hand->enabled();
  for (Renderer* r : gameObject()->GetComponents<Renderer>()) r->visible = on;
}

ZS_COMPONENT(HintPicture)
