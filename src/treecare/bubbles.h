// Small decorations of the tree-care scene: the fruit balloons that cross the screen after each
// solved task and at the end (the child can pop them), a squash-and-stretch wobble, and the
// aeroplane that crosses the sky over and over.
//
//   EffectBBManager  the group of balloons: Init(fruit) on each, a flight, hiding the group.
//   EffectBBCtr      one balloon: its skeleton shows the skin "Balloon_<Fruit>"; Cherries and
//                    Grape show instead the child "<Fruit>BB" of m_Skin. A flight goes from
//                    m_Point1's start to its end; a pop hides it for 3 s, once per flight.
//   AnimBBCtr        x scale to m_Value and back over m_Speed seconds each way, for ever.
//   maybay           moves left 50 units/s; below x = -1500 it restarts at one of its two points.
#pragma once

#include <string>
#include <vector>

#include "frame/enum_collection_fruit.h"
#include "frame/timer.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class ParticleSystem;
}
class SpineControll;

class EffectBBCtr : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;
  static inline const std::string SkinPrefix = "Balloon_";
  static inline const std::string PictureSuffix = "BB";
  static constexpr float kResetAfterPop = 3;

  zs::Ref<zs::GameObject> m_Skin;
  zs::Ref<SpineControll> m_AnimBBFruitCtr;
  zs::Ref<zs::ParticleSystem> m_ParticleEffectFall;
  zs::Ref<zs::GameObject> m_EffectClick;
  PointStartEnd m_Point1, m_Point2;
  zs::Vec3 m_PosStart{0, 0, 0};
  bool m_playable = true;

  /// Whether a fruit's balloon is a picture child of m_Skin instead of a skeleton skin.
  static bool UsesPicture(Fruit_Name _FruitName);
  void Init(Fruit_Name _FruitName);
  void ActiveEffect1(float _Speed);
  void ActiveEffect2(float _Speed);
  void ClickBB();
  void ResetBB();
  void StartEffectFall();
  void StopEffectFall();

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const zs::PointerEventData&) override;
  void Awake() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<EffectBBCtr>& f);

 private:
  void Fly(const PointStartEnd& path, float seconds, bool linear);
  bool m_HasStart = false;
  Fruit_Name m_Fruit = Fruit_Name::Apple;
  bool m_HasFruit = false;
};

class EffectBBManager : public zs::Component {
 public:
  std::vector<zs::Ref<EffectBBCtr>> m_ListBBCtr;

  void Init(EffectBBCtr::Fruit_Name _FruitName);
  void ActiveEffect1(float _Speed);
  void StopEffect();

  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<EffectBBManager>& f);
};

class AnimBBCtr : public zs::Component {
 public:
  /// Target x scale, and seconds per half cycle.
  float m_Value = 1.2f;
  float m_Speed = 1;

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AnimBBCtr>& f);
};

class maybay : public zs::Component {
 public:
  static constexpr float kSpeed = 50;
  static constexpr float kRestartBelowX = -1500;

  zs::Ref<zs::Transform> VTmay1, VTmay2;
  std::vector<zs::Ref<zs::Transform>> m_DSvtmay;

  void Awake() override;
  void Update() override;
  static void Fields(zs::FieldList<maybay>& f);
};
