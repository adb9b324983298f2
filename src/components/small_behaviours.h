// Small reusable behaviours placed with scene content:
//   FollowTarget           keeps an offset to another object on chosen axes
//   SelfRotation           clockwise spin that can be stopped and resumed
//   AutoRotation           constant turn about z
//   SetColorAlphaSpriteRD  fades a group of sprites in and out
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"

class FollowTarget : public zs::Component {
 public:
  zs::Ref<zs::Transform> m_Target;
  bool m_IsUpdateX = false, m_IsUpdateY = false;
  /// Offsets from the target, world units.
  float m_DisX = 0, m_DisY = 0;
  /// World position recorded when first run; axes not followed stay at it.
  zs::Vec3 m_Pos;

  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<FollowTarget>& f);
};

class SelfRotation : public zs::Component {
 public:
  /// Degrees per second, clockwise.
  float m_RotSpeed = 1;
  bool m_active = true;
  /// Current angle about z, degrees (kept across Stop/Resume).
  float m_RotX = 0;

  /// Stops spinning and shows the object unturned; the angle reached is kept for Resume.
  void Stop();
  void Resume() { m_active = true; }

  void Update() override;
  static void Fields(zs::FieldList<SelfRotation>& f);
};

class AutoRotation : public zs::Component {
 public:
  /// Degrees per second about z (negative: clockwise).
  float p_Speed = -90;
  bool p_isAuto = true;

  void Update() override;
  static void Fields(zs::FieldList<AutoRotation>& f);
};

class SetColorAlphaSpriteRD : public zs::Component {
 public:
  std::vector<zs::Ref<zs::SpriteRenderer>> m_ListRd;
  /// Show() whenever the component is enabled.
  bool m_IsStartEnable = false;
  /// Duration of every fade, seconds.
  float m_Speed = 0.5f;

  /// Every sprite to opaque white.
  void Show();
  /// Every sprite to white with alpha 0.
  void Hide();
  /// One sprite to `color`; a missing sprite is skipped.
  void SetColor(zs::SpriteRenderer* sprite, zs::Color color);

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<SetColorAlphaSpriteRD>& f);
};
