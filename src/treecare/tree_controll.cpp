/*
 * Grows a fruit tree through a chain of scale tweens, each completion starting the next stage, and
 * plays the animations of the tree and its fruit icon. Awake looks up the spine and sound
 * components, and the methods that use them do nothing for one that is not there. Tree animations
 * are applied at the end of the frame, while icon animations change at once. The icon's animation
 * events feed a counter that switches the sound player's p_IsAutoPlay on and off.
 */
#include "treecare/tree_controll.h"

#include "audio/stb_sound_player.h"
#include "components/spine_controll.h"
#include "frame/game_utils.h"
#include "platform/content/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "treecare/manager_takecare.h"

using namespace zs;

void TreeControll::Fields(FieldList<TreeControll>& f) {
  f.add("m_TypeTree", &TreeControll::m_TypeTree)
      .add("m_Shadow1", &TreeControll::m_Shadow1)
      .add("m_Shadow2", &TreeControll::m_Shadow2)
      .add("m_Timer1", &TreeControll::m_Timer1)
      .add("m_Timer2", &TreeControll::m_Timer2)
      .add("m_Timer3", &TreeControll::m_Timer3)
      .add("m_SizeStart1", &TreeControll::m_SizeStart1)
      .add("m_SizeStart2", &TreeControll::m_SizeStart2)
      .add("m_SizeStart3", &TreeControll::m_SizeStart3)
      .add("m_SizeEnd1", &TreeControll::m_SizeEnd1)
      .add("m_SizeEnd2", &TreeControll::m_SizeEnd2)
      .add("m_SizeEnd3", &TreeControll::m_SizeEnd3)
      .add("m_ListPosBird", &TreeControll::m_ListPosBird)
      .add("m_ListPosInsect", &TreeControll::m_ListPosInsect)
      .add("m_IconFruit", &TreeControll::m_IconFruit)
      .add("m_TransPosRightT", &TreeControll::m_TransPosRightT)
      .add("m_TransPosLeftB", &TreeControll::m_TransPosLeftB)
      .add("m_TransPosCenter", &TreeControll::m_TransPosCenter);
}

void TreeControll::Awake() {
  m_AnimControll = GetComponent<SpineControll>();
  if (GameObject* icon = m_IconFruit.get()) {
    // The icon's character may sit on a child of the icon (so the icon can be placed and
    // scaled apart from it).
    Transform* t = icon->transform();
    // Only the first child is considered. If it lacks the components, the icon itself is not tried
    // as a fallback.
    GameObject* holder = t->childCount() > 0 ? t->GetChild(0)->gameObject() : icon;
    m_AnimIconFruitCrl = holder->GetComponent<SpineControll>();
    m_StbSoundCtr = holder->GetComponent<StbSoundPlayerFruits>();
  }
}

void TreeControll::SetScale(float s) { transform()->localScale({s, s, s}); }

void TreeControll::TreeGrows(Action _OnCompleteGrows) {
  // Kept in a member because it has to outlast three tweens; a second call before the end replaces
  // it.
  m_OnCompleteGrows = std::move(_OnCompleteGrows);
  ChangeAnim(1);
  SetScale(m_SizeStart1);
  Tweens::DOScale(transform(), m_SizeEnd1, m_Timer1).SetTarget(transform()).OnComplete(Bind(this, [this] {
    Stage2();
  }));
}

void TreeControll::Stage2() {
  if (GameObject* s = m_Shadow1.get()) s->SetActive(true);
  // The scale drops from the 1 reached in stage 1 to 0.7 in the same frame that requests the next
  // drawing, so the size jump and the change of drawing go together.
  SetScale(m_SizeStart2);
  ChangeAnim(2);
  if (ManagerTakecare* m = ManagerTakecare::Instan()) m->PlayAudioTreeGrows();
  Tweens::DOScale(transform(), m_SizeEnd2, m_Timer2).SetTarget(transform()).OnComplete(Bind(this, [this] {
    Stage3();
  }));
}

void TreeControll::Stage3() {
  // The first shadow belongs to stage 2 alone; the second stays on after growth ends.
  if (GameObject* s = m_Shadow1.get()) s->SetActive(false);
  if (GameObject* s = m_Shadow2.get()) s->SetActive(true);
  SetScale(m_SizeStart3);
  ChangeAnim(3);
  Tweens::DOScale(transform(), m_SizeEnd3, m_Timer3).SetTarget(transform()).OnComplete(Bind(this, [this] {
    // Taken out of the member before it runs, so a callback that calls TreeGrows again does not
    // have its new callback wiped.
    Action done = std::move(m_OnCompleteGrows);
    m_OnCompleteGrows = nullptr;
    if (done) done();
  }));
}

std::string TreeControll::AnimName(const std::string& _State) const {
  // Pineapple with state "4" gives "Zestrels_Tree_Pineapple_4". The enum's spelling is part of the
  // animation name, so renaming a fruit breaks the lookup.
  return NameAnimGeneral + std::string(EnumName(m_TypeTree)) + "_" + _State;
}

void TreeControll::ChangeAnim(const std::string& _State) {
  std::string name = AnimName(_State);
  // Applied at the end of the frame, so several changes in one frame leave the last.
  StartCoroutine(GameUtils::AtEndOfFrame(Bind(this, [this, name] {
    if (SpineControll* s = m_AnimControll.get()) s->ChangeAnimOther(name, true);
  })));
}

void TreeControll::ChangeAnimGrows() {
  // For the other fruits this is the same animation that stage 3 already plays.
  m_IndexAnimTreeGrow = (m_TypeTree == Fruit_Name::Pineapple || m_TypeTree == Fruit_Name::Watermelon) ? 4 : 3;
  ChangeAnim(m_IndexAnimTreeGrow);
}

void TreeControll::ChangeAnimFun() { ChangeAnim(NameAnimFun); }

void TreeControll::ChangeAnimIcon(const std::string& _NameAnim, bool _Loop) {
  // Restarting the count and turning sound on makes the first cycle of the new animation audible,
  // whatever the previous one left behind.
  m_CountCheckPlaySound = 0;
  PlayAutoSoundAnimIcon();
  if (SpineControll* s = m_AnimIconFruitCrl.get()) s->ChangeAnim(_NameAnim, _Loop);
}

void TreeControll::AddEventIcon(Action _Action) {
  SpineControll* s = m_AnimIconFruitCrl.get();
  if (!s) return;
  // The string that comes with the event is dropped, and an empty action is accepted and simply
  // does nothing.
  s->p_Action(Bind<std::string>(this, [_Action](const std::string&) {
    if (_Action) _Action();
  }));
}

void TreeControll::StopEventIcon() {
  if (SpineControll* s = m_AnimIconFruitCrl.get()) s->p_Action(nullptr);
}

void TreeControll::ActiveIcon(bool _Value) {
  if (GameObject* icon = m_IconFruit.get()) icon->SetActive(_Value);
}

// The result is used as a divisor, so a new case must not return 0.
int TreeControll::SoundEvery(Fruit_Name _Fruit) {
  switch (_Fruit) {
    case Fruit_Name::Banana:
    case Fruit_Name::Cherries:
    case Fruit_Name::Grape:
      return 4;
    case Fruit_Name::Mango:
      return 5;
    default:
      return 3;
  }
}

void TreeControll::AddSetupAutoPlaySound() {
  if (!m_StbSoundCtr) return;
  AddEventIcon(Bind(this, [this] {
    ++m_CountCheckPlaySound;
    // The event comes as a cycle ends, so the flag governs the following cycle. For Banana, counts
    // 1 to 3 turn sound off, count 4 turns it on for the fifth cycle, and count 5 turns it off
    // again.
    if (StbSoundPlayerFruits* p = m_StbSoundCtr.get())
      p->p_IsAutoPlay = m_CountCheckPlaySound % SoundEvery(m_TypeTree) == 0;
  }));
}

void TreeControll::RemoveSetupAutoPlaySound() {
  StopEventIcon();
  // The last count may have left the sound off; with the listener gone, nothing else here would
  // turn it back on until the next ChangeAnimIcon.
  PlayAutoSoundAnimIcon();
}

// While the counting listener is set this lasts only until the next multiple of N, so call
// RemoveSetupAutoPlaySound first for a lasting silence.
void TreeControll::StopAutoSoundAnimIcon() {
  if (StbSoundPlayerFruits* p = m_StbSoundCtr.get()) p->p_IsAutoPlay = false;
}

void TreeControll::PlayAutoSoundAnimIcon() {
  if (StbSoundPlayerFruits* p = m_StbSoundCtr.get()) p->p_IsAutoPlay = true;
}

ZS_COMPONENT(TreeControll)
