/*
 * Turns finger presses and trigger contacts into steps of the juice activity. A part starts a
 * one-shot animation on its skeleton, hangs a completion callback on p_Action, and from that
 * callback tells the manager to set up what follows: the first machine leads to SetUpMachine, the
 * blender to SetupPourIntoGlass and the glass to EndJuicePouring. The callback clears p_Action
 * before anything else, so the end of a later animation cannot repeat the step. The skeleton
 * control and the manager are looked up again inside the callbacks, since they may be gone by
 * then.
 */
#include "food/juice_parts.h"

#include "components/click_event.h"
#include "components/my_bone_ctroll.h"
#include "components/spine_controll.h"
#include "food/juice_manager.h"
#include "menus/tutorial_ctr.h"
#include "platform/content/fields.h"
#include "platform/physics/collider.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace zs;

namespace {
MakeJuiceManager* Manager() { return MakeJuiceManager::ST_Instance.get(); }

void ClearTracksOf(SpineControll* spine) {
  if (spine && spine->p_Skele)
    if (AnimationState* st = spine->p_Skele->state()) st->ClearTracks();
}

/// Marks the plate complete when `go` carries it.
void CompletePlate(GameObject* go) {
  // A complete plate's Down returns at once, so it no longer plays the take sound or hides the
  // hand. Null and objects without a PlateCtr pass through untouched.
  if (PlateCtr* plate = go ? go->GetComponent<PlateCtr>() : nullptr) plate->p_IsComplete = true;
}
}  // namespace

// ---- JuiceSpinePart --------------------------------------------------------------------------

void JuiceSpinePart::Awake() {
  if (!m_SpineCtr) m_SpineCtr = GetComponent<SpineControll>();
}

void JuiceSpinePart::ChangeSkin(const std::string& _Name) {
  if (SpineControll* spine = m_SpineCtr.get()) spine->ChangeSkin(_Name);
}

void JuiceSpinePart::Play(const std::string& _Name) {
  SpineControll* spine = m_SpineCtr.get();
  if (!spine) return;
  // Tracks are emptied before the new animation is set, so nothing of the previous one keeps
  // running beside it; false asks for a single run instead of a loop.
  ClearTracksOf(spine);
  spine->ChangeAnim(_Name, false);
}

// ---- JuiceMachineCtr -------------------------------------------------------------------------

void JuiceMachineCtr::Fields(FieldList<JuiceMachineCtr>& f) {
  f.add("m_SpineCtr", &JuiceMachineCtr::m_SpineCtr).add("m_BoneCtr", &JuiceMachineCtr::m_BoneCtr);
}

void JuiceMachineCtr::Awake() {
  // This override replaces the base Awake and so has to call it; otherwise m_SpineCtr would stay
  // null when the scene leaves it unset, and Play would do nothing.
  JuiceSpinePart::Awake();
  if (!m_BoneCtr) m_BoneCtr = GetComponent<MyBoneCtroll>();
}

void JuiceMachineCtr::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  CompletePlate(other->gameObject());
  // Bone updating stops before the fruit animation starts, so the two do not compete for the
  // skeleton.
  if (MyBoneCtroll* bones = m_BoneCtr.get()) bones->StopUpdateBone();
  Play(EnumName(NameAnim::Zestrels_Mini_SinhTo_AddFruit));
  if (MakeJuiceManager* m = Manager()) m->PlayFailRoll();
  SpineControll* spine = m_SpineCtr.get();
  if (!spine) return;
  spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
    if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
    MakeJuiceManager* m = Manager();
    if (!m) return;
    // Handed to WaitCallAction with no delay rather than called here: Play clears the tracks, and
    // this callback belongs to a track that is just completing.
    m->WaitCallAction(0, Bind(this, [this] {
                        Play(EnumName(NameAnim::Zestrels_Mini_SinhTo_Fruit));
                        if (MakeJuiceManager* mm = Manager()) mm->SetUpMachine();
                      }));
  }));
}

ZS_COMPONENT(JuiceMachineCtr)

// ---- JuiceMachineCtr2 ------------------------------------------------------------------------

void JuiceMachineCtr2::Fields(FieldList<JuiceMachineCtr2>& f) {
  f.add("m_SpineCtr", &JuiceMachineCtr2::m_SpineCtr).add("m_IsClick", &JuiceMachineCtr2::m_IsClick);
}

void JuiceMachineCtr2::OnPointerDown(const PointerEventData&) {
  if (m_IsClick) return;
  // Latched before the step starts, so a second press during the run returns at the top.
  m_IsClick = true;
  MakeJuiceManager* m = Manager();
  if (m) m->Click();
  Play(EnumName(NameAnim::Zestrels_Mini_SinhTo_MayQuay));
  // The first machine's removal is scheduled by a delay while the blender already runs; the
  // pouring is set up when the animation completes, however long that takes.
  if (m) m->DeActiveAddFruits(MakeJuiceManager::kHideMachine1Delay);
  if (SpineControll* spine = m_SpineCtr.get())
    spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
      if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
      if (MakeJuiceManager* mm = Manager()) mm->SetupPourIntoGlass();
    }));
}

ZS_COMPONENT(JuiceMachineCtr2)

// ---- GlassCtr --------------------------------------------------------------------------------

void GlassCtr::Fields(FieldList<GlassCtr>& f) {
  f.add("m_SpineCtr", &GlassCtr::m_SpineCtr).add("m_BoneCtr", &GlassCtr::m_BoneCtr);
}

void GlassCtr::Awake() {
  JuiceSpinePart::Awake();
  if (!m_BoneCtr) m_BoneCtr = GetComponent<MyBoneCtroll>();
}

void GlassCtr::OnTriggerEnter2D(Collider2D* other) {
  GameObject* go = other ? other->gameObject() : nullptr;
  if (!go) return;
  // Done before the name test, so a plate that touches the glass becomes complete although nothing
  // pours for it.
  CompletePlate(go);
  // The jug pours once: dragged out and back in, it must not start a second countdown.
  if (go->name() != NameObjCup || m_IsPouring) return;
  m_IsPouring = true;
  if (MyBoneCtroll* bones = m_BoneCtr.get()) bones->StopUpdateBone();
  Play(EnumName(NameAnim::Zestrels_MNG_Juice_Pouring));
  // Called while the jug is still pouring; EndJuicePouring waits for the animation to complete.
  if (MakeJuiceManager* m = Manager()) m->ActiveFinalGame();
  if (SpineControll* spine = m_SpineCtr.get())
    spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
      if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
      if (MakeJuiceManager* m = Manager()) m->EndJuicePouring();
    }));
}

ZS_COMPONENT(GlassCtr)

// ---- CupCtr ----------------------------------------------------------------------------------

void CupCtr::Fields(FieldList<CupCtr>& f) {
  f.add("p_IsComplete", &CupCtr::p_IsComplete).add("m_ClickEvent", &CupCtr::m_ClickEvent);
}

void CupCtr::Awake() { UseOwnClickEvent(); }

void CupCtr::Down() {
  if (MakeJuiceManager* m = Manager()) m->Click();
}

ZS_COMPONENT(CupCtr)

// ---- MakeJuiceDecorCtr -----------------------------------------------------------------------

void MakeJuiceDecorCtr::Fields(FieldList<MakeJuiceDecorCtr>& f) { f.add("m_SpineCtr", &MakeJuiceDecorCtr::m_SpineCtr); }

ZS_COMPONENT(MakeJuiceDecorCtr)

// ---- PlateCtr --------------------------------------------------------------------------------

void PlateCtr::Fields(FieldList<PlateCtr>& f) {
  f.add("p_IsComplete", &PlateCtr::p_IsComplete).add("m_ClickEvent", &PlateCtr::m_ClickEvent);
}

void PlateCtr::Down() {
  // A finished plate ignores presses, which leaves a hint shown for a later step alone.
  if (p_IsComplete) return;
  if (MakeJuiceManager* m = Manager()) m->PlayAudioTake();
  if (TutorialCtr* hand = TutorialCtr::ST_Instance()) hand->DeActiveHand();
}

// Moves the plate and nothing more: p_IsComplete keeps its value, so a completed plate put back
// here still ignores Down.
void PlateCtr::Reset() { transform()->position(m_PosStart); }

ZS_COMPONENT(PlateCtr)
