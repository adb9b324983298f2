// The tree-care tools and what they act on.
//
//   ItemTakecareCtr      a tool the child presses, drags and releases (sprinkler, umbrella,
//                        atomizer): tilts to 40 degrees when pressed (0.5 s) and back (0.2 s),
//                        shows its spray while held, stays where it is released.
//   AnimSprinklerCtr     pressed: the water sound loops; released: every pooled sound stops.
//   AnimAtomizerCtr      pressed: its animation runs; released: it freezes. Each sound its
//                        animation plays bursts the spray.
//   ItemCrossAndDewCtr   a dew drop (dripping) or a sickness mark; each spray hit takes 0.1 of
//                        its strength and fades it; at 0.3 or less it is removed and counted.
//   SprayHits            beside a spray particle system: tells each drop or mark its live
//                        particles touch, at most once every m_HitInterval seconds per item.
//   RainCtr              the rain cloud: from the right, it stops over each spot in turn
//                        (right to left), waits for the umbrella, then leaves to the left.
//   UmbrellaCtr          held inside the rain's box "CheckRain" for 3 s (in total, pauses
//                        allowed) moves the rain on.
//   CheckOnTreeTakecare  on the "Check" child of the sprinkler and the atomizer: one
//                        continuous 4 s hold with its box over the tree's box solves the task.
#pragma once

#include <string>
#include <vector>

#include "components/click_event.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class ParticleSystem;
}  // namespace zs
class SpineControll;
class StbSoundPlayerFruits;

class ItemTakecareCtr : public zs::Component {
 public:
  static constexpr float kTiltSeconds = 0.5f, kUntiltSeconds = 0.2f;

  /// Run when the tool becomes active (pressed) and when it is released; `+=` adds a handler,
  /// `=` replaces them all.
  ClickHandlers<> p_ActionActive, p_ActionDeActive;
  bool m_IsUmbrella = false;
  zs::Ref<ClickEvent> m_ClickEvent;
  /// The spray effect object (holds a particle system).
  zs::Ref<zs::GameObject> m_Particle;
  bool m_IsRotateActive = false;
  /// z rotation in degrees when pressed, and at rest.
  float m_ValueRotateActive = 40, m_ValueRotateStart = 40;
  /// Scale at rest.
  zs::Vec3 m_Size{1, 1, 1};
  bool m_IsActive = false;

  bool p_IsActive() const { return m_IsActive; }
  void Down() { ActiveItem(); }
  void Up() { DeActiveItem(); }
  void Drag(zs::Vec3 _Pos);
  void ActiveItem();
  void DeActiveItem();
  void ShowEffectPrayer();
  void Reset();

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<ItemTakecareCtr>& f);

 private:
  void AfterPress();
};

class AnimSprinklerCtr : public zs::Component {
 public:
  zs::Ref<ItemTakecareCtr> m_ItemTakeCtr;
  zs::Ref<zs::ParticleSystem> m_Particle;

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AnimSprinklerCtr>& f);
};

class AnimAtomizerCtr : public zs::Component {
 public:
  zs::Ref<ItemTakecareCtr> m_ItemTakeCtr;
  zs::Ref<SpineControll> m_AnimCtr;
  zs::Ref<StbSoundPlayerFruits> m_SoundCtr;
  zs::Ref<zs::ParticleSystem> m_Particle;
  /// Particles of one spray burst.
  int m_BurstCount = 12;

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AnimAtomizerCtr>& f);
};

class ItemCrossAndDewCtr : public zs::Component {
 public:
  bool m_IsDew = false;
  /// Strength lost per spray hit.
  float m_ValueAbatement = 0.1f;
  /// Strength, 1 when first run.
  float m_ValueCheck = 1;
  /// The item's picture (its colour's alpha shows the strength).
  zs::Ref<SpineControll> m_RD;
  /// Still on the tree.
  bool m_IsCheck = false;
  zs::Vec3 m_sizeStart{1, 1, 1};
  zs::Vec3 m_PosStart{0, 0, 0};

  /// One spray particle hit it (the engine-side notification of a particle collision).
  void OnParticleCollision(zs::GameObject* _Spray);
  /// Stops its tweens and hides it.
  void Reset();

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<ItemCrossAndDewCtr>& f);

 private:
  void Drip();
  bool m_Started = false;
};

class SprayHits : public zs::Component {
 public:
  zs::Ref<zs::ParticleSystem> m_Particle;
  /// Radius of one particle, world units.
  float m_ParticleRadius = 8;
  /// Seconds between two hits on the same item.
  float m_HitInterval = 0.1f;

  void Update() override;
  static void Fields(zs::FieldList<SprayHits>& f);

 private:
  struct Cool {
    zs::Ref<ItemCrossAndDewCtr> item;
    float wait = 0;
  };
  std::vector<Cool> m_Cooling;
};

class RainCtr : public zs::Component {
 public:
  static constexpr float kMoveSeconds = 1;

  /// One-time action run when the rain stops over a spot.
  zs::Action p_ActionTutorial;
  zs::Ref<zs::Transform> m_TransStartLeft, m_TransStartRight;
  /// The spots, in order (visited from the last to the first).
  std::vector<zs::Ref<zs::Transform>> m_ListTransPosActive;
  /// Enabled only while the rain stands over a spot.
  zs::Ref<zs::BoxCollider2D> m_BoxCheckUmbrella;
  zs::Ref<zs::Transform> m_TransPosTutorial;
  zs::Ref<zs::Transform> m_TransPosEnd;
  bool m_IsFinal = false;
  bool m_IsMove = false;
  int m_Index = 0;

  bool p_IsMove() const { return m_IsMove; }
  zs::Transform* p_TransPosTutorial() const { return m_TransPosTutorial.get(); }

  void Init();
  void MoveRainNext();
  void EndRain();

  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<RainCtr>& f);

 private:
  void SetBox(bool on);
};

class UmbrellaCtr : public zs::Component {
 public:
  std::string m_NameBoxCheckRain = "CheckRain";
  /// Seconds of cover needed per spot.
  float m_ValueCheckComplete = 3;
  float m_ValueCheck = 0;
  bool m_IsActive = false;
  bool m_IsCheckUpdate = false;
  zs::Ref<ItemTakecareCtr> m_ItemCtr;
  zs::Ref<zs::CircleCollider2D> m_Collider;

  bool p_IsCheckUpdate() const { return m_IsCheckUpdate; }
  void Init() { m_ValueCheck = 0; }
  void ActiveUmbrella();
  void DeActiveUmbrella();

  void Awake() override;
  void OnTriggerEnter2D(zs::Collider2D* other) override;
  void OnTriggerExit2D(zs::Collider2D* other) override;
  void Update() override;
  static void Fields(zs::FieldList<UmbrellaCtr>& f);
};

class CheckOnTreeTakecare : public zs::Component {
 public:
  zs::Action m_ActionComplete;
  /// Seconds the tool must stay over the tree in one hold.
  float m_TimeCheckEnd = 4;
  zs::Ref<zs::BoxCollider2D> m_BoxItem;
  zs::Ref<zs::BoxCollider2D> m_BoxTree;
  zs::Ref<ItemTakecareCtr> m_ItemTakecareCtr;
  float m_TimeWait = 0;
  bool m_ActiveCheck = false;

  void Init(zs::BoxCollider2D* _BoxTree, zs::Action _ActionComplete);
  void Complete();

  void Awake() override;
  void Update() override;
  static void Fields(zs::FieldList<CheckOnTreeTakecare>& f);
};
