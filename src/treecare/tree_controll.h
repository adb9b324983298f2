// TreeControll: on each fruit's tree template (Tree/Tree_<Fruit>). Grows the tree in three
// scaled stages, plays the tree's animations ("Zestrels_Tree_<Fruit>_1" ... "_4", "_Fun"),
// drives the fruit icon sitting on the tree (its mood animations and how often its sounds
// play) and carries the tree's anchor points: insect spots (also used by dew drops and
// marks), bird perches, the centre and the two corners of the tree's zone. The template also
// has a child "BoxCheckComplete" with a box collider, which the tools' hold check tests.
//
// Growth, with the defaults: 0.3 -> 1 in 1 s, then 0.7 -> 1.3 in 1 s (growth sound), then
// 0.9 -> 1 in 1 s, each with the default ease; then the callback.
//
// Icon sounds: every completed cycle of the icon's animation counts one; the icon's sound
// player may play only while the count is a multiple of N (N = 4 for Banana, Cherries and
// Grape, 5 for Mango, 3 for the others), so a new mood is heard in cycles 1, N + 1, 2N + 1...
#pragma once

#include <string>
#include <vector>

#include "frame/enum_collection_fruit.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class SpineControll;
class StbSoundPlayerFruits;

class TreeControll : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;
  static inline const std::string NameAnimGeneral = "Zestrels_Tree_";
  static inline const std::string NameAnimFun = "Fun";

  Fruit_Name m_TypeTree = Fruit_Name::Apple;
  zs::Ref<zs::GameObject> m_Shadow1, m_Shadow2;
  /// Seconds of each growth stage.
  float m_Timer1 = 1, m_Timer2 = 1, m_Timer3 = 1;
  /// Uniform scale at the start and end of each stage.
  float m_SizeStart1 = 0.3f, m_SizeStart2 = 0.7f, m_SizeStart3 = 0.9f;
  float m_SizeEnd1 = 1, m_SizeEnd2 = 1.3f, m_SizeEnd3 = 1;
  std::vector<zs::Ref<zs::Transform>> m_ListPosBird;
  std::vector<zs::Ref<zs::Transform>> m_ListPosInsect;
  zs::Ref<zs::GameObject> m_IconFruit;
  zs::Ref<zs::Transform> m_TransPosRightT, m_TransPosLeftB, m_TransPosCenter;
  /// Found at creation.
  zs::Ref<SpineControll> m_AnimControll;
  zs::Ref<SpineControll> m_AnimIconFruitCrl;
  zs::Ref<StbSoundPlayerFruits> m_StbSoundCtr;
  /// Number of the idle growing animation (3; 4 for Pineapple and Watermelon).
  int m_IndexAnimTreeGrow = 3;
  /// Icon animation cycles since the last icon animation change.
  int m_CountCheckPlaySound = 0;

  const std::vector<zs::Ref<zs::Transform>>& p_ListPosBird() const { return m_ListPosBird; }
  const std::vector<zs::Ref<zs::Transform>>& p_ListPosInsect() const { return m_ListPosInsect; }
  zs::Transform* p_TransPosRightT() const { return m_TransPosRightT.get(); }
  zs::Transform* p_TransPosLeftB() const { return m_TransPosLeftB.get(); }
  zs::Transform* p_TransPosCenter() const { return m_TransPosCenter.get(); }

  /// Runs the three growth stages, then `_OnCompleteGrows`.
  void TreeGrows(zs::Action _OnCompleteGrows);
  /// Plays "Zestrels_Tree_<Fruit>_<_State>" looping, at the end of the frame.
  void ChangeAnim(const std::string& _State);
  void ChangeAnim(int _State) { ChangeAnim(std::to_string(_State)); }
  void ChangeAnimGrows();
  void ChangeAnimFun();
  /// Full animation name of a tree state.
  std::string AnimName(const std::string& _State) const;
  /// Count back to 0, icon sound on, the icon's state cleared, `_NameAnim` on track 0.
  void ChangeAnimIcon(const std::string& _NameAnim, bool _Loop);
  void AddEventIcon(zs::Action _Action);
  void StopEventIcon();
  void ActiveIcon(bool _Value);
  void AddSetupAutoPlaySound();
  void RemoveSetupAutoPlaySound();
  void StopAutoSoundAnimIcon();
  void PlayAutoSoundAnimIcon();
  /// Cycles between two heard icon animations (N above).
  static int SoundEvery(Fruit_Name _Fruit);

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<TreeControll>& f);

 private:
  void SetScale(float s);
  void Stage2();
  void Stage3();
  zs::Action m_OnCompleteGrows;
};
