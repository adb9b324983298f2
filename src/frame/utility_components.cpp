/*
 * Works out world-space edges of a 2D box collider, tests points against them, and gives a
 * renderer a fixed sorting order. CheckHitBound refreshes the edges itself, while DebugBox and the
 * getters show whatever the last GetBound stored.
 */
#include "frame/utility_components.h"

#include <cmath>

#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/trace/trace.h"

using namespace zs;

void Box2D_Utils::Fields(FieldList<Box2D_Utils>& f) {
  f.add("p_Size", &Box2D_Utils::p_Size).add("showDebug", &Box2D_Utils::showDebug).add("m_box", &Box2D_Utils::m_box);
}

void Box2D_Utils::GetBound() {
  BoxCollider2D* box = m_box ? m_box.get() : GetComponent<BoxCollider2D>();
  if (!box) return;
  // Half of the scaled size goes to each side of the centre: height 4, y scale 0.5, p_Size 1 and
  // centre y 2 give a top of 3 and a bottom of 1.
  float w = box->size.x, h = box->size.y;
  m_centerPoint = {box->offset.x, box->offset.y, 0};
  transformPoint = transform()->TransformPoint(m_centerPoint);
  Vec3 s = transform()->localScale();
  float cx = transformPoint.x, cy = transformPoint.y;
  m_top = cy + p_Size * (s.y * h * 0.5f);
  m_bottom = cy + p_Size * (s.y * h * -0.5f);
  m_left = cx + p_Size * (std::fabs(s.x) * w * -0.5f);
  m_right = cx + p_Size * (std::fabs(s.x) * w * 0.5f);
}

bool Box2D_Utils::CheckHitBound(Vec2 pos) {
  GetBound();
  return m_bottom <= pos.y && pos.y <= m_top && m_left <= pos.x && pos.x <= m_right;
}

void Box2D_Utils::DebugBox() const {
  Log::Info("Top: " + TraceNumber(m_top));
  Log::Info("Bottom: " + TraceNumber(m_bottom));
  Log::Info("Left: " + TraceNumber(m_left));
  Log::Info("Right: " + TraceNumber(m_right));
}

void SortingOrderUtils::Start() {
  Renderer* r = GetComponent<MeshRenderer>();
  // Without a mesh renderer, the order goes to whichever Renderer the object has.
  if (!r) r = GetComponent<Renderer>();
  if (r) r->sortingOrder(kSortingOrder);
}

ZS_COMPONENT(Box2D_Utils)
ZS_COMPONENT(ButtonUtils)
ZS_COMPONENT(SortingOrderUtils)
