/*
 * Four independent scene behaviours, each exposing its tunable members through Fields. Three
 * recompute a position or an angle per frame in Update, while the sprite fader hands its colour
 * changes to tweens and needs no frame callback.
 */
#include "components/small_behaviours.h"

#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

using namespace zs;

// ---- FollowTarget ----

void FollowTarget::Fields(FieldList<FollowTarget>& f) {
  f.add("m_Target", &FollowTarget::m_Target)
      .add("m_IsUpdateX", &FollowTarget::m_IsUpdateX)
      .add("m_IsUpdateY", &FollowTarget::m_IsUpdateY)
      .add("m_DisX", &FollowTarget::m_DisX)
      .add("m_DisY", &FollowTarget::m_DisY);
}

void FollowTarget::Start() { m_Pos = transform()->position(); }

void FollowTarget::Update() {
  Transform* target = m_Target.get();
  if (!target) return;
  Vec3 t = target->position();
  // Begins from the recorded position, not the current one, so z and any axis not followed are put
  // back each frame even if something else moved the object.
  Vec3 p = m_Pos;
  if (m_IsUpdateX) p.x = t.x + m_DisX;
  if (m_IsUpdateY) p.y = t.y + m_DisY;
  transform()->position(p);
}

// ---- SelfRotation ----

void SelfRotation::Fields(FieldList<SelfRotation>& f) {
  f.add("m_RotSpeed", &SelfRotation::m_RotSpeed).add("m_active", &SelfRotation::m_active);
}

void SelfRotation::Update() {
  if (!m_active) return;
  // The angle accumulates here instead of being read back: at speed 90, a frame of 0.5 s takes it
  // from 0 to -45.
  m_RotX -= m_RotSpeed * Time::deltaTime();
  transform()->eulerAngles({0, 0, m_RotX});
}

void SelfRotation::Stop() {
  m_active = false;
  transform()->eulerAngles({0, 0, 0});
}

// ---- AutoRotation ----

void AutoRotation::Fields(FieldList<AutoRotation>& f) {
  f.add("p_Speed", &AutoRotation::p_Speed).add("p_isAuto", &AutoRotation::p_isAuto);
}

void AutoRotation::Update() {
  if (!p_isAuto) return;
  // Read back each frame, unlike SelfRotation, so turns made by other code are kept.
  Vec3 e = transform()->localEulerAngles();
  transform()->localEulerAngles({e.x, e.y, e.z + p_Speed * Time::deltaTime()});
}

// ---- SetColorAlphaSpriteRD ----

void SetColorAlphaSpriteRD::Fields(FieldList<SetColorAlphaSpriteRD>& f) {
  f.add("m_ListRd", &SetColorAlphaSpriteRD::m_ListRd)
      .add("m_IsStartEnable", &SetColorAlphaSpriteRD::m_IsStartEnable)
      .add("m_Speed", &SetColorAlphaSpriteRD::m_Speed);
}

void SetColorAlphaSpriteRD::OnEnable() {
  if (m_IsStartEnable) Show();
}

void SetColorAlphaSpriteRD::Show() {
  for (auto& rd : m_ListRd) SetColor(rd.get(), Color::White());
}

void SetColorAlphaSpriteRD::Hide() {
  for (auto& rd : m_ListRd) SetColor(rd.get(), Color{1, 1, 1, 0});
}

void SetColorAlphaSpriteRD::SetColor(SpriteRenderer* sprite, Color color) {
  if (!sprite) return;
  // Both lambdas hold their own reference, so they can test the sprite without going through
  // m_ListRd.
  Ref<SpriteRenderer> ref = sprite;
  // The sprite bounds the tween's life, so a destroyed sprite simply stops fading.
  Tweens::TweenColor(
      sprite, [ref] { return ref ? ref->color() : Color::White(); },
      [ref](Color c) {
        if (ref) ref->color(c);
      },
      color, m_Speed);
}

ZS_COMPONENT(FollowTarget)
ZS_COMPONENT(SelfRotation)
ZS_COMPONENT(AutoRotation)
ZS_COMPONENT(SetColorAlphaSpriteRD)
